// The device panel: its head with the open button, the board buttons down its left side and the
// device's own page (attributes and network settings), whose values are collected for the request
// builder and written back afterwards. The board panels sit beside the buttons in PanBrdsParams.
#include "DevicePanel.h"

#include "MainCore.h"
#include "MainDebug.h"
#include "uClonesNew.h"

#include "controls/FormBuild.h"

using namespace FormBuild;

namespace {
// The group box below is bold for its caption. Its inner panes take the parent's font with bold
// cleared, so they do not inherit the bold face.
TFont Regular(const QWidget *Of) {
    TFont f{Of->font(), Qt::black};
    f.Face.setBold(false);
    return f;
}
} // namespace

TDevicePanel::TDevicePanel(QWidget *Parent, TMonitorCore &core, const TClock &clock, IDevicePanelHost &host)
    : TGroupBox(Parent), Core(core), St(core.State()), Clock(clock), Host(host) {
    SetName(QStringLiteral("PanelDEV"));
    SetBounds(180, 65, 828, 560);
    SetAlign(alClient);
    SetCaption(QStringLiteral("Информация о блоке"));
    TFont bold{font(), Qt::black};
    bold.Face.setBold(true);
    SetFont(bold);

    PanDevTop = Pane(this, "PanDevTop", 0, 16, 828, 40);
    PanDevTop->SetAlign(alTop);
    PanDevTop->SetFont(Regular(Parent));
    // The open and test buttons start hidden.
    ButExplor = Make<TButton>(PanDevTop, "ButExplor", 6, 4, 360, 32);
    ButExplor->SetVisible(false);
    ButExplor->OnClick = Bind(this, &TDevicePanel::ButExplorClick);
    ButTest = Make<TButton>(PanDevTop, "ButTest", 372, 4, 60, 32);
    ButTest->SetCaption(QStringLiteral("test"));
    ButTest->SetVisible(false);
    ButTest->OnClick = Bind(this, &TDevicePanel::ButTestClick);

    PanDevPar = Pane(this, "PanDevPar", 0, 56, 828, 500);
    PanDevPar->SetAlign(alClient);
    PanDevPar->SetFont(Regular(Parent));
    // The device's pages start hidden.
    PanDevPar->SetVisible(false);

    PanBoards = Pane(PanDevPar, "PanBoards", 0, 0, 105, 500, bvLowered);
    PanBoards->SetAlign(alLeft);
    ButBlock = Make<TSpeedButton>(PanBoards, "ButBlock", 4, 6, 97, 28);
    // ButBlock and the cloned board buttons share group index 1. ButBrdClick finds the selection
    // by asking which button is down. ButBlock starts down, which stands for the device itself.
    ButBlock->SetGroupIndex(1);
    ButBlock->SetCaption(QStringLiteral("Блок"));
    ButBlock->SetDown(true);
    ButBlock->OnClick = Bind(this, &TDevicePanel::ButBrdClick);
    ButBrd = Make<TSpeedButton>(PanBoards, "ButBrd", 4, 42, 97, 26);
    ButBrd->SetGroupIndex(1);
    TFont brd{ButBrd->font(), Qt::black};
    brd.Face.setBold(true);
    ButBrd->SetFont(brd);
    // ButBrd is only the hidden template for CloneBoardButtons; its bold font is undone on each
    // clone.
    ButBrd->SetVisible(false);
    ButBrd->OnClick = Bind(this, &TDevicePanel::ButBrdClick);

    PanBrdsParams = Pane(PanDevPar, "PanBrdsParams", 105, 0, 723, 500);
    PanBrdsParams->SetAlign(alClient);
}

void TDevicePanel::CreateDevPage() {
    // PanParBlock holds both tabs; ButBrdClick shows it only while the device itself, slot 0, is
    // selected.
    PanParBlock = Pane(PanBrdsParams, "PanParBlock", 0, 0, 723, 400);
    TabsBlock = Make<TPageControl>(PanParBlock, "TabsBlock", 0, 0, 723, 400);
    TabsBlock->SetAlign(alClient);
    TabsBlock->OnChange = Bind(this, &TDevicePanel::TabsBlockChange);
    TabAttr = Page(TabsBlock, "TabAttr", QStringLiteral("Атрибуты"));
    TabETH = Page(TabsBlock, "TabETH", QStringLiteral("Сетевые"));

    Lab(TabAttr, "LabName", 12, 18, QStringLiteral("Имя блока:"));
    EditName = Make<TEdit>(TabAttr, "EditName", 130, 14, 260, 22);
    EditName->SetMaxLength(MaxDevName);
    Lab(TabAttr, "LabID", 12, 50, QStringLiteral("ID блока:"));
    cbID = Make<TComboBox>(TabAttr, "cbID", 130, 46, 70, 22);
    cbID->SetStyle(csDropDownList);

    LabMAC = Lab(TabETH, "LabMAC", 12, 18, QStringLiteral("MAC     02E5B403"));
    EditMAC = Make<TEdit>(TabETH, "EditMAC", 150, 14, 60, 22);
    Lab(TabETH, "LabVLAN", 12, 46, QStringLiteral("VLAN ID"));
    EditVLAN = Make<TEdit>(TabETH, "EditVLAN", 150, 42, 60, 22);
    Lab(TabETH, "LabIP", 12, 74, QStringLiteral("IP адрес"));
    EditIP = Make<TEdit>(TabETH, "EditIP", 150, 70, 120, 22);
    PanMaskGW = Pane(TabETH, "PanMaskGW", 0, 96, 420, 56);
    Lab(PanMaskGW, "LabMask", 12, 6, QStringLiteral("Маска подсети"));
    EditMask = Make<TEdit>(PanMaskGW, "EditMask", 150, 2, 120, 22);
    Lab(PanMaskGW, "LabGW", 12, 34, QStringLiteral("Шлюз"));
    EditGW = Make<TEdit>(PanMaskGW, "EditGW", 150, 30, 120, 22);
    PanSNMP = Pane(TabETH, "PanSNMP", 0, 156, 420, 90);
    Lab(PanSNMP, "LabSNMP", 12, 6, QStringLiteral("SNMP"));
    chSNMPen = Make<TCheckBox>(PanSNMP, "chSNMPen", 150, 3, 120, 20);
    chSNMPen->SetCaption(QStringLiteral("Включить"));
    chSNMPen->OnClick = Bind(this, &TDevicePanel::chSNMPenClick);
    // The manager's address and community sit in their own pane, hidden until chSNMPenClick shows
    // it.
    PanSnmp2 = Pane(PanSNMP, "PanSnmp2", 0, 28, 420, 60);
    PanSnmp2->SetVisible(false);
    Lab(PanSnmp2, "LabSnmpIP", 12, 6, QStringLiteral("Адрес менеджера"));
    EditSnmpIP = Make<TEdit>(PanSnmp2, "EditSnmpIP", 150, 2, 120, 22);
    Lab(PanSnmp2, "LabSnmpComm", 12, 34, QStringLiteral("Community"));
    EditSnmpComm = Make<TEdit>(PanSnmp2, "EditSnmpComm", 150, 30, 120, 22);
    // The operator reads and edits the community here; only the log masks it.
    EditSnmpComm->SetMaxLength(8);
}

void TDevicePanel::CloneBoardButtons() {
    for (int i = 1; i <= NumSlots; ++i) {
        // Each clone steps down from the template's top by the button height minus one, so
        // neighbouring borders overlap by a pixel. With top 42 and height 26, slots 1, 2 and 3 sit
        // at 42, 67 and 92.
        TSpeedButton *b = CloneAs(ButBrd, this, PanBoards, ButBrd->Top() + (i - 1) * (ButBrd->Height() - 1));
        b->SetName(QStringLiteral("BrdButton%1").arg(i));
        // Clones inherit the template's bold font; every style is cleared so the board names show
        // plainly.
        TFont f = b->Font();
        f.Face.setBold(false);
        f.Face.setItalic(false);
        f.Face.setUnderline(false);
        f.Face.setStrikeOut(false);
        b->SetFont(f);
        b->SetCaption(BoardShortName(i));
        // The filter slots have nothing to show.
        b->SetEnabled(BoardKindOf(i) != TBoardKind::None);
        BrdButtons[std::size_t(i)] = b;
    }
    // Slot 0 is ButBlock, so the array covers the device and every slot; ButBrdClick scans only
    // 1..NumSlots.
    BrdButtons[0] = ButBlock;
}

TDevPageValues TDevicePanel::CollectDevPage() const {
    TDevPageValues v;
    v.IdIndex = cbID->ItemIndex();
    v.Name = EditName->Text();
    v.MAC = EditMAC->Text();
    v.VLAN = EditVLAN->Text();
    v.IP = EditIP->Text();
    v.Mask = EditMask->Text();
    v.GW = EditGW->Text();
    // SnmpShown records whether ShowDevNet revealed the SNMP group, since the SNMP fields are read
    // either way.
    v.SnmpShown = PanSNMP->Visible();
    v.SnmpEnabled = chSNMPen->Checked();
    v.SnmpIP = EditSnmpIP->Text();
    v.SnmpComm = EditSnmpComm->Text();
    return v;
}

// Only the name, IP and SNMP manager address are written back; the other controls keep their
// contents.
void TDevicePanel::WriteDevPage(const TDevPageValues &V) {
    EditName->SetText(V.Name);
    EditIP->SetText(V.IP);
    EditSnmpIP->SetText(V.SnmpIP);
}

void TDevicePanel::chSNMPenClick(QObject *) {
    PanSnmp2->SetVisible(chSNMPen->Checked());
}

void TDevicePanel::TabsBlockChange(QObject *) {
    // The core records the active tab before the host is told; any tab other than TabETH counts as
    // the attributes page.
    Core.SetDevPage(TabsBlock->ActivePage() == TabETH ? TDevPage::TabETH : TDevPage::TabAttr);
    Host.BoardPageChanged(TabsBlock);
}

void TDevicePanel::ShowDevNet(const TDevNetView &N) {
    // With the SNMP settings the mask and gateway group and the SNMP group show; the SNMP box's
    // click handler shows the manager's fields exactly while it is checked.
    EditMAC->SetText(N.MAC);
    EditVLAN->SetText(N.VLAN);
    EditIP->SetText(N.IP);
    EditMask->SetText(N.Mask);
    EditGW->SetText(N.GW);
    // Without SNMP settings, the mask, gateway and SNMP groups keep their current visibility; this
    // method only ever shows them.
    if (!N.HasSnmp) return;
    PanMaskGW->SetVisible(true);
    PanSNMP->SetVisible(true);
    chSNMPen->SetChecked(N.SnmpEnabled);
    // Calling the handler directly makes PanSnmp2 follow the box's new state at once.
    chSNMPenClick(chSNMPen);
    EditSnmpIP->SetText(N.SnmpIP);
    EditSnmpComm->SetText(N.SnmpComm);
}

void TDevicePanel::ButBrdClick(QObject *) {
    quint8 slot = 0;
    // The last board button found down wins. If none is down because ButBlock is pressed, slot
    // stays 0. For example, with board 4 down, SelectBoard(4) runs and PanParBlock hides.
    for (std::size_t i = 1; i <= NumSlots; ++i)
        if (BrdButtons[i] && BrdButtons[i]->Down()) slot = quint8(i);
    Core.SelectBoard(slot);
    // CurBrd is read after SelectBoard, so the device page follows the core's selection rather
    // than the button.
    PanParBlock->SetVisible(St.CurBrd == 0);
    Host.BoardSelected();
}

void TDevicePanel::ButExplorClick(QObject *) {
    Host.OpenSelected();
}

void TDevicePanel::ButTestClick(QObject *) {
    // Sends the clock's test line to the core's log.
    Core.AddLog(ClockTestLine(Clock), true);
}
