// UnitIP: IPv4 addresses between dotted text and four bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

using TIPBytes = std::array<quint8, 4>;

bool IsValidIP(const QString &S);
// Four bytes to dotted decimal; any other length gives "0.0.0.0".
void IPToStr(const QByteArray &B, QString &R);
// Dotted text to four bytes without validation: missing parts give 0, values are kept modulo 256.
void StrToIP(const QString &S, TIPBytes &B);

QByteArray IPBytes(const TIPBytes &B);
// The canonical dotted form of an address that IsValidIP accepted ("010.001.000.255" -> "10.1.0.255").
QString CanonicalIP(const QString &S);
