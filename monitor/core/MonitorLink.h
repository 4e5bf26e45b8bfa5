// The frame of requests and answers: the checksum, the route nibble scan of an answer, and the
// hex texts of the diagnostic log with the SNMP community masked.
#pragma once

#include "Devs.h"

#include <QByteArray>
#include <QString>

quint8 CalcCS(const QByteArray &Data);
// The datagram with its checksum byte appended.
QByteArray WithCS(QByteArray Data);

// The device-level, board and discovery requests: $00, the packed route, the payload.
QByteArray DevRequest(const TRoute &IdRoute, const QByteArray &Payload = {});
QByteArray BoardRequest(const TRoute &FwdRoute, quint8 BusAddr, const QByteArray &Payload);
QByteArray ProbeRequest(const TRoute &Prefix);

// What the nibble scan of one answer datagram found.
struct TAnswerScan {
    enum TKind { Rejected, BadCS, NoRoute, Device, Board };
    TKind Kind = Rejected;
    int Pos = 0;        // the position i where the scan stopped (1-based in the nibble list)
    TRoute Route;       // the answer route, the nibbles 2..i
    quint8 Addr = 0;    // a board answer's bus address
    int RouteBytes = 0; // bytes of the datagram after $80 that the route occupies
    QByteArray Payload; // the bytes after the route, without the checksum
};
TAnswerScan ScanAnswer(const QByteArray &Data);
// The same into Out, whose route and payload buffers are reused when no one else holds them.
void ScanAnswer(const QByteArray &Data, TAnswerScan &Out);

// Where a network answer or request carries the SNMP community, a secret of the device.
struct TSecretSpan {
    qsizetype From = 0;
    qsizetype Len = 0;
};
inline constexpr int SnmpCommOffset = 21;
TSecretSpan CommunityInAnswer(const TAnswerScan &Scan);
// Where the community lies in a received datagram, so that no line shows it. A good answer is
// taken as its scan found it. Of a datagram with a wrong checksum or start byte the route is
// scanned all the same, and a device answer whose payload starts with $11 is masked from the
// community's offset to the last byte, the checksum byte included, which may itself be text.
TSecretSpan CommunityInDatagram(const QByteArray &Data, const TAnswerScan &Scan);
// Upper-case hex, two digits a byte, with the bytes of Span shown as "**".
QByteArray MaskedHex(const QByteArray &Data, TSecretSpan Span = {});
// The same as a text, for the log lines.
QString MaskedHexText(QByteArrayView Data, TSecretSpan Span = {});
// The same written to Out, which has room for two characters a byte.
void WriteMaskedHexText(QByteArrayView Data, TSecretSpan Span, char16_t *Out);
