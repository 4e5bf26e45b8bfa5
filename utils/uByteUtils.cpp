/*
 * Bit tests, bit-field reads, bit clears and wrapping counters on 8-, 16- and 32-bit values.
 */
#include "uByteUtils.h"

namespace {
// The 8-bit masks are built by doubling 1 N times inside a byte: 0 or below gives bit 0,
// 8 or more shifts the bit out and leaves an empty mask.
quint8 Mask8(int N) {
    if (N <= 0) return 1;
    if (N >= 8) return 0;
    return quint8(1U << N);
}
} // namespace

quint8 GetBit8(quint8 B, int N) {
    return (N >= 0 && N <= 7) ? quint8((unsigned(B) >> unsigned(N)) & 1U) : quint8(0);
}

quint8 GetBit16(quint16 W, int N) {
    return (N >= 0 && N <= 15) ? quint8((unsigned(W) >> unsigned(N)) & 1U) : quint8(0);
}

quint8 GetBits8(const QByteArray &S, int Pos, int Count) {
    return S.isEmpty() ? 0 : GetBits8(quint8(S.at(0)), Pos, Count);
}

quint8 GetBits8(quint8 B, int Pos, int Count) {
    // The field must fit in the byte: Pos 5 with Count 3 reads bits 5..7, while Pos 6 with Count 3
    // gives 0.
    if (Pos < 0 || Count <= 0 || Pos > 8 || Count > 8 || Pos + Count > 8) return 0;
    return quint8((unsigned(B) >> Pos) & ((1U << Count) - 1U));
}

quint32 GetBits32(quint32 D, int Pos, int Count) {
    if (Pos < 0 || Count <= 0 || Pos >= 32 || Count > 32 || Pos + Count > 32) return 0;
    // A 32-bit field needs its own mask, since shifting 1 by 32 is undefined.
    const quint32 mask = Count == 32 ? 0xFFFFFFFFU : ((quint32(1) << Count) - 1U);
    return (D >> Pos) & mask;
}

void SetBit8(quint8 &B, int N) {
    B = quint8(B | Mask8(N));
}

void ClearBit8(quint8 &B, int N) {
    B = quint8(B & ~Mask8(N));
}

void ClearBit16(quint16 &W, int N) {
    // The bit number is first taken modulo 32: N = 20 changes nothing, while N = 33 clears bit 1.
    const unsigned k = unsigned(N) & 31U;
    if (k < 16) W = quint16(W & ~(1U << k));
}

void ClearBit32(quint32 &D, int N) {
    // N is taken modulo 32 here as well, so N = 35 clears bit 3.
    D &= ~(quint32(1) << (unsigned(N) & 31U));
}

void IncByte(quint8 &B) {
    B = quint8(B + 1U);
}

void IncInt(qint32 &X) {
    // The addition is done unsigned, so 2147483647 wraps to -2147483648 without signed overflow.
    X = qint32(quint32(X) + 1U);
}

void IncDWord(quint32 &X) {
    X = X + 1U;
}
