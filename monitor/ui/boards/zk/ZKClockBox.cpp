// The modem board's clock box on the journal page: the clock and its refresh, the setting from the
// PC, and the correction with its arrows and its write button.
#include "ZKClockBox.h"

#include "UnitGetsZK.h"

#include "controls/FormBuild.h"

using namespace FormBuild;

// The box starts hidden.
TZKClockBox::TZKClockBox(QWidget *Parent, TZKBoard &zk, IBoardPanelHost &host)
    : TGroupBox(Parent), ZK(zk), Host(host) {
    SetName(QStringLiteral("PanZKClock"));
    SetBounds(306, 0, 397, 94);
    SetCaption(QStringLiteral("Часы"));
    SetVisible(false);
    LabTimeZK = Lab(this, "LabTimeZK", 8, 22, QStringLiteral("Часы: dd.mm.yy hh:mm:ss"));
    ButTimeRefrZK = Button(this, "ButTimeRefrZK", 363, 17, 26, 22, QStringLiteral("↻"));
    ButTimeRefrZK->SetHint(QStringLiteral("Обновить(считать время из платы)"));
    ButTimeRefrZK->OnClick = Bind(this, &TZKClockBox::ButTimeRefrZKClick);
    LabTimeSyncZK = Lab(this, "LabTimeSyncZK", 8, 46, QStringLiteral("Установить часы от ПК"));
    ButTimeSyncZK = Button(this, "ButTimeSyncZK", 158, 41, 26, 22, QStringLiteral("⇧"));
    ButTimeSyncZK->SetHint(QStringLiteral("Записать в плату"));
    // Both write buttons go through ButRDClick, which passes the button on as Sender so the host
    // can tell which write was asked for.
    ButTimeSyncZK->OnClick = Bind(this, &TZKClockBox::ButRDClick);
    UpDownZKtime = new TSpinButton(this);
    UpDownZKtime->setObjectName(QStringLiteral("UpDownZKtime"));
    UpDownZKtime->setGeometry(6, 65, 17, 22);
    // Each arrow calls the same handler, with Up set to true or false.
    UpDownZKtime->OnUpClick = [this] { UpDownZKtimeClick(UpDownZKtime, true); };
    UpDownZKtime->OnDownClick = [this] { UpDownZKtimeClick(UpDownZKtime, false); };
    ButTimeSpeedZK = Button(this, "ButTimeSpeedZK", 25, 65, 26, 22, QStringLiteral("⇧"));
    ButTimeSpeedZK->SetHint(QStringLiteral("Записать в плату"));
    ButTimeSpeedZK->OnClick = Bind(this, &TZKClockBox::ButRDClick);
    LabZKtimecorr = Lab(this, "LabZKtimecorr", 57, 70, QStringLiteral("Коррекция хода:  0 ppm"));
}

void TZKClockBox::ZKtimeCorrRefr() {
    // The label's caption is the text returned by the board's ZKtimeCorrRefr.
    LabZKtimecorr->SetCaption(ZK.ZKtimeCorrRefr());
}

void TZKClockBox::UpDownZKtimeClick(QObject *, bool Up) {
    // The board changes the correction first, then the label is refreshed to show the new value.
    ZK.UpDownZKtimeClick(Up);
    ZKtimeCorrRefr();
}

void TZKClockBox::ButTimeRefrZKClick(QObject *) {
    Host.ButRDClick(ButTimeRefrZK);
}

void TZKClockBox::ButRDClick(QObject *Sender) {
    Host.ButRDClick(Sender);
}
