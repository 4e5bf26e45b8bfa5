// The simulator's termination boards: their answers of every length, the line state, the flash
// memory with its CRC-8 rules, the faults of the flash answers, the chain file and the update file.
#include "DevSim.h"

#include <gtest/gtest.h>

namespace {
QByteArray H(const char *Hex) {
    return QByteArray::fromHex(Hex);
}
QByteArray CS(const QByteArray &D) {
    return D + QByteArray(1, char(SimChecksum(D)));
}
// One answer payload of the board to the payload P.
QByteArray One(TSimVTBoard &B, const QByteArray &P, const TSimFlashFaults &F = {}) {
    std::mt19937 rng(1);
    const QList<QByteArray> a = B.Answer(P, F, rng);
    return a.size() == 1 ? a[0] : QByteArray();
}
} // namespace

TEST(SimVT, CrcAnchors) {
    // CRC-8/MAXIM-DOW and CRC-16/MODBUS of the catalogue's "123456789".
    EXPECT_EQ(SimCrc8("123456789", 0x00), 0xA1);
    EXPECT_EQ(SimCrc16("123456789"), 0x4B37);
}

TEST(SimVT, InfoAnswersOfEveryLength) {
    TSimVTBoard b;
    b.Contacts = 3;
    b.PoE = 2;
    b.Uptime = 0x01020304;
    const std::pair<int, const char *> cases[] = {
        {6, "01020a0d0900"},
        {8, "01020a0d09001a2b"},
        {12, "01020a0d09001a2b01020304"},
        {16, "01020a0d09001a2b0102030400043000"},
    };
    for (const auto &[len, answer] : cases) {
        b.InfoLen = len;
        EXPECT_EQ(One(b, H("01")).toHex(), QByteArray(answer)) << len;
    }
}

TEST(SimVT, LineStatesMoveOnAndClear) {
    TSimVTBoard b;
    for (const int len : {35, 39, 43}) {
        b.LineLen = len;
        const QByteArray a = One(b, H("02"));
        ASSERT_EQ(a.size(), len);
        EXPECT_EQ(quint8(a[24]) & 0x80, 0);
        EXPECT_EQ(quint8(a[7]), 128);
        if (len >= 39) {
            EXPECT_EQ(a.mid(35, 4), H("00800080"));
        }
        if (len >= 43) {
            // Voltage code 8446, a load, current code 3277.
            EXPECT_EQ(a.mid(39, 4), H("20fe8ccd"));
        }
    }
    const QByteArray before = One(b, H("02"));
    EXPECT_NE(before.mid(15, 2), H("0000"));
    One(b, H("0200"));
    // The counters start again from the clear.
    EXPECT_EQ(One(b, H("02")).mid(15, 2), H("05b4"));
    b.Analog = true;
    const QByteArray an = One(b, H("02"));
    ASSERT_EQ(an.size(), 25);
    EXPECT_EQ(quint8(an[24]), 0x80);
    EXPECT_EQ(an.mid(1, 2), H("3e80"));
    EXPECT_EQ(One(b, H("0755")), H("070005"));
    EXPECT_TRUE(One(b, H("33")).isEmpty());
}

TEST(SimVT, FlashReadAndWriteByTheCrcRules) {
    TSimVTBoard b;
    b.InitMemory(3, false);
    // A settings read: the address, 16 bytes and a check byte that brings the CRC-8 to 0.
    const QByteArray r = One(b, H("100e000003"));
    ASSERT_EQ(r.size(), 21);
    EXPECT_EQ(r.left(4), H("100e0000"));
    EXPECT_EQ(r.mid(4, 2), H("1f1f"));
    EXPECT_EQ(SimCrc8(r.mid(1)), 0);
    // Reads end with the memory.
    EXPECT_EQ(One(b, H("100ffffc7f")).size(), 4 + 4 + 1);

    const QByteArray data(16, char(0x5A));
    const QByteArray body = H("8e0010") + data;
    const quint8 c = SimCrc8(body);
    EXPECT_EQ(One(b, H("10") + body + char(c)), H("108e0010") + char(c));
    EXPECT_EQ(b.Flash.Read(0xE0010, 16), data);
    // A block whose check byte is wrong is not taken; the acknowledgement says so.
    const QByteArray other(16, char(0x33));
    const QByteArray bad = H("0e0010") + other;
    EXPECT_NE(quint8(One(b, H("10") + bad + char(SimCrc8(bad) ^ 1)).back()), quint8(SimCrc8(bad) ^ 1));
    EXPECT_EQ(b.Flash.Read(0xE0010, 16), data);
    EXPECT_EQ(b.FlashWrites, 1);
    // The firmware descriptor of the board's version.
    EXPECT_EQ(b.Flash.Read(0x7E000, 6), QByteArray("210") + H("000004"));
}

TEST(SimVT, FaultsOfTheFlashAnswers) {
    TSimVTBoard b;
    b.InitMemory(3, false);
    std::mt19937 rng(5);
    TSimFlashFaults f;
    f.Drop = 1;
    EXPECT_TRUE(b.Answer(H("100e000003"), f, rng).isEmpty());
    // Only the flash answers.
    EXPECT_EQ(b.Answer(H("01"), f, rng).size(), 1);
    f = {};
    f.Duplicate = 1;
    EXPECT_EQ(b.Answer(H("100e000003"), f, rng).size(), 2);
    f = {};
    f.Shorten = 1;
    const QByteArray half = b.Answer(H("100e000003"), f, rng).value(0);
    EXPECT_EQ(half.size(), 4 + 8 + 1);
    EXPECT_EQ(SimCrc8(half.mid(1)), 0);
    f = {};
    f.Corrupt = 1;
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(SimCrc8(b.Answer(H("100e000003"), f, rng).value(0).mid(1)), 0);
}

TEST(SimVT, BoardsOfTheChain) {
    TSimChain c;
    c.AddRoot(3, QStringLiteral("A"));
    PresetSimVT(0, 3, c.Devices[0].VT);
    TDevSim sim(c, QHostAddress::LocalHost);
    // Route 3 with bus address 5; an analog board at 6.
    const QList<QByteArray> a = sim.Answer(CS(H("005301")));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].mid(0, 4), H("80530102"));
    const QByteArray an = sim.Answer(CS(H("006302"))).value(0);
    ASSERT_EQ(an.size(), 1 + 1 + 25 + 1);
    EXPECT_EQ(quint8(an[2 + 24]), 0x80);
    EXPECT_TRUE(sim.Answer(CS(H("008301"))).isEmpty());

    const TSimChain p = TSimChain::Preset(3);
    EXPECT_EQ(p.Devices[0].VT.Boards.size(), 3u);
    bool analog = false, digital = false;
    for (const TSimDevice &d : p.Devices)
        for (const auto &[addr, b] : d.VT.Boards)
            (b.Analog ? analog : digital) = true;
    EXPECT_TRUE(analog && digital);

    QString err;
    const TSimChain j = TSimChain::FromJson(
        R"({"id": 2, "vt": {"6": {"version": "1.7", "modules": [7, 0, 13], "info_len": 8, "analog": true,
             "blank": true}}})",
        err);
    ASSERT_EQ(j.Devices.size(), 1) << err.toStdString();
    const TSimVTBoard &b = j.Devices[0].VT.Boards.at(6);
    EXPECT_EQ(b.VerMajor, 1);
    EXPECT_EQ(b.VerMinor, 7);
    EXPECT_EQ(b.Mods, (std::array<quint8, 3>{7, 0, 13}));
    EXPECT_TRUE(b.Analog);
    EXPECT_EQ(b.Flash.Read(0xE0000, 4), H("ffffffff"));
    for (const char *bad : {R"({"id": 2, "vt": {"4": {}}})", R"({"id": 2, "vt": {"5": {"info_len": 7}}})",
                            R"({"id": 2, "vt": {"5": {"line_len": 40}}})"}) {
        err.clear();
        EXPECT_TRUE(TSimChain::FromJson(bad, err).Devices.isEmpty()) << bad;
        EXPECT_FALSE(err.isEmpty());
    }
}

TEST(SimVT, UpdateFile) {
    const QByteArray f = SimQrbFile(3);
    ASSERT_EQ(f.size(), 28 + 3 * 512);
    EXPECT_EQ(f.left(12), QByteArray("E5BVT5301211"));
    EXPECT_EQ(f.mid(13, 4), H("00030200"));
    const quint16 crc = SimCrc16(f.mid(21, 3 * 512));
    EXPECT_EQ(f.mid(19, 2), QByteArray(1, char(crc >> 8)) + char(crc & 0xFF));
}
