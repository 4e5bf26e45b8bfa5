// Answer parsing and the dispatch to the device level and to the board decoders.
#include "MainCore.h"

#include "uByteUtils.h"
#include "uStrUtils.h"

#include <QStringBuilder>
#include <algorithm>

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
// Writes the pieces of a text whose length was counted beforehand, in place.
class TTextOut {
public:
    explicit TTextOut(QString &T) : P(reinterpret_cast<char16_t *>(T.data())), End(P + T.size()) {}
    void Put(QStringView S) {
        std::copy(S.utf16(), S.utf16() + S.size(), P);
        P += S.size();
    }
    void Put(char16_t C) { *P++ = C; }
    void PutDecimal(qsizetype V) {
        char16_t *e = P + DecimalLength(V);
        for (char16_t *d = e; d != P; V /= 10)
            *--d = char16_t(u'0' + V % 10);
        P = e;
    }
    void PutRouteDigits(const TRoute &Route) {
        for (const char c : Route) {
            const quint8 e = quint8(c);
            *P++ = u'.';
            if (e > 0x0F) *P++ = char16_t(HexDigit[e >> 4]);
            *P++ = char16_t(HexDigit[e & 0x0F]);
        }
    }
    char16_t *Skip(qsizetype N) {
        char16_t *at = P;
        P += N;
        return at;
    }
    bool Full() const { return P == End; }

    static qsizetype DecimalLength(qsizetype V) {
        qsizetype n = 1;
        for (; V >= 10; V /= 10)
            ++n;
        return n;
    }
    static qsizetype RouteDigitsLength(const TRoute &Route) {
        qsizetype n = 0;
        for (const char c : Route)
            n += quint8(c) > 0x0F ? 3 : 2;
        return n;
    }

private:
    char16_t *P;
    char16_t *End;
};
QString RouteText(const TRoute &Route) {
    QString t;
    t.reserve(3 * Route.size());
    AppendRouteDigits(t, Route);
    return t;
}
} // namespace

void TMonitorCore::ParseAnswer(const QByteArray &Data) {
    // The scan's buffers are kept from one answer to the next. An answer parsed while a decoder
    // of another one waits (in a dialog's own event loop) takes fresh ones.
    TAnswerScan fresh;
    TAnswerScan &a = ParseDepth == 0 ? Scan : fresh;
    const TDepth depth(ParseDepth);
    ScanAnswer(Data, a);
    const TSecretSpan secret = CommunityInDatagram(Data, a);
    // The forced line and the answer text share the datagram's hex; each is written in one piece.
    const QString &tag = St.TimeTag;
    const qsizetype hexLen = 2 * Data.size();
    constexpr QStringView getInf = u"<< GET inf [", closing = u"] ";
    QString line(tag.size() + 1 + getInf.size() + TTextOut::DecimalLength(Data.size()) + closing.size() +
                     hexLen,
                 Qt::Uninitialized);
    TTextOut l(line);
    l.Put(tag);
    l.Put(u' ');
    l.Put(getInf);
    l.PutDecimal(Data.size());
    l.Put(closing);
    char16_t *hex = l.Skip(hexLen);
    WriteMaskedHexText(Data, secret, hex);
    Q_ASSERT(l.Full());
    View.AddLogLine(line);

    const bool routed = a.Kind == TAnswerScan::Device || a.Kind == TAnswerScan::Board;
    constexpr QStringView answer = u"Ответ: ", routeMark = u"  R:";
    QString t(answer.size() + tag.size() + 1 + hexLen + routeMark.size() +
                  (routed ? TTextOut::RouteDigitsLength(a.Route) + 1 : 0),
              Qt::Uninitialized);
    TTextOut o(t);
    o.Put(answer);
    o.Put(tag);
    o.Put(u' ');
    o.Put(QStringView(hex, hexLen));
    o.Put(routeMark);
    if (routed) {
        o.PutRouteDigits(a.Route);
        o.Put(u' ');
    }
    Q_ASSERT(o.Full());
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
    case TAnswerScan::Board:
        if (debug)
            AddLog(QStringLiteral(" ID_Route:") % RouteText(a.Route) % QStringLiteral(" j=") %
                   QString::number(a.Pos));
        break;
    }
    // The answer text is shown on every path, also when the answer is rejected or raises.
    St.LabAns = std::move(t);
    View.SetLabAns(St.LabAns);

    if (a.Kind == TAnswerScan::Device) {
        TRoute &r = a.Route;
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
            a.Route.chop(1);
            GetInfBRD(a.Addr, a.Route, a.Payload);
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

    const IBoardKind *kind = BoardKinds.OfSlot(slot);
    const bool completes = kind ? kind->Completes(St.PendCmd, cmd) : cmd == St.PendCmd;
    if (St.CurBrd == slot && completes) {
        SetRWStatus(DoneText(), clStatusDone);
    }

    bool ok = true;
    if (Addr >= BusAddrCount)
        throw ERangeError(QStringLiteral("Range check error: bus address %1").arg(Addr));
    if (const TBoardDecoder &decode = Decoders[Addr])
        ok = decode(n, dev, Payload, slot);
    else
        AddLog(QStringLiteral(" Unknown brd"), true);
    if (!ok) {
        // Said once: a board that keeps failing leaves the label as it is, not longer at each answer.
        const QString suffix = QStringLiteral(" с ошибкой");
        SetRWStatus(St.RWStatusText.endsWith(suffix) ? St.RWStatusText : St.RWStatusText % suffix,
                    clStatusError);
    }
}
