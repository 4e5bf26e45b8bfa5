// uFRW_ZK without its widgets: the modem board firmware write. One engine object owns the image,
// its per-block flags and the session: it opens a session with a random session number, sends the
// image in 256-byte blocks, lowest unacknowledged first, and waits for each block's acknowledgement
// with a time-out that follows the measured round trip. The dialog TFrwZK shows the texts the
// engine reports through IFwZKView and forwards its show, close and button to the engine.
#pragma once

#include "Devs.h"
#include "Dialogs.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QTimer;
class TMonitorCore;

// The largest image, and the size of the image buffer and of each flag array.
inline constexpr quint32 FwMaxSize = 0x1FFFFF;
inline constexpr quint32 FwBufSize = 0x200000;
inline constexpr quint16 FwBlockBytes = 256;
// The first block of a session waits this long; later ones four round trips, never less than the
// floor, since an answer may wait for the 150 ms receive drain and then for the next 50 ms tick.
inline constexpr quint32 FwFirstTimeout = 72000;
inline constexpr quint32 FwMinTimeout = 500;
inline constexpr quint32 FwTickMs = 50;
inline constexpr quint32 FwDonePeriod = 20;
// What the board reports in place of a block number.
inline constexpr quint16 FwSeqViolated = 0x7FFE;
inline constexpr quint16 FwSessionOver = 0x7FFF;

// FwMode
enum TFwMode : quint8 { FwModeIdle = 0, FwModeMCU = 1, FwModeFPGA = 2 };

// FwState: the errors 1..4 index FwErrText.
enum TFwState : quint8 {
    FwStIdle = 0,
    FwStNoAnswer = 1,
    FwStWrongAnswer = 2,
    FwStSequence = 3,
    FwStSessionOver = 4,
    FwStDone = 'd',
    FwStOpen = 'e',
    FwStBlocks = 'f',
};

// What the dialog shows.
struct TFwZKView {
    QString Caption;
    QString LabProgress;
    int Progress = 0; // 0..100
    QString LabTime;
    QString ButClose;
};

class IFwZKView {
public:
    virtual ~IFwZKView() = default;
    virtual void FwViewChanged(const TFwZKView &View) = 0;
    // The session is done and the dialog closes by itself; its close runs FwStop.
    virtual void FwCloseDialog() = 0;
};

// Milliseconds of a clock that never goes back, counted from its creation, for the round trips;
// tests set it.
class TMsClock {
public:
    TMsClock() { Since.start(); }
    virtual ~TMsClock() = default;
    virtual qint64 NowMs() const { return Since.elapsed(); }

private:
    QElapsedTimer Since;
};

class TFwZKEngine : public QObject {
    Q_OBJECT
public:
    // The session number's source: 1..32767 (a test fixes it).
    using TRandom = std::function<quint16()>;
    static quint16 DefaultRandom();

    TFwZKEngine(TMonitorCore &Core, IDialogs &Dlg, const TMsClock &Clock, TRandom Random = DefaultRandom,
                QObject *Parent = nullptr);
    ~TFwZKEngine() override;

    void SetView(IFwZKView *View) { Ui = View; }
    const TFwZKView &View() const { return Shown; }

    // The start button without its widgets: the confirmation, the image read from Path, the job's
    // blocks marked. True when the dialog is to be shown; a refused or missing file ends with a
    // forced log line and nothing is sent.
    bool ButZKFwStartClick(bool Fpga, const QString &Path);

    // The dialog's show and close, and its 50 ms timer.
    void FwStart();
    void FwStop();
    void TimerRWTimer();
    void FwStep();
    // A modem board answer with command code 2 or 3 (the decoder has checked it has 3 bytes).
    void GetInfFW(quint16 DevNo, const TStructDev &Dev, const QByteArray &Data, quint8 Slot);

    void FwReset();
    // The unacknowledged blocks of the job: their count, the lowest of them in Block (0 when none),
    // and the progress texts. Kept as the flags change, so that a step does not scan them all.
    qint32 FwPending(quint32 &Block);

    // Read access for the dialog, tests and benchmarks.
    bool TimerActive() const;
    quint8 Mode() const { return FwMode; }
    quint8 State() const { return FwState; }
    quint16 Session() const { return FwSession; }
    quint32 Size() const { return FwSize; }
    quint32 Block() const { return FwBlock; }
    quint32 Timeout() const { return FwTimeout; }
    quint32 Period() const { return FwPeriod; }
    quint32 Repeat() const { return FwRepeat; }
    bool Finished() const { return FwFinished != 0; }
    bool AutoClose() const { return FwAutoClose != 0; }
    // The image read (nullptr before the first file).
    const quint8 *Data() const { return FwData.data(); }
    bool Acked(quint32 Block) const;

    // The texts of the errors 1..4.
    static QString FwErrText(int N);
    // The three bytes that begin a packet and an answer: the command code, then the session or
    // block number with bit 15 set for a block.
    static QByteArray Header(quint8 Type, quint32 N, bool Block);

private:
    void FwTimerOn();
    void FwTimerOff();
    void FwSetPeriod(quint32 Ms);
    void FwRestart();
    void Send(const QByteArray &Payload);
    void SendBlock(quint32 Block);
    void Changed();
    static quint8 &Flag(std::vector<quint8> &Flags, quint32 Index);
    void Acknowledge(quint32 Block);

    TMonitorCore &Core;
    IDialogs &Dlg;
    const TMsClock &Clock;
    TRandom Random;
    IFwZKView *Ui = nullptr;
    TFwZKView Shown;
    QTimer *TimerRW = nullptr;

    // FwBufSize bytes each, taken when the first file is read: a program that never writes a
    // modem's firmware does not hold (or clear) them, nor does each test core.
    std::vector<quint8> FwData;
    std::vector<quint8> FwBlockReq;
    std::vector<quint8> FwBlockAck;
    // Blocks beyond this one are never marked, so the scans stop here.
    quint32 FwReqEnd = 0;
    // The job's blocks and those of them acknowledged, counted as the flags are set; every marked
    // block below FwLowPending is acknowledged. Flags are only set between two resets, so the count
    // only grows and the lowest pending block only moves up.
    quint32 FwMarked = 0;
    quint32 FwAckedCount = 0;
    quint32 FwLowPending = 0;
    quint32 FwSize = 0;
    quint16 FwBlockSize = FwBlockBytes;
    quint8 FwMode = FwModeIdle;
    quint8 FwType = 0;
    quint8 FwState = FwStIdle;
    quint16 FwSession = 0;
    // The number of the session before this one: its late session answer is not this session's.
    quint16 FwPrevSession = 0;
    quint32 FwBlock = 0;
    quint32 FwRemaining = 0;
    // A block went out and its acknowledgement has not come yet.
    bool FwInFlight = false;
    quint32 FwTimeout = FwFirstTimeout;
    qint64 FwSendTime = 0;
    qint64 FwAckTime = 0;
    quint32 FwPeriod = 0;
    quint32 FwCountdown = 0;
    // An answer ended the wait before its period ran out (FwRestart), so the next step is no
    // time-out.
    bool FwCutShort = false;
    quint32 FwLastBlock = 65535;
    // Counted in 32 bits: a board that stopped answering is asked again without limit.
    quint32 FwRepeat = 0;
    quint8 FwAutoClose = 1;
    quint8 FwFinished = 0;
    TStructDev FwDev;
};
