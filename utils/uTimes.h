// uTimes: timer restart, durations as days/hours/minutes/seconds, the modem board clock placed in
// real time, and date-time texts in the monitor's formats.
#pragma once

#include "uClock.h"

#include <QString>

class QTimer;

// Seconds in one period of the modem board clock (1461 days).
inline constexpr qint64 ZKClockPeriod = 126230400;

// The date and time formats the monitor sets at start ("dd.mm.yyyy", "hh:nn:ss").
inline constexpr const char *ShortDateFormat = "dd.MM.yyyy";
inline constexpr const char *LongTimeFormat = "hh:mm:ss";

// Stops and restarts T so that its next tick comes a full Interval after the call.
void RestartTimer(QTimer &T, int Interval);
QString SecToDHMS(qint64 Secs);
// Places a board clock value in the four-year period that holds the present (local Unix time);
// a value one day or more ahead is taken from the previous period.
qint64 DevTimeToUnix(quint32 T, qint64 PresentLocal);
qint64 DevTimeToUnix(quint32 T, const TClock &Clock);
QString DTToStr(const QDateTime &D);
QString DateToStr(const QDate &D);
QString TimeToStr(const QTime &T);
