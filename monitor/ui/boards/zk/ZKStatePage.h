// The modem board panel's channel state page: the table of the three channels' states with the
// columns shown, the counter resets and the loop command with its menu.
#pragma once

#include "boards/BoardPanelHost.h"

#include "controls/Menus.h"
#include "controls/PageControl.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/TextControls.h"

#include <array>

class TMonitorCore;
class TZKBoard;
struct TMonitorState;

// The page is its tab sheet ("TabZKStateCH") itself.
class TZKStatePage : public TTabSheet {
    Q_OBJECT
public:
    TZKStatePage(TPageControl *Pages, TMonitorCore &Core, TZKBoard &ZK, IBoardPanelHost &Host);

    void chShowCHst1Click(QObject *Sender);
    // The counter resets and the loop menu's items.
    void ButLoopSetClick(QObject *Sender);
    void ButLoopClick(QObject *Sender);

    TLabel *LabelChstCap = nullptr;
    TCheckBox *chShowCHst1 = nullptr, *chShowCHst2 = nullptr, *chShowCHst3 = nullptr;
    std::array<TCheckBox *, 4> chShowCHst{};
    TLabel *LabStateCh1 = nullptr;
    TShape *ShStCh1 = nullptr;
    // [1..12] the row captions; [ch][1..12] the values; [ch][1..2] the indicator shapes.
    std::array<TLabel *, 13> LabStateCap{};
    std::array<std::array<TLabel *, 13>, 4> LabState{};
    std::array<std::array<TShape *, 3>, 4> ShState{};
    TSpeedButton *ButCRC1 = nullptr, *ButCRC2 = nullptr, *ButCRC3 = nullptr;
    std::array<TSpeedButton *, 4> ButCRCs{};
    TSpeedButton *ButCRCall = nullptr;
    TSpeedButton *ButLoop = nullptr;
    TPopupMenu *PopupMenuDF = nullptr;
    TMenuItem *MenuDFclr = nullptr, *MenuDFset1 = nullptr, *MenuDFset2 = nullptr, *MenuDFset3 = nullptr;

private:
    TMonitorCore &Core;
    const TMonitorState &St;
    TZKBoard &ZK;
    IBoardPanelHost &Host;
};

// Y(ch): the left of channel ch's column in the channel state table.
inline constexpr int StateColumnLeft(int Ch) {
    return 226 + 160 * (Ch - 1);
}
