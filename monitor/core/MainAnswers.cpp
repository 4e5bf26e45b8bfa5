// Answer parsing and the dispatch to the device level and to the board decoders.
#include "MainCore.h"

#include "uByteUtils.h"
#include "uStrUtils.h"

#include <QStringBuilder>

namespace {
QString Hex(const QByteArray &B, TSecretSpan Span = {}) {
    return MaskedHexText(B, Span);
}
QString Hex2(quint8 B) {
    return MaskedHexText(QByteArrayView(reinterpret_cast<const char *>(&B), 1));
}
constexpr char HexDigit[] = "0123456789ABCDEF";
// ".3.2.0.5.0": a dot and the upper-case hex of each route element, as RouteToText writes it,
// appended in place.
void AppendRouteDigits(QString &T, const TRoute &Route) {
    for (const char c : Route) {
        const quint8 e = quint8(c);
        T += u'.';
        if (e > 0x0F) T += QLatin1Char(HexDigit[e >> 4]);
        T += QLatin1Char(HexDigit[e & 0x0F]);
    }
}
QString RouteText(const TRoute &Route) {
    QString t;
    t.reserve(3 * Route.size());
    AppendRouteDigits(t, Route);
    return t;
}
} // namespace

void TMonitorCore::ParseAnswer(const QByteArray &Data) {
    TAnswerScan a = ScanAnswer(Data);
    const TSecretSpan secret = CommunityInDatagram(Data, a);
    const QString hex = Hex(Data, secret);
    AddLog(QStringLiteral("<< GET inf [") % QString::number(Data.size()) % QStringLiteral("] ") % hex, true);
    QString t;
    t.reserve(32 + St.TimeTag.size() + hex.size() + 2 * a.Route.size());
    t += QStringLiteral("Ответ: ") % St.TimeTag % u' ' % hex % QStringLiteral("  R:");
    // The lines below are shown in debug mode only, so they are built only then.
    const bool debug = St.DebugMode;

    switch (a.Kind) {
    case TAnswerScan::Rejected:
        break;
    case TAnswerScan::BadCS:
        AddLog(QStringLiteral("   cs err"), true);
        break;
    case TAnswerScan::NoRoute:
        if (debug) AddLog(QStringLiteral("  Route not found"));
        break;
    case TAnswerScan::Device:
    case TAnswerScan::Board: {
        if (debug)
            AddLog(QStringLiteral(" ID_Route:") % RouteText(a.Route) % QStringLiteral(" j=") %
                   QString::number(a.Pos));
        AppendRouteDigits(t, a.Route);
        t += u' ';
        break;
    }
    }
    // The answer text is shown on every path, also when the answer is rejected or raises.
    St.LabAns = t;
    View.SetLabAns(t);

    if (a.Kind == TAnswerScan::Device) {
        TRoute r = std::move(a.Route);
        r.chop(1);
        const quint8 id = quint8(r.back());
        if (debug) {
            TSecretSpan inPayload;
            if (secret.Len > 0) inPayload = {SnmpCommOffset, secret.Len};
            AddLog(QStringLiteral(" DevRoute:\"") % RouteText(r) % QStringLiteral(" ID:") %
                   QString::number(id) % QStringLiteral(" Brd:") % u'0' % QStringLiteral("  Data:") %
                   Hex(a.Payload, inPayload));
        }
        GetInfDEV(id, r, a.Payload);
    } else if (a.Kind == TAnswerScan::Board) {
        if (St.CurBrd >= 1 && St.PendDir != DirNone) {
            TRoute r = std::move(a.Route);
            r.chop(1);
            GetInfBRD(a.Addr, r, a.Payload);
        }
    }
}

void TMonitorCore::GetInfDEV(quint8 ID, const TRoute &Route, const QByteArray &Payload) {
    if (Payload.isEmpty()) {
        AddLog(QStringLiteral("    len<2"));
        AddLog(QStringLiteral("  GetInfDev Err:") + u'1', true);
        return;
    }
    const quint8 n = Devs.FindDevByIdRoute(Route);
    const quint8 c = quint8(Payload[0]);
    if (St.DebugMode) {
        AddLog(QStringLiteral("  GetInfDEV: DEVN=") % QString::number(n));
        AddLog(QStringLiteral("  GetInfDEV Route:  ") % RouteText(Route) % QStringLiteral(" CMD=0x") %
               Hex2(c));
    }
    if (c < CmdRestart)
        RegisterDev(ID, Route, n, Payload);
    else
        GetDevCmdAns(n, c, Payload, int(Payload.size()));
}

void TMonitorCore::GetInfBRD(quint8 Addr, const TRoute &Route, const QByteArray &Payload) {
    const quint8 slot = SlotOfAddr(Addr);
    // The debug lines are built only when debug mode shows them.
    const bool debug = St.DebugMode;
    if (debug) AddLog(QStringLiteral("  GetInfBRD Route: ") % RouteText(Route));
    if (Payload.size() < 2) {
        if (debug) AddLog(QStringLiteral("    len<2"));
        return;
    }
    const quint8 cmd = quint8(Payload[0]);
    const quint8 n = Devs.FindDevByFwdRoute(Route);
    if (debug)
        AddLog(QStringLiteral("    Ans DEV:") % QString::number(n) % QStringLiteral("    BRD:") %
               QString::number(Addr) % QStringLiteral(" BRDN=") % QString::number(slot) %
               QStringLiteral("  Data:") % Hex(Payload));
    if (n == 0 || slot == 0 || n != St.CurDev) return;
    TStructDev &dev = Devs.Dev(n);
    IncDWord(dev.Brds[slot].Answers);

    const bool stateCmd = cmd >= CmdZKState1 && cmd <= CmdZKState3;
    // The modem's channel-state request is completed by any of its three answers.
    const bool completes =
        cmd == St.PendCmd || (BoardKindOf(slot) == TBoardKind::ZK && St.PendCmd == CmdZKState1 && stateCmd);
    if (St.CurBrd == slot && completes) {
        SetRWStatus(DoneText(), clStatusDone);
    }

    bool ok = true;
    if (const TBoardDecoder &decode = Decoders[Addr])
        ok = decode(n, dev, Payload, slot);
    else
        AddLog(QStringLiteral(" Unknown brd"), true);
    if (!ok) SetRWStatus(St.RWStatusText % QStringLiteral(" с ошибкой"), clStatusError);
}
