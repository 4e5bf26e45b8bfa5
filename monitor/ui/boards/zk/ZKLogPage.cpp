// The modem journal page's own parts: its buttons, the journal grid that shows the core's rows
// through their model and draws bold every row of the double-clicked text, the read dialog's
// start, the save dialog and the log viewer, and the latching button of the clock box.
#include "ZKLogPage.h"

#include "MainCore.h"
#include "UnitGetsZK.h"
#include "ZKLog.h"
#include "uColor.h"

#include "controls/FormBuild.h"

#include <QPainter>

using namespace FormBuild;

namespace {
// The text without the blanks that pad it to its width (the boards' names): they need no room.
QString WithoutPadding(const QString &S) {
    qsizetype n = S.size();
    while (n > 0 && S[n - 1].isSpace())
        --n;
    return S.left(n);
}
} // namespace

TZKLogPage::TZKLogPage(TPageControl *Pages, TMonitorCore &core, TZKBoard &zk, IBoardPanelHost &host)
    : TTabSheet(nullptr), Core(core), ZK(zk), Host(host) {
    SetName(QStringLiteral("TabZK_Log"));
    SetPageControl(Pages);
    SetCaption(QStringLiteral("Журнал"));
    SetHint(QStringLiteral("Журнал событий"));
    // The button bar over the journal grid, which takes the rest of the page.
    PanZKLog = Make<TPanel>(this, "PanZKLog", 0, 0, 703, 68);
    PanZKLog->SetBevelOuter(bvNone);
    PanZKLog->SetAlign(alTop);
    ButZKLogALL = Button(PanZKLog, "ButZKLogALL", 6, 6, 110, 26, QStringLiteral("Прочитать все"));
    ButLogView = Button(PanZKLog, "ButLogView", 120, 6, 100, 26, QStringLiteral("Фильтровать"));
    ButLogView->SetHint(QStringLiteral("Открыть скачанные данные в программе просмотра логов"));
    ButZKLogRD = Button(PanZKLog, "ButZKLogRD", 6, 36, 70, 26, QStringLiteral("Чтение"));
    ButZKLogRD->SetVisible(false);
    cbNumLogRD = Make<TComboBox>(PanZKLog, "cbNumLogRD", 80, 38, 60, 22);
    cbNumLogRD->SetStyle(csDropDownList);
    cbNumLogRD->SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                          QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("64"),
                          QStringLiteral("128")});
    cbNumLogRD->SetItemIndex(5);
    cbNumLogRD->SetVisible(false);
    ButZKLogCLR = Button(PanZKLog, "ButZKLogCLR", 146, 36, 70, 26, QStringLiteral("Очистить"));
    ButZKLogCLR->SetVisible(false);
    ButZKLogSave = Button(PanZKLog, "ButZKLogSave", 220, 36, 80, 26, QStringLiteral("Сохранить"));
    ButZKLogSave->SetVisible(false);
    ZKLog = Make<TStringGrid>(this, "ZKLog", 0, 68, 600, 270);
    ZKLog->SetAlign(alClient);
    // The journal's five columns, its header and rows, where the core keeps them.
    ZKLog->SetModel(&Core.ZKJournal().Grid().Model());
    ZKLog->SetFixedCols(0);
    ZKLog->SetDefaultRowHeight(18);
    ZKLog->SetScrollBars(ssVertical);
    ZKLog->SetOptions(ZKLog->Options() | goRowSelect);
    ZKLog->OnDrawCell = Bind(this, &TZKLogPage::ZKLogDrawCell);
    ZKLog->OnSelectCell = Bind(this, &TZKLogPage::ZKLogSelectCell);
    ZKLog->OnMouseDown = Bind(this, &TZKLogPage::ZKLogMouseDown);
    ZKLog->OnDblClick = Bind(this, &TZKLogPage::ZKLogDblClick);
    ButZKLogRD->OnClick = Bind(this, &TZKLogPage::ButZKLogClick);
    ButZKLogCLR->OnClick = Bind(this, &TZKLogPage::ButZKLogClick);
    ButZKLogSave->OnClick = Bind(this, &TZKLogPage::ButZKLogSaveClick);
    ButZKLogALL->OnClick = Bind(this, &TZKLogPage::ButZKLogALLClick);
    ButLogView->OnClick = Bind(this, &TZKLogPage::ButLogViewClick);
    int c = 0;
    for (const int w : {79, 76, 59, 58, 302})
        ZKLog->SetColWidths(c++, w);
    ZKLog->SetVisible(false);

    // The clock box, shown and hidden by its latching button beside the journal's buttons, right of
    // them: the clock and its refresh, the setting from the PC, and the correction with its arrows
    // and its write button before its text, which runs to the box's edge in debug mode.
    ButZKClock = Button(PanZKLog, "ButZKClock", 224, 6, 70, 26, QStringLiteral("Часы..."));
    ButZKClock->SetGroupIndex(3);
    ButZKClock->SetAllowAllUp(true);
    ButZKClock->OnClick = Bind(this, &TZKLogPage::ButZKClockClick);
    PanZKClock = new TZKClockBox(PanZKLog, ZK, Host);
}

void TZKLogPage::ButZKLogClick(QObject *Sender) {
    Host.ButRDClick(Sender);
}

void TZKLogPage::ButZKLogALLClick(QObject *) {
    Host.OpenWindow(TBoardWindow::ZKLogRead);
}

void TZKLogPage::ButZKLogSaveClick(QObject *) {
    Core.ZKJournal().ButZKLogSaveClick();
}

void TZKLogPage::ButLogViewClick(QObject *) {
    Core.ZKJournal().ButLogViewClick();
}

void TZKLogPage::ZKLogMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    int c = -1, r = -1;
    ZKLog->MouseToCell(X, Y, c, r);
    Core.ZKJournal().ZKLogMouseDown(c, r);
}

void TZKLogPage::ZKLogDblClick(QObject *) {
    Core.ZKJournal().ZKLogDblClick();
}

void TZKLogPage::ZKLogSelectCell(QObject *, int ACol, int ARow, bool &CanSelect) {
    CanSelect = true;
    Core.ZKJournal().ZKLogSelectCell(ACol, ARow);
}

void TZKLogPage::ZKLogDrawCell(QObject *, int ACol, int ARow, const QRect &Rect, TGridDrawState,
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

void TZKLogPage::ShowZKLog(const TZKLogView &V) {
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

void TZKLogPage::ButZKClockClick(QObject *) {
    PanZKClock->SetVisible(!PanZKClock->Visible());
    ButZKClock->SetDown(PanZKClock->Visible());
    // The button bar is as tall as the clock box while the box shows; the grid takes the rest.
    const int buttons = ButZKLogRD->Top() + ButZKLogRD->Height() + 6;
    PanZKLog->SetHeight(PanZKClock->Visible() ? qMax(buttons, PanZKClock->Top() + PanZKClock->Height() + 2)
                                              : buttons);
}
