// uF_VT: the termination board dialog. In its configuration mode it reads the board's settings
// block into a form of controls and writes it back; in its firmware mode it checks an update file
// and writes it into the board. Both go through the flash dialog. The core (VTBoards) keeps the
// dialog's state and rules; this window fills its controls from the core's plain values and
// collects them back. The three module columns are cloned from hidden templates at each show and
// freed at each close.
#pragma once

#include "VTBoards.h"
#include "controls/FormOpening.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/TextControls.h"
#include "controls/TrackBar.h"

#include <QDialog>
#include <array>

class TFmain;
class TFRW;

class TFVT : public QDialog {
    Q_OBJECT
public:
    TFVT(TFmain &Main, TFRW &FRW);

    // ---- handlers
    void FormShow();
    void FormClose();
    void ButRDClick(QObject *Sender);
    void ButFwStartClick(QObject *Sender);
    void ButRSTClick(QObject *Sender);
    void ButCloseClick(QObject *Sender);
    void ButOpenFileFWClick(QObject *Sender);
    void cbModeVTChange(QObject *Sender);
    void ChLockEthClick(QObject *Sender);
    void EditHDLC_WExit(QObject *Sender);
    void cbRSModeChange(QObject *Sender);
    void TrackFiltChange(QObject *Sender);
    void cbSKmodeChange(QObject *Sender);
    void cbRsStreamChange(QObject *Sender);
    void ChLockModClick(QObject *Sender);

    // The show-time set-up and the module columns' end.
    void PrepareVTForm();
    void FreeModControls();
    // The controls that carry the settings block, as they stand, and set from a read block.
    TVTSettings CollectSettings() const;
    void ApplySettings(const TVTSettings &S);

    // ---- the form
    TPanel *PanelButsRW = nullptr;
    TSpeedButton *ButRD = nullptr;
    TSpeedButton *ButWR = nullptr;
    TSpeedButton *ButRST = nullptr;

    TGroupBox *PanelSets = nullptr;
    TLabel *LabModeVT = nullptr;
    TComboBox *cbModeVT = nullptr;

    TGroupBox *ModPan1 = nullptr;
    TLabel *LabLock = nullptr, *LabModMode = nullptr, *LabLvlTX = nullptr, *LabLvlRX = nullptr;
    TLabel *Label1 = nullptr, *Label2 = nullptr;
    // The templates of a module column (hidden).
    TLabel *LabMod1 = nullptr;
    TCheckBox *ChLockMod = nullptr;
    TComboBox *cbModMode = nullptr;
    TComboBox *cbLvlTX = nullptr;
    TComboBox *cbLvlRX = nullptr;
    TCheckBox *chECen = nullptr;
    // The columns of modules 1..3 ([0] unused), while the dialog is shown.
    std::array<TLabel *, 4> ModLabel{};
    std::array<TComboBox *, 4> ModTx{}, ModRx{}, ModMode{};
    std::array<TCheckBox *, 4> ModEcho{}, ModLock{};

    TGroupBox *PanelHF = nullptr;
    TLabel *LabHDLCW = nullptr, *Label4 = nullptr, *LabNumCH = nullptr;
    TSpinEdit *EditHDLC_W = nullptr;
    TComboBox *cbG729rate = nullptr;
    TComboBox *cbNumCH = nullptr;

    TGroupBox *PanelIP = nullptr;
    TCheckBox *ChLockEth = nullptr, *ChL2Eth = nullptr, *ChPoEen = nullptr;
    TLabel *LabIP = nullptr, *LabMask = nullptr, *LabGW = nullptr;
    TEdit *EditIP = nullptr, *EditMask = nullptr, *EditGW = nullptr;

    TGroupBox *PanelRS = nullptr;
    TLabel *LabRsMode = nullptr, *LabRsRate = nullptr, *LabRsPar = nullptr, *LabRsStream = nullptr;
    TComboBox *cbRSMode = nullptr, *cbRSRate = nullptr, *cbRSPar = nullptr;
    TComboBox *cbRsStream = nullptr, *cbRsStreamSZB = nullptr;

    TGroupBox *PanAnal = nullptr;
    TLabel *Label5 = nullptr, *Label3 = nullptr, *LabFilter = nullptr;
    TTrackBar *TrackFilt = nullptr;
    TCheckBox *chVoiceLimEn = nullptr;

    TGroupBox *PanelDats = nullptr;
    TLabel *Label6 = nullptr, *LabSK = nullptr;
    TComboBox *cbSKmode = nullptr;
    TCheckBox *ChSK1 = nullptr, *ChSK2 = nullptr, *ChSK3 = nullptr;

    TGroupBox *PanelFW = nullptr;
    TGroupBox *PanelFwFile = nullptr;
    TEdit *EditFileNameFW = nullptr;
    TSpeedButton *ButOpenFileFW = nullptr;
    TLabel *LabStatus = nullptr;
    TSpeedButton *ButFwStart = nullptr;

    TPanel *PanelClose = nullptr;
    TButton *ButClose = nullptr;

    void done(int Result) override;

protected:
    void showEvent(QShowEvent *E) override;
    void hideEvent(QHideEvent *E) override;

private:
    void CreateSettings();
    void CreateFirmware();
    void ShowVerdict(const TVTFwVerdict &V);
    TVTBoards &VT() const;

    TFmain &Main;
    TFRW &FRW;
    TVTFormPlan Plan;
    TFormOpening Opening;
};
