// The amplifier panel: its form, its controls filled from the core's picture and the values of a
// write collected from them.
#pragma once

#include "UnitGetsAP.h"

#include "controls/Panels.h"
#include "controls/TextControls.h"

// The panel is the board's group box ("PanelAP") itself, and the amplifier kind's view.
class TAPPanel : public TGroupBox, public IAPView {
    Q_OBJECT
public:
    explicit TAPPanel(QWidget *Parent);

    void ShowAPPanel(const TAPPanelView &V) override;
    TAPValues CollectAPValues() const override;

    TPanel *PanelAPpar = nullptr;
    TLabel *LabAPver = nullptr;
    TCheckBox *ChAP2 = nullptr;
    TGroupBox *PanlAPmask = nullptr;
    TCheckBox *ChMaskAP1 = nullptr, *ChMaskAP3 = nullptr, *ChMaskAP4 = nullptr;
};
