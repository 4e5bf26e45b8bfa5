/*
 * Builds and reads the datagrams of the device link. A request is $00, the packed route and the
 * payload, closed by the checksum byte that WithCS appends. An answer starts with $80, and
 * ScanAnswer checks that byte and the checksum before ScanRoute splits the rest into route and
 * payload by a nibble scan. The community spans found in an answer or a raw datagram feed the hex
 * writers, which write hex from a compile-time table and asterisks over the span.
 */
#include "MonitorLink.h"

#include "Protocol.h"
#include "uStrUtils.h"

#include <array>
#include <cstring>

// The byte sum is folded end-around into eight bits and then complemented. Bytes $FF,$02 sum to
// $101, which folds to 2, giving CS $FD; with $FD added the sum $1FE folds to $FF and CalcCS gives
// 0, which is what ScanAnswer tests.
quint8 CalcCS(const QByteArray &Data) {
    quint32 s = 0;
    for (const char c : Data)
        s += quint8(c);
    s = (s >> 24) + ((s >> 16) & 0xFF) + ((s >> 8) & 0xFF) + (s & 0xFF);
    // The first fold gives at most $3FC, and the two further folds bring any such value into a
    // byte; for example, $2FF becomes $101 and then 2.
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
// The nibble scan over the bytes between the start byte and the checksum byte, into a, whose
// route and payload buffers are reused.
void ScanRoute(QByteArrayView Body, TAnswerScan &a) {
    // Body {$12,$34} gives the list 0,2,1,4,3. At i=4 the nibble 4 (above 3) follows a nonzero
    // one, so this is a board answer with Addr 4, route 2,1,4 and RouteBytes 2. A device route
    // ends instead at a 0 whose second predecessor is also 0.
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
        char *r = a.Route.data();
        for (qsizetype j = 2; j <= i; ++j)
            r[j - 2] = char(nib(j));
        // Nibble i lies in byte (i-2)/2, so i/2 bytes hold the route and the payload is what
        // follows them.
        a.RouteBytes = int(i / 2);
        const qsizetype n = Body.size() - a.RouteBytes;
        a.Payload.resize(n);
        if (n > 0) std::memcpy(a.Payload.data(), Body.data() + a.RouteBytes, std::size_t(n));
        if (brd) a.Addr = e;
        return;
    }
    // Route and Payload are left as they came in; ScanAnswer empties them beforehand.
    a.Kind = TAnswerScan::NoRoute;
}

TAnswerScan ScanRoute(QByteArrayView Body) {
    TAnswerScan a;
    ScanRoute(Body, a);
    return a;
}

constexpr char HexDigits[] = "0123456789ABCDEF";

// The two upper-case hex digits of every byte value.
struct THexPairs {
    std::array<std::array<char, 2>, 256> Pair{};
    constexpr THexPairs() {
        for (int b = 0; b < 256; ++b)
            Pair[std::size_t(b)] = {HexDigits[b >> 4], HexDigits[b & 0x0F]};
    }
};
constexpr THexPairs HexPairs;

template <typename TChar> void WriteHex(const char *From, const char *To, TChar *Out) {
    for (; From != To; ++From, Out += 2) {
        const auto &p = HexPairs.Pair[quint8(*From)];
        const TChar pair[2] = {TChar(p[0]), TChar(p[1])};
        std::memcpy(Out, pair, sizeof pair);
    }
}

// Writes the hex of Data into Out (two characters a byte), "**" over the bytes of Span.
template <typename TChar> void WriteMaskedHex(QByteArrayView Data, TSecretSpan Span, TChar *Out) {
    // The span is clipped to the data: with 10 bytes, From 8 and Len 5 mask bytes 8 and 9 only.
    const qsizetype from = qBound<qsizetype>(0, Span.From, Data.size());
    const qsizetype to = from + qBound<qsizetype>(0, Span.Len, Data.size() - from);
    const char *d = Data.data();
    WriteHex(d, d + from, Out);
    for (qsizetype i = from; i < to; ++i)
        Out[2 * i] = Out[2 * i + 1] = TChar('*');
    WriteHex(d + to, d + Data.size(), Out + 2 * to);
}
} // namespace

// Every field is reset first, so a reused Out carries nothing of the previous answer.
void ScanAnswer(const QByteArray &Data, TAnswerScan &Out) {
    Out.Kind = TAnswerScan::Rejected;
    Out.Pos = 0;
    Out.Addr = 0;
    Out.RouteBytes = 0;
    Out.Route.resize(0);
    Out.Payload.resize(0);
    if (Data.size() < 3 || quint8(Data[0]) != 0x80) return;
    if (CalcCS(Data) != 0) {
        Out.Kind = TAnswerScan::BadCS;
        return;
    }
    ScanRoute(QByteArrayView(Data.constData() + 1, Data.size() - 2), Out);
}

TAnswerScan ScanAnswer(const QByteArray &Data) {
    TAnswerScan a;
    ScanAnswer(Data, a);
    return a;
}

// The span is counted in datagram positions: the start byte, the route bytes, then the offset,
// running to the payload's end, so the checksum byte is not masked.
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
    // The buffer stays uninitialized because WriteMaskedHex writes each of its 2·n characters.
    QByteArray h(2 * Data.size(), Qt::Uninitialized);
    WriteMaskedHex(Data, Span, h.data());
    return h;
}

QString MaskedHexText(QByteArrayView Data, TSecretSpan Span) {
    QString h(2 * Data.size(), Qt::Uninitialized);
    WriteMaskedHex(Data, Span, reinterpret_cast<char16_t *>(h.data()));
    return h;
}

void WriteMaskedHexText(QByteArrayView Data, TSecretSpan Span, char16_t *Out) {
    WriteMaskedHex(Data, Span, Out);
}
