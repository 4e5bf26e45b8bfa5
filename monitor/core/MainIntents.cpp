// The intents of the windows: every change of the core's state that an operator's action makes,
// with its bookkeeping in one place.
#include "MainCore.h"

#include "AddressList.h"
#include "DevTree.h"
#include "Dispatch.h"
#include "MainDebug.h"
#include "Modes.h"
#include "UnitIP.h"

// Starts in administrator mode (AdminMode 1) with no password digest and debug off; the counters
// and the tick clock start at zero, while the address list, port and digest are left to
// ApplySettings.
void TMonitorCore::InitState(const QString &AppDir) {
    St.AppDir = AppDir;
    St.AdminMode = 1;
    St.AdminPwdDigest.clear();
    St.AutoStep = 0;
    // The date and time formats are those of uTimes (dd.mm.yyyy, hh:mm:ss) everywhere.
    St.AutoReadSec = 0;
    St.ClockCorrSteps = 0;
    St.RxCount = 0;
    St.TickMs = 0;
    St.DebugMode = false;
}

void TMonitorCore::ApplySettings(const TSettingsValues &V) {
    // CurIP is set through SetCurIP rather than assigned, so it keeps its canonical dotted form.
    SetCurIP(V.CurIP);
    St.NumIPs = V.NumIPs;
    // V's arrays are 0-based and the state's are 1-based, so V.IPList[0] goes to St.IPList[1].
    for (std::size_t i = 1; i <= TIPList::Count; ++i) {
        St.IPList[i] = V.IPList[i - 1];
        St.IPNames[i] = V.IPNames[i - 1];
    }
    St.SrvPort = V.SrvPort;
    St.AdminPwdDigest = V.AdminPwdDigest;
    St.AutoFindMax = V.AutoFindMax;
}

void TMonitorCore::FillSettings(TSettingsValues &V) const {
    V.CurIP = St.CurIP;
    V.NumIPs = St.NumIPs;
    for (std::size_t i = 1; i <= TIPList::Count; ++i) {
        V.IPList[i - 1] = St.IPList[i];
        V.IPNames[i - 1] = St.IPNames[i];
    }
    V.SrvPort = St.SrvPort;
    V.AdminPwdDigest = St.AdminPwdDigest;
    V.AutoFindMax = St.AutoFindMax;
}

// SelectNode(-1, 3) leaves CurDev 0 and CurCh 0, because a channel is kept only under a valid
// device.
void TMonitorCore::SelectNode(int Dev, quint8 Ch) {
    St.CurDev = TDevModel::ValidIndex(Dev) ? Dev : 0;
    St.CurCh = St.CurDev > 0 ? Ch : 0;
}

// Without a valid device nothing is sent and the caption is empty. Otherwise the request is
// recorded as in flight (open, read, device) and the page turns to the attributes tab.
QString TMonitorCore::OpenDevice() {
    if (!TDevModel::ValidIndex(St.CurDev)) return {};
    SendPacketCS(OpenRequest(Devs, St.CurDev));
    St.PendCmd = CmdOpen;
    St.PendDir = DirRead;
    St.PendDev = quint16(St.CurDev);
    const QString caption = OpenSentCaption(St.TimeTag, Devs.Dev(St.CurDev).Name);
    St.DevPage = TDevPage::TabAttr;
    UpdateStatusBar();
    return caption;
}

QString TMonitorCore::ProbeChannel() {
    // Channels run from 1 to MaxChannel, and the probe records no request in flight.
    if (!TDevModel::ValidIndex(St.CurDev) || St.CurCh < 1 || St.CurCh > MaxChannel) return {};
    SendPacketCS(ChannelProbe(Devs, St.CurDev, St.CurCh));
    return ProbeSentCaption(St.TimeTag, St.CurCh, Devs.Dev(St.CurDev).Name);
}

// An out-of-range slot clears CurBrd, but the remembered device and slot change only to nonzero
// values.
void TMonitorCore::SelectBoard(quint8 Slot) {
    St.CurBrd = Slot <= NumSlots ? Slot : 0;
    if (St.CurDev > 0) St.CurDevPtr = quint16(St.CurDev);
    if (St.CurBrd > 0) St.CurBrdPtr = St.CurBrd;
}

void TMonitorCore::ToggleChannelShown(int Dev, quint8 P) {
    TDevChan &c = Devs.Dev(Dev).Chans[P];
    c.ChShown = quint8(1 - c.ChShown);
}

void TMonitorCore::MarkShownDevs() {
    ::MarkShownDevs(Devs);
}

// The devices behind Dev are freed first, and the selection is cleared because it may point at any
// freed record.
void TMonitorCore::DeleteDevice(int Dev) {
    const TDevListN behind = DevicesBehind(Devs, Dev);
    for (quint16 i = 0; i < behind.Count; ++i)
        Devs.FreeDev(behind.List[i]);
    Devs.FreeDev(Dev);
    St.CurDev = 0;
}

void TMonitorCore::FillTestDevices() {
    ::FillTestDevices(Devs);
}

void TMonitorCore::SetDebugMode(bool On) {
    St.DebugMode = On;
    if (On) AddLog(QStringLiteral("Debug on"));
}

void TMonitorCore::SetAutoReadPeriod(const QString &Text, int Value, bool EditVisible) {
    ApplyAutoReadPeriod(St, Text, Value, EditVisible);
}

// K > 0 picks entry K of the 1-based list. Otherwise the operator types an address, prefilled with
// CurIP, and a cancel or an invalid text returns false with CurIP unchanged.
bool TMonitorCore::ChooseAddress(int K) {
    QString a;
    if (K > 0) {
        a = St.IPList[std::size_t(K)];
    } else {
        QString typed = St.CurIP;
        if (!Dlg.InputQuery(QStringLiteral("Ввод IP-адреса"), QStringLiteral("Введите IP-адрес блока"), typed,
                            false))
            return false;
        if (!IsValidIP(typed)) {
            Dlg.MessageDlg(QStringLiteral("Адрес введен неверно"), TMsgKind::Warning, mbOK);
            return false;
        }
        // The list, the menu's check mark and the peer filter all compare this text.
        a = CanonicalIP(typed);
        PushIP(St, a);
    }
    // SetCurIP returns the form it stored, and the button shows that form.
    a = SetCurIP(a);
    SetIPButtonCaption(a);
    return true;
}

// Everything that refers to the old table is reset with it, and setting RxCount to 0 drops queued
// answers unparsed.
void TMonitorCore::ForgetNetwork() {
    Devs.InitAll();
    St.CurDev = 0;
    St.CurCh = 0;
    St.PendCmd = 0;
    St.AutoStep = 0;
    St.RxCount = 0;
}

void TMonitorCore::ToggleMode(const std::function<void(bool Admin)> &Enter) {
    ::ToggleMode(St, Dlg, Enter);
}

void TMonitorCore::ChangePassword(const std::function<bool()> &Save) {
    ::ChangePassword(St, Dlg, Save);
}
