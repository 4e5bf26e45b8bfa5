// What the core reports, shown in the main window's controls.
#include "main.h"

#include "TestPanel.h"

#include "uClonesNew.h"
#include "uColor.h"

void TFmain::SetRWStatus(const QString &Text, quint32 Color) {
    TopBar->SetRWStatus(Text, Color);
}

void TFmain::AddLogLine(const QString &Line) {
    Memolog->AddLine(Line);
}

void TFmain::SetStatusPanel(int Panel, const QString &Text) {
    StatusPan->SetPanelText(Panel, Text);
}

void TFmain::SetLabAns(const QString &Text) {
    TestPanel->SetLabAns(Text);
}

void TFmain::SetIPButtonCaption(const QString &Text) {
    TopBar->SetIPButtonCaption(Text);
}

void TFmain::DevAdded(quint16 Dev) {
    BuildDevTree(Dev);
}

void TFmain::DevRenamed(quint16 Dev) {
    const TStructDev &d = Core.Dev(Dev);
    if (d.ShowInTree != 0 && Nodes.Dev(Dev)) TTreeView::SetText(Nodes.Dev(Dev), d.Name);
}

void TFmain::ShowBoardPanel(const TBoardPanelView &Panel) {
    // An unopened board: the read button becomes the large "open the board" button (blue, 12
    // points) and the board pages show where the core stands; an opened one reads "Чтение" and
    // looks like the write button.
    TFont f = TopBar->ButWR->Font();
    if (Panel.Opened) {
        SetCtrlProps(TopBar->ButRD, NoChange, NoChange, TopBar->ButWR->Width(), TopBar->ButWR->Height(),
                     QStringLiteral("Чтение"), &f);
    } else {
        f.Color = BgrColor(0xFF0000);
        f.SetSize(12);
        SetCtrlProps(TopBar->ButRD, NoChange, NoChange, 190, TopBar->PanButsRW->Height() - 16,
                     QStringLiteral("Открыть плату "), &f);
        VTPanel->TABS_VT->SetActivePage(St.VTPage == TVTPage::TabVT_Stat ? VTPanel->TabVT_Stat
                                                                         : VTPanel->TabVT_Info);
        ZKPanel->TabsZK->SetActivePage(ZKPanel->ZKSheet(St.ZKPage));
    }
    TopBar->LayoutRWButtons();
    if (!TDevModel::ValidIndex(Panel.Dev)) return;
    const TStructDev &dev = Core.Dev(Panel.Dev);
    const auto show = [&](const std::function<void(const TStructDev &, quint8)> &fill) {
        if (fill) fill(dev, Panel.Slot);
    };
    switch (BoardKindOf(Panel.Slot)) {
    case TBoardKind::VT:
        show(ShowVT);
        break;
    case TBoardKind::ZK:
        show(ShowZK);
        break;
    case TBoardKind::AP:
        show(ShowAP);
        break;
    case TBoardKind::Power:
    case TBoardKind::None:
        break;
    }
}

void TFmain::SetAutoReadBox(bool Visible) {
    TopBar->SetAutoReadBox(Visible);
}

void TFmain::ShowDevAttrs(const TDevAttrsView &A) {
    // The name and the ID; the modem channel values of the previous device go (transmitters off,
    // states "---" on grey), as does the termination board rate.
    DevPanel->EditName->SetText(A.Name);
    DevPanel->cbID->SetItemIndex(A.IdIndex >= 0 && A.IdIndex < DevPanel->cbID->count() ? A.IdIndex : -1);
    for (std::size_t c = 1; c <= 3; ++c) {
        if (ZKPanel->TabZKcfgCH->ChTXen[c]) ZKPanel->TabZKcfgCH->ChTXen[c]->SetChecked(false);
        for (std::size_t k = 1; k <= 12; ++k)
            if (ZKPanel->TabZKStateCH->LabState[c][k])
                ZKPanel->TabZKStateCH->LabState[c][k]->SetCaption(QStringLiteral("---"));
        for (std::size_t j = 1; j <= 2; ++j)
            if (ZKPanel->TabZKStateCH->ShState[c][j])
                ZKPanel->TabZKStateCH->ShState[c][j]->SetBrushColor(BgrColor(0xC0C0C0));
    }
    VTPanel->LabRateVT->SetCaption(QStringLiteral("--"));
    if (!A.Opened) return;
    // A device just opened: its parameters and the read and write buttons show, the network
    // edits are empty until read, and the optional groups hide until an answer shows them.
    DevPanel->PanDevPar->SetVisible(true);
    TopBar->PanButsRW->SetVisible(true);
    DevPanel->SetCaption(A.DevPathText);
    for (TEdit *e :
         {DevPanel->EditIP, DevPanel->EditMask, DevPanel->EditGW, DevPanel->EditVLAN, DevPanel->EditMAC})
        e->SetText(QString());
    VTPanel->TABS_VT->SetActivePage(VTPanel->TabVT_Info);
    if (OnDevOpened) OnDevOpened();
    for (TControl *c :
         std::initializer_list<TControl *>{DevPanel->PanMaskGW, DevPanel->PanSNMP,
                                           ZKPanel->TabZKcfgCH->LabZK_Aggr, ZKPanel->TabZKcfgCH->cbZK_aggr})
        c->SetVisible(false);
    for (std::size_t c = 1; c <= 3; ++c)
        if (ZKPanel->TabZKcfgCH->edRXrateMax[c]) ZKPanel->TabZKcfgCH->edRXrateMax[c]->SetVisible(false);
}

void TFmain::ShowDevNet(const TDevNetView &N) {
    DevPanel->ShowDevNet(N);
}

void TFmain::AutoRead() {
    ButRDClick(TopBar->ButRD);
}

void TFmain::ShowVTLine(const TVTLineView &Line) {
    VTPanel->ShowVTLine(Line);
}

void TFmain::SetVTLoopCaption(const QString &Caption) {
    VTPanel->SetVTLoopCaption(Caption);
}

void TFmain::ShowZKPanel(const TZKPanelView &V) {
    ZKPanel->ShowZKPanel(V);
}

void TFmain::SetZKDumpLen(const QString &Text) {
    ZKPanel->SetZKDumpLen(Text);
}

void TFmain::ShowZKLog(const TZKLogView &V) {
    ZKPanel->TabZK_Log->ShowZKLog(V);
}
