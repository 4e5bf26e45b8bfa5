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
    int Width(const QString &Text);

private:
    static constexpr std::size_t Simple = 15; // "0123456789:.-* "
    static int SimpleIndex(QChar C);
    qreal Advance(int I);
    bool Additive(int A, int B);

    QFontMetrics Metrics;
    QFontMetricsF MetricsF;
    std::array<qreal, Simple> Advances{};
    std::array<bool, Simple> Known{};
    // 0 not yet seen, 1 the pair's width is the sum of its characters', -1 it is not.
    std::array<std::array<qint8, Simple>, Simple> Pairs{};
};
