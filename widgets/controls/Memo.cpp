#include "Memo.h"

#include "accessible/AccessibleControls.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Pixels between the frame and the text.
constexpr int Margin = 3;
// With a fixed-pitch font, of a line longer than this only the columns in the view are drawn.
constexpr int LongLine = 256;
// A proportional line longer than this is measured by its average character width.
constexpr int MeasuredLine = 4096;

bool IsLineBreak(QChar C) {
    return C == u'\n' || C == u'\r' || C == QChar::ParagraphSeparator;
}
bool IsWordChar(QChar C) {
    return C.isLetterOrNumber() || C == u'_';
}
// The offsets of assistive technology are ints.
int ToInt(qint64 V) {
    return int(qBound(qint64(0), V, qint64(std::numeric_limits<int>::max())));
}
} // namespace

TMemo::TMemo(QWidget *parent) : TControlT<QAbstractScrollArea>(parent) {
    InstallAccessibleControls();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    FontChanged();
    resize(185, 89);
    // Whether the view follows is kept apart from what is on screen: a memo collapsed to a pixel,
    // or not shown yet, still follows, and opens at its newest line.
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int V) { Following = V >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int Max) {
        if (Following) bar->setValue(Max);
    });
    Created();
}

void TMemo::AddLine(const QString &Line) {
    const int before = LineCount();
    qsizetype from = 0;
    for (qsizetype i = 0; i < Line.size(); ++i) {
        if (!IsLineBreak(Line[i])) continue;
        Append(Line.mid(from, i - from));
        // A CR LF pair is one line break.
        if (Line[i] == u'\r' && i + 1 < Line.size() && Line[i + 1] == u'\n') ++i;
        from = i + 1;
    }
    Append(from == 0 ? Line : Line.mid(from));
    if (QAccessible::isActive()) {
        // The new lines, after a line break where there were lines.
        QueueNotices();
        for (int i = before; i < LineCount(); ++i) {
            if (i > 0) Notices.Inserted += u'\n';
            Notices.Inserted += Lines[std::size_t(i)].Text;
        }
    }
    int dropped = 0;
    if (FMaxLines > 0 && LineCount() > FMaxLines) {
        dropped = LineCount() - FMaxLines;
        DropFront(dropped);
    }
    dropped += TrimToMaxChars();
    Invalidate(dropped);
}

void TMemo::Append(const QString &Text) {
    TLine l{Text, LineWidth(Text), NextStart};
    NextStart += Text.size() + 1;
    Chars += Text.size();
    Added += Text.size();
    if (WidestKnown) {
        if (l.Width > Widest) {
            Widest = l.Width;
            WidestCount = 1;
        } else if (l.Width == Widest) {
            ++WidestCount;
        }
    }
    Lines.push_back(std::move(l));
}

void TMemo::DropFront(int N) {
    N = qMin(N, LineCount());
    if (N <= 0) return;
    // The text that goes: the lines, each with the line break after it where a line stays.
    QString removed;
    const bool listening = QAccessible::isActive();
    if (listening) {
        for (int i = 0; i < N; ++i) {
            removed += Lines[std::size_t(i)].Text;
            if (i + 1 < LineCount()) removed += u'\n';
        }
    }
    for (int i = 0; i < N; ++i) {
        const TLine &l = Lines.front();
        Chars -= l.Text.size();
        if (WidestKnown && l.Width == Widest && --WidestCount == 0) WidestKnown = false;
        Lines.pop_front();
    }
    Dropped += N;
    if (listening) NoteRemoved(removed, TextLength() + removed.size());
}

void TMemo::QueueNotices() {
    if (Notices.Queued) return;
    Notices.Queued = true;
    QMetaObject::invokeMethod(
        this, [this] { SendNotices(); }, Qt::QueuedConnection);
}

void TMemo::NoteRemoved(const QString &Removed, qint64 LengthBefore) {
    QueueNotices();
    // The text went from the front of the memo, which held what a listener was told of, less
    // what it will be told went, and then the lines it is still to be told of.
    const qsizetype told = qsizetype(LengthBefore) - Notices.Inserted.size();
    if (Removed.size() <= told) {
        Notices.Removed += Removed;
    } else {
        // Lines it was not told of went too: they are left out of the insertion.
        Notices.Removed += Removed.first(qMax<qsizetype>(0, told));
        Notices.Inserted.remove(0, Removed.size() - qMax<qsizetype>(0, told));
    }
}

void TMemo::SendNotices() {
    const TNotices n = std::move(Notices);
    Notices = TNotices{};
    if (!QAccessible::isActive()) return;
    const int cursor = ToInt(CursorOffset());
    if (!n.Removed.isEmpty()) {
        QAccessibleTextRemoveEvent e(this, 0, n.Removed);
        e.setCursorPosition(cursor);
        QAccessible::updateAccessibility(&e);
    }
    if (!n.Inserted.isEmpty()) {
        QAccessibleTextInsertEvent e(this, ToInt(TextLength() - n.Inserted.size()), n.Inserted);
        e.setCursorPosition(cursor);
        QAccessible::updateAccessibility(&e);
    }
}

void TMemo::Invalidate(int N) {
    PendingDrop += N;
    if (Pending) return;
    Pending = true;
    // One pass for all the lines of a turn of the event loop (a drain of the receive queue brings
    // sixteen).
    QMetaObject::invokeMethod(
        this, [this] { Layout(); }, Qt::QueuedConnection);
}

void TMemo::Layout() const {
    if (!Pending) return;
    Pending = false;
    const bool follow = Following;
    QScrollBar *bar = verticalScrollBar();
    // Taken before the new range, which may clamp the value.
    const int top = bar->value();
    UpdateScrollBars();
    if (follow)
        bar->setValue(bar->maximum());
    else if (PendingDrop > 0)
        bar->setValue(qMax(0, top - PendingDrop));
    PendingDrop = 0;
    Following = follow || bar->value() >= bar->maximum();
    viewport()->update();
}

void TMemo::Clear() {
    const QString removed = QAccessible::isActive() ? Text() : QString();
    // Taken out first: what a listener is told went is measured against the text it held.
    const qint64 length = TextLength();
    // The lines count as dropped, so that a selection made before matches none that follow.
    Dropped += LineCount();
    Lines.clear();
    Chars = 0;
    Widest = WidestCount = 0;
    WidestKnown = true;
    Anchor = Cursor = TPos{Dropped, 0};
    Following = true;
    PendingDrop = 0;
    horizontalScrollBar()->setValue(0);
    Invalidate(0);
    if (!removed.isEmpty()) NoteRemoved(removed, length);
}

void TMemo::SetMaxLines(int V) {
    FMaxLines = qMax(0, V);
    if (FMaxLines == 0 || LineCount() <= FMaxLines) return;
    const int n = LineCount() - FMaxLines;
    DropFront(n);
    Invalidate(n);
}

void TMemo::SetMaxChars(int V) {
    FMaxChars = qMax(0, V);
    const int n = TrimToMaxChars();
    if (n > 0) Invalidate(n);
}

int TMemo::TrimToMaxChars() {
    if (FMaxChars <= 0 || TextLength() <= FMaxChars) return 0;
    const qint64 keep = FMaxChars - FMaxChars / 8;
    // The lines to drop are counted first, so that they go in one step.
    qint64 length = TextLength();
    int n = 0;
    while (n + 1 < LineCount() && length > keep) {
        length -= Lines[std::size_t(n)].Text.size() + 1;
        ++n;
    }
    DropFront(n);
    return n;
}

QString TMemo::Line(int I) const {
    return I >= 0 && I < LineCount() ? Lines[std::size_t(I)].Text : QString();
}

qint64 TMemo::LineStart(int I) const {
    if (I <= 0 || Lines.empty()) return 0;
    if (I >= LineCount()) return TextLength();
    return Lines[std::size_t(I)].Start - Lines.front().Start;
}

int TMemo::LineAtOffset(qint64 Offset) const {
    if (Lines.empty()) return -1;
    const qint64 at = Lines.front().Start + qMax<qint64>(0, Offset);
    const auto next = std::upper_bound(Lines.begin(), Lines.end(), at,
                                       [](qint64 V, const TLine &L) { return V < L.Start; });
    return qBound(0, int(next - Lines.begin()) - 1, LineCount() - 1);
}

qint64 TMemo::OffsetOf(TPos P) const {
    if (Lines.empty()) return 0;
    P = Clamped(P);
    return LineStart(int(P.Line - Dropped)) + P.Col;
}

TMemo::TPos TMemo::PosOf(qint64 Offset) const {
    const int i = LineAtOffset(Offset);
    if (i < 0) return {Dropped, 0};
    const qint64 col = qBound<qint64>(0, Offset - LineStart(i), Lines[std::size_t(i)].Text.size());
    return {Dropped + i, int(col)};
}

void TMemo::Select(qint64 AnchorAt, qint64 CursorAt) {
    Anchor = PosOf(AnchorAt);
    SetCursorPos(PosOf(CursorAt));
}

QRect TMemo::CharacterRect(qint64 Offset) const {
    Layout();
    const int i = LineAtOffset(Offset);
    if (i < 0) return QRect();
    const QString &t = Lines[std::size_t(i)].Text;
    const int col = int(qBound<qint64>(0, Offset - LineStart(i), t.size()));
    const qreal x0 = Margin - horizontalScrollBar()->value();
    const int xs = qRound(x0 + XOfColumn(t, col));
    // A line break is as wide as its selection shows.
    const int xe = qRound(col < t.size() ? x0 + XOfColumn(t, col + 1) : x0 + XOfColumn(t, col) + CharW / 2);
    const int y = Margin + (i - verticalScrollBar()->value()) * LineH;
    return QRect(xs, y, qMax(1, xe - xs), LineH);
}

qint64 TMemo::OffsetAt(const QPoint &P) const {
    return OffsetOf(PosAt(P, false));
}

void TMemo::CaretMoved() {
    if (!QAccessible::isActive()) return;
    // The lines of this turn first, so that the caret's offset is one in the text told of.
    if (Notices.Queued) SendNotices();
    const int a = ToInt(AnchorOffset()), c = ToInt(CursorOffset());
    QAccessibleTextCursorEvent caret(this, c);
    QAccessible::updateAccessibility(&caret);
    QAccessibleTextSelectionEvent selection(this, qMin(a, c), qMax(a, c));
    selection.setCursorPosition(c);
    QAccessible::updateAccessibility(&selection);
}

QString TMemo::Text() const {
    QString t;
    t.reserve(qsizetype(TextLength()));
    bool first = true;
    for (const TLine &l : Lines) {
        if (!first) t += u'\n';
        first = false;
        t += l.Text;
    }
    return t;
}

void TMemo::FontChanged() {
    const QFontMetrics fm(font());
    LineH = qMax(1, fm.lineSpacing());
    Ascent = fm.ascent();
    // The advance as the text engine places the characters, fractions of a pixel included.
    const QFontMetricsF fmf(font());
    CharW = qMax<qreal>(1, fmf.horizontalAdvance(u'0'));
    // A font that claims a fixed pitch but is not (a fallback) is measured line by line.
    Fixed = QFontInfo(font()).fixedPitch() && fmf.horizontalAdvance(u'W') == CharW &&
            fmf.horizontalAdvance(u'i') == CharW;
    for (TLine &l : Lines)
        l.Width = LineWidth(l.Text);
    // The widest line is found again from these widths when it is next asked for.
    WidestKnown = false;
    Invalidate(0);
}

int TMemo::LineWidth(const QString &Text) const {
    if (Fixed || Text.size() > MeasuredLine) {
        const qreal w = Fixed ? CharW : QFontMetrics(font()).averageCharWidth();
        return int(qMin<qreal>(std::ceil(qreal(Text.size()) * w), std::numeric_limits<int>::max() / 2));
    }
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(Text)));
}

int TMemo::MaxWidth() const {
    if (!WidestKnown) {
        Widest = WidestCount = 0;
        for (const TLine &l : Lines) {
            if (l.Width > Widest) {
                Widest = l.Width;
                WidestCount = 1;
            } else if (l.Width == Widest) {
                ++WidestCount;
            }
        }
        WidestKnown = true;
    }
    return Widest;
}

int TMemo::PageLines() const {
    return qMax(1, (viewport()->height() - Margin) / LineH);
}

void TMemo::UpdateScrollBars() const {
    QScrollBar *v = verticalScrollBar();
    const int page = PageLines();
    v->setPageStep(page);
    v->setRange(0, qMax(0, LineCount() - page));
    QScrollBar *h = horizontalScrollBar();
    const int w = viewport()->width();
    h->setPageStep(qMax(1, w));
    h->setSingleStep(qMax(1, qRound(2 * CharW)));
    h->setRange(0, qMax(0, MaxWidth() + 2 * Margin - w));
}

int TMemo::TopLine() const {
    Layout();
    return Lines.empty() ? -1 : qMin(verticalScrollBar()->value(), LineCount() - 1);
}

int TMemo::BottomLine() const {
    if (Lines.empty()) return -1;
    const int shown = qMax(1, (viewport()->height() - Margin + LineH - 1) / LineH);
    return qMin(LineCount() - 1, TopLine() + shown - 1);
}

int TMemo::LineAt(int Y) const {
    Layout();
    if (Y < Margin || Y >= viewport()->height()) return -1;
    const int i = verticalScrollBar()->value() + (Y - Margin) / LineH;
    return i < LineCount() ? i : -1;
}

qreal TMemo::XOfColumn(const QString &Text, int Col) const {
    Col = qBound(0, Col, int(Text.size()));
    if (Fixed) return Col * CharW;
    if (Text.size() > MeasuredLine) return Col * qreal(QFontMetrics(font()).averageCharWidth());
    return QFontMetricsF(font()).horizontalAdvance(Text.first(Col));
}

int TMemo::ColumnAt(const QString &Text, qreal X, bool Nearest) const {
    if (X <= 0) return 0;
    if (!Nearest) {
        // The character whose cell, on whole pixels as CharacterRect gives it, holds X.
        int lo = 0, hi = int(Text.size());
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (qRound(XOfColumn(Text, mid)) <= X)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }
    if (Fixed || Text.size() > MeasuredLine) {
        const qreal w = Fixed ? CharW : qreal(QFontMetrics(font()).averageCharWidth());
        return int(qMin<qreal>(std::round(X / w), qreal(Text.size())));
    }
    // The column whose left edge is nearest to X.
    int lo = 0, hi = int(Text.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (XOfColumn(Text, mid) <= X)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo < Text.size() && X - XOfColumn(Text, lo) > XOfColumn(Text, lo + 1) - X) ++lo;
    return lo;
}

TMemo::TPos TMemo::PosAt(const QPoint &P, bool Nearest) const {
    Layout();
    if (Lines.empty()) return {Dropped, 0};
    const int row = P.y() < Margin ? -1 - (Margin - P.y() - 1) / LineH : (P.y() - Margin) / LineH;
    const int i = verticalScrollBar()->value() + row;
    if (i < 0) return {Dropped, 0};
    if (i >= LineCount()) return {Dropped + LineCount() - 1, int(Lines.back().Text.size())};
    const QString &t = Lines[std::size_t(i)].Text;
    return {Dropped + i, ColumnAt(t, P.x() - Margin + horizontalScrollBar()->value(), Nearest)};
}

TMemo::TPos TMemo::Clamped(TPos P) const {
    if (Lines.empty() || P.Line < Dropped) return {Dropped, 0};
    if (P.Line >= Dropped + LineCount()) return {Dropped + LineCount() - 1, int(Lines.back().Text.size())};
    P.Col = qBound(0, P.Col, int(Lines[std::size_t(P.Line - Dropped)].Text.size()));
    return P;
}

namespace {
bool Before(qint64 L1, int C1, qint64 L2, int C2) {
    return L1 < L2 || (L1 == L2 && C1 < C2);
}
} // namespace

QString TMemo::SelectedText() const {
    TPos a = Clamped(Anchor), b = Clamped(Cursor);
    if (Before(b.Line, b.Col, a.Line, a.Col)) std::swap(a, b);
    QString t;
    for (qint64 l = a.Line; l <= b.Line && !Lines.empty(); ++l) {
        const QString &s = Lines[std::size_t(l - Dropped)].Text;
        const int from = l == a.Line ? a.Col : 0;
        const int to = l == b.Line ? b.Col : int(s.size());
        if (l != a.Line) t += u'\n';
        t += s.mid(from, to - from);
    }
    return t;
}

void TMemo::SelectAll() {
    Anchor = {Dropped, 0};
    Cursor = Lines.empty() ? Anchor : TPos{Dropped + LineCount() - 1, int(Lines.back().Text.size())};
    viewport()->update();
    CaretMoved();
    OfferSelection();
}

void TMemo::CopySelection() const {
    if (!HasSelection()) return;
    const QString t = SelectedText();
    if (!t.isEmpty()) QApplication::clipboard()->setText(t);
}

void TMemo::OfferSelection() const {
    // Where the desktop has a selection buffer, the selected text goes there as well.
    QClipboard *c = QApplication::clipboard();
    if (c->supportsSelection() && HasSelection()) c->setText(SelectedText(), QClipboard::Selection);
}

void TMemo::SetCursorPos(const TPos &P) {
    Cursor = P;
    viewport()->update();
    CaretMoved();
}

void TMemo::paintEvent(QPaintEvent *) {
    Layout();
    QPainter p(viewport());
    if (Lines.empty()) return;
    const QPalette &pal = palette();
    p.setFont(font());
    const int hx = horizontalScrollBar()->value();
    const int w = viewport()->width();
    const int first = TopLine();
    const int last = BottomLine();
    TPos a = Clamped(Anchor), b = Clamped(Cursor);
    if (Before(b.Line, b.Col, a.Line, a.Col)) std::swap(a, b);
    const bool selection = HasSelection();
    for (int i = first; i <= last; ++i) {
        const QString &t = Lines[std::size_t(i)].Text;
        const int top = Margin + (i - first) * LineH;
        const int x0 = Margin - hx;
        // The part of the line to draw: all of it, or of a long fixed-pitch line the columns in
        // the view.
        int c0 = 0, c1 = int(t.size());
        if (Fixed && t.size() > LongLine) {
            c0 = qBound(0, int(hx / CharW) - 1, int(t.size()));
            c1 = qBound(c0, c0 + int(w / CharW) + 3, int(t.size()));
        }
        const auto draw = [&] {
            p.drawText(QPointF(x0 + XOfColumn(t, c0), top + Ascent),
                       c0 == 0 && c1 == t.size() ? t : t.mid(c0, c1 - c0));
        };
        const qint64 line = Dropped + i;
        QRect sel;
        if (selection && line >= a.Line && line <= b.Line) {
            const int s = line == a.Line ? a.Col : 0;
            const int e = line == b.Line ? b.Col : int(t.size());
            const int xs = qRound(x0 + XOfColumn(t, s));
            // A selected line break shows as half a character's width.
            const int xe = qRound(x0 + XOfColumn(t, e) + (line < b.Line ? CharW / 2 : 0));
            sel = QRect(QPoint(xs, top), QPoint(xe - 1, top + LineH - 1)).intersected(viewport()->rect());
        }
        p.setPen(pal.color(QPalette::Text));
        if (sel.isEmpty()) {
            draw();
            continue;
        }
        p.fillRect(sel, pal.color(QPalette::Highlight));
        p.save();
        p.setClipRegion(QRegion(viewport()->rect()).subtracted(sel));
        draw();
        p.setClipRect(sel);
        p.setPen(pal.color(QPalette::HighlightedText));
        draw();
        p.restore();
    }
}

void TMemo::resizeEvent(QResizeEvent *E) {
    TControlT<QAbstractScrollArea>::resizeEvent(E);
    Pending = true;
    Layout();
}

void TMemo::showEvent(QShowEvent *E) {
    TControlT<QAbstractScrollArea>::showEvent(E);
    Pending = true;
    Layout();
}

void TMemo::wheelEvent(QWheelEvent *E) {
    Layout();
    TControlT<QAbstractScrollArea>::wheelEvent(E);
}

void TMemo::mousePressEvent(QMouseEvent *E) {
    if (E->button() == Qt::LeftButton) {
        const TPos p = PosAt(E->position().toPoint());
        if (!(E->modifiers() & Qt::ShiftModifier)) Anchor = p;
        SetCursorPos(p);
        Selecting = true;
    }
    TControlT<QAbstractScrollArea>::mousePressEvent(E);
}

void TMemo::mouseMoveEvent(QMouseEvent *E) {
    if (Selecting && (E->buttons() & Qt::LeftButton)) {
        // Dragged above or below the view: it scrolls a line at a time.
        const int y = E->position().toPoint().y();
        QScrollBar *bar = verticalScrollBar();
        if (y < 0)
            bar->setValue(bar->value() - 1);
        else if (y >= viewport()->height())
            bar->setValue(bar->value() + 1);
        SetCursorPos(PosAt(E->position().toPoint()));
    }
    TControlT<QAbstractScrollArea>::mouseMoveEvent(E);
}

void TMemo::mouseReleaseEvent(QMouseEvent *E) {
    if (E->button() == Qt::LeftButton && Selecting) {
        Selecting = false;
        SetCursorPos(PosAt(E->position().toPoint()));
        OfferSelection();
    }
    TControlT<QAbstractScrollArea>::mouseReleaseEvent(E);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent *E) {
    if (E->button() == Qt::LeftButton && !Lines.empty()) {
        // The word under the mouse.
        const TPos p = Clamped(PosAt(E->position().toPoint()));
        const QString &t = Lines[std::size_t(p.Line - Dropped)].Text;
        int s = p.Col, e = p.Col;
        while (s > 0 && IsWordChar(t[s - 1]))
            --s;
        while (e < t.size() && IsWordChar(t[e]))
            ++e;
        Anchor = {p.Line, s};
        SetCursorPos({p.Line, e});
        OfferSelection();
    }
    TControlT<QAbstractScrollArea>::mouseDoubleClickEvent(E);
}

void TMemo::keyPressEvent(QKeyEvent *E) {
    Layout();
    QScrollBar *bar = verticalScrollBar();
    if (E == QKeySequence::Copy) {
        CopySelection();
    } else if (E == QKeySequence::SelectAll) {
        SelectAll();
    } else if (E == QKeySequence::MoveToStartOfDocument || E->key() == Qt::Key_Home) {
        bar->setValue(0);
    } else if (E == QKeySequence::MoveToEndOfDocument || E->key() == Qt::Key_End) {
        bar->setValue(bar->maximum());
    } else {
        // The arrow and page keys scroll the view.
        TControlT<QAbstractScrollArea>::keyPressEvent(E);
        return;
    }
    E->accept();
}

void TMemo::contextMenuEvent(QContextMenuEvent *E) {
    if (ContextMenuAsked(E)) return;
    // The texts of Qt's own text boxes, so that the menu reads as the desktop's.
    QMenu menu(this);
    QAction *copy = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this,
                                   [this] { CopySelection(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    menu.addSeparator();
    QAction *all = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                                  [this] { SelectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!Lines.empty());
    menu.exec(E->globalPos());
}
