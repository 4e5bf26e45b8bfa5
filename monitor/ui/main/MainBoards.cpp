// Board selection, the page changes, the read/write dispatcher with its senders, the automatic
// read switch, the channel grid's drawing and the board restart.
#include "main.h"

#include "boards/ap/APPanel.h"
#include "forms/uFRW_ZK.h"
#include "forms/uFZKLog.h"
#include "forms/uF_VT.h"

#include <QPainter>

void TFmain::BoardSelected() {
    const TBoardKind kind = BoardKindOf(St.CurBrd);
    PanelZK->SetVisible(kind == TBoardKind::ZK);
    VTPanel->SetVisible(kind == TBoardKind::VT);
    APPanel->SetVisible(kind == TBoardKind::AP);
    BoardPageChanged(DevPanel->ButBlock);
}

void TFmain::BoardPageChanged(QObject *Sender) {
    Core.SetRWStatus(QStringLiteral("Считайте параметры"), clStatusError);
    TopBar->ButWR->SetVisible(WriteButtonShown(St));
    Core.UpdateAutoReadBox();
    Core.ShowBoardPanel(St.CurDev, St.CurBrd);
    TPageSource src = TPageSource::ButBlock;
    if (Sender == VTPanel->TABS_VT)
        src = TPageSource::TABS_VT;
    else if (Sender == TabsZK)
        src = TPageSource::TabsZK;
    else if (Sender == DevPanel->TabsBlock)
        src = TPageSource::TabsBlock;
    else if (Sender != DevPanel->ButBlock)
        return;
    if (ReadsOnPageChange(St, src)) ButRDClick(TopBar->ButRD);
}

TSenderId TFmain::SenderIdOf(const QObject *Sender) const {
    const std::pair<const QObject *, TSenderId> ids[] = {
        {TopBar->ButRD, TSenderId::ButRD},
        {TopBar->ButWR, TSenderId::ButWR},
        {ButZKLogRD, TSenderId::ButZKLogRD},
        {ButZKLogCLR, TSenderId::ButZKLogCLR},
        {ButTimeRefrZK, TSenderId::ButTimeRefrZK},
        {ButTimeSyncZK, TSenderId::ButTimeSyncZK},
        {ButTimeSpeedZK, TSenderId::ButTimeSpeedZK},
        {ButCRC1, TSenderId::ButCRC1},
        {ButCRC2, TSenderId::ButCRC2},
        {ButCRC3, TSenderId::ButCRC3},
        {ButCRCall, TSenderId::ButCRCall},
        {MenuDFclr, TSenderId::MenuDFclr},
        {MenuDFset1, TSenderId::MenuDFset1},
        {MenuDFset2, TSenderId::MenuDFset2},
        {MenuDFset3, TSenderId::MenuDFset3},
        {VTPanel->ButVTClear, TSenderId::ButVTClear},
    };
    for (const auto &[o, id] : ids)
        if (Sender && o == Sender) return id;
    return TSenderId::Other;
}

void TFmain::ButRDClick(QObject *Sender) {
    TDevPageValues v = DevPanel->CollectDevPage();
    bool used = false;
    TBoardValues board;
    board.ZK = CollectZKValues();
    board.AP = APPanel->CollectAPValues();
    board.ZKLog.CountCode = cbNumLogRD->ItemIndex();
    Dispatcher.ButRDClick(SenderIdOf(Sender), v, used, board);
    if (used) DevPanel->WriteDevPage(v);
}

void TFmain::SG1DrawCell(QObject *, int ACol, int ARow, const QRect &Rect, TGridDrawState, QPainter &Canvas) {
    Canvas.fillRect(Rect, palette().color(QPalette::Button));
    Canvas.setPen(Qt::black);
    const QFontMetrics fm(Canvas.font());
    Canvas.drawText(QPoint(Rect.left() + 4, Rect.top() + 4 + fm.ascent()), SG1->Cells(ACol, ARow));
}

void TFmain::SG1SelectCell(QObject *, int, int, bool &) {}

void TFmain::SendRestart(const TStructDev &Dev, quint8 Slot, bool NoAsk) {
    Dispatcher.SendRestart(Dev, Slot, NoAsk);
}

void TFmain::TabsZKChange(QObject *) {
    Core.SetZKPage(ZKPageOf(TabsZK->ActivePage()));
    BoardPageChanged(TabsZK);
    // The firmware page shows the stored file of the program chosen.
    if (St.CurDev >= 1 && St.CurBrd == SlotZK && TabsZK->ActivePage() == TabZK_FW) cbFwCpuFpgaChange(TabsZK);
}

TZKPage TFmain::ZKPageOf(const TTabSheet *Page) const {
    if (Page == TabZKdump) return TZKPage::TabZKdump;
    if (Page == TabZKStateCH) return TZKPage::TabZKStateCH;
    if (Page == TabZK_Log) return TZKPage::TabZK_Log;
    if (Page == TabZK_FW) return TZKPage::TabZK_FW;
    return TZKPage::TabZKcfgCH;
}

TTabSheet *TFmain::ZKSheet(TZKPage Page) const {
    switch (Page) {
    case TZKPage::TabZKdump:
        return TabZKdump;
    case TZKPage::TabZKcfgCH:
        return TabZKcfgCH;
    case TZKPage::TabZKStateCH:
        return TabZKStateCH;
    case TZKPage::TabZK_Log:
        return TabZK_Log;
    case TZKPage::TabZK_FW:
        return TabZK_FW;
    }
    return TabZKcfgCH;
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
