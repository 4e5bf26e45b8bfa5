// The modem board's clock box on the journal page: the clock with its refresh, its setting from the
// PC and the correction of its rate.
#pragma once

#include "boards/BoardPanelHost.h"

#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/TextControls.h"

class TZKBoard;

// The box is its group box ("PanZKClock") itself.
class TZKClockBox : public TGroupBox {
    Q_OBJECT
public:
    TZKClockBox(QWidget *Parent, TZKBoard &ZK, IBoardPanelHost &Host);

    void ZKtimeCorrRefr();
    void UpDownZKtimeClick(QObject *Sender, bool Up);
    void ButTimeRefrZKClick(QObject *Sender);
    // ButTimeSyncZK and ButTimeSpeedZK.
    void ButRDClick(QObject *Sender);

    TLabel *LabTimeZK = nullptr;
    TSpeedButton *ButTimeRefrZK = nullptr;
    TLabel *LabTimeSyncZK = nullptr;
    TSpeedButton *ButTimeSyncZK = nullptr;
    TLabel *LabZKtimecorr = nullptr;
    TSpinButton *UpDownZKtime = nullptr;
    TSpeedButton *ButTimeSpeedZK = nullptr;

private:
    TZKBoard &ZK;
    IBoardPanelHost &Host;
};
