// The modem board panel: its five pages (the dump page, the settings, the channel states, the
// journal with the clock box, the firmware), filled from the core's picture.
#pragma once

#include "ZKCfgPage.h"
#include "ZKFwPage.h"
#include "ZKLogPage.h"
#include "ZKPanelView.h"
#include "ZKStatePage.h"
#include "ZKValues.h"
#include "boards/BoardPanelHost.h"

#include "controls/PageControl.h"
#include "controls/TextControls.h"

class TFwZKEngine;
class TMonitorCore;
class TZKBoard;
struct TFlogState;
struct TMonitorState;

// The panel is the board's group box ("PanelZK") itself, and the modem board kind's view.
class TZKPanel : public TGroupBox, public IZKView {
    Q_OBJECT
public:
    TZKPanel(QWidget *Parent, TMonitorCore &Core, TZKBoard &ZK, TFwZKEngine &FwZK, TFlogState &Flog,
             IBoardPanelHost &Host);
    // The three copies of the per-channel controls and of the state table's columns.
    void CloneChannelControls();

    void ShowZKPanel(const TZKPanelView &V) override;
    void SetZKDumpLen(const QString &Text) override;
    void SetZKPage(TZKPage Page) override;
    void ZKDevShown(bool Opened) override;
    TZKValues CollectZKValues() override;
    int ZKLogCountCode() override;

    void TabsZKChange(QObject *Sender);
    TZKPage ZKPageOf(const TTabSheet *Page) const;
    TTabSheet *ZKSheet(TZKPage Page) const;

    TPageControl *TabsZK = nullptr;
    TTabSheet *TabZKdump = nullptr;
    TZKCfgPage *TabZKcfgCH = nullptr;
    TZKStatePage *TabZKStateCH = nullptr;
    TZKLogPage *TabZK_Log = nullptr;
    TZKFwPage *TabZK_FW = nullptr;
    TLabel *LabelDump = nullptr;
    TEdit *EditZKaddr = nullptr;
    TEdit *EditZKlen = nullptr;

private:
    TMonitorCore &Core;
    const TMonitorState &St;
    IBoardPanelHost &Host;
};
