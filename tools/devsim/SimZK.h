// The simulator's modem board, amplifiers and power supply, played from their state: a modem
// board of a chosen version that keeps the settings it is sent, three HF channels with live
// states, running error counters, a data loop and a memory to dump, a clock with its correction;
// two amplifiers with their alarms, level, temperature and mask; a power supply that answers its
// poll. Requests are read and answers built here from the protocol, independently of the monitor.
#pragma once

#include "SimFwZK.h"
#include "SimZKLog.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// One HF channel of the modem board.
struct TSimZKChannel {
    // The settings as the board keeps them: the transmitter word (bits 0..9 the band centre in
    // kHz, bit 15 on), the receiver word, the byte of mode (bits 6..7: 0 analog, 1 transit, 2 and
    // 3 digital), EOC (bit 5) and 31 − noise margin (bits 0..4), and the receiver rate codes.
    quint16 TxWord = 0x8000 | 100;
    quint16 RxWord = 120;
    quint8 ModeByte = 2 << 6 | (31 - 6);
    quint8 RateMin = 64;
    quint8 RateMax = 160;
    // The live state: receiver state 1 receiving data, 2 activation, 3 overload, 4 no signal;
    // input level in steps of -0.2 dB; transit data present; transmitter rate code; noise
    // margin in 1/8 dB; errors counted; the bit error ratio code; errors added per state read.
    quint8 Receiver = 1;
    quint8 Level = 60;
    bool TransitData = true;
    quint8 TxRate = 64;
    quint8 Noise8 = 100;
    quint16 Errors = 0;
    quint8 Ber = 35;
    quint16 ErrorStep = 3;
};

// The modem board.
struct TSimZK {
    quint8 Version = 11; // MCU program: from 8 the aggregation byte, from 9 the extended rates,
                         // from 11 the maximum receiver rate
    quint8 Fpga = 3;
    quint8 TxLevel = 0x2A; // the common settings bytes as kept
    quint8 RxLevel = 0x64;
    quint8 Agc = 0xFF;
    quint8 Aggr = 1;
    std::array<TSimZKChannel, 3> Ch{};
    quint8 LoopCh = 0; // the channel whose data loop is on, 0 none
    // The clock: never set, the board failed to read it, or set to SetValue at SetAt (local
    // Unix seconds of the simulator's clock); the battery flag and the correction code.
    enum TClockState { NeverSet, ReadFailed, Running } Clock = Running;
    quint32 SetValue = 0;
    qint64 SetAt = 0;
    bool BatteryLow = false;
    quint8 Corr = 0x8A;
    quint32 StateReads = 0; // for the level's wobble
    // The event journal (command 9).
    TSimZKLog Journal;
    // The firmware session (commands 2 and 3) and the images written.
    TSimFwZK Fw;
};

struct TSimAP {
    quint8 Version = 7; // from 7 the answer carries the alarm mask
    quint8 Alarms = 0;  // bits 1..4: A1..A4
    bool Two = false;   // two amplifiers in the unit (bit 6 of the alarm byte)
    quint8 Level = 40;  // dBm
    quint8 Temp = 35;   // °C
    quint8 Mask = 0;    // bits 1, 3, 4
};

// The boards of one device that this family plays; absent ones are not there.
struct TSimZKBoards {
    std::optional<TSimZK> ZK;
    std::optional<TSimAP> AP1; // bus address 10
    std::optional<TSimAP> AP2; // bus address 12
    bool Power = false;        // bus address 14
};

// Whether bus address Addr is one of these boards of the device.
bool SimZKPlays(const TSimZKBoards &B, quint8 Addr);
// The answer payload to a request payload (empty: no answer). Now is the simulator's local time
// in Unix seconds, for the clock.
QByteArray SimZKAnswer(TSimZKBoards &B, quint8 Addr, const QByteArray &Payload, qint64 Now);
// The modem board's firmware session: its answers to a firmware request (none when an
// acknowledgement is lost) and in DelayMs how long they wait; nullopt when Payload is no firmware
// request to a modem board played here.
std::optional<QList<QByteArray>> SimZKFirmware(TSimZKBoards &B, quint8 Addr, const QByteArray &Payload,
                                               int &DelayMs);
// The boards of a chain file's device object: "modem", "amplifiers", "power" (see the program's
// help). False with Error when a value is wrong.
bool SimZKFromJson(const QJsonObject &O, TSimZKBoards &B, QString &Error);
// The boards of device Index of the preset chain: every device has them, of several versions.
TSimZKBoards SimZKPreset(int Index, qint64 Now);
// The simulator's clock: local wall-clock seconds since 1970.
qint64 SimLocalNow();
