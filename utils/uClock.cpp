/*
 * Converts between local wall-clock date-times and a count of seconds by reading the wall time as
 * if it were UTC, so no time-zone or daylight-saving offset enters either direction.
 */
#include "uClock.h"

qint64 LocalUnixTime(const QDateTime &local) {
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    const qint64 ms = wall.toMSecsSinceEpoch();
    // Round to the nearest second, halves away from zero.
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}

qint64 PresentLocalUnix(const TClock &clock) {
    return LocalUnixTime(clock.Now());
}

QDateTime LocalUnixToDateTime(qint64 secs) {
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
    return QDateTime(wall.date(), wall.time());
}
