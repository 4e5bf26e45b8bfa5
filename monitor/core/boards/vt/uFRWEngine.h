// uFRW's engine: the flash memory transfer of the termination boards. It keeps a 1 MB image of the
// board memory with two marks per byte (to be transferred, transferred), asks the board for the
// lowest pending block, one block after the answer to the previous one, and takes the answers that
// the termination board decoder passes on. The flash dialog shows the job and starts and stops it;
// the termination board dialog prepares the jobs (the settings block, the firmware image).
#pragma once

#include "Devs.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <memory>

class TMonitorCore;

inline constexpr quint32 FlashSize = 0x100000;

// FrwMode.
enum TFrwMode : quint8 {
    FrwModeRead = 0,
    FrwModeWrite = 1,
    FrwModeStopped = 4,
    FrwModeNone = 0xFF,
};

// Pacing of a job: the next block soon after an answer, the same block again after a silence.
inline constexpr int FrwAnswerPause = 20;
inline constexpr int FrwSilence = 10000;

// What the flash dialog shows while a job runs.
class IFrwView {
public:
    virtual ~IFrwView() = default;
    virtual void FrwStatus(const QString &Text) = 0;
    virtual void FrwProgress(int Percent, const QString &Text) = 0;
    virtual void FrwMemo(const QString &Line) = 0;
    // The job is finished and closes its dialog by itself.
    virtual void FrwClose() = 0;
};

// The dialog as a job starts: caption, the log shown (and cleared), the height.
struct TFrwShowView {
    QString Caption;
    bool MemoVisible = false;
    int Height = 200;
};

class TFlashEngine {
public:
    explicit TFlashEngine(TMonitorCore &Core);
    ~TFlashEngine();
    TFlashEngine(const TFlashEngine &) = delete;
    TFlashEngine &operator=(const TFlashEngine &) = delete;

    // The dialog that shows the jobs (nullptr: none).
    void SetView(IFrwView *View) { FrwView = View; }

    // ---- the image and its marks; an address outside 0..$FFFFF is a range error
    quint8 Data(quint32 A) const;
    void SetData(quint32 A, quint8 V);
    QByteArray DataSpan(quint32 From, quint32 Count) const;
    void FillData(quint32 From, quint32 Count, quint8 V);
    bool Req(quint32 A) const;
    bool Done(quint32 A) const;
    void MarkReq(quint32 From, quint32 Count);
    void ClearReq(quint32 From, quint32 Count);

    // ---- the job
    // An empty job: no marks, block size 4, nothing prepared; the dialog closes itself after a job
    // unless debug mode is on.
    void FrwReset();
    void SetMode(TFrwMode Mode) { FrwMode = Mode; }
    void SetBlockSize(quint16 Size) { FrwBlockSize = Size; }
    void SetEnable(bool On) { FrwEnable = On ? 1 : 0; }
    // The number of pending bytes and the lowest pending address (0 when none); refreshes the
    // dialog's progress.
    qint32 FrwPending(quint32 &Addr);
    // The dialog is shown: the job follows the selected device and board from here.
    TFrwShowView FrwStart();
    // The dialog closes: the job stops.
    void FrwStop();
    // Shift+Ctrl on the close button: the job stops and its dialog stays open with its log.
    void FrwHalt();
    // One step: the next request, the end of the job, or nothing (TimerRW).
    void FrwTick();
    // A flash answer of a termination board, as the board decoder got it.
    void GetInfFRW(quint16 DevNo, const TStructDev &Dev, const QByteArray &Data, quint8 Slot);

    quint8 Mode() const { return FrwMode; }
    quint16 BlockSize() const { return FrwBlockSize; }
    bool Enabled() const { return FrwEnable != 0; }
    bool Finished() const { return FrwFinished != 0; }
    bool AutoClose() const { return FrwAutoClose != 0; }
    quint32 Addr() const { return FrwAddr; }
    quint8 Crc() const { return FrwCrc; }
    // The job's board: device index and slot, 0 before the first job.
    quint16 JobDev() const { return FrwDevN; }
    quint8 JobSlot() const { return FrwSlot; }
    // TimerRW: whether it runs and its interval.
    bool TimerActive() const { return TimerRW.isActive(); }
    int TimerInterval() const { return TimerRW.interval(); }

private:
    quint8 *Image(int Which); // 0 data, 1 requested, 2 done; allocated on first use
    const quint8 *Image(int Which) const;
    static void Check(quint32 From, quint32 Count);
    void Status(const QString &T);
    void Memo(const QString &T);
    void RestartRW(int Ms);
    void Reject(int Code);
    void Skip(const QString &Why);

    void Touch(quint32 &Lo, quint32 &Hi, quint32 From, quint32 Count);

    TMonitorCore &Core;
    IFrwView *FrwView = nullptr;
    // FlashData, FlashReq and FlashDone one after another.
    mutable std::unique_ptr<quint8[]> Buf;
    // Where marks may stand: the scans and the reset look there only.
    quint32 ReqLo = FlashSize, ReqHi = 0;
    quint32 DoneLo = FlashSize, DoneHi = 0;

    quint8 FrwMode = FrwModeNone;
    quint16 FrwBlockSize = 4;
    quint8 FrwEnable = 0;
    quint8 FrwFinished = 0;
    quint8 FrwAutoClose = 1;
    TStructDev FrwDev;
    quint16 FrwDevN = 0;
    quint8 FrwSlot = 0;
    quint32 FrwAddr = 0;
    quint8 FrwCrc = 0;
    QTimer TimerRW;
};

// CRC-8 of the flash blocks (start $FF, no final inversion) over Data from From on.
quint8 FlashCrc8(const QByteArray &Data, qsizetype From = 0, quint8 Start = 0xFF);
