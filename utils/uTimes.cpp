/*
 * Small time helpers: restart a Qt timer, taking a negative interval as zero; write seconds as
 * day, hour, minute and second counts; place a modem board clock value in real time; and format
 * dates and times in fixed patterns.
 */
#include "uTimes.h"

#include <QTimer>

void RestartTimer(QTimer &T, int Interval) {
    T.stop();
    T.setInterval(Interval < 0 ? 0 : Interval);
    T.start();
}

QString SecToDHMS(qint64 Secs) {
    // The last letter is a Latin "c"; the other three are Cyrillic.
    return QString::number(Secs / 86400) + QStringLiteral("д") + QString::number((Secs % 86400) / 3600) +
           QStringLiteral("ч") + QString::number((Secs % 3600) / 60) + QStringLiteral("м") +
           QString::number(Secs % 60) + QStringLiteral("c");
}

qint64 DevTimeToUnix(quint32 T, qint64 PresentLocal) {
    const qint64 t = qint64(T) % ZKClockPeriod;
    const qint64 N = PresentLocal;
    // Floor of the period start, also for a present before 1970.
    qint64 rem = N % ZKClockPeriod;
    if (rem < 0) rem += ZKClockPeriod;
    const qint64 C = (N - rem) + t;
    // E.g. N = 200000000: its period began at 126230400, and T = 73869600 gives C = 200100000,
    // more than a day ahead of N, so 73869600 is returned.
    return C >= N + 86400 ? C - ZKClockPeriod : C;
}

qint64 DevTimeToUnix(quint32 T, const TClock &Clock) {
    return DevTimeToUnix(T, PresentLocalUnix(Clock));
}

QString DateToStr(const QDate &D) {
    return D.toString(QLatin1String(ShortDateFormat));
}

QString TimeToStr(const QTime &T) {
    return T.toString(QLatin1String(LongTimeFormat));
}

QString DTToStr(const QDateTime &D) {
    return DateToStr(D.date()) + u' ' + TimeToStr(D.time());
}
