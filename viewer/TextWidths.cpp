/*
 * Maps each character to its place among the simple characters once, at start, and measures
 * lazily. Each character's advance and each pair's additivity is measured with the floating
 * metrics the first time it is asked for, then kept. Texts that cannot be summed go whole to the
 * integer metrics.
 */
#include "TextWidths.h"

namespace {
// The order fixes each character's index: the digits take 0 to 9 and ':' takes 10, which
// UniformTimeWidth relies on.
constexpr char16_t SimpleChars[] = u"0123456789:.-* ";
}

// The index of each character of SimpleChars from First to Last, -1 for the others.
const std::array<qint8, TTextWidths::Last - TTextWidths::First + 1> TTextWidths::Index = [] {
    std::array<qint8, Last - First + 1> r{};
    // Left at zero, every other character in the range would map to the digit '0'.
    r.fill(-1);
    for (std::size_t i = 0; i < Simple; ++i)
        r[std::size_t(SimpleChars[i] - First)] = qint8(i);
    return r;
}();

TTextWidths::TTextWidths(const QFont &Font) : Metrics(Font), MetricsF(Font) {}

void TTextWidths::Measure(int I) {
    Advances[std::size_t(I)] = MetricsF.horizontalAdvance(QChar(SimpleChars[std::size_t(I)]));
    Known[std::size_t(I)] = true;
}

bool TTextWidths::MeasurePair(int A, int B) {
    QString pair(2, QChar(SimpleChars[std::size_t(A)]));
    pair[1] = QChar(SimpleChars[std::size_t(B)]);
    // This compares qreals exactly, so any kerning or shaping that changes the pair's advance at
    // all sends every text containing that pair to Whole.
    const bool additive = MetricsF.horizontalAdvance(pair) == Advance(A) + Advance(B);
    Pairs[std::size_t(A)][std::size_t(B)] = additive ? 1 : -1;
    return additive;
}

int TTextWidths::Whole(QStringView Text) const {
    return Metrics.horizontalAdvance(Text.toString());
}

int TTextWidths::UniformTimeWidth() {
    // The result, a width or -1, is computed once and kept for the lifetime of these metrics.
    if (TimeWidth != -2) return TimeWidth;
    // The indexes of the digits and of ':' in SimpleChars.
    constexpr int Colon = 10;
    bool uniform = true;
    // This stops at the first failure. It checks each digit against digit 0's advance, each digit
    // before and after ':', and every digit pair.
    for (int a = 0; a < 10 && uniform; ++a) {
        uniform = Advance(a) == Advance(0) && Additive(a, Colon) && Additive(Colon, a);
        for (int b = 0; b < 10 && uniform; ++b)
            uniform = Additive(a, b);
    }
    // Every pair in the sample was just found additive, so Width sums it.
    TimeWidth = uniform ? Width(u"00:00:00") : -1;
    return TimeWidth;
}
