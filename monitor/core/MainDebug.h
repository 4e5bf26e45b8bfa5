// What the debug mode's test panel and test buttons compute: the checksum of a typed datagram, the
// bytes to send, the device records of the tree test and the clock test line.
#pragma once

#include "Devs.h"
#include "uClock.h"

#include <QByteArray>
#include <QString>

// The two upper-case hex digits of the checksum of the hex text Route + Data.
QString TestChecksumText(const QString &Route, const QString &Data);
// The datagram of the hex text Route + Data + CS, sent as typed (no checksum added).
QByteArray TestDatagram(const QString &Route, const QString &Data, const QString &CS);
// Records 1..100 filled for a tree display test (names, masters, channels; routes untouched).
void FillTestDevices(TDevModel &Devs);
// The date-time text of the board clock value 50230399 placed in the present period, and a blank.
QString ClockTestLine(const TClock &Clock);
