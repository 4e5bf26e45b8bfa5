#include "TextWidths.h"

namespace {
constexpr char16_t SimpleChars[] = u"0123456789:.-* ";
}

TTextWidths::TTextWidths(const QFont &Font) : Metrics(Font), MetricsF(Font) {}

int TTextWidths::SimpleIndex(QChar C) {
    for (std::size_t i = 0; i < Simple; ++i)
        if (C.unicode() == SimpleChars[i]) return int(i);
    return -1;
}

qreal TTextWidths::Advance(int I) {
    const auto i = std::size_t(I);
    if (!Known[i]) {
        Advances[i] = MetricsF.horizontalAdvance(QChar(SimpleChars[i]));
        Known[i] = true;
    }
    return Advances[i];
}

bool TTextWidths::Additive(int A, int B) {
    qint8 &p = Pairs[std::size_t(A)][std::size_t(B)];
    if (p == 0) {
        QString pair(2, QChar(SimpleChars[std::size_t(A)]));
        pair[1] = QChar(SimpleChars[std::size_t(B)]);
        p = MetricsF.horizontalAdvance(pair) == Advance(A) + Advance(B) ? 1 : -1;
    }
    return p > 0;
}

int TTextWidths::Width(const QString &Text) {
    if (Text.isEmpty()) return Metrics.horizontalAdvance(Text);
    qreal sum = 0;
    int prev = -1;
    for (const QChar c : Text) {
        const int i = SimpleIndex(c);
        if (i < 0 || (prev >= 0 && !Additive(prev, i))) return Metrics.horizontalAdvance(Text);
        sum += Advance(i);
        prev = i;
    }
    return qRound(sum);
}
