// The top bar: the address button with its start/stop button, the mode and help buttons, and the
// read/write bar with the status text and the automatic read box.
#include "TopBar.h"

#include "MainCore.h"
#include "uColor.h"

#include "controls/FormBuild.h"
#include "icons/Icons.h"

using namespace FormBuild;

// The panels and buttons are built in order, left to right, with the add buttons on the right and
// the read/write pane filling the rest. The start/stop button, both add buttons, the read/write
// pane and the period edit all start hidden.
TTopBar::TTopBar(QWidget *Parent, TMonitorCore &core, ITopBarHost &host)
    : TPanel(Parent), Core(core), St(core.State()), Host(host) {
    SetName(QStringLiteral("PanelTop"));
    SetBounds(0, 0, 1008, 65);
    SetBevelOuter(bvRaised);
    SetAlign(alTop);

    PanTopButIP = Pane(this, "PanTopButIP", 0, 0, 177, 65);
    PanTopButIP->SetAlign(alLeft);
    ButIP = Make<TSpeedButton>(PanTopButIP, "ButIP", 2, 2, 173, 61);
    ButIP->SetFlat(true);
    ButIP->SetLayout(blGlyphTop);
    ButIP->SetGlyph(AddressGlyph());
    ButIP->SetCaption(QStringLiteral("Имя 192.168.0.254"));
    ButIP->SetHint(QStringLiteral("Подключиться к другому блоку"));
    ButIP->OnMouseDown = Bind(this, &TTopBar::ButIPMouseDown);
    ButIP->OnClick = Bind(this, &TTopBar::ButIPClick);
    ButStartStop = Make<TSpeedButton>(PanTopButIP, "ButStartStop", 108, 20, 67, 26);
    // Group 2 with all-up allowed lets this single button toggle between down and up on its own;
    // ButStartStopClick reads that state.
    ButStartStop->SetGroupIndex(2);
    ButStartStop->SetAllowAllUp(true);
    ButStartStop->SetCaption(QStringLiteral("Активен"));
    ButStartStop->SetVisible(false);
    ButStartStop->OnClick = Bind(this, &TTopBar::ButStartStopClick);

    SplitTop1 = Make<TSplitter>(this, "SplitTop1", 177, 0, 3, 65);
    SplitTop1->SetAlign(alLeft);
    // Both splitters refuse every resize, so the left panes keep their widths.
    SplitTop1->OnCanResize = Bind(this, &TTopBar::SplitTop1CanResize);

    PanTopButs = Pane(this, "PanTopButs", 180, 0, 110, 65);
    PanTopButs->SetAlign(alLeft);
    ButUSR = Make<TSpeedButton>(PanTopButs, "ButUSR", 4, 2, 50, 61);
    ButUSR->SetFlat(true);
    ButUSR->SetGlyph(UserGlyph(true));
    ButUSR->OnMouseDown = Bind(this, &TTopBar::ButUSRMouseDown);
    ButUSR->OnClick = Bind(this, &TTopBar::ButUSRClick);
    ButHelp = Make<TSpeedButton>(PanTopButs, "ButHelp", 56, 2, 50, 61);
    ButHelp->SetFlat(true);
    ButHelp->SetGlyph(HelpGlyph());
    ButHelp->SetHint(QStringLiteral("О программе"));
    ButHelp->OnClick = Bind(this, &TTopBar::ButHelpClick);

    SplitTop2 = Make<TSplitter>(this, "SplitTop2", 290, 0, 3, 65);
    SplitTop2->SetAlign(alLeft);
    SplitTop2->OnCanResize = Bind(this, &TTopBar::SplitTop2CanResize);

    ButADD = Make<TSpeedButton>(this, "ButADD", 968, 0, 40, 65);
    ButADD->SetAlign(alRight);
    ButADD->SetCaption(QStringLiteral("+"));
    ButADD->SetVisible(false);
    ButADD->OnClick = Bind(this, &TTopBar::ButADDClick);
    ButTestadd = Make<TSpeedButton>(this, "ButTestadd", 928, 0, 40, 65);
    ButTestadd->SetAlign(alRight);
    ButTestadd->SetCaption(QStringLiteral("add"));
    ButTestadd->SetVisible(false);
    ButTestadd->OnClick = Bind(this, &TTopBar::ButTestaddClick);

    PanButsRW = Pane(this, "PanButsRW", 293, 0, 600, 65);
    PanButsRW->SetAlign(alClient);
    PanButsRW->SetVisible(false);
    ButRD = Make<TSpeedButton>(PanButsRW, "ButRD", 6, 8, 96, 49);
    ButRD->SetGlyph(ReadGlyph());
    ButRD->SetCaption(QStringLiteral("Чтение"));
    ButRD->OnClick = Bind(this, &TTopBar::ButRDClick);
    ButWR = Make<TSpeedButton>(PanButsRW, "ButWR", 108, 8, 96, 49);
    ButWR->SetGlyph(WriteGlyph());
    ButWR->SetCaption(QStringLiteral("Запись"));
    // The write button shares the read handler; the host tells the two apart by Sender.
    ButWR->OnClick = Bind(this, &TTopBar::ButRDClick);
    LabRWstat = Lab(PanButsRW, "LabRWstat", 214, 10, QString());
    TFont bold = LabRWstat->Font();
    bold.Face.setBold(true);
    bold.Face.setPixelSize(13);
    LabRWstat->SetFont(bold);
    ChAutoRD = Make<TCheckBox>(PanButsRW, "ChAutoRD", 214, 36, 130, 20);
    ChAutoRD->SetCaption(QStringLiteral("Авто-чтение, сек"));
    ChAutoRD->OnClick = Bind(this, &TTopBar::ChAutoRDClick);
    // The period is 1..60 with 5 preset, and the edit stays hidden until the box is checked.
    EditAutoRefr = Make<TSpinEdit>(PanButsRW, "EditAutoRefr", 348, 35, 52, 22);
    EditAutoRefr->SetMinValue(1);
    EditAutoRefr->SetMaxValue(60);
    EditAutoRefr->SetValue(5);
    EditAutoRefr->SetVisible(false);
    EditAutoRefr->OnChange = Bind(this, &TTopBar::EditAutoRefrChange);
}

void TTopBar::SetRWStatus(const QString &Text, quint32 Color) {
    LabRWstat->SetCaption(Text);
    TFont f = LabRWstat->Font();
    // The colour arrives as a BGR-ordered number and is converted by BgrColor.
    f.Color = BgrColor(Color);
    LabRWstat->SetFont(f);
}

void TTopBar::SetIPButtonCaption(const QString &Text) {
    ButIP->SetCaption(Text);
}

void TTopBar::SetAutoReadBox(bool Visible) {
    // The box is unchecked before it is hidden, so an invisible box is never left checked.
    if (!Visible) ChAutoRD->SetChecked(false);
    ChAutoRD->SetVisible(Visible);
}

void TTopBar::LayoutRWButtons() {
    ButRD->BringToFront();
    // For example, with the read button at left 6 and width 96, the write button goes to 108. The
    // status and box then start at 108 + 96 + 10 = 214, or at 6 + 96 + 10 = 112 when writing is
    // hidden.
    ButWR->SetLeft(ButRD->Left() + ButRD->Width() + 6);
    const int right =
        (ButWR->Visible() ? ButWR->Left() + ButWR->Width() : ButRD->Left() + ButRD->Width()) + 10;
    LabRWstat->SetLeft(right);
    ChAutoRD->SetLeft(right);
    EditAutoRefr->SetLeft(ChAutoRD->Left() + ChAutoRD->Width() + 4);
}

void TTopBar::ButIPMouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int, int) {
    // Debug mode flips only on a left press with both Shift and Ctrl held.
    if (Button != Qt::LeftButton || !(Shift & Qt::ShiftModifier) || !(Shift & Qt::ControlModifier)) return;
    Host.SetDebugMode(!St.DebugMode);
}

void TTopBar::ButIPClick(QObject *) {
    Host.PopupAddressMenu(ButIP->mapToGlobal(QPoint(16, ButIP->Height())));
}

void TTopBar::ButStartStopClick(QObject *) {
    // Down() is the state after the click: down stops the UDP server and up starts it, with the
    // caption following.
    if (ButStartStop->Down()) {
        Core.StopUdpServer();
        ButStartStop->SetCaption(QStringLiteral("Остановлен"));
    } else {
        Core.StartUdpServer();
        ButStartStop->SetCaption(QStringLiteral("Активен"));
    }
}

void TTopBar::SplitTop1CanResize(QObject *, int &, bool &Accept) {
    Accept = false;
}

void TTopBar::SplitTop2CanResize(QObject *, int &, bool &Accept) {
    Accept = false;
}

void TTopBar::ButUSRMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers Shift, int, int) {
    // The Shift state is kept from the press because the click handler receives no modifiers.
    UsrShift = (Shift & Qt::ShiftModifier) != 0;
}

void TTopBar::ButUSRClick(QObject *) {
    // A plain click toggles the mode; a Shift-click changes the password only when AdminMode is 1,
    // and otherwise does nothing.
    if (!UsrShift)
        Host.ToggleMode();
    else if (St.AdminMode == 1)
        Host.ChangePassword();
}

void TTopBar::ButHelpClick(QObject *) {
    Host.ShowAbout();
}

void TTopBar::ButRDClick(QObject *Sender) {
    Host.ButRDClick(Sender);
}

void TTopBar::ChAutoRDClick(QObject *) {
    // The edit's visibility follows the box, and the period is passed on again so the core sees
    // the new state.
    EditAutoRefr->SetVisible(ChAutoRD->Checked());
    EditAutoRefrChange(EditAutoRefr);
}

void TTopBar::EditAutoRefrChange(QObject *) {
    // The edit's visibility tells the core whether automatic reading is on, alongside the typed
    // text and the value.
    Core.SetAutoReadPeriod(EditAutoRefr->text(), EditAutoRefr->Value(), EditAutoRefr->Visible());
}

void TTopBar::ButTestaddClick(QObject *) {
    Host.AddTestNodes();
}

void TTopBar::ButADDClick(QObject *) {
    Host.AddTestDevices();
}
