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
    // points); an opened one reads "Чтение" and looks like the write button. The board's own
    // panel gets its picture from its kind.
    TFont f = TopBar->ButWR->Font();
    if (Panel.Opened) {
        SetCtrlProps(TopBar->ButRD, NoChange, NoChange, TopBar->ButWR->Width(), TopBar->ButWR->Height(),
                     QStringLiteral("Чтение"), &f);
    } else {
        f.Color = BgrColor(0xFF0000);
        f.SetSize(12);
        SetCtrlProps(TopBar->ButRD, NoChange, NoChange, 190, TopBar->PanButsRW->Height() - 16,
                     QStringLiteral("Открыть плату "), &f);
    }
    TopBar->LayoutRWButtons();
}

void TFmain::SetAutoReadBox(bool Visible) {
    TopBar->SetAutoReadBox(Visible);
}

void TFmain::ShowDevAttrs(const TDevAttrsView &A) {
    // The name and the ID (the board panels have dropped the previous device's values).
    DevPanel->EditName->SetText(A.Name);
    DevPanel->cbID->SetItemIndex(A.IdIndex >= 0 && A.IdIndex < DevPanel->cbID->count() ? A.IdIndex : -1);
    if (!A.Opened) return;
    // A device just opened: its parameters and the read and write buttons show, the network
    // edits are empty until read, and the optional groups hide until an answer shows them.
    DevPanel->PanDevPar->SetVisible(true);
    TopBar->PanButsRW->SetVisible(true);
    DevPanel->SetCaption(A.DevPathText);
    for (TEdit *e :
         {DevPanel->EditIP, DevPanel->EditMask, DevPanel->EditGW, DevPanel->EditVLAN, DevPanel->EditMAC})
        e->SetText(QString());
    for (TControl *c : std::initializer_list<TControl *>{DevPanel->PanMaskGW, DevPanel->PanSNMP})
        c->SetVisible(false);
}

void TFmain::ShowDevNet(const TDevNetView &N) {
    DevPanel->ShowDevNet(N);
}

void TFmain::AutoRead() {
    ButRDClick(TopBar->ButRD);
}

void TFmain::ShowZKLog(const TZKLogView &V) {
    ZKPanel->TabZK_Log->ShowZKLog(V);
}
