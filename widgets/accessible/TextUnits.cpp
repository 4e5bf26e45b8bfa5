#include "TextUnits.h"

#include <QTextBoundaryFinder>

namespace {

// The boundaries of one kind in a text and whether each starts or ends an item there.
class TBoundaries {
public:
    TBoundaries(QTextBoundaryFinder::BoundaryType Type, const QString &Text)
        : Finder(Type, Text), Length(int(Text.size())) {}
    // The boundary before P (0 < P <= Length), at least 0.
    int Previous(int P) {
        Finder.setPosition(P);
        return int(qMax<qsizetype>(0, Finder.toPreviousBoundary()));
    }
    // The boundary after P (0 <= P < Length), at most Length.
    int Next(int P) {
        Finder.setPosition(P);
        const qsizetype n = Finder.toNextBoundary();
        return n < 0 ? Length : int(qMin<qsizetype>(n, Length));
    }
    bool Delimits(int P) {
        Finder.setPosition(P);
        return Finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
    }
    // The nearest place at or before P that starts or ends an item, or 0.
    int DelimiterAtOrBefore(int P, bool *Reached) {
        while (P > 0 && !Delimits(P))
            P = Previous(P);
        if (P == 0 && !Delimits(0)) *Reached = true;
        return P;
    }
    // The nearest place after P that starts or ends an item, or Length.
    int DelimiterAfter(int P, bool *Reached) {
        do
            P = Next(P);
        while (P < Length && !Delimits(P));
        if (P == Length && !Delimits(Length)) *Reached = true;
        return P;
    }
    int Size() const { return Length; }

private:
    QTextBoundaryFinder Finder;
    int Length;
};

TTextUnit Range(int Start, int End) {
    TTextUnit u;
    u.Start = Start;
    u.End = End;
    return u;
}

// A line with the line break after it; Side picks the line before or after the one at Offset.
TTextUnit LineUnit(const QString &Text, int Offset, TUnitSide Side) {
    const int n = int(Text.size());
    if (Side == TUnitSide::Before) {
        // The line break that ends the line before, which the first line has not.
        Offset = Offset > 0 ? int(Text.lastIndexOf(u'\n', Offset - 1)) : -1;
        if (Offset < 0) return {};
    } else if (Side == TUnitSide::After) {
        const qsizetype lf = Text.indexOf(u'\n', qMin(Offset, n - 1));
        if (lf < 0) return {};
        Offset = int(lf) + 1;
    }
    const int start = Offset > 0 ? int(Text.lastIndexOf(u'\n', Offset - 1)) + 1 : 0;
    const qsizetype lf = Offset < n ? Text.indexOf(u'\n', Offset) : -1;
    return Range(start, lf < 0 ? n : int(lf) + 1);
}

QTextBoundaryFinder::BoundaryType FinderType(QAccessible::TextBoundaryType Boundary) {
    switch (Boundary) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

} // namespace

TTextUnit FindTextUnit(const QString &Text, int Offset, QAccessible::TextBoundaryType Boundary,
                       TUnitSide Side) {
    const int n = int(Text.size());
    if (n == 0 || Offset < 0 || Offset > n) return {};
    // Nothing comes before the start or after the end.
    if ((Side == TUnitSide::Before && Offset == 0) || (Side == TUnitSide::After && Offset == n)) return {};
    switch (Boundary) {
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        return LineUnit(Text, Offset, Side);
    case QAccessible::NoBoundary:
        // The whole text is the one unit.
        return Side == TUnitSide::At ? Range(0, n) : TTextUnit{};
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        break;
    }
    TBoundaries b(FinderType(Boundary), Text);
    TTextUnit u;
    switch (Side) {
    case TUnitSide::At:
        if (Offset == n) {
            // Past the last character there is none; the last word or sentence ends here.
            if (Boundary == QAccessible::CharBoundary) return {};
            u.Start = b.DelimiterAtOrBefore(b.Previous(n), &u.ReachedStart);
            u.End = n;
            u.ReachedEnd = !b.Delimits(n);
            return u;
        }
        u.Start = b.DelimiterAtOrBefore(Offset, &u.ReachedStart);
        u.End = b.DelimiterAfter(u.Start, &u.ReachedEnd);
        return u;
    case TUnitSide::Before:
        u.End = b.DelimiterAtOrBefore(Offset, &u.ReachedStart);
        if (u.End == 0) {
            // No unit ends before the offset in this text (there is one in a text that goes on
            // before it).
            u.End = -1;
            u.ReachedStart = true;
            return u;
        }
        u.Start = b.DelimiterAtOrBefore(b.Previous(u.End), &u.ReachedStart);
        return u;
    case TUnitSide::After:
        u.Start = b.DelimiterAfter(Offset, &u.ReachedEnd);
        if (u.Start == n) {
            u.Start = -1;
            u.ReachedEnd = true;
            return u;
        }
        u.End = b.DelimiterAfter(u.Start, &u.ReachedEnd);
        return u;
    }
    return {};
}
