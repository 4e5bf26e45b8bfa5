#include "uFRW_ZKCore.h"

#include "MainCore.h"
#include "Protocol.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <limits>

quint16 TFwZKEngine::DefaultRandom() {
    // 0 stands for a number not chosen yet, and bit 15 marks block numbers.
    return quint16(QRandomGenerator::global()->bounded(1U, 0x8000U));
}

TFwZKEngine::TFwZKEngine(TMonitorCore &core, IDialogs &dlg, const TMsClock &clock, TRandom random,
                         QObject *parent)
    : QObject(parent), Core(core), Dlg(dlg), Clock(clock), Random(std::move(random)) {
    if (!Random) Random = DefaultRandom;
    TimerRW = new QTimer(this);
    TimerRW->setInterval(int(FwTickMs));
    connect(TimerRW, &QTimer::timeout, this, &TFwZKEngine::TimerRWTimer);
}

TFwZKEngine::~TFwZKEngine() = default;

QString TFwZKEngine::FwErrText(int N) {
    switch (N) {
    case FwStNoAnswer:
        return QStringLiteral("нет ответа платы.");
    case FwStWrongAnswer:
        return QStringLiteral("неправильный ответ платы.");
    case FwStSequence:
        return QStringLiteral("нарушена последовательность блоков.");
    case FwStSessionOver:
        return QStringLiteral("сеанс закончен.");
    default:
        throw ERangeError(QStringLiteral("Range check error: firmware error %1").arg(N));
    }
}

quint8 &TFwZKEngine::Flag(std::vector<quint8> &Flags, quint32 Index) {
    if (Index >= Flags.size())
        throw ERangeError(QStringLiteral("Range check error: firmware block %1").arg(Index));
    return Flags[Index];
}

void TFwZKEngine::Acknowledge(quint32 Block) {
    quint8 &ack = Flag(FwBlockAck, Block);
    if (ack == 1) return;
    ack = 1;
    if (Block < FwReqEnd && FwBlockReq[Block] == 1) ++FwAckedCount;
}

bool TFwZKEngine::Acked(quint32 Block) const {
    return Block < FwBlockAck.size() && FwBlockAck[Block] != 0;
}

bool TFwZKEngine::TimerActive() const {
    return TimerRW->isActive();
}

void TFwZKEngine::Changed() {
    if (Ui) Ui->FwViewChanged(Shown);
}

void TFwZKEngine::FwReset() {
    FwAutoClose = Core.State().DebugMode ? 0 : 1;
    FwMode = FwModeIdle;
    FwBlockSize = FwBlockBytes;
    std::fill(FwBlockAck.begin(), FwBlockAck.end(), quint8(0));
    std::fill(FwBlockReq.begin(), FwBlockReq.end(), quint8(0));
    FwReqEnd = 0;
    FwMarked = FwAckedCount = FwLowPending = 0;
}

bool TFwZKEngine::ButZKFwStartClick(bool Fpga, const QString &Path) {
    if (Dlg.MessageDlg(QStringLiteral("Будет произведена запись ПО в плату. Продолжить?"), TMsgKind::Warning,
                       mbOK | mbCancel) != mbOK)
        return false;
    FwReset();
    FwBlockSize = FwBlockBytes;
    const quint8 mode = Fpga ? FwModeFPGA : FwModeMCU;

    const QString notFound = QStringLiteral("Файл не найден или нет доступа.");
    const QFileInfo info(Path);
    if (info.exists()) Core.AddLog(QStringLiteral("Файл найден ") + Path, true);
    // Only a regular file: a directory cannot be read, and a pipe or a device would hold the
    // window or never end.
    if (!info.isFile()) {
        Core.AddLog(notFound, true);
        return false;
    }
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) {
        Core.AddLog(notFound, true);
        return false;
    }
    const qint64 size = f.size();
    Core.AddLog(QStringLiteral("Размер: ") + QString::number(size), true);
    const QString tooBig = QStringLiteral("FW : Файл большого размера");
    if (size > qint64(FwMaxSize)) {
        Core.AddLog(tooBig, true);
        return false;
    }
    if (FwData.empty()) {
        FwData.resize(FwBufSize);
        FwBlockReq.resize(FwBufSize);
        FwBlockAck.resize(FwBufSize);
    }
    // One byte more than the limit is asked for, so a file that grew since its size was taken is
    // still refused.
    const qint64 got = f.read(reinterpret_cast<char *>(FwData.data()), qint64(FwBufSize));
    f.close();
    if (got > qint64(FwMaxSize)) {
        Core.AddLog(tooBig, true);
        return false;
    }
    if (got <= 0) {
        Core.AddLog(notFound, true);
        return false;
    }
    FwMode = mode;
    FwSize = quint32(got);
    FwReqEnd = FwSize / FwBlockSize + 1;
    for (quint32 k = 0; k < FwReqEnd; ++k)
        Flag(FwBlockReq, k) = 1;
    FwMarked = FwReqEnd;
    return true;
}

void TFwZKEngine::FwTimerOn() {
    // A running timer keeps its beat: the next step comes at its next tick.
    if (!TimerRW->isActive()) TimerRW->start();
}

void TFwZKEngine::FwTimerOff() {
    TimerRW->stop();
}

void TFwZKEngine::FwSetPeriod(quint32 Ms) {
    FwTimerOff();
    FwPeriod = Ms;
    FwCountdown = 0;
    FwCutShort = false;
    FwTimerOn();
}

void TFwZKEngine::FwRestart() {
    FwTimerOn();
    FwCountdown = FwPeriod;
    FwCutShort = true;
}

void TFwZKEngine::FwStart() {
    FwDev = TStructDev();
    if (const TStructDev *cur = Core.CurDevRec()) FwDev = *cur;
    FwFinished = 0;
    FwState = FwStOpen;
    if (FwSession != 0) FwPrevSession = FwSession;
    FwSession = 0;
    // Nothing of an earlier session carries over: its block in flight and its count.
    FwBlock = 0;
    FwRemaining = 0;
    FwInFlight = false;
    FwTimeout = FwFirstTimeout;
    FwSendTime = Clock.NowMs();
    FwLastBlock = 65535;
    FwRepeat = 0;
    Shown.ButClose = QStringLiteral("Отмена");
    Shown.LabProgress.clear();
    Shown.Progress = 0;
    FwRestart();
    switch (FwMode) {
    case FwModeMCU:
        Shown.Caption = QStringLiteral("Запись программы MCU");
        FwType = CmdZKFwMcu;
        break;
    case FwModeFPGA:
        Shown.Caption = QStringLiteral("Запись программы FPGA");
        FwType = CmdZKFwFpga;
        break;
    default:
        Shown.Caption = QStringLiteral("Неизвестный режим");
        break;
    }
    Changed();
}

void TFwZKEngine::FwStop() {
    FwTimerOff();
    FwMode = FwModeIdle;
    FwInFlight = false;
}

void TFwZKEngine::TimerRWTimer() {
    FwCountdown = FwCountdown > std::numeric_limits<quint32>::max() - FwTickMs
                      ? std::numeric_limits<quint32>::max()
                      : FwCountdown + FwTickMs;
    const bool due = FwCountdown >= FwPeriod;
    const quint32 left = due ? 0 : FwPeriod - FwCountdown;
    QString t = FwPeriod <= 100 ? QString::number(left) + QStringLiteral(" мсек")
                                : QString::number(left / 1000) + QStringLiteral(" сек");
    if (FwRepeat != 0) t += QStringLiteral("(повторный запрос №") + QString::number(FwRepeat) + u')';
    Shown.LabTime = QStringLiteral("Ожидание ответа ") + t;
    if (due) {
        FwTimerOff();
        FwStep();
    }
    Changed();
}

void TFwZKEngine::Send(const QByteArray &Payload) {
    Core.SendToBoard(FwDev, SlotZK, Payload);
}

QByteArray TFwZKEngine::Header(quint8 Type, quint32 N, bool Block) {
    QByteArray p;
    p.reserve(3 + FwBlockBytes);
    p.append(char(Type));
    p.append(char(N & 0xFF));
    p.append(char(((N >> 8) & 0x7F) | (Block ? 0x80 : 0)));
    return p;
}

void TFwZKEngine::SendBlock(quint32 Block) {
    QByteArray p = Header(FwType, Block, true);
    const quint64 from = quint64(Block) * FwBlockSize;
    if (from < FwSize) {
        const quint64 to = std::min<quint64>(from + FwBlockSize, FwSize);
        p.append(reinterpret_cast<const char *>(FwData.data() + from), qsizetype(to - from));
    }
    Send(p);
}

qint32 TFwZKEngine::FwPending(quint32 &Block) {
    const qint32 total = qint32(FwMarked), acked = qint32(FwAckedCount), remaining = total - acked;
    // The lowest pending block lies at or above the last one found: only acknowledged blocks are
    // passed, each once in a job.
    const quint32 end = std::min<quint32>(FwReqEnd, quint32(FwBlockReq.size()));
    while (FwLowPending < end && (FwBlockReq[FwLowPending] != 1 || FwBlockAck[FwLowPending] == 1))
        ++FwLowPending;
    Block = remaining > 0 ? FwLowPending : 0;
    FwRemaining = quint32(remaining);
    Shown.LabProgress = QStringLiteral("Запись блока ") + QString::number(quint64(Block) + 1) +
                        QStringLiteral(". Записано блоков: ") + QString::number(acked) + u'/' +
                        QString::number(total);
    Shown.Progress = int(qint64(acked) * 100 / (total == 0 ? 1 : total));
    return remaining;
}

void TFwZKEngine::FwStep() {
    Core.AddLog(QStringLiteral("FW: timer"));
    Shown.ButClose =
        FwState == FwStOpen || FwState == FwStBlocks ? QStringLiteral("Отмена") : QStringLiteral("Закрыть");
    if (FwMode == FwModeIdle) {
        FwTimerOff();
        return;
    }
    switch (FwState) {
    case FwStNoAnswer:
    case FwStWrongAnswer:
    case FwStSequence:
    case FwStSessionOver:
        FwTimerOff();
        Shown.LabProgress =
            QStringLiteral("Ошибка: ") + FwErrText(FwState) + u'\r' + QStringLiteral("Остановлено.");
        Shown.LabTime.clear();
        FwState = FwStIdle;
        break;
    case FwStDone:
        FwTimerOff();
        Shown.LabProgress = QStringLiteral("Завершено.");
        Shown.LabTime.clear();
        FwFinished = 1;
        if (FwAutoClose == 1 && Ui) Ui->FwCloseDialog();
        break;
    case FwStOpen:
        if (FwSession != 0) {
            // A step came again before the session opened.
            FwState = FwStNoAnswer;
            FwRestart();
            break;
        }
        FwSession = quint16(Random() & 0x7FFF);
        if (FwSession == 0) FwSession = 1;
        Shown.LabProgress = QStringLiteral("Запрос на запись ПО");
        Send(Header(FwType, FwSession, false));
        // The session request is not repeated: the dialog waits for the answer or for Cancel.
        FwTimerOff();
        Shown.LabTime.clear();
        break;
    case FwStBlocks:
        FwRemaining = quint32(FwPending(FwBlock));
        if (FwRemaining == 0) {
            FwState = FwStDone;
            FwSetPeriod(FwDonePeriod);
            break;
        }
        if (FwBlock == FwLastBlock) {
            if (FwRepeat < std::numeric_limits<quint32>::max()) ++FwRepeat;
            // The whole wait passed without an answer: the board may have slowed down, and the
            // round trip of a block sent again cannot be measured, so the wait doubles until a
            // block sent once is answered. It doubles up to the first block's wait.
            if (FwInFlight && !FwCutShort)
                FwTimeout = std::max(FwTimeout, quint32(std::min<quint64>(2ULL * FwTimeout, FwFirstTimeout)));
        } else {
            FwRepeat = 0;
        }
        FwLastBlock = FwBlock;
        SendBlock(FwBlock);
        FwInFlight = true;
        FwSetPeriod(FwTimeout);
        FwSendTime = Clock.NowMs();
        break;
    default:
        break;
    }
}

void TFwZKEngine::GetInfFW(quint16, const TStructDev &, const QByteArray &Data, quint8) {
    Core.AddLog(QStringLiteral("    GetInf FW ZK "), true);
    if (FwMode == FwModeIdle) return;
    const auto ignore = [this] { Core.AddLog(QStringLiteral("    FW : answer out of session ignored")); };
    // Answers count only while the session is opened or its blocks are sent; a late answer of an
    // earlier session, or one after the end, changes nothing.
    if (FwState != FwStOpen && FwState != FwStBlocks) return ignore();
    quint8 err = 0;
    if (Data.size() < 3) {
        err = FwStWrongAnswer;
    } else {
        const quint8 b2 = quint8(Data[2]);
        quint32 n = quint32(quint8(Data[1])) + 256U * (b2 & 0x7FU);
        if ((b2 & 0x80) == 0) {
            // A session answer: only to this session's request.
            if (FwState != FwStOpen || FwSession == 0) return ignore();
            if (n == FwSession)
                FwState = FwStBlocks;
            else if (n == FwPrevSession)
                return ignore();
            else
                err = FwStWrongAnswer;
        } else if (FwState == FwStOpen) {
            // While the session is opened no block has gone out, so a block answer is an earlier
            // session's; but the board's refusal of this session's request ends it, and so does
            // its end of the session: that request then has no answer to come.
            if (FwSession == 0 || (n != FwSeqViolated && n != FwSessionOver)) return ignore();
            if (n == FwSessionOver) {
                FwState = FwStNoAnswer;
                FwRestart();
                Changed();
                return;
            }
            err = FwStSequence;
        } else {
            if (n == FwSeqViolated) {
                err = FwStSequence;
            } else if (n == FwSessionOver) {
                if (FwRemaining > 1)
                    err = FwStSessionOver;
                else
                    n = FwBlock;
            }
            if (err == 0 && n < FwReqEnd && FwBlockReq[n] == 1 && FwBlockAck[n] == 1) {
                // A block already acknowledged: a duplicate, or the answer to another sending of
                // a block sent more than once. The block in flight keeps its wait; sending it
                // again here would make every later block go out twice, as each of its answers
                // would come back once more.
                Core.AddLog(QStringLiteral("!!! FW ZK N_BL = ") + QString::number(n));
                return;
            }
            if (err == 0) {
                if (FwInFlight && n == FwBlock) {
                    FwAckTime = Clock.NowMs();
                    Acknowledge(FwBlock);
                    FwInFlight = false;
                    // A block sent again may be acknowledged for its first sending, which would
                    // give a round trip far too short; only a block sent once is measured (a block
                    // sent again doubled the wait instead).
                    if (FwRepeat == 0) {
                        const qint64 rtt = std::max<qint64>(0, FwAckTime - FwSendTime);
                        const qint64 t =
                            std::clamp<qint64>(4 * rtt, FwMinTimeout, std::numeric_limits<quint32>::max());
                        FwTimeout = quint32(t);
                        Core.AddLog(QStringLiteral("    FW : new timeout = ") + QString::number(FwTimeout));
                    }
                } else {
                    Core.AddLog(QStringLiteral("!!! FW ZK N_BL = ") + QString::number(n));
                }
            }
        }
    }
    if (err != 0) {
        Core.AddLog(QStringLiteral("  GetInf CMD FRW err=") + QString::number(err), true);
        FwState = err;
    }
    FwRestart();
    Changed();
}
