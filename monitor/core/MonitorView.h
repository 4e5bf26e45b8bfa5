// The interface through which the core reports to the windows, and the plain records that cross
// it. The windows only fill their controls from these records and collect values into them.
#pragma once

#include <QString>
#include <QtGlobal>

// Pages of the device page control, the modem board page control and the termination board one.
enum class TDevPage { TabAttr, TabETH };
enum class TZKPage { TabZKdump, TabZKcfgCH, TabZKStateCH, TabZK_Log, TabZK_FW };
enum class TVTPage { TabVT_Info, TabVT_Stat };

// Status label colours ($00BBGGRR).
inline constexpr quint32 clStatusSent = 0x0000DD;
inline constexpr quint32 clStatusDone = 0x008000;
inline constexpr quint32 clStatusError = 0x000080;

// The refresh of the selected board's panel. Opened false: the read button becomes the large
// "Открыть плату " button (font colour $FF0000, size 12, width 190) and the termination and modem
// page controls show TabVT_Info and TabZK_FW; true: the read button "Чтение" looks like the write
// button. Then the panel of the slot is filled from the record (1..3 termination, 4 modem, 6 and 8
// amplifier; other slots have none).
struct TBoardPanelView {
    quint16 Dev = 0;
    quint8 Slot = 0;
    bool Opened = false;
};

// The attributes of a device that answered the request in flight for the selected device. The
// window writes Name into EditName, selects IdIndex in cbID and clears the modem channel controls
// (transmitter boxes unchecked, state labels "---", state shapes $C0C0C0, LabRateVT "--"). Opened
// (the device was just opened): it also shows PanDevPar and PanButsRW, captions PanelDEV with
// DevPathText, empties the network edits, shows TabVT_Info, zeroes the journal state and hides
// PanMaskGW, PanSNMP, LabZK_Aggr, cbZK_aggr and the three edRXrateMax.
struct TDevAttrsView {
    quint16 Dev = 0;
    QString Name;
    int IdIndex = 0;
    bool Opened = false;
    QString DevPathText;
};

// A network answer for the device page. Without HasSnmp the SNMP group stays as it was; with it
// PanMaskGW and PanSNMP are shown, chSNMPen is set to SnmpEnabled (its click handler shows
// PanSnmp2 exactly while it is checked) and the two SNMP edits are filled.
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

// The device page's controls as the window collects them for a device-level request; the
// request builder changes the fields the page must show afterwards (Name or IP emptied by a read,
// SnmpIP "0.0.0.0" when SNMP is off), and the window writes those back.
struct TDevPageValues {
    int IdIndex = 0;          // cbID item index (the ID less 1)
    QString Name;             // EditName
    QString MAC;              // EditMAC, four hex digits
    QString VLAN;             // EditVLAN
    QString IP;               // EditIP
    QString Mask;             // EditMask
    QString GW;               // EditGW
    bool SnmpShown = false;   // PanSNMP visible
    bool SnmpEnabled = false; // chSNMPen checked
    QString SnmpIP;           // EditSnmpIP
    QString SnmpComm;         // EditSnmpComm
};

class IMonitorView {
public:
    virtual ~IMonitorView() = default;
    // LabRWstat: text and font colour together.
    virtual void SetRWStatus(const QString &Text, quint32 Color) = 0;
    // One diagnostic line for Memolog (the core has already decided that it is shown).
    virtual void AddLogLine(const QString &Line) = 0;
    // Status bar panel 0..3.
    virtual void SetStatusPanel(int Panel, const QString &Text) = 0;
    // The test panel's answer label.
    virtual void SetLabAns(const QString &Text) = 0;
    // The address button ButIP.
    virtual void SetIPButtonCaption(const QString &Text) = 0;
    // A device was registered: add it to the tree (the tree stores its node in DevNode).
    virtual void DevAdded(quint16 Dev) = 0;
    // A shown device's name changed: its node text becomes its Name.
    virtual void DevRenamed(quint16 Dev) = 0;
    virtual void ShowBoardPanel(const TBoardPanelView &Panel) = 0;
    // ChAutoRD: visible, or unchecked and hidden.
    virtual void SetAutoReadBox(bool Visible) = 0;
    virtual void ShowDevAttrs(const TDevAttrsView &Attrs) = 0;
    virtual void ShowDevNet(const TDevNetView &Net) = 0;
    // The automatic read: run the read handler with ButRD as the sender.
    virtual void AutoRead() = 0;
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
};
