// The termination board panel: the info page and the line-state page with its bars.
#pragma once

#include "VTBoards.h"
#include "VTViews.h"
#include "boards/BoardPanelHost.h"

#include "controls/PageControl.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/TextControls.h"

class TMonitorCore;

// The panel is the board's group box ("PanelVT") itself, and the termination board kind's view.
class TVTPanel : public TGroupBox, public IVTView {
    Q_OBJECT
public:
    TVTPanel(QWidget *Parent, TMonitorCore &Core, IBoardPanelHost &Host);

    void ShowVTPanel(const TVTInfoView &V) override;
    void SetVTPage(TVTPage Page) override;
    void VTDevShown(bool Opened) override;
    void ShowVTLine(const TVTLineView &Line) override;
    void SetVTLoopCaption(const QString &Caption) override;

    void TABS_VTChange(QObject *Sender);
    void ButCFG_VTClick(QObject *Sender);
    void ButVTClearClick(QObject *Sender);
    void ButVTloopClick(QObject *Sender);

    TPageControl *TABS_VT = nullptr;
    TTabSheet *TabVT_Info = nullptr;
    TTabSheet *TabVT_Stat = nullptr;
    TLabel *LabVerVT = nullptr;
    TSpeedButton *ButCFG_VT = nullptr;
    TSpeedButton *ButVT_FW = nullptr;
    TGroupBox *PanVT_dig = nullptr;
    TGroupBox *PanVT_An = nullptr;
    TLabel *LabRateVT = nullptr;
    TSpeedButton *ButVTClear = nullptr;
    TLabel *LabAnalog = nullptr;
    TSpeedButton *ButVTloop = nullptr;
    TGroupBox *VTPanelMODs = nullptr;
    TLabel *LabModsVT = nullptr;
    TGroupBox *VTPanelDats = nullptr;
    TLabel *LabDat = nullptr, *LabRel = nullptr;
    TShape *shDat = nullptr, *shREL = nullptr;
    // The line state's bars, transmit and receive, with the labels drawn over them.
    TLabel *LabHFtx = nullptr, *LabHFrx = nullptr;
    TShape *shOKStx = nullptr, *shOKSrx = nullptr, *shTMtx = nullptr, *shTMrx = nullptr;
    TShape *shVoiceTx = nullptr, *shVoiceRx = nullptr, *shVoiceTx2 = nullptr, *shVoiceRx2 = nullptr;
    TShape *shPDtx = nullptr, *shPDrx = nullptr;
    TLabel *LabOksTx = nullptr, *LabOksRx = nullptr, *LabTMTx = nullptr, *LabTMRx = nullptr;
    TLabel *LabCodTx = nullptr, *LabCodRx = nullptr, *LabCodTx2 = nullptr, *LabCodRx2 = nullptr;
    TLabel *LabPDTx = nullptr, *LabPDRx = nullptr;

private:
    TMonitorCore &Core;
    IBoardPanelHost &Host;
};
