// uByteUtils: joining and splitting words, bit tests and bit fields, CRC-8/CRC-16 steps and
// wrapping counters. Every routine is a pure function of its arguments; out-of-range bit numbers
// give 0 or change nothing, counters wrap.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <cstdint>

constexpr quint16 BytesToWord(quint8 B1, quint8 B2, bool HiFirst) {
    return HiFirst ? quint16(B1 << 8 | B2) : quint16(B2 << 8 | B1);
}
constexpr quint16 HiLoToWord(quint8 Hi, quint8 Lo) {
    return quint16(Hi << 8 | Lo);
}
constexpr quint32 BytesToDWordBE(quint8 B3, quint8 B2, quint8 B1, quint8 B0) {
    return quint32(B3) << 24 | quint32(B2) << 16 | quint32(B1) << 8 | quint32(B0);
}
constexpr quint32 BytesToDWordLE(quint8 B0, quint8 B1, quint8 B2, quint8 B3) {
    return quint32(B0) | quint32(B1) << 8 | quint32(B2) << 16 | quint32(B3) << 24;
}
constexpr void WordToBytes(quint16 W, quint8 &Hi, quint8 &Lo) {
    Hi = quint8(W >> 8);
    Lo = quint8(W & 0xFF);
}
constexpr void DWordToBytes(quint32 D, quint8 &B3, quint8 &B2, quint8 &B1, quint8 &B0) {
    B3 = quint8(D >> 24);
    B2 = quint8((D >> 16) & 0xFF);
    B1 = quint8((D >> 8) & 0xFF);
    B0 = quint8(D & 0xFF);
}

quint8 GetBit8(quint8 B, int N);
quint8 GetBit16(quint16 W, int N);
// Bit field of the first byte of S (an empty S gives 0).
quint8 GetBits8(const QByteArray &S, int Pos, int Count);
quint8 GetBits8(quint8 B, int Pos, int Count);
quint32 GetBits32(quint32 D, int Pos, int Count);
void SetBit8(quint8 &B, int N);
void ClearBit8(quint8 &B, int N);
void ClearBit16(quint16 &W, int N);
void ClearBit32(quint32 &D, int N);

void IncByte(quint8 &B);
void IncInt(qint32 &X);
void IncDWord(quint32 &X);

namespace detail {
template <typename T, unsigned Poly> constexpr std::array<T, 256> MakeReflectedCrcTable() {
    std::array<T, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i;
        for (int k = 0; k < 8; ++k)
            r = (r & 1U) ? (r >> 1) ^ Poly : r >> 1;
        t[i] = T(r);
    }
    return t;
}
} // namespace detail

// Standard tables of the reflected polynomials 0xA001 (CRC-16/ARC, MODBUS) and 0x8C (CRC-8/MAXIM).
inline constexpr std::array<quint16, 256> Crc16Table = detail::MakeReflectedCrcTable<quint16, 0xA001>();
inline constexpr std::array<quint8, 256> Crc8Table = detail::MakeReflectedCrcTable<quint8, 0x8C>();

constexpr quint16 Crc16Step(quint8 B, quint16 Crc) {
    return quint16((Crc >> 8) ^ Crc16Table[(Crc ^ B) & 0xFF]);
}
constexpr quint8 Crc8Step(quint8 B, quint8 Crc) {
    return Crc8Table[quint8(Crc ^ B)];
}
