// Board selection, the page changes, the read/write dispatcher with its senders, the automatic
// read switch, the channel grid's drawing and the board restart.
#include "main.h"

#include "boards/ap/APPanel.h"
#include "forms/uFRW_ZK.h"
#include "forms/uFZKLog.h"
#include "forms/uF_VT.h"

#include <QPainter>
#include <algorithm>

// Shows only the panel registered for the current board's kind and hides every other registered
// one, skipping empty slots. It then runs the page change as though the board button block had
// sent it, so a newly selected board can trigger the automatic read.
void TFmain::BoardSelected() {
    const std::size_t kind = TBoardKinds::Index(BoardKindOf(St.CurBrd));
    for (std::size_t k = 0; k < KindPanels.size(); ++k)
        if (KindPanels[k].Panel) KindPanels[k].Panel->SetVisible(k == kind);
    BoardPageChanged(DevPanel->ButBlock);
}

// Each page change first sets the read/write status to a prompt to read the parameters, in the
// error colour, and refreshes the write button, the auto-read box and the board panel. Only then
// is the sender sorted into a page source. The device tabs, any registered board tab control or
// the button block may lead to a read, as ReadsOnPageChange decides; any other sender stops here
// without one.
void TFmain::BoardPageChanged(QObject *Sender) {
    Core.SetRWStatus(QStringLiteral("Считайте параметры"), clStatusError);
    TopBar->ButWR->SetVisible(WriteButtonShown(Core));
    Core.UpdateAutoReadBox();
    Core.ShowBoardPanel(St.CurDev, St.CurBrd);
    TPageSource src = TPageSource::ButBlock;
    // The non-null test keeps a null sender from matching the AP slot, whose page control is null.
    const auto boardPages = [Sender](const TKindPanel &P) { return P.Pages && P.Pages == Sender; };
    if (Sender == DevPanel->TabsBlock)
        src = TPageSource::TabsBlock;
    else if (std::any_of(KindPanels.begin(), KindPanels.end(), boardPages))
        src = TPageSource::BoardTabs;
    else if (Sender != DevPanel->ButBlock)
        return;
    if (ReadsOnPageChange(Core, src)) ButRDClick(TopBar->ButRD);
}

TSenderId TFmain::SenderIdOf(const QObject *Sender) const {
    const std::pair<const QObject *, TSenderId> ids[] = {
        {TopBar->ButRD, TSenderId::ButRD},
        {TopBar->ButWR, TSenderId::ButWR},
        {ZKPanel->TabZK_Log->ButZKLogRD, TSenderId::ButZKLogRD},
        {ZKPanel->TabZK_Log->ButZKLogCLR, TSenderId::ButZKLogCLR},
        {ZKPanel->TabZK_Log->PanZKClock->ButTimeRefrZK, TSenderId::ButTimeRefrZK},
        {ZKPanel->TabZK_Log->PanZKClock->ButTimeSyncZK, TSenderId::ButTimeSyncZK},
        {ZKPanel->TabZK_Log->PanZKClock->ButTimeSpeedZK, TSenderId::ButTimeSpeedZK},
        {ZKPanel->TabZKStateCH->ButCRC1, TSenderId::ButCRC1},
        {ZKPanel->TabZKStateCH->ButCRC2, TSenderId::ButCRC2},
        {ZKPanel->TabZKStateCH->ButCRC3, TSenderId::ButCRC3},
        {ZKPanel->TabZKStateCH->ButCRCall, TSenderId::ButCRCall},
        {ZKPanel->TabZKStateCH->MenuDFclr, TSenderId::MenuDFclr},
        {ZKPanel->TabZKStateCH->MenuDFset1, TSenderId::MenuDFset1},
        {ZKPanel->TabZKStateCH->MenuDFset2, TSenderId::MenuDFset2},
        {ZKPanel->TabZKStateCH->MenuDFset3, TSenderId::MenuDFset3},
        {VTPanel->ButVTClear, TSenderId::ButVTClear},
    };
    // A null sender never matches, not even a table entry that is null; unlisted senders fall
    // through to Other.
    for (const auto &[o, id] : ids)
        if (Sender && o == Sender) return id;
    return TSenderId::Other;
}

// The page's values are taken before the dispatcher runs. It may change them and sets used, and
// only in that case is the page updated from them.
void TFmain::ButRDClick(QObject *Sender) {
    TDevPageValues v = DevPanel->CollectDevPage();
    bool used = false;
    const TBoardValues board = Core.CollectBoardValues();
    Dispatcher.ButRDClick(SenderIdOf(Sender), v, used, board);
    if (used) DevPanel->WriteDevPage(v);
}

void TFmain::SendRestart(const TStructDev &Dev, quint8 Slot, bool NoAsk) {
    Dispatcher.SendRestart(Dev, Slot, NoAsk);
}

void TFmain::ResumeAutoRead() {
    TopBar->EditAutoRefrChange(TopBar->EditAutoRefr);
}

void TFmain::OpenWindow(TBoardWindow W) {
    switch (W) {
    case TBoardWindow::VTDialog:
        if (FVT) FVT->exec();
        break;
    case TBoardWindow::ZKLogRead:
        if (FZKlog) FZKlog->exec();
        break;
    case TBoardWindow::ZKFirmware:
        if (FrwZK) FrwZK->exec();
        break;
    }
}

void TFmain::PressRead() {
    ButRDClick(TopBar->ButRD);
}

QPoint TFmain::BoardPanelOrigin() const {
    // Where the panel stands in the window now, the working area scrolled or not.
    return pos() + ZKPanel->Widget()->mapTo(this, QPoint(0, 0));
}
