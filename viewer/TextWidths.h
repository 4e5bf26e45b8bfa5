// Pixel widths of cell texts for the grid's automatic column widths. A text made only of digits
// and a few separators (times, dates) is summed from its characters' advances once the font is
// seen to adjust none of the pairs it contains, which spares shaping thousands of distinct times;
// every other text is measured whole. Both ways give the width the font metrics give.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringView>
#include <array>

class TTextWidths {
public:
    explicit TTextWidths(const QFont &Font);
    int Width(QStringView Text) {
        if (Text.isEmpty()) return Whole(Text);
        qreal sum = 0;
        int prev = -1;
        for (const QChar c : Text) {
            const int i = SimpleIndex(c.unicode());
            if (i < 0 || (prev >= 0 && !Additive(prev, i))) return Whole(Text);
            sum += Advance(i);
            prev = i;
        }
        return qRound(sum);
    }
    // The width of every "hh:mm:ss" where the font gives all of them one (digits of one advance,
    // none of the pairs of a time adjusted), else -1.
    int UniformTimeWidth();

private:
    static constexpr std::size_t Simple = 15; // "0123456789:.-* "
    static constexpr char16_t First = u' ', Last = u':';
    static const std::array<qint8, Last - First + 1> Index;

    static int SimpleIndex(char16_t C) {
        return C >= First && C <= Last ? Index[std::size_t(C - First)] : -1;
    }
    qreal Advance(int I) {
        if (!Known[std::size_t(I)]) Measure(I);
        return Advances[std::size_t(I)];
    }
    bool Additive(int A, int B) {
        const qint8 p = Pairs[std::size_t(A)][std::size_t(B)];
        return p == 0 ? MeasurePair(A, B) : p > 0;
    }
    void Measure(int I);
    bool MeasurePair(int A, int B);
    int Whole(QStringView Text) const;

    QFontMetrics Metrics;
    QFontMetricsF MetricsF;
    std::array<qreal, Simple> Advances{};
    std::array<bool, Simple> Known{};
    // 0 not yet seen, 1 the pair's width is the sum of its characters', -1 it is not.
    std::array<std::array<qint8, Simple>, Simple> Pairs{};
    int TimeWidth = -2; // -2 not yet seen
};
