// The present local date-time, behind one seam so that time stamps and the device clock placement
// can be tested with a fixed present.
#pragma once

#include <QDateTime>

class TClock {
public:
    virtual ~TClock() = default;
    virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
};

// A clock that always reports the same moment (tests, demonstrations).
class TFixedClock : public TClock {
public:
    explicit TFixedClock(QDateTime at) : At(std::move(at)) {}
    QDateTime Now() const override { return At; }
    void Set(const QDateTime &at) { At = at; }

private:
    QDateTime At;
};

// Seconds since 1970-01-01 00:00 of the local wall clock, with no time-zone conversion,
// rounded to the nearest second.
qint64 LocalUnixTime(const QDateTime &local);
qint64 PresentLocalUnix(const TClock &clock);
// The local date-time of such a count of seconds.
QDateTime LocalUnixToDateTime(qint64 secs);
