// The device panel with the board buttons and the device's own page: the open button at its head,
// a button for the device and one per board slot down its left side, and beside them the device's
// attributes and network pages; the board panels share that place (PanBrdsParams).
#pragma once

#include "Devs.h"
#include "Dispatch.h"
#include "MonitorView.h"

#include "controls/PageControl.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/TextControls.h"

#include <array>

class TClock;
class TMonitorCore;
struct TMonitorState;

// What the device panel asks of the window: the open of the selected device or channel, the board
// panel of the board just selected, and the page change.
class IDevicePanelHost {
public:
    virtual ~IDevicePanelHost() = default;
    virtual void OpenSelected() = 0;
    virtual void BoardSelected() = 0;
    virtual void BoardPageChanged(QObject *Sender) = 0;
};

// What the window asks of the device page.
class IDevicePanelView {
public:
    virtual ~IDevicePanelView() = default;
    virtual TDevPageValues CollectDevPage() const = 0;
    virtual void WriteDevPage(const TDevPageValues &V) = 0;
    virtual void ShowDevNet(const TDevNetView &Net) = 0;
};

// The panel is its group box ("PanelDEV") itself.
class TDevicePanel : public TGroupBox, public IDevicePanelView {
    Q_OBJECT
public:
    TDevicePanel(QWidget *Parent, TMonitorCore &Core, const TClock &Clock, IDevicePanelHost &Host);
    // The device's pages, made after the test panel that shares their place.
    void CreateDevPage();
    // The board buttons, one per slot below the template ButBrd.
    void CloneBoardButtons();

    TDevPageValues CollectDevPage() const override;
    void WriteDevPage(const TDevPageValues &V) override;
    void ShowDevNet(const TDevNetView &Net) override;

    void ButExplorClick(QObject *Sender);
    void ButTestClick(QObject *Sender);
    // ButBlock and the board buttons.
    void ButBrdClick(QObject *Sender);
    void chSNMPenClick(QObject *Sender);
    void TabsBlockChange(QObject *Sender);

    TPanel *PanDevTop = nullptr;
    TButton *ButExplor = nullptr;
    TButton *ButTest = nullptr;
    TPanel *PanDevPar = nullptr;
    TPanel *PanBoards = nullptr;
    TSpeedButton *ButBlock = nullptr;
    TSpeedButton *ButBrd = nullptr;
    // [0] ButBlock, [1..10] the board buttons.
    std::array<TSpeedButton *, NumSlots + 1> BrdButtons{};
    TPanel *PanBrdsParams = nullptr;

    // The device page.
    TPanel *PanParBlock = nullptr;
    TPageControl *TabsBlock = nullptr;
    TTabSheet *TabAttr = nullptr;
    TTabSheet *TabETH = nullptr;
    TEdit *EditName = nullptr;
    TComboBox *cbID = nullptr;
    TLabel *LabMAC = nullptr;
    TEdit *EditMAC = nullptr;
    TEdit *EditVLAN = nullptr;
    TEdit *EditIP = nullptr;
    TPanel *PanMaskGW = nullptr;
    TEdit *EditMask = nullptr;
    TEdit *EditGW = nullptr;
    TPanel *PanSNMP = nullptr;
    TCheckBox *chSNMPen = nullptr;
    TPanel *PanSnmp2 = nullptr;
    TEdit *EditSnmpIP = nullptr;
    TEdit *EditSnmpComm = nullptr;

private:
    TMonitorCore &Core;
    const TMonitorState &St;
    const TClock &Clock;
    IDevicePanelHost &Host;
};
