// The memo: a read-only view of log lines with both scroll bars, which keeps at most MaxLines of
// the newest lines and at most MaxChars characters of text, so that its memory stays bounded
// whatever streams into it. A view at the end follows the new lines; one scrolled up stays on the
// lines it shows.
//
// The lines are kept as plain texts and only those on screen are drawn: an appended line costs
// the same whatever the memo holds and however long the line is (with a fixed-pitch font only the
// part of a long line inside the view is drawn). The view scrolls by whole lines. The operator
// selects with the mouse (drag, Shift+click, double click for a word), copies with Ctrl+C or the
// context menu, selects everything with Ctrl+A, and scrolls with the wheel, the scroll bars and
// the arrow, page, Home and End keys.
//
// Assistive technology reads it as a read-only text (widgets/accessible/MemoAccessible.h): the
// memo tells it of the lines that come and go (those of a turn of the event loop in one notice of
// the lines that went and one of the lines added) and of the moves of the caret (the selection's
// moving end) only while one listens.
#pragma once

#include "Control.h"

#include <QAbstractScrollArea>
#include <deque>

class TMemo : public TControlT<QAbstractScrollArea> {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    // Appends one line (a text with line breaks gives one line for each); the view moves to it
    // when it was at the end.
    void AddLine(const QString &Line);
    int LineCount() const { return int(Lines.size()); }
    // The line I (0 the oldest kept); empty outside 0..LineCount()-1.
    QString Line(int I) const;
    // The lines joined by line feeds.
    QString Text() const;
    // The length of Text().
    qint64 TextLength() const { return Chars + qMax<qint64>(0, qint64(Lines.size()) - 1); }
    // Characters appended since the memo was made, those dropped since included.
    qint64 AddedChars() const { return Added; }
    void Clear();
    // 0: no limit; otherwise the oldest lines go once there are more.
    int MaxLines() const { return FMaxLines; }
    void SetMaxLines(int V);
    // 0: no limit; otherwise the oldest lines go once the text is longer, down to seven eighths of
    // it so that a stream does not trim at every line. The newest line always stays whole.
    int MaxChars() const { return FMaxChars; }
    void SetMaxChars(int V);

    // The lines shown: the first (at the top) and the last, also when it shows only in part.
    int TopLine() const;
    int BottomLine() const;
    // The line under the point Y of the view (viewport coordinates); -1 where there is none.
    int LineAt(int Y) const;

    bool HasSelection() const { return Anchor.Line != Cursor.Line || Anchor.Col != Cursor.Col; }
    QString SelectedText() const;
    void SelectAll();
    // Puts the selected text on the clipboard; nothing without a selection.
    void CopySelection() const;

    // Places in Text() as character offsets. LineStart(LineCount()) is TextLength().
    qint64 LineStart(int I) const;
    // The line that holds Offset, the line break after it included (the last line from its start
    // on); -1 without lines.
    int LineAtOffset(qint64 Offset) const;
    // The selection's fixed end and its moving end (the caret); equal without a selection.
    qint64 AnchorOffset() const { return OffsetOf(Anchor); }
    qint64 CursorOffset() const { return OffsetOf(Cursor); }
    void Select(qint64 AnchorAt, qint64 CursorAt);
    // The cell of the character at Offset in the viewport (a line break: half a character wide),
    // and the offset of the character that holds P (viewport coordinates; past a line's end its
    // line break), clamped to the text.
    QRect CharacterRect(qint64 Offset) const;
    qint64 OffsetAt(const QPoint &P) const;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    void FontChanged() override;
    void paintEvent(QPaintEvent *E) override;
    void resizeEvent(QResizeEvent *E) override;
    void showEvent(QShowEvent *E) override;
    void mousePressEvent(QMouseEvent *E) override;
    void mouseMoveEvent(QMouseEvent *E) override;
    void mouseReleaseEvent(QMouseEvent *E) override;
    void mouseDoubleClickEvent(QMouseEvent *E) override;
    void keyPressEvent(QKeyEvent *E) override;
    void wheelEvent(QWheelEvent *E) override;
    void contextMenuEvent(QContextMenuEvent *E) override;

private:
    struct TLine {
        QString Text;
        int Width = 0; // pixels
        // Where the line starts in the text of every line the memo ever held, so that a line's
        // offset in Text() is a difference.
        qint64 Start = 0;
    };
    // A place in the text: a line counted from the first line the memo ever held (so that it
    // stays put when the oldest lines go) and a column in it.
    struct TPos {
        qint64 Line = 0;
        int Col = 0;
    };

    void Append(const QString &Text);
    // Drops the N oldest lines.
    void DropFront(int N);
    // The lines changed, N of them went from the front: a layout pass is due.
    void Invalidate(int N);
    // The scroll bars follow the lines; the view keeps its lines (N fewer from the top when N
    // went), or its end while it follows. Runs once after the changes of a turn of the event
    // loop, or earlier where the view is asked for its lines or drawn.
    void Layout() const;
    // Drops the oldest lines beyond MaxChars; returns how many went.
    int TrimToMaxChars();
    int LineWidth(const QString &Text) const;
    int MaxWidth() const;
    // Whole lines that fit in the view (at least 1).
    int PageLines() const;
    void UpdateScrollBars() const;
    // The x of column Col of line Text in content coordinates (0 at the left margin).
    qreal XOfColumn(const QString &Text, int Col) const;
    // The column of the character that holds X, or with Nearest the place between two
    // characters nearest to it (where a click puts the caret).
    int ColumnAt(const QString &Text, qreal X, bool Nearest) const;
    TPos PosAt(const QPoint &P, bool Nearest = true) const;
    // The place of P clamped to the lines held.
    TPos Clamped(TPos P) const;
    void SetCursorPos(const TPos &P);
    void OfferSelection() const;
    qint64 OffsetOf(TPos P) const;
    TPos PosOf(qint64 Offset) const;
    // Tells a listening assistive technology of the caret and the selection.
    void CaretMoved();
    // A listener is told of the lines that came and went in a turn of the event loop at its end,
    // in one notice of the lines that went from the front and one of those added at the end.
    void QueueNotices();
    // Removed went from the front of a text LengthBefore long.
    void NoteRemoved(const QString &Removed, qint64 LengthBefore);
    void SendNotices();

    std::deque<TLine> Lines;
    qint64 Chars = 0;   // characters of the lines, without the line breaks
    qint64 Dropped = 0; // lines that went from the front since the memo was made
    qint64 Added = 0;
    qint64 NextStart = 0; // TLine::Start of the next line
    int FMaxLines = 0;
    int FMaxChars = 0;
    // The widest line and how many lines have that width, so that the widths need not be looked
    // at again unless the last of the widest lines goes.
    mutable int Widest = 0;
    mutable int WidestCount = 0;
    mutable bool WidestKnown = true;
    // Font measures.
    int LineH = 1;
    qreal CharW = 1; // the advance of a character of a fixed-pitch font
    int Ascent = 0;
    bool Fixed = false;
    // The view is at the end and moves with new lines; false once the operator scrolled up.
    mutable bool Following = true;
    mutable bool Pending = false;
    mutable int PendingDrop = 0;
    struct TNotices {
        QString Removed;
        QString Inserted;
        bool Queued = false;
    };
    TNotices Notices;
    // The selection runs from Anchor to Cursor.
    TPos Anchor;
    TPos Cursor;
    bool Selecting = false;
};
