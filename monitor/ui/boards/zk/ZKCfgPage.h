// The modem board panel's settings page: the common levels and the channel grid with the
// per-channel controls (a hidden template and its three copies).
#pragma once

#include "FloatSpin.h"
#include "controls/PageControl.h"
#include "controls/Panels.h"
#include "controls/SpinEdit.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"

#include <array>

class QPainter;
class TMonitorCore;

// The page is its tab sheet ("TabZKcfgCH") itself.
class TZKCfgPage : public TTabSheet {
    Q_OBJECT
public:
    TZKCfgPage(TPageControl *Pages, TMonitorCore &Core);
    // The grid's row captions and columns, and the channels' template beside its first column.
    void InitGrid();
    // The hints of the fractional edits, with their limits and the colours' legend.
    void SetFractionalHints();
    // Once the channels' copies exist: what each control of a channel holds, for a reader.
    void NameChannelControls();

    void SetZKRateLimits(TFloatSpinEdit *Edit);
    void EditTXlvlChange(QObject *Sender);
    void cbMode1Change(QObject *Sender);
    void ChTXen1Click(QObject *Sender);
    void SG1DrawCell(QObject *Sender, int ACol, int ARow, const QRect &Rect, TGridDrawState State,
                     QPainter &Canvas);
    void SG1SelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);

    TGroupBox *PanelSetsComm = nullptr;
    TLabel *LabTXlvl = nullptr;
    TFloatSpinEdit *EditTXlvl = nullptr;
    TLabel *LabRXlvl = nullptr;
    TFloatSpinEdit *EditRXlvl = nullptr;
    TLabel *LabARU = nullptr;
    TFloatSpinEdit *EditARUlvl = nullptr;
    TLabel *LabZK_Aggr = nullptr;
    TComboBox *cbZK_aggr = nullptr;
    TShape *shRW_HFcfg = nullptr;
    TGroupBox *PanelCfgCH = nullptr;
    TStringGrid *SG1 = nullptr;
    TCheckBox *ChTXen1 = nullptr;
    TPanel *PanSetsCh1 = nullptr;
    TSpinEdit *EditFTX1 = nullptr;
    TSpinEdit *EditFRX1 = nullptr;
    TComboBox *cbMode1 = nullptr;
    TPanel *PanDigMode1 = nullptr;
    TSpinEdit *EditNoise1 = nullptr;
    TFloatSpinEdit *edRXrate1 = nullptr;
    TFloatSpinEdit *edRXrateMax1 = nullptr;
    TCheckBox *chMonEoc1 = nullptr;
    // Per modem channel, [1..3] ([0] unused).
    std::array<TCheckBox *, 4> ChTXen{};
    std::array<TPanel *, 4> PanSetsCh{};
    std::array<TSpinEdit *, 4> EditFTX{}, EditFRX{}, EditNoise{};
    std::array<TComboBox *, 4> cbMode{};
    std::array<TPanel *, 4> PanDigMode{};
    std::array<TFloatSpinEdit *, 4> edRXrate{}, edRXrateMax{};
    std::array<TCheckBox *, 4> chMonEoc{};

private:
    TMonitorCore &Core;
};
