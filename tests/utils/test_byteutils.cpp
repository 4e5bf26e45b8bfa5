/*
 * Checks the byte and bit helpers: joining bytes into words in either order and splitting them
 * back, reading single bits and bit fields, setting and clearing bits, counters that wrap, and the
 * two CRC tables with their step functions. Each out-of-range index is pinned to a fixed result,
 * so a change to how the helpers treat a bad position shows up here.
 */
#include "uByteUtils.h"

#include <gtest/gtest.h>

TEST(ByteUtils, JoinAndSplit) {
    // The flag picks the order: true puts the first byte high (0x1234), false puts it low
    // (0x3412).
    EXPECT_EQ(BytesToWord(0x12, 0x34, true), 0x1234);
    EXPECT_EQ(BytesToWord(0x12, 0x34, false), 0x3412);
    EXPECT_EQ(HiLoToWord(0xAB, 0xCD), 0xABCD);
    EXPECT_EQ(BytesToDWordBE(0x11, 0x22, 0x33, 0x44), 0x11223344U);
    EXPECT_EQ(BytesToDWordLE(0x11, 0x22, 0x33, 0x44), 0x44332211U);
    quint8 b3 = 0, b2 = 0, b1 = 0, b0 = 0;
    // The bytes come out most significant first: b3 gets 0x11 and b0 gets 0x44.
    DWordToBytes(0x11223344U, b3, b2, b1, b0);
    EXPECT_EQ((std::array<quint8, 4>{b3, b2, b1, b0}), (std::array<quint8, 4>{0x11, 0x22, 0x33, 0x44}));
    quint8 hi = 0, lo = 0;
    WordToBytes(0xBEEF, hi, lo);
    EXPECT_EQ(hi, 0xBE);
    EXPECT_EQ(lo, 0xEF);
}

// Bit n counts from the least significant bit. Any n below 0 or past the width reads as 0 rather
// than as an undefined shift.
TEST(ByteUtils, SingleBitsOutOfRangeGiveZero) {
    struct Case {
        quint8 b;
        int n;
        quint8 want;
    } cases[] = {{0x80, 7, 1}, {0x80, 8, 0}, {0xFF, -1, 0}, {0xFF, 0, 1}, {0x01, 1, 0}, {0xFF, 1000, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(GetBit8(c.b, c.n), c.want) << int(c.b) << " bit " << c.n;
    EXPECT_EQ(GetBit16(0x8000, 15), 1);
    EXPECT_EQ(GetBit16(0xFFFF, 16), 0);
    EXPECT_EQ(GetBit16(0xFFFF, -1), 0);
}

TEST(ByteUtils, BitFields) {
    struct Case {
        int pos, count;
        quint8 want;
    } cases8[] = {{2, 2, 1}, {6, 2, 2},  {0, 8, 0xB4}, {5, 4, 0}, {9, 1, 0},
                  {3, 0, 0}, {-1, 2, 0}, {0, -1, 0},   {8, 1, 0}};
    for (const auto &c : cases8)
        EXPECT_EQ(GetBits8(QByteArray(1, char(0xB4)), c.pos, c.count), c.want) << c.pos << "," << c.count;
    // An empty array has no byte to read, so the result is 0.
    EXPECT_EQ(GetBits8(QByteArray(), 0, 8), 0);

    const quint32 d = BytesToDWordBE(0x12, 0x34, 0x56, 0x78);
    struct Case32 {
        int pos, count;
        quint32 want;
    } cases32[] = {{12, 4, 5}, {17, 2, 2}, {0, 32, d}, {32, 1, 0},
                   {0, 0, 0},  {31, 2, 0}, {28, 4, 1}, {-1, 4, 0}};
    for (const auto &c : cases32)
        EXPECT_EQ(GetBits32(d, c.pos, c.count), c.want) << c.pos << "," << c.count;
}

TEST(ByteUtils, SetAndClearMasks) {
    struct Case {
        quint8 start;
        int n;
        bool set;
        quint8 want;
    } cases[] = {{0, 0, true, 1},        {0, -3, true, 1},        {0, 7, true, 0x80},     {0, 8, true, 0},
                 {0xFF, 8, false, 0xFF}, {0xFF, -5, false, 0xFE}, {0xFF, 3, false, 0xF7}, {0, 1, true, 2}};
    for (const auto &c : cases) {
        quint8 b = c.start;
        c.set ? SetBit8(b, c.n) : ClearBit8(b, c.n);
        EXPECT_EQ(b, c.want) << int(c.start) << (c.set ? " set " : " clear ") << c.n;
    }
    struct Case16 {
        int n;
        quint16 want;
    } cases16[] = {{15, 0x7FFF}, {16, 0xFFFF}, {32, 0xFFFE}, {-1, 0xFFFF}, {-17, 0x7FFF}, {0, 0xFFFE}};
    for (const auto &c : cases16) {
        quint16 w = 0xFFFF;
        ClearBit16(w, c.n);
        EXPECT_EQ(w, c.want) << c.n;
    }
    quint32 d = 0xFFFFFFFFU;
    ClearBit32(d, 32);
    EXPECT_EQ(d, 0xFFFFFFFEU);
    d = 0xFFFFFFFFU;
    ClearBit32(d, -1);
    EXPECT_EQ(d, 0x7FFFFFFFU);
}

// Each increment wraps instead of saturating: 255 becomes 0, the largest qint32 becomes the
// smallest, and 0xFFFFFFFF becomes 0.
TEST(ByteUtils, CountersWrap) {
    quint8 b = 255;
    IncByte(b);
    EXPECT_EQ(b, 0);
    qint32 x = 2147483647;
    IncInt(x);
    EXPECT_EQ(x, -2147483647 - 1);
    quint32 u = 0xFFFFFFFFU;
    IncDWord(u);
    EXPECT_EQ(u, 0U);
}

TEST(ByteUtils, CrcTablesAndCheckValues) {
    const quint16 first16[] = {0x0000, 0xC0C1, 0xC181, 0x0140, 0xC301, 0x03C0, 0x0280, 0xC241};
    const quint8 first8[] = {0x00, 0x5E, 0xBC, 0xE2, 0x61, 0x3F, 0xDD, 0x83};
    // Only the first eight entries and entry 255 of each table are compared.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Crc16Table[size_t(i)], first16[i]) << i;
        EXPECT_EQ(Crc8Table[size_t(i)], first8[i]) << i;
    }
    EXPECT_EQ(Crc16Table[255], 0x4040);
    EXPECT_EQ(Crc8Table[255], 0x35);

    const QByteArray check("123456789");
    struct Case16 {
        quint16 start, want;
    } c16[] = {{0xFFFF, 0x4B37}, {0x0000, 0xBB3D}};
    for (const auto &c : c16) {
        quint16 crc = c.start;
        // The running value is fed back in with each byte, so a message can be checked in pieces.
        // Each start value gives its own result for the nine digits.
        for (char ch : check)
            crc = Crc16Step(quint8(ch), crc);
        EXPECT_EQ(crc, c.want) << std::hex << c.start;
    }
    struct Case8 {
        quint8 start, want;
    } c8[] = {{0x00, 0xA1}, {0xFF, 0x0B}};
    for (const auto &c : c8) {
        quint8 crc = c.start;
        for (char ch : check)
            crc = Crc8Step(quint8(ch), crc);
        EXPECT_EQ(crc, c.want) << std::hex << int(c.start);
    }
}
