// The modem board panel's firmware page: the version, the program's kind and file, the start of
// the write and the board's restart.
#pragma once

#include "boards/BoardPanelHost.h"

#include "controls/PageControl.h"
#include "controls/SpeedButton.h"
#include "controls/TextControls.h"

class TFwZKEngine;
class TMonitorCore;
struct TFlogState;
struct TMonitorState;

// The page is its tab sheet ("TabZK_FW") itself.
class TZKFwPage : public TTabSheet {
    Q_OBJECT
public:
    TZKFwPage(TPageControl *Pages, TMonitorCore &Core, TFwZKEngine &FwZK, TFlogState &Flog,
              IBoardPanelHost &Host);

    void ButOpenFileZKClick(QObject *Sender);
    void ButZKFwStartClick(QObject *Sender);
    void cbFwCpuFpgaChange(QObject *Sender);
    void ShowFwFileHint();
    void ButVerZKClick(QObject *Sender);
    void ButRstZKClick(QObject *Sender);

    TLabel *LabVerZK = nullptr;
    TSpeedButton *ButVerZK = nullptr;
    TLabel *LabZKfw = nullptr;
    TComboBox *cbFwCpuFpga = nullptr;
    TEdit *EditFileNameZK = nullptr;
    TSpeedButton *ButOpenFileZK = nullptr;
    TSpeedButton *ButZKFwStart = nullptr;
    TLabel *LabRstZK = nullptr;
    TSpeedButton *ButRstZK = nullptr;

private:
    TMonitorCore &Core;
    const TMonitorState &St;
    TFwZKEngine &FwZK;
    TFlogState &Flog;
    IBoardPanelHost &Host;
};
