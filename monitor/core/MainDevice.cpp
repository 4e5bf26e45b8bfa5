// Identification and registration of devices, and the device-level commands (attributes and
// network settings).
#include "MainCore.h"

#include "UnitIP.h"
#include "uAnsi.h"
#include "uByteUtils.h"
#include "uStrUtils.h"

namespace {
// An integer text: decimal, or hexadecimal after '$' or "0x"; read up to the first character that
// is not a digit, 0 when there is none. Large values saturate so that range checks still see them.
qint64 LeadingInt(const QString &Text) {
    // Only spaces are skipped. Examples: "  $1F" gives 31, "12ab" gives 12, "0x" with no digits
    // after it gives 0.
    QStringView s(Text);
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    bool neg = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        neg = s.front() == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    qint64 v = 0;
    for (const QChar c : s) {
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        if (d < 0) break;
        // The cap at 2^40 keeps a long digit run from overflowing; "99999999999999" still comes
        // out larger than 4095 and fails the VLAN check.
        v = qMin<qint64>(v * base + d, qint64(1) << 40);
    }
    return neg ? -v : v;
}

QByteArray IPField(const QString &Text) {
    TIPBytes b{};
    StrToIP(Text, b);
    return IPBytes(b);
}

QString IPText(const QByteArray &B) {
    QString r;
    IPToStr(B, r);
    return r;
}

// A text field of an answer: zero bytes dropped, empty when all are 0 or all $FF.
QString TextField(const QByteArray &B, int MaxLen) {
    QByteArray r;
    FieldToStr(B, int(B.size()), r);
    return FromAnsi(r.left(MaxLen));
}
} // namespace

void TMonitorCore::LogErr(int N) {
    AddLog(QStringLiteral("  Err:") + QString::number(N));
}

// Payload byte 0 is the upward port, byte 1 the type and the rest the name. A known record (DevN
// nonzero) only has its name and type refreshed; an unknown one is added as the root or behind a
// master.
void TMonitorCore::RegisterDev(quint8 ID, const TRoute &Route, quint8 DevN, const QByteArray &Payload) {
    if (Payload.size() < 2) {
        AddLog(QStringLiteral("    len<2"));
        LogErr(1);
        return;
    }
    const quint8 upPort = quint8(Payload[0]);
    const quint8 type = quint8(Payload[1]);
    int k = DevN;
    bool isNew = false;

    // A route of one element is the root and may only become record 1; any other record would
    // leave a second root, so it is freed again and error 5 is logged.
    if (k == 0 && Route.size() == 1) {
        AddLog(QStringLiteral("   New MAIN Root DEV Add"));
        k = Devs.AllocDev();
        if (k == 0) {
            LogErr(2);
            return;
        }
        if (k != 1) {
            // The record just marked would stay behind as a ghost with no route.
            Devs.FreeDev(k);
            LogErr(5);
            return;
        }
        TStructDev &d = Devs.Dev(k);
        d.RootPort = 0;
        d.UpConn = 0;
        d.FwdRoute = d.IdRoute = Route.left(MaxRouteLen);
        d.ID = ID;
        isNew = true;
    } else if (k == 0) {
        AddLog(QStringLiteral("    New Root ETH/Ch DEV..."));
        if (Route.size() < 3) {
            LogErr(6);
            return;
        }
        // A route A.B.C.D.E gives m = A.B.C, hop C (the master's channel) and master route A.B;
        // the forward route is m when the device reports an upward port, else the whole route.
        const TRoute m = Route.chopped(2);
        const TRoute f = upPort != 0 ? m : Route;
        const quint8 hop = quint8(m.back());
        const TRoute r = m.chopped(1);
        AddLog(QStringLiteral("   routeBRD:") + RouteToText(f) + QStringLiteral("  root:") + RouteToText(r));
        if (hop < 1 || hop > MaxChannel) {
            LogErr(4);
            return;
        }
        const quint8 master = Devs.FindDevByFwdRoute(r);
        AddLog(QStringLiteral("    rootDEV:") + QString::number(master) + QStringLiteral(" RootRoute") +
               RouteToText(r));
        if (master == 0) {
            AddLog(QStringLiteral("  MasterDev not found "));
            LogErr(0);
            return;
        }
        k = Devs.AllocDev();
        if (k == 0) {
            LogErr(3);
            return;
        }
        TStructDev &d = Devs.Dev(k);
        d.RootPort = hop;
        d.UpConn = upPort;
        // The new device's channel toward its master is hidden in the tree.
        if (upPort >= 1 && upPort <= MaxChannel) d.Chans[upPort].ChShown = 0;
        d.FwdRoute = f.left(MaxRouteLen);
        d.IdRoute = Route.left(MaxRouteLen);
        d.ID = ID;
        d.RootN = master;
        d.RootName = Devs.Dev(master).Name.left(MaxDevName - 1);
        isNew = true;
    }

    TStructDev &d = Devs.Dev(k);
    // The name and type are refreshed on every identification answer, known devices included;
    // TextField cuts the name to MaxDevName.
    d.Name = TextField(Payload.mid(2), MaxDevName);
    d.BType = type;
    if (isNew) View.DevAdded(quint16(k));
    UpdateDevName(k, d);
    // The attributes page is filled only when this answer is the one awaited for the selected
    // device.
    if (k == St.PendDev && k == St.CurDev) ShowDevAttrs(quint8(k));
}

void TMonitorCore::ShowDevAttrs(quint8 DevN) {
    SetRWStatus(St.TimeTag + (St.PendDir == DirRead ? QStringLiteral(" Атрибуты прочитаны")
                                                    : QStringLiteral(" Атрибуты записаны")),
                clStatusDone);
    const TStructDev &d = Devs.Dev(DevN);
    TDevAttrsView v;
    v.Dev = DevN;
    v.Name = d.Name;
    v.IdIndex = int(d.ID) - 1;
    v.Opened = St.PendCmd == CmdOpen;
    if (v.Opened) {
        v.DevPathText = Devs.DevPath(St.CurDev);
    }
    BoardKinds.ForEach([&v](IBoardKind &K) { K.DevShown(v.Opened); });
    View.ShowDevAttrs(v);
    // Clearing the pending device and command keeps later answers from completing this request
    // again.
    St.PendDev = 0;
    St.PendCmd = 0;
}

// The pending device and command are set before the payload is built. An attribute read is the
// bare request and an attribute write adds the ID byte and the name. The network command adds a
// 2-byte MAC, the VLAN low byte first, then IP, mask, gateway and an optional SNMP address and
// community. Refused fields are collected in Errors as names separated by \r while the bytes are
// still built; the caller decides whether to send.
QByteArray TMonitorCore::BuildDevCmd(TDevPage Page, TDevPageValues &Values, QString &Errors) {
    const TStructDev &d = Devs.Dev(St.CurDev);
    QByteArray out = DevRequest(d.IdRoute);
    St.PendDev = quint16(St.CurDev);
    SecretRequest.clear();
    // Cleared on every build, so only a request that carries a community is masked in the log.
    SecretSpan = {};

    if (Page == TDevPage::TabAttr) {
        St.PendCmd = CmdDevAttr;
        if (St.PendDir == DirRead) {
            Values.Name.clear();
            return out;
        }
        const int id = Values.IdIndex + 1;
        // IdIndex -1 (no ID chosen) becomes 0, which passes; anything past 255 throws.
        if (id < 0 || id > 255) throw ERangeError(QStringLiteral("Range check error: ID %1").arg(id));
        out.append(char(id));
        out.append(ToAnsi(Values.Name).left(MaxDevName));
        return out;
    }

    St.PendCmd = CmdNetwork;
    out.append(char(CmdNetwork));
    if (St.PendDir == DirRead) {
        Values.IP.clear();
        return out;
    }
    QByteArray mac;
    HexToStr(Values.MAC.toLatin1(), mac);
    if (mac.size() != 2) Errors += QStringLiteral("МАС-адрес") + u'\r';
    out.append(mac);

    // A negative VLAN does not fit its word either, so it is refused like one too large.
    const qint64 vlan = LeadingInt(Values.VLAN);
    if (vlan < 0 || vlan > 4095) Errors += QStringLiteral("VLAN ID") + u'\r';
    quint8 hi = 0, lo = 0;
    // The value is masked to 16 bits for the bytes even when it was refused above.
    WordToBytes(quint16(vlan & 0xFFFF), hi, lo);
    out.append(char(lo));
    out.append(char(hi));

    if (!IsValidIP(Values.IP)) Errors += QStringLiteral("IP адрес") + u'\r';
    out.append(IPField(Values.IP));
    out.append(IPField(Values.Mask));
    out.append(IPField(Values.GW));

    if (Values.SnmpShown) {
        if (!Values.SnmpEnabled) Values.SnmpIP = QStringLiteral("0.0.0.0");
        out.append(IPField(Values.SnmpIP));
        const QByteArray comm = ToAnsi(Values.SnmpComm).left(8);
        if (!comm.isEmpty()) {
            // The span is the community's offset and length within the request, used to mask it in
            // the log line.
            SecretSpan = {out.size(), comm.size()};
            out.append(comm);
            SecretRequest = out;
        }
    }
    return out;
}

void TMonitorCore::GetDevCmdAns(quint8 DevN, quint8 Cmd, const QByteArray &Payload, int Len) {
    AddLog(QStringLiteral("    Get CMD 0x") +
           QStringLiteral("%1").arg(Cmd, 2, 16, QLatin1Char('0')).toUpper());
    int err = 0;
    // Error 1 is an unknown device, 2 an answer to another command than the one pending, and 3 an
    // answer from another device than the one asked.
    if (DevN == 0)
        err = 1;
    else if (Cmd != St.PendCmd)
        err = 2;
    else if (DevN != St.PendDev)
        // A late answer of another device must not fill the page of the device now open.
        err = 3;
    if (err) {
        LogErr(err);
        return;
    }
    // The request counts as done and PendCmd is cleared before the length check, so a short
    // network answer completes the request but shows nothing.
    SetRWStatus(DoneText(), clStatusDone);
    St.PendCmd = 0;
    if (Cmd != CmdNetwork) return;

    const int len = qMin<int>(Len, int(Payload.size()));
    if (len < 17) {
        LogErr(2);
        return;
    }
    // Offsets: 1..2 MAC, 3..4 VLAN, 5..8 IP, 9..12 mask, 13..16 gateway, 17..20 SNMP address, the
    // community from SnmpCommOffset.
    const auto b = [&](int i) { return quint8(Payload[i]); };
    TDevNetView v;
    QByteArray mac;
    StrToHex(Payload.mid(1, 2), mac);
    v.MAC = QString::fromLatin1(mac);
    v.VLAN = QString::number(BytesToWord(b(3), b(4), false));
    v.IP = IPText(Payload.mid(5, 4));
    v.Mask = IPText(Payload.mid(9, 4));
    v.GW = IPText(Payload.mid(13, 4));
    if (len >= 21) {
        v.HasSnmp = true;
        v.SnmpEnabled = b(17) || b(18) || b(19) || b(20);
        v.SnmpIP = IPText(Payload.mid(17, 4));
        v.SnmpComm = TextField(Payload.mid(SnmpCommOffset, len - SnmpCommOffset), len);
    }
    View.ShowDevNet(v);
}
