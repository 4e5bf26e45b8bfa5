/*
 * Computes what the debug mode's panel needs: hex texts become bytes through HexToStr, the
 * checksum is CalcCS over route plus data shown as two upper-case hex digits, and the tree test
 * fills records with a fixed pattern of masters and channels.
 */
#include "MainDebug.h"

#include "MonitorLink.h"
#include "uStrUtils.h"
#include "uTimes.h"

namespace {
QByteArray HexBytes(const QString &Hex) {
    QByteArray b;
    HexToStr(Hex.toLatin1(), b);
    return b;
}
} // namespace

QString TestChecksumText(const QString &Route, const QString &Data) {
    return QStringLiteral("%1").arg(CalcCS(HexBytes(Route + Data)), 2, 16, QLatin1Char('0')).toUpper();
}

QByteArray TestDatagram(const QString &Route, const QString &Data, const QString &CS) {
    return HexBytes(Route + Data + CS);
}

void FillTestDevices(TDevModel &Devs) {
    for (int i = 1; i <= 100; ++i) {
        TStructDev &d = Devs.Dev(i);
        d.Name = QStringLiteral("Блок ddd") + QString::number(i);
        d.Used = 1;
        d.ID = quint8(i);
        // Records 2..4 hang from the previous record; from 5 on, for example 25 gets master
        // 25/11+1 = 3.
        d.RootN = quint16(i >= 2 && i <= 4 ? i - 1 : i / 11 + 1);
        d.RootPort = quint8(i < 5 ? 1 : i < 10 ? 2 : 3);
        d.UpConn = quint8((i - 1) % 4);
    }
}

QString ClockTestLine(const TClock &Clock) {
    return DTToStr(LocalUnixToDateTime(DevTimeToUnix(50230399u, Clock))) + u' ';
}
