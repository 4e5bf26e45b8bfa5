// The interface through which the core reports to the windows, and the plain records that cross
// it. The windows only fill their controls from these records and collect values into them.
#pragma once

#include "VTViews.h"
#include "ZKLogGrid.h"

#include <QString>
#include <QtGlobal>

// Pages of the device page control, the modem board page control and the termination board one.
enum class TDevPage { TabAttr, TabETH };
enum class TZKPage { TabZKdump, TabZKcfgCH, TabZKStateCH, TabZK_Log, TabZK_FW };
enum class TVTPage { TabVT_Info, TabVT_Stat };

// Status colours ($00BBGGRR): sent, done, error (also the prompt to read).
inline constexpr quint32 clStatusSent = 0x0000DD;
inline constexpr quint32 clStatusDone = 0x008000;
inline constexpr quint32 clStatusError = 0x000080;

// The refresh of the selected board's panel: device Dev, slot Slot (0 the device level). Opened
// false: the board has not answered its first read yet, so the read action opens the board, and
// the board pages stand at the core's VTPage and ZKPage (the first pages of an unopened board);
// true: the read action reads the page shown. Then the panel of the slot's board kind is filled
// from the board's record.
struct TBoardPanelView {
    quint16 Dev = 0;
    quint8 Slot = 0;
    bool Opened = false;
};

// The attributes of a device that answered the request in flight for the selected device: its
// name and the index of its ID (ID less 1). The board values shown for the previous device are
// no longer valid. Opened: the device was just opened; its parameters and the read and write
// actions become available, DevPathText names its place in the chain, the network values and
// the optional parts of its pages (mask and gateway, SNMP, modem aggregation and top rates) are
// unknown until read, and the termination board pages start at their first page.
struct TDevAttrsView {
    quint16 Dev = 0;
    QString Name;
    int IdIndex = 0;
    bool Opened = false;
    QString DevPathText;
};

// A network answer for the device page. Without HasSnmp the SNMP values stay as they were; with
// it the device has a mask, a gateway and an SNMP manager, which is enabled when SnmpEnabled.
struct TDevNetView {
    QString MAC;
    QString VLAN;
    QString IP;
    QString Mask;
    QString GW;
    bool HasSnmp = false;
    bool SnmpEnabled = false;
    QString SnmpIP;
    QString SnmpComm;
};

// The device page's values as the window collects them for a device-level request; the request
// builder changes the fields the page must show afterwards (Name or IP emptied by a read, SnmpIP
// "0.0.0.0" when SNMP is off), and the window shows those again.
struct TDevPageValues {
    int IdIndex = 0; // the ID less 1
    QString Name;
    QString MAC; // four hex digits
    QString VLAN;
    QString IP;
    QString Mask;
    QString GW;
    bool SnmpShown = false; // the device has the SNMP settings
    bool SnmpEnabled = false;
    QString SnmpIP;
    QString SnmpComm;
};

class IMonitorView {
public:
    virtual ~IMonitorView() = default;
    // The command status beside the read and write actions: text and colour together.
    virtual void SetRWStatus(const QString &Text, quint32 Color) = 0;
    // One diagnostic line for the log (the core has already decided that it is shown).
    virtual void AddLogLine(const QString &Line) = 0;
    // Status bar panel 0..3.
    virtual void SetStatusPanel(int Panel, const QString &Text) = 0;
    // The debug mode's text of the last answer.
    virtual void SetLabAns(const QString &Text) = 0;
    // The device address action's caption: the address or the root device's name.
    virtual void SetIPButtonCaption(const QString &Text) = 0;
    // A device was registered: add it to the tree.
    virtual void DevAdded(quint16 Dev) = 0;
    // A shown device's name changed: its node text becomes its Name.
    virtual void DevRenamed(quint16 Dev) = 0;
    virtual void ShowBoardPanel(const TBoardPanelView &Panel) = 0;
    // Whether automatic reading applies to the page shown; when it does not, it is switched off.
    virtual void SetAutoReadBox(bool Visible) = 0;
    virtual void ShowDevAttrs(const TDevAttrsView &Attrs) = 0;
    virtual void ShowDevNet(const TDevNetView &Net) = 0;
    // The automatic read: run the read action as the operator's read would.
    virtual void AutoRead() = 0;
    // The modem journal grid's fixed rows or current cell changed, or a row is to be brought into
    // view (its rows and texts reach the view through the grid's model).
    virtual void ShowZKLog(const TZKLogView &View) = 0;
};

// A view that shows nothing: for programs and tests that drive the core without windows; override
// only what is watched.
class TNullMonitorView : public IMonitorView {
public:
    void SetRWStatus(const QString &, quint32) override {}
    void AddLogLine(const QString &) override {}
    void SetStatusPanel(int, const QString &) override {}
    void SetLabAns(const QString &) override {}
    void SetIPButtonCaption(const QString &) override {}
    void DevAdded(quint16) override {}
    void DevRenamed(quint16) override {}
    void ShowBoardPanel(const TBoardPanelView &) override {}
    void SetAutoReadBox(bool) override {}
    void ShowDevAttrs(const TDevAttrsView &) override {}
    void ShowDevNet(const TDevNetView &) override {}
    void AutoRead() override {}
    void ShowZKLog(const TZKLogView &) override {}
};
