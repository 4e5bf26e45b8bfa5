/*
 * Simulates the boards at bus addresses 4, 10, 12 and 14: a modem board, two amplifiers and a
 * power board. SimZKAnswer checks with SimZKPlays that a board is present, then hands the payload
 * to the modem or amplifier handler, which may change that board's state. Firmware requests to the
 * modem go through SimZKFirmware instead. The modem clock is a set value plus the seconds elapsed
 * since SetAt, wrapped to the board clock's span. Boards come either from a chain file's JSON,
 * where any out-of-range field fails the read with a message, or from SimZKPreset, which varies by
 * device index.
 */
#include "SimZK.h"

#include <QDateTime>
#include <QJsonArray>

namespace {
constexpr quint8 BusZK = 4;
constexpr quint8 BusAP1 = 10;
constexpr quint8 BusAP2 = 12;
constexpr quint8 BusPower = 14;
constexpr qint64 ClockPeriod = 126230400; // four years of seconds, the span of the board clock

quint8 At(const QByteArray &P, qsizetype I) {
    return quint8(P[I]);
}

// Low byte first, unlike the termination board's words: 0x1234 appends 34 12.
void Word(QByteArray &B, quint16 W) {
    B.append(char(W & 0xFF));
    B.append(char(W >> 8));
}

// The board's memory: a fixed pattern that shows where each byte lies.
quint8 MemoryByte(quint32 A) {
    // Address 0x0102 gives 0x02 ^ 0x01 ^ 0x5A = 0x59.
    return quint8((A & 0xFF) ^ ((A >> 8) & 0xFF) ^ 0x5A);
}

// A clock never set, or one that failed, answers a fixed value in bits 21..26 instead of a count.
// A running clock counts from SetValue, and the modulo fix-up keeps it non-negative even when Now
// is before SetAt. Bit 31 flags a low battery in every state.
quint32 ClockValue(const TSimZK &Z, qint64 Now) {
    quint32 c = 0;
    switch (Z.Clock) {
    case TSimZK::NeverSet:
        c = 63u << 21;
        break;
    case TSimZK::ReadFailed:
        c = 62u << 21;
        break;
    case TSimZK::Running: {
        qint64 s = (qint64(Z.SetValue) + (Now - Z.SetAt)) % ClockPeriod;
        if (s < 0) s += ClockPeriod;
        c = quint32(s);
        break;
    }
    }
    if (Z.BatteryLow) c |= 0x80000000u;
    return c;
}

// Code, two little-endian words, mode and rate make 7 bytes. Version 11 and later add RateMax for
// 8.
QByteArray ChannelSettings(const TSimZK &Z, int C) {
    const TSimZKChannel &ch = Z.Ch[std::size_t(C - 1)];
    QByteArray a(1, char(0x10 + C));
    Word(a, ch.TxWord);
    Word(a, ch.RxWord);
    a.append(char(ch.ModeByte));
    a.append(char(ch.RateMin));
    if (Z.Version >= 11) a.append(char(ch.RateMax));
    return a;
}

// The mode is the top two bits of ModeByte. Modes 0 and 1 answer three bytes, and modes 2 and 3
// answer nine.
QByteArray ChannelState(TSimZK &Z, int C) {
    TSimZKChannel &ch = Z.Ch[std::size_t(C - 1)];
    const int mode = ch.ModeByte >> 6;
    quint8 f = 0;
    // Receiver states 1..3 set flag bits, and any other value leaves them clear.
    switch (ch.Receiver) {
    case 1:
        f = 0x60;
        break;
    case 2:
        f = 0x40;
        break;
    case 3:
        f = 0x80;
        break;
    default:
        break;
    }
    if (Z.LoopCh == C) f |= 0x08;
    // The input level wobbles by a step from read to read.
    const int wobble = int(Z.StateReads % 3) - 1;
    const quint8 level =
        ch.Level == 0 || ch.Level == 255 ? ch.Level : quint8(qBound(1, ch.Level + wobble, 254));
    if (mode < 2) {
        // Mode 1 adds 0x02, plus 0x01 when TransitData is set.
        if (mode == 1) f |= ch.TransitData ? 0x03 : 0x02;
        QByteArray a(1, char(0x14 + C));
        a.append(char(f));
        a.append(char(level));
        return a;
    }
    // A digital channel counts its errors while it receives data.
    if (ch.Receiver == 1) ch.Errors = quint16(qMin(0xFFFF, ch.Errors + ch.ErrorStep));
    // From version 11 the received rate is the mean of RateMin and RateMax: 160 and 170 give 165.
    const quint8 rx = Z.Version >= 11 ? quint8((ch.RateMin + ch.RateMax) / 2) : ch.RateMin;
    QByteArray a(1, char(0x14 + C));
    a.append(char(f));
    a.append(char(level));
    a.append(char(ch.TxRate));
    a.append(char(rx));
    // Noise moves by twice the wobble and is clamped to a byte.
    a.append(char(qBound(0, ch.Noise8 + 2 * wobble, 255)));
    Word(a, ch.Errors);
    a.append(char(ch.Ber));
    return a;
}

QByteArray ModemAnswer(TSimZK &Z, const QByteArray &P, qint64 Now) {
    const qsizetype n = P.size();
    const quint8 cmd = At(P, 0);
    QByteArray a(1, char(cmd));
    switch (cmd) {
    case 0x00: {
        if (n < 4) return {};
        // A 16-bit little-endian address and a count byte N give N + 1 pattern bytes, with
        // addresses wrapping at 0xFFFF. N = 255 returns 256.
        const quint32 addr = quint32(At(P, 1)) | quint32(At(P, 2)) << 8;
        a.append(P.mid(1, 2));
        for (quint32 i = 0; i <= At(P, 3); ++i)
            a.append(char(MemoryByte((addr + i) & 0xFFFF)));
        return a;
    }
    case 0x01:
        a.append(char(Z.Version));
        a.append(char(Z.Fpga));
        return a;
    case 0x08: {
        // Four data bytes set the clock, keeping the low 27 bits, and restart its count from Now.
        // A single byte sets only the correction. Either way, the answer carries the correction
        // and the current clock.
        if (n >= 5) {
            Z.SetValue = (quint32(At(P, 1)) | quint32(At(P, 2)) << 8 | quint32(At(P, 3)) << 16 |
                          quint32(At(P, 4)) << 24) &
                         0x7FFFFFF;
            Z.SetAt = Now;
            Z.Clock = TSimZK::Running;
        } else if (n >= 2) {
            Z.Corr = At(P, 1);
        }
        a.append(char(Z.Corr));
        const quint32 c = ClockValue(Z, Now);
        for (int i = 0; i < 4; ++i)
            a.append(char((c >> (8 * i)) & 0xFF));
        return a;
    }
    case 0x10:
        // The levels are written only when all three are present, and a fourth byte also writes
        // the low two bits of Aggr. Version 8 and later report Aggr.
        if (n >= 4) {
            Z.TxLevel = At(P, 1);
            Z.RxLevel = At(P, 2);
            Z.Agc = At(P, 3);
            if (n >= 5) Z.Aggr = At(P, 4) & 3;
        }
        a.append(char(Z.TxLevel));
        a.append(char(Z.RxLevel));
        a.append(char(Z.Agc));
        if (Z.Version >= 8) a.append(char(Z.Aggr));
        return a;
    case 0x11:
    case 0x12:
    case 0x13: {
        // Codes 0x11..0x13 select channels 1..3. A write needs six data bytes, and RateMax only
        // changes with a seventh.
        const int c = cmd - 0x10;
        TSimZKChannel &ch = Z.Ch[std::size_t(c - 1)];
        if (n >= 7) {
            ch.TxWord = quint16(At(P, 1) | At(P, 2) << 8);
            ch.RxWord = quint16(At(P, 3) | At(P, 4) << 8);
            ch.ModeByte = At(P, 5);
            ch.RateMin = At(P, 6);
            if (n >= 8) ch.RateMax = At(P, 7);
        }
        return ChannelSettings(Z, c);
    }
    case 0x14: {
        if (n < 2) return {};
        // Selectors 1..3 clear that channel's error count. Selectors 4..7 set LoopCh to 0..3,
        // where 0 matches no channel, so no loop flag shows. Other values are only echoed.
        const quint8 s = At(P, 1);
        if (s >= 1 && s <= 3) Z.Ch[std::size_t(s - 1)].Errors = 0;
        if (s >= 4 && s <= 7) Z.LoopCh = quint8(s - 4);
        a.append(char(s));
        return a;
    }
    case 0x15:
    case 0x16:
    case 0x17: {
        // Counted before the state is built, so the wobble advances on each read of any channel.
        ++Z.StateReads;
        return ChannelState(Z, cmd - 0x14);
    }
    case 0x09:
        return Z.Journal.Answer(P, Now);
    default:
        // The restart and the firmware session are not played here.
        return {};
    }
}

// Only command 0x01 answers. A second byte writes Two from bit 0 and Mask from bits 1, 3 and 4.
// The answer keeps alarm bits 1..4, shows Two as 0x40, and adds Mask from version 7.
QByteArray AmplifierAnswer(TSimAP &A, const QByteArray &P) {
    if (At(P, 0) != 0x01) return {};
    if (P.size() >= 2) {
        A.Two = At(P, 1) & 0x01;
        A.Mask = At(P, 1) & 0x1A;
    }
    QByteArray a(1, '\x01');
    a.append(char(A.Version));
    a.append(char((A.Alarms & 0x1E) | (A.Two ? 0x40 : 0)));
    a.append(char(A.Level));
    a.append(char(A.Temp));
    if (A.Version >= 7) a.append(char(A.Mask));
    return a;
}

// A missing key leaves V as it was and succeeds. A value that is not a number, or a number outside
// Lo..Hi, fails with a message naming the key.
bool Int(const QJsonObject &O, const char *Key, int Lo, int Hi, int &V, QString &Error) {
    const QJsonValue j = O.value(QLatin1String(Key));
    if (j.isUndefined()) return true;
    const int v = j.toInt(Lo - 1);
    if (!j.isDouble() || v < Lo || v > Hi) {
        Error = QStringLiteral("%1 must be %2..%3").arg(QLatin1String(Key)).arg(Lo).arg(Hi);
        return false;
    }
    V = v;
    return true;
}

// Starts from V's current value, so a missing key keeps it. The range given must fit T, as with
// errors 0..65535 for a quint16.
template <typename T> bool Byte(const QJsonObject &O, const char *Key, int Lo, int Hi, T &V, QString &Error) {
    int v = int(V);
    if (!Int(O, Key, Lo, Hi, v, Error)) return false;
    V = T(v);
    return true;
}

// Unpacks the current values so missing keys keep them: the mode from ModeByte's top two bits, tx
// and rx from the low 10 bits, and on from bit 15 of TxWord. A key failing partway can leave
// fields read before it already changed. On success everything is repacked, ModeByte's low six
// bits are kept, and TxRate becomes RateMin.
bool ReadChannel(const QJsonObject &O, TSimZKChannel &C, QString &Error) {
    int mode = C.ModeByte >> 6, tx = C.TxWord & 0x3FF, rx = C.RxWord & 0x3FF;
    bool on = C.TxWord & 0x8000;
    if (!Int(O, "mode", 0, 3, mode, Error) || !Int(O, "tx", 0, 1023, tx, Error) ||
        !Int(O, "rx", 0, 1023, rx, Error) || !Byte(O, "state", 1, 4, C.Receiver, Error) ||
        !Byte(O, "level", 0, 255, C.Level, Error) || !Byte(O, "errors", 0, 65535, C.Errors, Error) ||
        !Byte(O, "ber", 0, 255, C.Ber, Error) || !Byte(O, "rate", 0, 255, C.RateMin, Error) ||
        !Byte(O, "rate_max", 0, 255, C.RateMax, Error))
        return false;
    on = O.value(QStringLiteral("on")).toBool(on);
    C.TransitData = O.value(QStringLiteral("transit_data")).toBool(C.TransitData);
    C.TxWord = quint16(tx | (on ? 0x8000 : 0));
    C.RxWord = quint16(rx);
    C.ModeByte = quint8(mode << 6 | (C.ModeByte & 0x3F));
    C.TxRate = C.RateMin;
    return true;
}

bool ReadModem(const QJsonObject &O, TSimZK &Z, QString &Error) {
    if (!Byte(O, "version", 0, 255, Z.Version, Error) || !Byte(O, "fpga", 0, 255, Z.Fpga, Error) ||
        !Byte(O, "correction", 0, 255, Z.Corr, Error))
        return false;
    // A missing clock counts as set.
    const QString clock = O.value(QStringLiteral("clock")).toString(QStringLiteral("set"));
    if (clock == QLatin1String("set"))
        Z.Clock = TSimZK::Running;
    else if (clock == QLatin1String("unset"))
        Z.Clock = TSimZK::NeverSet;
    else if (clock == QLatin1String("fail"))
        Z.Clock = TSimZK::ReadFailed;
    else {
        Error = QStringLiteral("clock must be \"set\", \"unset\" or \"fail\"");
        return false;
    }
    Z.BatteryLow = O.value(QStringLiteral("battery_low")).toBool(false);
    if (O.contains(QStringLiteral("journal")) &&
        !TSimZKLog::FromJson(O.value(QStringLiteral("journal")).toObject(), Z.Journal, Error))
        return false;
    const QJsonArray ch = O.value(QStringLiteral("channels")).toArray();
    // More than three channels fail. With fewer, the remaining channels keep their defaults.
    if (ch.size() > 3) {
        Error = QStringLiteral("a modem board has three channels");
        return false;
    }
    for (qsizetype i = 0; i < ch.size(); ++i)
        if (!ReadChannel(ch[i].toObject(), Z.Ch[std::size_t(i)], Error)) return false;
    // Read even when the key is absent, as an empty object.
    return Z.Fw.FromJson(O.value(QStringLiteral("firmware")).toObject(), Error);
}

bool ReadAmplifier(const QJsonObject &O, TSimAP &A, QString &Error) {
    if (!Byte(O, "version", 0, 255, A.Version, Error) || !Byte(O, "alarms", 0, 255, A.Alarms, Error) ||
        !Byte(O, "level", 0, 255, A.Level, Error) || !Byte(O, "temp", 0, 255, A.Temp, Error) ||
        !Byte(O, "mask", 0, 255, A.Mask, Error))
        return false;
    A.Two = O.value(QStringLiteral("two")).toBool(A.Two);
    return true;
}
} // namespace

// The local date and time counted as if they were UTC, so the seconds since epoch include the
// local zone's offset.
qint64 SimLocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}

bool SimZKPlays(const TSimZKBoards &B, quint8 Addr) {
    switch (Addr) {
    case BusZK:
        return B.ZK.has_value();
    case BusAP1:
        return B.AP1.has_value();
    case BusAP2:
        return B.AP2.has_value();
    case BusPower:
        return B.Power;
    default:
        return false;
    }
}

// Empty when no board plays at Addr. The power board answers 01 00 to any payload starting with
// 0x01.
QByteArray SimZKAnswer(TSimZKBoards &B, quint8 Addr, const QByteArray &Payload, qint64 Now) {
    if (Payload.isEmpty() || !SimZKPlays(B, Addr)) return {};
    switch (Addr) {
    case BusZK:
        return ModemAnswer(*B.ZK, Payload, Now);
    case BusAP1:
        return AmplifierAnswer(*B.AP1, Payload);
    case BusAP2:
        return AmplifierAnswer(*B.AP2, Payload);
    case BusPower:
        // Its poll and its write are answered alike; the monitor shows nothing of it.
        return At(Payload, 0) == 0x01 ? QByteArray::fromHex("0100") : QByteArray();
    default:
        return {};
    }
}

std::optional<QList<QByteArray>> SimZKFirmware(TSimZKBoards &B, quint8 Addr, const QByteArray &Payload,
                                               int &DelayMs) {
    // nullopt for any other address, a missing modem, or a payload that Handles rejects. Otherwise
    // DelayMs is set from the modem's firmware state and its answers are returned.
    if (Addr != BusZK || !B.ZK || !TSimFwZK::Handles(Payload)) return std::nullopt;
    DelayMs = B.ZK->Fw.DelayMs;
    return B.ZK->Fw.Request(Payload);
}

// Each board is read only when its key is present, and the modem clock starts at the local time.
// The first error returns false, but boards already stored in B stay.
bool SimZKFromJson(const QJsonObject &O, TSimZKBoards &B, QString &Error) {
    if (O.contains(QStringLiteral("modem"))) {
        TSimZK z;
        if (!ReadModem(O.value(QStringLiteral("modem")).toObject(), z, Error)) return false;
        z.SetValue = quint32(SimLocalNow() % ClockPeriod);
        z.SetAt = SimLocalNow();
        B.ZK = z;
    }
    const QJsonObject amps = O.value(QStringLiteral("amplifiers")).toObject();
    for (auto it = amps.begin(); it != amps.end(); ++it) {
        TSimAP a;
        if (!ReadAmplifier(it.value().toObject(), a, Error)) return false;
        if (it.key() == QLatin1String("10")) {
            B.AP1 = a;
        } else if (it.key() == QLatin1String("12")) {
            B.AP2 = a;
        } else {
            Error = QStringLiteral("amplifiers sit at bus addresses 10 and 12");
            return false;
        }
    }
    B.Power = O.value(QStringLiteral("power")).toBool(false);
    return true;
}

// The index picks the variants: the version cycles through 11, 9 and 8, the FPGA is 2 or 3 by
// parity, indexes 2, 6, 10 and so on leave the clock unset, and 1, 6, 11 have a low battery. Index
// 2 gives version 8, FPGA 2, an unset clock and transit data on.
TSimZKBoards SimZKPreset(int Index, qint64 Now) {
    TSimZKBoards b;
    TSimZK z;
    // The three versions that behave differently, in turn.
    static constexpr quint8 Versions[] = {11, 9, 8};
    z.Version = Versions[Index % 3];
    z.Fpga = quint8(2 + Index % 2);
    // The double modulo keeps SetValue non-negative for a negative Now.
    z.SetValue = quint32(((Now % ClockPeriod) + ClockPeriod) % ClockPeriod);
    z.SetAt = Now;
    if (Index % 4 == 2) z.Clock = TSimZK::NeverSet;
    z.BatteryLow = Index % 5 == 1;
    // Channel 1 digital, 2 analog, 3 transit.
    z.Ch[0].ModeByte = 2 << 6 | 0x20 | (31 - 6);
    z.Ch[0].Errors = quint16(17 * Index);
    z.Ch[1].TxWord = 0x8000 | 260;
    z.Ch[1].RxWord = 284;
    z.Ch[1].ModeByte = 0 << 6 | (31 - 10);
    z.Ch[1].Level = 95;
    z.Ch[2].TxWord = 0x8000 | 412;
    z.Ch[2].RxWord = 436;
    z.Ch[2].ModeByte = 1 << 6 | (31 - 10);
    z.Ch[2].Level = 72;
    z.Ch[2].TransitData = Index % 2 == 0;
    // Version 8 and below get rate 200, later versions 164. TxRate matches RateMin, as ReadChannel
    // would set it.
    if (z.Version <= 8) {
        z.Ch[0].RateMin = 200;
        z.Ch[0].TxRate = 200;
    } else {
        z.Ch[0].RateMin = 164;
        z.Ch[0].TxRate = 164;
    }
    // A journal of a few hundred events of every kind; every seventh device's has wrapped its ring.
    z.Journal = TSimZKLog::Sample(Index % 7 == 3 ? 5000 : 400 + 60 * (Index % 4), Now, quint32(Index + 1));
    b.ZK = z;
    TSimAP a1;
    a1.Version = 7;
    // Only device 0's first amplifier shows an alarm.
    a1.Alarms = Index == 0 ? 0x08 : 0;
    a1.Temp = quint8(33 + Index % 7);
    b.AP1 = a1;
    TSimAP a2;
    a2.Version = 6;
    a2.Level = 38;
    b.AP2 = a2;
    b.Power = true;
    return b;
}
