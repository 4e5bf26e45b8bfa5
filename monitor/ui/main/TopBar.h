// The main window's top bar: the address button and the start/stop button beside it, the mode and
// help buttons, and the read/write bar (the read and write buttons, the status text and the
// automatic read box with its period).
#pragma once

#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/Splitter.h"
#include "controls/TextControls.h"

#include <QPoint>

class TMonitorCore;
struct TMonitorState;

// What the top bar asks of the window: the debug and the user modes, the about box, the address
// menu, the read/write dispatcher and the debug mode's test devices.
class ITopBarHost {
public:
    virtual ~ITopBarHost() = default;
    virtual void SetDebugMode(bool On) = 0;
    virtual void ToggleMode() = 0;
    virtual void ChangePassword() = 0;
    virtual void ShowAbout() = 0;
    virtual void PopupAddressMenu(QPoint At) = 0;
    virtual void ButRDClick(QObject *Sender) = 0;
    virtual void AddTestNodes() = 0;
    virtual void AddTestDevices() = 0;
};

// What the window asks of the top bar.
class ITopBarView {
public:
    virtual ~ITopBarView() = default;
    virtual void SetRWStatus(const QString &Text, quint32 Color) = 0;
    virtual void SetIPButtonCaption(const QString &Text) = 0;
    virtual void SetAutoReadBox(bool Visible) = 0;
    // Places the write button and the status beside the read button, whatever its size.
    virtual void LayoutRWButtons() = 0;
};

// The bar is its panel ("PanelTop") itself.
class TTopBar : public TPanel, public ITopBarView {
    Q_OBJECT
public:
    TTopBar(QWidget *Parent, TMonitorCore &Core, ITopBarHost &Host);

    void SetRWStatus(const QString &Text, quint32 Color) override;
    void SetIPButtonCaption(const QString &Text) override;
    void SetAutoReadBox(bool Visible) override;
    void LayoutRWButtons() override;

    void ButIPMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ButIPClick(QObject *Sender);
    void ButStartStopClick(QObject *Sender);
    void SplitTop1CanResize(QObject *Sender, int &NewSize, bool &Accept);
    void SplitTop2CanResize(QObject *Sender, int &NewSize, bool &Accept);
    void ButUSRMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ButUSRClick(QObject *Sender);
    void ButHelpClick(QObject *Sender);
    // ButRD and ButWR.
    void ButRDClick(QObject *Sender);
    void ChAutoRDClick(QObject *Sender);
    void EditAutoRefrChange(QObject *Sender);
    void ButTestaddClick(QObject *Sender);
    void ButADDClick(QObject *Sender);
    bool UsrShift = false;

    TPanel *PanTopButIP = nullptr;
    TSpeedButton *ButIP = nullptr;
    TSpeedButton *ButStartStop = nullptr;
    TSplitter *SplitTop1 = nullptr;
    TPanel *PanTopButs = nullptr;
    TSpeedButton *ButUSR = nullptr;
    TSpeedButton *ButHelp = nullptr;
    TSplitter *SplitTop2 = nullptr;
    TPanel *PanButsRW = nullptr;
    TSpeedButton *ButRD = nullptr;
    TSpeedButton *ButWR = nullptr;
    TLabel *LabRWstat = nullptr;
    TCheckBox *ChAutoRD = nullptr;
    TSpinEdit *EditAutoRefr = nullptr;
    TSpeedButton *ButTestadd = nullptr;
    TSpeedButton *ButADD = nullptr;

private:
    TMonitorCore &Core;
    const TMonitorState &St;
    ITopBarHost &Host;
};
