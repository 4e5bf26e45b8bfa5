// Answer parsing and the dispatch to the device level and to the board decoders.
#include "MainCore.h"

#include "uByteUtils.h"
#include "uStrUtils.h"

namespace {
QString Hex(const QByteArray &B, TSecretSpan Span = {}) {
    return QString::fromLatin1(MaskedHex(B, Span));
}
QString Hex2(quint8 B) {
    return QStringLiteral("%1").arg(B, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

void TMonitorCore::ParseAnswer(const QByteArray &Data) {
    const TAnswerScan a = ScanAnswer(Data);
    const TSecretSpan secret = CommunityInAnswer(a);
    const QString hex = Hex(Data, secret);
    AddLog(QStringLiteral("<< GET inf [") + QString::number(Data.size()) + QStringLiteral("] ") + hex, true);
    QString t = QStringLiteral("Ответ: ") + St.TimeTag + u' ' + hex + QStringLiteral("  R:");

    switch (a.Kind) {
    case TAnswerScan::Rejected:
        break;
    case TAnswerScan::BadCS:
        AddLog(QStringLiteral("   cs err"), true);
        break;
    case TAnswerScan::NoRoute:
        AddLog(QStringLiteral("  Route not found"));
        break;
    case TAnswerScan::Device:
    case TAnswerScan::Board: {
        AddLog(QStringLiteral(" ID_Route:") + RouteToText(a.Route) + QStringLiteral(" j=") +
               QString::number(a.Pos));
        for (const char e : a.Route) {
            t += u'.';
            t += QString::number(quint8(e), 16).toUpper();
        }
        t += u' ';
        break;
    }
    }
    // The answer text is shown on every path, also when the answer is rejected or raises.
    St.LabAns = t;
    View.SetLabAns(t);

    if (a.Kind == TAnswerScan::Device) {
        const TRoute r = a.Route.chopped(1);
        const quint8 id = quint8(r.back());
        TSecretSpan inPayload;
        if (secret.Len > 0) inPayload = {SnmpCommOffset, secret.Len};
        AddLog(QStringLiteral(" DevRoute:\"") + RouteToText(r) + QStringLiteral(" ID:") +
               QString::number(id) + QStringLiteral(" Brd:") + u'0' + QStringLiteral("  Data:") +
               Hex(a.Payload, inPayload));
        GetInfDEV(id, r, a.Payload);
    } else if (a.Kind == TAnswerScan::Board) {
        if (St.CurBrd >= 1 && St.PendDir != DirNone) GetInfBRD(a.Addr, a.Route.chopped(1), a.Payload);
    }
}

void TMonitorCore::GetInfDEV(quint8 ID, const TRoute &Route, const QByteArray &Payload) {
    if (Payload.isEmpty()) {
        AddLog(QStringLiteral("    len<2"));
        AddLog(QStringLiteral("  GetInfDev Err:") + u'1', true);
        return;
    }
    const quint8 n = Devs.FindDevByIdRoute(Route);
    AddLog(QStringLiteral("  GetInfDEV: DEVN=") + QString::number(n));
    const quint8 c = quint8(Payload[0]);
    AddLog(QStringLiteral("  GetInfDEV Route:  ") + RouteToText(Route) + QStringLiteral(" CMD=0x") + Hex2(c));
    if (c < CmdRestart)
        RegisterDev(ID, Route, n, Payload);
    else
        GetDevCmdAns(n, c, Payload, int(Payload.size()));
}

void TMonitorCore::GetInfBRD(quint8 Addr, const TRoute &Route, const QByteArray &Payload) {
    const quint8 slot = SlotOfAddr(Addr);
    AddLog(QStringLiteral("  GetInfBRD Route: ") + RouteToText(Route));
    if (Payload.size() < 2) {
        AddLog(QStringLiteral("    len<2"));
        return;
    }
    const quint8 cmd = quint8(Payload[0]);
    const quint8 n = Devs.FindDevByFwdRoute(Route);
    AddLog(QStringLiteral("    Ans DEV:") + QString::number(n) + QStringLiteral("    BRD:") +
           QString::number(Addr) + QStringLiteral(" BRDN=") + QString::number(slot) +
           QStringLiteral("  Data:") + Hex(Payload));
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
    if (!ok) SetRWStatus(St.RWStatusText + QStringLiteral(" с ошибкой"), clStatusError);
}
