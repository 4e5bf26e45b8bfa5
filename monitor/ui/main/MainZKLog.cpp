// The modem journal page's own parts: its buttons, the journal grid that shows the core's rows
// through their model and draws bold every row of the double-clicked text, the read dialog's
// start, the save dialog and the log viewer.
#include "main.h"

#include "ZKLog.h"
#include "forms/uFZKLog.h"

#include <QPainter>

namespace {
// The text without the blanks that pad it to its width (the boards' names): they need no room.
QString WithoutPadding(const QString &S) {
    qsizetype n = S.size();
    while (n > 0 && S[n - 1].isSpace())
        --n;
    return S.left(n);
}
} // namespace

void TFmain::ButZKLogClick(QObject *Sender) {
    ButRDClick(Sender);
}

void TFmain::ButZKLogALLClick(QObject *) {
    if (FZKlog) FZKlog->exec();
}

void TFmain::ButZKLogSaveClick(QObject *) {
    Core.ZKJournal().ButZKLogSaveClick();
}

void TFmain::ButLogViewClick(QObject *) {
    Core.ZKJournal().ButLogViewClick();
}

void TFmain::ZKLogMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    int c = -1, r = -1;
    ZKLog->MouseToCell(X, Y, c, r);
    Core.ZKJournal().ZKLogMouseDown(c, r);
}

void TFmain::ZKLogDblClick(QObject *) {
    Core.ZKJournal().ZKLogDblClick();
}

void TFmain::ZKLogSelectCell(QObject *, int ACol, int ARow, bool &CanSelect) {
    CanSelect = true;
    Core.ZKJournal().ZKLogSelectCell(ACol, ARow);
}

void TFmain::ZKLogDrawCell(QObject *, int ACol, int ARow, const QRect &Rect, TGridDrawState,
                           QPainter &Canvas) {
    // Over the grid's own drawing: bold for the current row and every row that holds the
    // double-clicked text, the text at the cell's corner, condensed where it is wider than its
    // column (a board's name in bold, the longest events).
    const QString text = ZKLog->Cells(ACol, ARow);
    QFont f = Canvas.font();
    f.setBold(Core.ZKJournal().RowBold(ARow));
    f = FittingFont(f, WithoutPadding(text), Rect.width());
    Canvas.setFont(f);
    Canvas.fillRect(Rect, Canvas.brush());
    const QFontMetrics fm(f);
    Canvas.drawText(QPoint(Rect.left(), Rect.top() + fm.ascent()), text);
}

int TFmain::ZKLogCountCode() {
    return cbNumLogRD->ItemIndex();
}

void TFmain::ShowZKLog(const TZKLogView &V) {
    // The rows and texts come through the journal's model as they change; this brings the fixed
    // rows, the scroll place and the current cell.
    if (!V.Grid) return;
    const TZKLogGrid &g = *V.Grid;
    // A change of the fixed rows moves the grid to its first row; the rows it holds do not.
    if (ZKLog->FixedRows() != g.FixedRows()) ZKLog->SetFixedRows(g.FixedRows());
    // The row to scroll to first, then the current row (each runs the select handler, which
    // follows the grid's current cell as the operator's moves do).
    const int row = g.Row(), col = g.Col();
    if (V.ScrollRow >= ZKLog->FixedRows() && V.ScrollRow < ZKLog->RowCount()) ZKLog->SetRow(V.ScrollRow);
    if (row >= ZKLog->FixedRows()) {
        ZKLog->SetCol(col);
        ZKLog->SetRow(row);
    }
    ZKLog->viewport()->update();
}
