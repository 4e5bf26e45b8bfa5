/*
 * Answers Qt's accessibility queries for a memo from its lines, offsets, caret and anchor, and
 * moves the caret or selection through Select. Text units go through Unit: it hands a span of
 * lines to FindTextUnit, widens the span while the search reaches its edges, then reads the unit
 * back with text(start, end). Memo offsets are qint64 and are clamped into int for Qt.
 */
#include "MemoAccessible.h"

#include "TextUnits.h"

#include <QScrollBar>
#include <limits>

namespace {
// Clamps to 0..INT_MAX, so a memo longer than int can count gives 2147483647 rather than a wrapped
// negative offset.
int ToInt(qint64 V) {
    return int(qBound(qint64(0), V, qint64(std::numeric_limits<int>::max())));
}
} // namespace

TMemoAccessible::TMemoAccessible(TMemo *Memo) : QAccessibleWidget(Memo, QAccessible::EditableText) {}

// The role stays EditableText, but the state tells a reader the text can be selected and not
// changed.
QAccessible::State TMemoAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.editable = false;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString TMemoAccessible::text(QAccessible::Text T) const {
    if (T == QAccessible::Value) return Memo()->Text();
    return QAccessibleWidget::text(T);
}

void *TMemoAccessible::interface_cast(QAccessible::InterfaceType T) {
    if (T == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(T);
}

// Only selection 0 exists; any other index, or anchor equal to caret, leaves both offsets 0. The
// anchor may lie after the caret: anchor 10, caret 4 gives 4 to 10.
void TMemoAccessible::selection(int SelectionIndex, int *StartOffset, int *EndOffset) const {
    *StartOffset = *EndOffset = 0;
    if (SelectionIndex != 0 || selectionCount() == 0) return;
    const qint64 a = Memo()->AnchorOffset(), c = Memo()->CursorOffset();
    *StartOffset = ToInt(qMin(a, c));
    *EndOffset = ToInt(qMax(a, c));
}

int TMemoAccessible::selectionCount() const {
    return Memo()->AnchorOffset() != Memo()->CursorOffset() ? 1 : 0;
}

void TMemoAccessible::addSelection(int StartOffset, int EndOffset) {
    // The memo has one selection.
    setSelection(0, StartOffset, EndOffset);
}

// Selecting an empty range at the caret clears the selection.
void TMemoAccessible::removeSelection(int SelectionIndex) {
    if (SelectionIndex == 0) setCursorPosition(cursorPosition());
}

void TMemoAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset) {
    if (SelectionIndex == 0) Memo()->Select(StartOffset, EndOffset);
}

int TMemoAccessible::cursorPosition() const {
    return ToInt(Memo()->CursorOffset());
}

void TMemoAccessible::setCursorPosition(int Position) {
    Memo()->Select(Position, Position);
}

QString TMemoAccessible::text(int StartOffset, int EndOffset) const {
    const TMemo *m = Memo();
    // End is clipped to the text length and Start to 0; an empty or inverted range gives an empty
    // string.
    const qint64 end = qMin<qint64>(EndOffset, m->TextLength());
    const qint64 start = qMax(0, StartOffset);
    QString t;
    if (start >= end) return t;
    t.reserve(qsizetype(end - start));
    for (int i = m->LineAtOffset(start); i < m->LineCount(); ++i) {
        const qint64 s = m->LineStart(i);
        if (s >= end) break;
        // The line with the line break after it, the part inside the range.
        const QString line = i + 1 < m->LineCount() ? m->Line(i) + u'\n' : m->Line(i);
        const qint64 from = qMax<qint64>(start - s, 0);
        t += line.mid(qsizetype(from), qsizetype(qMin<qint64>(end - s, line.size()) - from));
    }
    return t;
}

int TMemoAccessible::characterCount() const {
    return ToInt(Memo()->TextLength());
}

QString TMemoAccessible::Unit(TUnitSide Side, int Offset, QAccessible::TextBoundaryType Boundary,
                              int *StartOffset, int *EndOffset) const {
    *StartOffset = *EndOffset = -1;
    const TMemo *m = Memo();
    // -2 is the caret, -1 the end of the text, as Qt's text boxes take them.
    if (Offset == -2) Offset = cursorPosition();
    if (Offset == -1) Offset = characterCount();
    // An empty memo or an out-of-range offset gives an empty string with both offsets -1.
    if (m->LineCount() == 0 || Offset < 0 || Offset > characterCount()) return QString();
    // The lines around the offset as a text of their own: a line break ends every word and
    // sentence, so the units at, before and after an offset mostly lie within its line and the
    // lines on either side. Where a search reaches the edge of those lines, more are taken, up to
    // the memo's whole text (the one unit of NoBoundary).
    const int line = m->LineAtOffset(Offset), lastLine = m->LineCount() - 1;
    // NoBoundary's unit is the whole text, so its first span already covers every line.
    int reach = Boundary == QAccessible::NoBoundary ? lastLine + 1 : 1;
    for (;;) {
        const int first = qMax(0, line - reach), last = qMin(lastLine, line + reach);
        const int base = ToInt(m->LineStart(first));
        const TTextUnit u =
            FindTextUnit(text(base, ToInt(m->LineStart(last + 1))), Offset - base, Boundary, Side);
        // A search that stopped at a slice edge with lines beyond it is redone with the reach
        // doubled (1, 2, 4, ...). At the memo's own first or last line the flags are ignored and
        // the unit found is final.
        if ((u.ReachedStart && first > 0) || (u.ReachedEnd && last < lastLine)) {
            reach *= 2;
            continue;
        }
        // The slice-relative range is shifted by base back into memo offsets.
        if (!u.Found()) return QString();
        *StartOffset = base + u.Start;
        *EndOffset = base + u.End;
        return text(*StartOffset, *EndOffset);
    }
}

QString TMemoAccessible::textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                          int *StartOffset, int *EndOffset) const {
    return Unit(TUnitSide::Before, Offset, Boundary, StartOffset, EndOffset);
}

QString TMemoAccessible::textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                                         int *EndOffset) const {
    return Unit(TUnitSide::After, Offset, Boundary, StartOffset, EndOffset);
}

QString TMemoAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                                      int *EndOffset) const {
    return Unit(TUnitSide::At, Offset, Boundary, StartOffset, EndOffset);
}

// Turns the memo's viewport-relative rectangle into screen coordinates; a null rectangle is
// returned unchanged.
QRect TMemoAccessible::characterRect(int Offset) const {
    const QRect r = Memo()->CharacterRect(Offset);
    if (r.isNull()) return r;
    return QRect(Memo()->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int TMemoAccessible::offsetAtPoint(const QPoint &Point) const {
    const QWidget *v = Memo()->viewport();
    const QPoint p = v->mapFromGlobal(Point);
    if (!v->rect().contains(p) || Memo()->LineCount() == 0) return -1;
    return ToInt(Memo()->OffsetAt(p));
}

void TMemoAccessible::scrollToSubstring(int StartIndex, int EndIndex) {
    // The lines of the range come into view, its first line at least.
    TMemo *m = Memo();
    const int first = m->LineAtOffset(StartIndex), last = m->LineAtOffset(qMax(StartIndex, EndIndex));
    if (first < 0) return;
    QScrollBar *bar = m->verticalScrollBar();
    if (first < m->TopLine())
        bar->setValue(first);
    else if (last > m->BottomLine())
        bar->setValue(qMin(first, bar->value() + last - m->BottomLine()));
    const QRect r = m->CharacterRect(StartIndex);
    const int w = m->viewport()->width();
    QScrollBar *h = m->horizontalScrollBar();
    // A start character outside the viewport is brought to a quarter of the viewport's width from
    // its left edge.
    if (r.left() < 0 || r.right() >= w) h->setValue(h->value() + r.left() - w / 4);
}

// The whole text is one run with no attributes, whatever the offset.
QString TMemoAccessible::attributes(int, int *StartOffset, int *EndOffset) const {
    // One font and colour for the whole text.
    *StartOffset = 0;
    *EndOffset = characterCount();
    return QString();
}
