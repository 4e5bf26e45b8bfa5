// Board selection, the page changes, the read/write dispatcher with its senders, the automatic
// read switch, the channel grid's drawing and the board restart.
#include "main.h"

#include <QPainter>
#include <algorithm>

void TFmain::ButBrdClick(QObject *) {
    quint8 slot = 0;
    for (std::size_t i = 1; i <= NumSlots; ++i)
        if (BrdButtons[i] && BrdButtons[i]->Down()) slot = quint8(i);
    Core.SelectBoard(slot);
    const std::size_t kind = TBoardKinds::Index(BoardKindOf(St.CurBrd));
    PanParBlock->SetVisible(St.CurBrd == 0);
    for (std::size_t k = 0; k < KindPanels.size(); ++k)
        if (KindPanels[k].Panel) KindPanels[k].Panel->SetVisible(k == kind);
    BoardPageChanged(ButBlock);
}

void TFmain::BoardPageChanged(QObject *Sender) {
    Core.SetRWStatus(QStringLiteral("Считайте параметры"), clStatusError);
    ButWR->SetVisible(WriteButtonShown(Core));
    Core.UpdateAutoReadBox();
    Core.ShowBoardPanel(St.CurDev, St.CurBrd);
    TPageSource src = TPageSource::ButBlock;
    const auto boardPages = [Sender](const TKindPanel &P) { return P.Pages && P.Pages == Sender; };
    if (Sender == TabsBlock)
        src = TPageSource::TabsBlock;
    else if (std::any_of(KindPanels.begin(), KindPanels.end(), boardPages))
        src = TPageSource::BoardTabs;
    else if (Sender != ButBlock)
        return;
    if (ReadsOnPageChange(Core, src)) ButRDClick(ButRD);
}

TSenderId TFmain::SenderIdOf(const QObject *Sender) const {
    const std::pair<const QObject *, TSenderId> ids[] = {
        {ButRD, TSenderId::ButRD},
        {ButWR, TSenderId::ButWR},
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
        {ButVTClear, TSenderId::ButVTClear},
    };
    for (const auto &[o, id] : ids)
        if (Sender && o == Sender) return id;
    return TSenderId::Other;
}

void TFmain::ButRDClick(QObject *Sender) {
    TDevPageValues v = CollectDevPage();
    bool used = false;
    const TBoardValues board = Core.CollectBoardValues();
    Dispatcher.ButRDClick(SenderIdOf(Sender), v, used, board);
    if (used) WriteDevPage(v);
}

void TFmain::ChAutoRDClick(QObject *) {
    EditAutoRefr->SetVisible(ChAutoRD->Checked());
    EditAutoRefrChange(EditAutoRefr);
}

void TFmain::EditAutoRefrChange(QObject *) {
    Core.SetAutoReadPeriod(EditAutoRefr->text(), EditAutoRefr->Value(), EditAutoRefr->Visible());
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

void TFmain::TABS_VTChange(QObject *) {
    Core.SetVTPage(TABS_VT->ActivePage() == TabVT_Stat ? TVTPage::TabVT_Stat : TVTPage::TabVT_Info);
    BoardPageChanged(TABS_VT);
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

void TFmain::LayoutRWButtons() {
    ButRD->BringToFront();
    ButWR->SetLeft(ButRD->Left() + ButRD->Width() + 6);
    const int right =
        (ButWR->Visible() ? ButWR->Left() + ButWR->Width() : ButRD->Left() + ButRD->Width()) + 10;
    LabRWstat->SetLeft(right);
    ChAutoRD->SetLeft(right);
    EditAutoRefr->SetLeft(ChAutoRD->Left() + ChAutoRD->Width() + 4);
}
