// The modem board's battery-backed clock: its requests (read, correction write, set to the PC's
// present), its answer and the correction of its rate in steps, shown in ppm.
#include "UnitGetsZK.h"

#include "uStrUtils.h"
#include "uTimes.h"

#include <limits>

namespace {
// Bits 21..26 of the seconds: the board failed to read its clock, or it was never set.
constexpr quint32 ClockReadFailed = 62;
constexpr quint32 ClockNeverSet = 63;
constexpr quint32 ClockSecondsMask = 0x7FFFFFF;
} // namespace

quint8 ClockCorrCodeOf(qint32 Steps) {
    // Bits 0..6 the magnitude, bit 7 set for a positive number of steps.
    const quint8 mag = quint8(qMin<qint64>(qAbs(qint64(Steps)), 0x7F));
    return Steps > 0 ? quint8(mag | 0x80) : mag;
}

qint32 ClockCorrStepsOf(qint32 Code) {
    const qint32 mag = Code & 0x7F;
    return Code & 0x80 ? mag : -mag;
}

QString ClockCorrText(qint32 Steps, bool Debug) {
    // 60.3 ppm × steps / (117.6 − steps); a whole number of steps never meets the pole.
    const double v = 60.3 * (1 / (1 - Steps / 117.6) - 1);
    QString t = QStringLiteral("Коррекция хода: ") + FloatToStrFix(1, v) + QStringLiteral("ppm");
    if (Debug)
        t += QString(18, u' ') + QStringLiteral("V=") + QString::number(Steps) + QStringLiteral(" C=0x") +
             QStringLiteral("%1").arg(ClockCorrCodeOf(Steps), 2, 16, QLatin1Char('0')).toUpper();
    return t;
}

QString ZKClockText(quint32 C, qint64 Unix) {
    const quint32 code = ((C & ClockSecondsMask) >> 21) & 0x3F;
    QString t;
    if (code == ClockReadFailed)
        t = QStringLiteral("Ошибка чтения");
    else if (code == ClockNeverSet)
        t = QStringLiteral("Время не установлено");
    else
        t = DTToStr(LocalUnixToDateTime(Unix));
    if (C & 0x80000000u) t += QStringLiteral(", батарейка разряжена");
    return t;
}

quint32 ZKClockSetValue(const QDateTime &Present) {
    qint64 s = LocalUnixTime(Present) % ZKClockPeriod;
    if (s < 0) s += ZKClockPeriod;
    return quint32(s) & ClockSecondsMask;
}

QByteArray TZKBoard::MakeReqZKLog(const TBoardRequest &R) {
    QByteArray p;
    if (MakeReqZKLogJournal(R, p)) return p;
    R.PendCmd = CmdZKClock;
    p = QByteArray(1, char(CmdZKClock));
    if (R.Sender == TSenderId::ButTimeSpeedZK) {
        p.append(char(ClockCorrCode()));
    } else if (R.Sender == TSenderId::ButTimeSyncZK) {
        const quint32 s = ZKClockSetValue(Core.Clock.Now());
        for (int i = 0; i < 4; ++i)
            p.append(char((s >> (8 * i)) & 0xFF));
    }
    return p;
}

void TZKBoard::DecodeClock(TStructDev &Dev, const QByteArray &Data, quint8 Slot) {
    TBRDS &b = Dev.Brds[Slot];
    if (Data.size() >= 2) b.Info[2] = quint8(Data[1]);
    if (Data.size() < 6) return;
    const quint32 c = quint32(quint8(Data[2])) | quint32(quint8(Data[3])) << 8 |
                      quint32(quint8(Data[4])) << 16 | quint32(quint8(Data[5])) << 24;
    Core.AddLog(QStringLiteral("  Get time ZK C1=0x") +
                QStringLiteral("%1").arg(c, 4, 16, QLatin1Char('0')).toUpper());
    const qint64 unix = DevTimeToUnix(c & ClockSecondsMask, Core.Clock);
    // The cell holds 32 bits; its highest value means "not read".
    b.Info[1] = qint32(qBound(qint64(std::numeric_limits<qint32>::min()), unix, qint64(ClockNotRead) - 1));
    b.InfoStr[1] = ZKClockText(c, unix);
}

qint32 TZKBoard::ClockCorrSteps() const {
    return Core.St.ClockCorrSteps;
}

void TZKBoard::UpDownZKtimeClick(bool Up) {
    qint32 &s = Core.St.ClockCorrSteps;
    if (Up && s < ClockCorrMax) ++s;
    if (!Up && s > ClockCorrMin) --s;
}

QString TZKBoard::ZKtimeCorrRefr() const {
    return ClockCorrText(ClockCorrSteps(), Core.St.DebugMode);
}
