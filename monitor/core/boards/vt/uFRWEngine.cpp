/*
 * Runs flash transfers with a termination board over three images of FlashSize bytes each: data,
 * request marks and done marks. A job is prepared by FrwReset, SetMode, SetBlockSize, SetEnable
 * and MarkReq; FrwStart then binds it to the selected device and board and starts TimerRW. Each
 * FrwTick asks for the block at the lowest pending address. GetInfFRW marks bytes done when the
 * matching answer arrives and re-arms the timer with the short pause; without an answer, the same
 * block is asked for again after FrwSilence. ReqLo/ReqHi and DoneLo/DoneHi bound where marks may
 * stand, so the scans and resets touch only that span.
 */
#include "uFRWEngine.h"

#include "MainCore.h"
#include "uByteUtils.h"
#include "uTimes.h"

#include <cstring>

namespace {
// Zero-padded to Digits, uppercase; a wider value gets more digits.
QString HexN(quint32 V, int Digits) {
    return QStringLiteral("%1").arg(V, Digits, 16, QLatin1Char('0')).toUpper();
}
} // namespace

// Folds each byte from From on through Crc8Step; a From at or past the end returns Start
// unchanged.
quint8 FlashCrc8(const QByteArray &Data, qsizetype From, quint8 Start) {
    quint8 c = Start;
    for (qsizetype i = From; i < Data.size(); ++i)
        c = Crc8Step(quint8(Data[i]), c);
    return c;
}

TFlashEngine::TFlashEngine(TMonitorCore &core) : Core(core) {
    QObject::connect(&TimerRW, &QTimer::timeout, [this] { FrwTick(); });
}

TFlashEngine::~TFlashEngine() = default;

quint8 *TFlashEngine::Image(int Which) {
    // All three images are allocated zeroed on first use; Which 0, 1 or 2 selects the slice at
    // Which * FlashSize.
    if (!Buf) Buf.reset(new quint8[3 * std::size_t(FlashSize)]());
    return Buf.get() + std::size_t(Which) * FlashSize;
}

const quint8 *TFlashEngine::Image(int Which) const {
    if (!Buf) Buf.reset(new quint8[3 * std::size_t(FlashSize)]());
    return Buf.get() + std::size_t(Which) * FlashSize;
}

// Written as a subtraction so that From + Count cannot wrap: From 0xFFFF0 with Count 0x10 passes,
// and with Count 0x11 it throws; Count 0 at a valid From passes.
void TFlashEngine::Check(quint32 From, quint32 Count) {
    if (From >= FlashSize || Count > FlashSize - From)
        throw ERangeError(QStringLiteral("Range check error: flash 0x%1 + %2").arg(From, 0, 16).arg(Count));
}

quint8 TFlashEngine::Data(quint32 A) const {
    Check(A, 1);
    return Image(0)[A];
}

void TFlashEngine::SetData(quint32 A, quint8 V) {
    Check(A, 1);
    Image(0)[A] = V;
}

QByteArray TFlashEngine::DataSpan(quint32 From, quint32 Count) const {
    Check(From, Count);
    return QByteArray(reinterpret_cast<const char *>(Image(0) + From), qsizetype(Count));
}

void TFlashEngine::FillData(quint32 From, quint32 Count, quint8 V) {
    Check(From, Count);
    std::memset(Image(0) + From, V, Count);
}

bool TFlashEngine::Req(quint32 A) const {
    Check(A, 1);
    // Only a mark of exactly 1 counts as set.
    return Image(1)[A] == 1;
}

bool TFlashEngine::Done(quint32 A) const {
    Check(A, 1);
    return Image(2)[A] == 1;
}

void TFlashEngine::Touch(quint32 &Lo, quint32 &Hi, quint32 From, quint32 Count) {
    // A zero count leaves the bounds alone; otherwise [Lo, Hi) grows to cover the range, starting
    // from the empty pair FlashSize, 0.
    if (Count == 0) return;
    Lo = qMin(Lo, From);
    Hi = qMax(Hi, From + Count);
}

void TFlashEngine::MarkReq(quint32 From, quint32 Count) {
    Check(From, Count);
    std::memset(Image(1) + From, 1, Count);
    Touch(ReqLo, ReqHi, From, Count);
}

void TFlashEngine::ClearReq(quint32 From, quint32 Count) {
    Check(From, Count);
    std::memset(Image(1) + From, 0, Count);
    // The bounds return to empty only when the cleared range covers the whole marked span;
    // otherwise they stay wider than the marks, which costs only scanning.
    if (From <= ReqLo && From + Count >= ReqHi) {
        ReqLo = FlashSize;
        ReqHi = 0;
    }
}

void TFlashEngine::Status(const QString &T) {
    if (FrwView) FrwView->FrwStatus(T);
}

void TFlashEngine::Memo(const QString &T) {
    if (FrwView) FrwView->FrwMemo(T);
}

void TFlashEngine::RestartRW(int Ms) {
    RestartTimer(TimerRW, Ms);
}

void TFlashEngine::FrwReset() {
    // In debug mode the dialog stays open after a job; the marks are cleared only inside their
    // bounds, and then the bounds are emptied.
    FrwAutoClose = Core.State().DebugMode ? 0 : 1;
    FrwMode = FrwModeNone;
    FrwBlockSize = 4;
    FrwEnable = 0;
    if (ReqHi > ReqLo) std::memset(Image(1) + ReqLo, 0, ReqHi - ReqLo);
    if (DoneHi > DoneLo) std::memset(Image(2) + DoneLo, 0, DoneHi - DoneLo);
    ReqLo = DoneLo = FlashSize;
    ReqHi = DoneHi = 0;
}

qint32 TFlashEngine::FrwPending(quint32 &Addr) {
    const quint8 *req = Image(1);
    const quint8 *done = Image(2);
    qint32 total = 0, doneN = 0, pending = 0;
    bool found = false;
    Addr = 0;
    // Only where marks may stand, eight at a time.
    const quint32 lo = ReqLo & ~7U, hi = qMin(FlashSize, (ReqHi + 7) & ~7U);
    for (quint32 a = lo; a < hi; a += 8) {
        quint64 w = 0;
        std::memcpy(&w, req + a, sizeof w);
        if (w == 0) continue;
        for (quint32 k = a; k < a + 8; ++k) {
            if (req[k] != 1) continue;
            ++total;
            if (done[k] == 1) {
                ++doneN;
            } else {
                ++pending;
                if (!found) {
                    found = true;
                    Addr = k;
                }
            }
        }
    }
    // With 512-byte blocks the progress counts whole blocks; otherwise it counts bytes. The
    // percentage treats a total of 0 as 1, so it shows 0%.
    const QString text =
        FrwBlockSize == 512
            ? QStringLiteral("Блок: ") + QString::number(doneN / 512) + u'/' + QString::number(total / 512)
            : QStringLiteral("Байт: ") + QString::number(doneN) + u'/' + QString::number(total);
    if (FrwView) FrwView->FrwProgress(int(qint64(doneN) * 100 / (total == 0 ? 1 : total)), text);
    return pending;
}

TFrwShowView TFlashEngine::FrwStart() {
    const TMonitorState &st = Core.State();
    // With no valid device the job's device is 0, and GetInfFRW then skips every answer; the first
    // tick comes after FrwAnswerPause.
    FrwDevN = TDevModel::ValidIndex(st.CurDev) ? quint16(st.CurDev) : 0;
    FrwSlot = FrwDevN ? st.CurBrd : 0;
    FrwDev = FrwDevN ? Core.Dev(FrwDevN) : TStructDev();
    FrwFinished = 0;
    TFrwShowView v;
    v.MemoVisible = st.DebugMode;
    v.Height = st.DebugMode ? 500 : 200;
    v.Caption = FrwMode == FrwModeRead    ? QStringLiteral("Чтение flash")
                : FrwMode == FrwModeWrite ? QStringLiteral("Запись flash")
                                          : QStringLiteral("Неизвестный режим");
    Status(QString());
    if (FrwView) FrwView->FrwProgress(0, QString());
    RestartRW(FrwAnswerPause);
    return v;
}

void TFlashEngine::FrwStop() {
    TimerRW.stop();
    FrwMode = FrwModeStopped;
}

void TFlashEngine::FrwHalt() {
    // Unlike FrwStop, this also clears auto-close, so a job that was running cannot close its
    // dialog.
    FrwAutoClose = 0;
    TimerRW.stop();
    FrwMode = FrwModeStopped;
}

void TFlashEngine::FrwTick() {
    if (FrwMode == FrwModeStopped) {
        TimerRW.stop();
        return;
    }
    // The end check comes before the mode check, so a job with nothing pending finishes whatever
    // its mode.
    const qint32 pending = FrwPending(FrwAddr);
    if (pending == 0) {
        Memo(QStringLiteral("ALL OK. timer off"));
        TimerRW.stop();
        Status(QStringLiteral("Завершено."));
        FrwFinished = 1;
        if (FrwAutoClose == 1 && FrwView) FrwView->FrwClose();
        return;
    }
    // The silence timeout is armed before sending, so a lost answer brings the same block again;
    // with FrwEnable not 1 nothing is sent, but the ticks go on.
    RestartRW(FrwSilence);
    Status(QStringLiteral("Запрос  0x") + HexN(FrwAddr, 6));
    if (FrwMode != FrwModeRead && FrwMode != FrwModeWrite) {
        TimerRW.stop();
        Status(QStringLiteral("Неизвестный режим"));
        return;
    }
    // A block that would run past the end of the image is never asked for: the job cannot end,
    // and the operator sees where it stopped.
    if (FrwBlockSize == 0 || FrwBlockSize > FlashSize - FrwAddr) {
        TimerRW.stop();
        Status(QStringLiteral("Блок за концом памяти: 0x") + HexN(FrwAddr, 6));
        Core.AddLog(QStringLiteral("  FRW block past the end 0x") + HexN(FrwAddr, 6), true);
        return;
    }
    if (FrwEnable != 1) return;
    QByteArray req;
    req.append(char(CmdFlash));
    // The address goes out as three bytes, high byte first.
    quint8 a2 = quint8(FrwAddr >> 16), a1 = quint8(FrwAddr >> 8), a0 = quint8(FrwAddr);
    if (FrwMode == FrwModeRead) {
        // The count byte is the block size in 4-byte words minus one: 16 gives 3 and 1024 gives
        // 255. A size below 4 or above 1024 throws.
        const int n = FrwBlockSize / 4 - 1;
        if (n < 0 || n > 255)
            throw ERangeError(QStringLiteral("Range check error: flash block of %1 bytes").arg(FrwBlockSize));
        req.append(char(a2)).append(char(a1)).append(char(a0)).append(char(n));
    } else {
        // When the pending bytes fit in this block, it ends the job and the top address bit flags
        // it: 16 pending bytes with blocks of 16 set it.
        if (pending <= FrwBlockSize) a2 |= 0x80;
        req.append(char(a2)).append(char(a1)).append(char(a0));
        req.append(DataSpan(FrwAddr, FrwBlockSize));
        // The CRC covers the address and the data but not the command byte, and is kept in FrwCrc
        // to be matched against the write acknowledgment.
        const quint8 c = FlashCrc8(req, 1);
        Memo(QStringLiteral("WR"));
        Memo(QString::fromLatin1(req.toHex().toUpper()));
        FrwCrc = c;
        Core.AddLog(QStringLiteral(" Send WR flash CRC=0x") + HexN(c, 2));
        req.append(char(c));
    }
    Core.SendToBoard(FrwDev, FrwSlot, req);
}

// Logs the code and re-arms with the short pause, so the pending block is asked for again soon.
void TFlashEngine::Reject(int Code) {
    Core.AddLog(QStringLiteral("  GetInf CMD FRW err") + QString::number(Code), true);
    RestartRW(FrwAnswerPause);
}

void TFlashEngine::Skip(const QString &Why) {
    // Not this job's answer: it changes nothing, not even the pacing.
    Core.AddLog(QStringLiteral("  GetInf CMD FRW skipped: ") + Why, true);
}

void TFlashEngine::GetInfFRW(quint16 DevNo, const TStructDev &, const QByteArray &D, quint8 Slot) {
    Core.AddLog(QStringLiteral("    GetInf FRW ") + QString::number(Slot), true);
    // Only the board of the job may answer it; before the first job there is none.
    if (FrwDevN == 0 || DevNo != FrwDevN || Slot != FrwSlot) {
        Skip(QStringLiteral("not the job's board"));
        return;
    }
    if (D.isEmpty()) return Reject(0);
    if (D.size() < 5) return Reject(2);
    // D[1..3] form the address modulo FlashSize: 0x12, 0x34, 0x56 give 0x023456.
    const quint32 a = BytesToDWordBE(0, quint8(D[1]), quint8(D[2]), quint8(D[3])) % FlashSize;
    // Exactly five bytes is a write acknowledgment: the address and the echoed CRC.
    if (D.size() == 5) {
        const quint8 ans = quint8(D[4]);
        Memo(QStringLiteral("  CMD Flash WRITE AnsCRC=") + HexN(ans, 2) + QStringLiteral(" ADDR=0x") +
             HexN(a, 6));
        if (FrwMode != FrwModeWrite) return Skip(QStringLiteral("no write job"));
        if (ans != FrwCrc) return Reject(6);
        if (a != FrwAddr) return Reject(7);
        if (quint64(a) + FrwBlockSize > FlashSize) return Reject(9);
        // The whole block at the acknowledged address is marked done.
        std::memset(Image(2) + a, 1, FrwBlockSize);
        Touch(DoneLo, DoneHi, a, FrwBlockSize);
        RestartRW(FrwAnswerPause);
        return;
    }
    // Read data: the address, the data and the check byte, whose CRC-8 over all of them is 0.
    quint8 c = FlashCrc8(D.left(4), 1);
    // The dump is written before any mode check, so a stray answer still shows in the memo, 16
    // data bytes to a line.
    Memo(QStringLiteral(" CMD Flash READ ADDR=0x") + HexN(a, 6) + u' ');
    QString line;
    for (qsizetype i = 4; i < D.size(); ++i) {
        const qsizetype off = i - 4;
        if (off % 16 == 0) {
            if (!line.isEmpty()) Memo(line);
            line = HexN(a + 0x4C0000 + quint32(off), 6) + QStringLiteral(" :");
        }
        c = Crc8Step(quint8(D[i]), c);
        line += HexN(quint8(D[i]), 2);
    }
    Memo(line + QStringLiteral("  CRC=") + HexN(c, 2));
    Memo(QStringLiteral("________"));
    if (FrwMode != FrwModeRead) return Skip(QStringLiteral("no read job"));
    if (c != 0) return Reject(3);
    // An answer for another address is skipped rather than rejected, so the pacing is left as it
    // is.
    if (a != FrwAddr) return Skip(QStringLiteral("not the address in flight"));
    // The data length is the answer minus the command byte, three address bytes and the check
    // byte, so it need not equal the block size; each byte is stored and marked done together.
    const quint32 len = quint32(D.size() - 5);
    if (quint64(a) + len > FlashSize) return Reject(5);
    quint8 *data = Image(0);
    quint8 *done = Image(2);
    for (quint32 k = 0; k < len; ++k) {
        data[a + k] = quint8(D[qsizetype(4 + k)]);
        done[a + k] = 1;
    }
    Touch(DoneLo, DoneHi, a, len);
    RestartRW(FrwAnswerPause);
}
