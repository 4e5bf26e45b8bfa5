// What the core reports, shown in the main window's controls.
#include "main.h"

#include "uClonesNew.h"
#include "uColor.h"

void TFmain::SetRWStatus(const QString &Text, quint32 Color) {
    LabRWstat->SetCaption(Text);
    TFont f = LabRWstat->Font();
    f.Color = BgrColor(Color);
    LabRWstat->SetFont(f);
}

void TFmain::AddLogLine(const QString &Line) {
    Memolog->AddLine(Line);
}

void TFmain::SetStatusPanel(int Panel, const QString &Text) {
    StatusPan->SetPanelText(Panel, Text);
}

void TFmain::SetLabAns(const QString &Text) {
    LabAnsText->SetText(Text);
}

void TFmain::SetIPButtonCaption(const QString &Text) {
    ButIP->SetCaption(Text);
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
    TFont f = ButWR->Font();
    if (Panel.Opened) {
        SetCtrlProps(ButRD, NoChange, NoChange, ButWR->Width(), ButWR->Height(), QStringLiteral("Чтение"),
                     &f);
    } else {
        f.Color = BgrColor(0xFF0000);
        f.SetSize(12);
        SetCtrlProps(ButRD, NoChange, NoChange, 190, PanButsRW->Height() - 16,
                     QStringLiteral("Открыть плату "), &f);
    }
    LayoutRWButtons();
}

void TFmain::SetAutoReadBox(bool Visible) {
    if (!Visible) ChAutoRD->SetChecked(false);
    ChAutoRD->SetVisible(Visible);
}

void TFmain::ShowDevAttrs(const TDevAttrsView &A) {
    // The name and the ID (the board panels have dropped the previous device's values).
    EditName->SetText(A.Name);
    cbID->SetItemIndex(A.IdIndex >= 0 && A.IdIndex < cbID->count() ? A.IdIndex : -1);
    if (!A.Opened) return;
    // A device just opened: its parameters and the read and write buttons show, the network
    // edits are empty until read, and the optional groups hide until an answer shows them.
    PanDevPar->SetVisible(true);
    PanButsRW->SetVisible(true);
    PanelDEV->SetCaption(A.DevPathText);
    for (TEdit *e : {EditIP, EditMask, EditGW, EditVLAN, EditMAC})
        e->SetText(QString());
    if (OnDevOpened) OnDevOpened();
    for (TControl *c : std::initializer_list<TControl *>{PanMaskGW, PanSNMP})
        c->SetVisible(false);
}

void TFmain::ShowDevNet(const TDevNetView &N) {
    // With the SNMP settings the mask and gateway group and the SNMP group show; the SNMP box's
    // click handler shows the manager's fields exactly while it is checked.
    EditMAC->SetText(N.MAC);
    EditVLAN->SetText(N.VLAN);
    EditIP->SetText(N.IP);
    EditMask->SetText(N.Mask);
    EditGW->SetText(N.GW);
    if (!N.HasSnmp) return;
    PanMaskGW->SetVisible(true);
    PanSNMP->SetVisible(true);
    chSNMPen->SetChecked(N.SnmpEnabled);
    chSNMPenClick(chSNMPen);
    EditSnmpIP->SetText(N.SnmpIP);
    EditSnmpComm->SetText(N.SnmpComm);
}

void TFmain::AutoRead() {
    ButRDClick(ButRD);
}
