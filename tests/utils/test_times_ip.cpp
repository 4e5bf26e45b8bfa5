/*
 * Checks the time helpers and the IPv4 text helpers. SecToDHMS splits seconds into days, hours,
 * minutes and seconds. DevTimeToUnix places a device clock value in the clock period around a
 * fixed present. LocalUnixTime and LocalUnixToDateTime read wall-clock time as if it were UTC.
 * IsValidIP, IPToStr, StrToIP and CanonicalIP parse, format and normalise dotted addresses.
 */
#include "UnitIP.h"
#include "uTimes.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(Times, SecToDHMS) {
    // 90061 = 86400 + 3600 + 60 + 1, so one of each unit.
    EXPECT_EQ(SecToDHMS(90061), QString::fromUtf8("1д1ч1м1c"));
    EXPECT_EQ(SecToDHMS(59), QString::fromUtf8("0д0ч0м59c"));
    EXPECT_EQ(SecToDHMS(86400), QString::fromUtf8("1д0ч0м0c"));
    // Each field keeps the sign of the input: -61 gives -1 minute and -1 second.
    EXPECT_EQ(SecToDHMS(-61), QString::fromUtf8("0д0ч-1м-1c"));
    // The last letter is the Latin c, not the Cyrillic one.
    EXPECT_EQ(SecToDHMS(1).back(), QChar(u'c'));
}

TEST(Times, DevTimeToUnixPlacesValueInPeriod) {
    // A fixed present: 15 December 2026 12:00:00 local, in the period that began 1 January 2026.
    const TFixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(12, 0, 0)));
    const qint64 P = PresentLocalUnix(clock);
    const qint64 B = LocalUnixTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    // The cases below assume that B, the start of the period holding the present, is P rounded
    // down to a multiple of ZKClockPeriod.
    ASSERT_EQ(P - P % ZKClockPeriod, B);
    struct Case {
        qint64 value, want;
    } cases[] = {
        {0, B},
        {P - B, P},
        {P - B + 86399, P + 86399},
        {P - B + 86400, P + 86400 - ZKClockPeriod},
        {P - B + ZKClockPeriod, P},
        {ZKClockPeriod - 1, B + ZKClockPeriod - 1 - ZKClockPeriod},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DevTimeToUnix(quint32(c.value), clock), c.want) << c.value;
    // The all-ones word reduces modulo the period first.
    EXPECT_EQ(DevTimeToUnix(0xFFFFFFFFU, P), DevTimeToUnix(quint32(0xFFFFFFFFULL % ZKClockPeriod), P));
}

TEST(Times, LocalUnixTimeIgnoresTimeZone) {
    EXPECT_EQ(LocalUnixTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1))), 1);
    // A half second rounds up, so 1.5 s gives 2.
    EXPECT_EQ(LocalUnixTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1, 500))), 2);
    EXPECT_EQ(LocalUnixToDateTime(86400 + 61), QDateTime(QDate(1970, 1, 2), QTime(0, 1, 1)));
}

TEST(Times, DTToStrAndRestartTimer) {
    EXPECT_EQ(DTToStr(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "05.03.2024 14:07:09");
    QTimer t;
    t.setInterval(5);
    // The new interval replaces the old one and the timer is left running.
    RestartTimer(t, 150);
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(t.interval(), 150);
}

TEST(UnitIP, IsValidIP) {
    struct Case {
        QString s;
        bool ok;
    } cases[] = {{"192.168.0.254", true},
                 {"0.0.0.0", true},
                 {"010.001.000.255", true},
                 {"1.2.3.4.", true},
                 {"1.2.3.4...", true},
                 {"1.2.3", false},
                 {"1.2.3.256", false},
                 {"1..2.3.4", false},
                 {"1.2.3.4.5", false},
                 {"a.b.c.d", false},
                 {" 1.2.3.4", false},
                 {"1.2.3.", false},
                 {"00000000000001.2.3.4", true},
                 {"99999999999.1.2.3", false},
                 {QString(256, u'1'), false},
                 {"1.2.3.4" + QString(248, u'.'), true},
                 {"1.2.3.4" + QString(249, u'.'), false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsValidIP(c.s), c.ok) << c.s.toStdString();
}

TEST(UnitIP, IPToStrAndStrToIP) {
    QString r;
    IPToStr(QByteArray("\xC0\xA8\x00\xFE", 4), r);
    EXPECT_EQ(r, "192.168.0.254");
    // Any array whose size is not four bytes formats as 0.0.0.0.
    IPToStr(QByteArray(), r);
    EXPECT_EQ(r, "0.0.0.0");
    IPToStr(QByteArray(5, '\1'), r);
    EXPECT_EQ(r, "0.0.0.0");

    struct Case {
        QString s;
        TIPBytes want;
    } cases[] = {{"10.0.0.1", {10, 0, 0, 1}}, {"1.2", {1, 2, 0, 0}},        {"300.1.2.3", {44, 1, 2, 3}},
                 {"1.2.3.4.5", {1, 2, 3, 4}}, {"12a.1.2.3", {12, 1, 2, 3}}, {"", {0, 0, 0, 0}},
                 {"x.1..", {0, 1, 0, 0}}};
    for (const auto &c : cases) {
        TIPBytes b{9, 9, 9, 9};
        StrToIP(c.s, b);
        EXPECT_EQ(b, c.want) << c.s.toStdString();
    }
    // Leading zeros and trailing dots are dropped.
    EXPECT_EQ(CanonicalIP("010.001.000.255"), "10.1.0.255");
    EXPECT_EQ(CanonicalIP("1.2.3.4."), "1.2.3.4");
}
