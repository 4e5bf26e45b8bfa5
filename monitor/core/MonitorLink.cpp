#include "MonitorLink.h"

#include "Protocol.h"
#include "uStrUtils.h"

quint8 CalcCS(const QByteArray &Data) {
    quint32 s = 0;
    for (const char c : Data)
        s += quint8(c);
    s = (s >> 24) + ((s >> 16) & 0xFF) + ((s >> 8) & 0xFF) + (s & 0xFF);
    if ((s >> 8) & 0xFF) s = ((s >> 8) & 0xFF) + (s & 0xFF);
    if ((s >> 8) & 0xFF) s = ((s >> 8) & 0xFF) + (s & 0xFF);
    return quint8(255 - (s & 0xFF));
}

QByteArray WithCS(QByteArray Data) {
    const quint8 cs = CalcCS(Data);
    Data.append(char(cs));
    return Data;
}

QByteArray DevRequest(const TRoute &IdRoute, const QByteArray &Payload) {
    TRoute r = IdRoute;
    r.append('\0');
    return QByteArray(1, '\0') + PackRoute(r) + Payload;
}

QByteArray BoardRequest(const TRoute &FwdRoute, quint8 BusAddr, const QByteArray &Payload) {
    TRoute r = FwdRoute;
    r.append(char(BusAddr));
    return QByteArray(1, '\0') + PackRoute(r) + Payload;
}

QByteArray ProbeRequest(const TRoute &Prefix) {
    TRoute r = Prefix;
    r.append('\x0F');
    r.append('\0');
    return QByteArray(1, '\0') + PackRoute(r);
}

namespace {
// The nibble scan over the bytes between the start byte and the checksum byte.
TAnswerScan ScanRoute(QByteArrayView Body) {
    TAnswerScan a;
    const qsizetype count = 2 * Body.size() + 1;
    // The nibble list: a 0 in front, then the low and the high nibble of each byte.
    const auto nib = [&](qsizetype i) -> quint8 {
        if (i == 1) return 0;
        const quint8 b = quint8(Body[(i - 2) / 2]);
        return (i % 2 == 0) ? (b & 0x0F) : (b >> 4);
    };
    for (qsizetype i = 3; i <= count; ++i) {
        const quint8 e = nib(i);
        const bool dev = e == 0 && nib(i - 2) == 0;
        const bool brd = !dev && e > 3 && nib(i - 1) != 0;
        if (!dev && !brd) continue;
        a.Kind = dev ? TAnswerScan::Device : TAnswerScan::Board;
        a.Pos = int(i);
        a.Route.resize(i - 1);
        for (qsizetype j = 2; j <= i; ++j)
            a.Route[j - 2] = char(nib(j));
        a.RouteBytes = int(i / 2);
        a.Payload = QByteArray(Body.constData() + a.RouteBytes, Body.size() - a.RouteBytes);
        if (brd) a.Addr = e;
        return a;
    }
    a.Kind = TAnswerScan::NoRoute;
    return a;
}

constexpr char HexDigits[] = "0123456789ABCDEF";

// Writes the hex of Data into Out (two characters a byte), "**" over the bytes of Span.
template <typename TChar> void WriteMaskedHex(QByteArrayView Data, TSecretSpan Span, TChar *Out) {
    const qsizetype from = qBound<qsizetype>(0, Span.From, Data.size());
    const qsizetype to = from + qBound<qsizetype>(0, Span.Len, Data.size() - from);
    for (qsizetype i = 0; i < Data.size(); ++i) {
        const quint8 b = quint8(Data[i]);
        const bool hidden = i >= from && i < to;
        Out[2 * i] = TChar(hidden ? '*' : HexDigits[b >> 4]);
        Out[2 * i + 1] = TChar(hidden ? '*' : HexDigits[b & 0x0F]);
    }
}
} // namespace

TAnswerScan ScanAnswer(const QByteArray &Data) {
    TAnswerScan a;
    if (Data.size() < 3 || quint8(Data[0]) != 0x80) return a;
    if (CalcCS(Data) != 0) {
        a.Kind = TAnswerScan::BadCS;
        return a;
    }
    return ScanRoute(QByteArrayView(Data.constData() + 1, Data.size() - 2));
}

TSecretSpan CommunityInAnswer(const TAnswerScan &Scan) {
    if (Scan.Kind != TAnswerScan::Device || Scan.Payload.size() <= SnmpCommOffset ||
        quint8(Scan.Payload[0]) != CmdNetwork)
        return {};
    return {1 + Scan.RouteBytes + SnmpCommOffset, Scan.Payload.size() - SnmpCommOffset};
}

TSecretSpan CommunityInDatagram(const QByteArray &Data, const TAnswerScan &Scan) {
    if (Scan.Kind == TAnswerScan::Device || Scan.Kind == TAnswerScan::Board ||
        Scan.Kind == TAnswerScan::NoRoute)
        return CommunityInAnswer(Scan);
    if (Data.size() < 3) return {};
    const TAnswerScan guess = ScanRoute(QByteArrayView(Data.constData() + 1, Data.size() - 2));
    if (guess.Kind != TAnswerScan::Device || guess.Payload.isEmpty() || quint8(guess.Payload[0]) != 0x11)
        return {};
    const qsizetype from = 1 + guess.RouteBytes + SnmpCommOffset;
    if (from >= Data.size()) return {};
    return {from, Data.size() - from};
}

QByteArray MaskedHex(const QByteArray &Data, TSecretSpan Span) {
    QByteArray h(2 * Data.size(), Qt::Uninitialized);
    WriteMaskedHex(Data, Span, h.data());
    return h;
}

QString MaskedHexText(QByteArrayView Data, TSecretSpan Span) {
    QString h(2 * Data.size(), Qt::Uninitialized);
    WriteMaskedHex(Data, Span, reinterpret_cast<char16_t *>(h.data()));
    return h;
}
