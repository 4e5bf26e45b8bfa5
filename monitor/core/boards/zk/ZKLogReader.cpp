#include "ZKLogReader.h"

#include "MainCore.h"
#include "ZKLog.h"

#include <algorithm>

TZKLogReader::TZKLogReader(TZKJournal &journal, TMonitorCore &core) : Journal(journal), Core(core) {
    Timer.setInterval(TimerInterval);
    QObject::connect(&Timer, &QTimer::timeout, [this] { TimerTimer(); });
}

void TZKLogReader::LogTimerOn() {
    // A timer already running keeps its pace.
    if (!Timer.isActive()) Timer.start();
}

void TZKLogReader::LogTimerOff() {
    Timer.stop();
}

void TZKLogReader::LogSetPeriod(quint32 Ms) {
    LogTimerOff();
    Period = Ms;
    Countdown = 0;
    LogTimerOn();
}

void TZKLogReader::LogRestart() {
    LogTimerOn();
    Countdown = Period;
}

void TZKLogReader::LogStart() {
    Shown = true;
    Index = 1;
    Read.reset();
    if (View) View->ShowProgress({QStringLiteral("Отмена"), QString(), 0});
    LogRestart();
}

void TZKLogReader::LogStop() {
    LogTimerOff();
    Shown = false;
}

void TZKLogReader::TimerTimer() {
    Countdown += quint32(Timer.interval());
    if (Countdown < Period) return;
    LogTimerOff();
    LogStep();
}

void TZKLogReader::Show(const QString &Label, int Percent) {
    if (View) View->ShowProgress({QStringLiteral("Отмена"), Label, Percent});
}

void TZKLogReader::LogStep() {
    Core.AddLog(QStringLiteral("FZKLog: timer"));
    const qint64 num = Journal.Indexes().ZkLogNum;
    const qint64 done = qint64(Index) - 1;
    int percent = -1;
    if (num > 0) percent = int(std::clamp<qint64>(done * 100 / num, 0, 100));
    Show(QStringLiteral("Прочитано: ") + QString::number(done) + u'/' + QString::number(num), percent);
    if (num < qint64(Index)) {
        // The window has been read.
        if (View) View->CloseDialog();
        LogStop();
        return;
    }
    Journal.SetCurrentRow(int(Index));
    if (PressRead) PressRead();
    LogSetPeriod(RepeatPeriod);
}

void TZKLogReader::LogRowRead(int Row) {
    if (Shown && Row >= 1 && Row < ZKLogMaxRowCount) Read.set(std::size_t(Row));
}

void TZKLogReader::LogRowsAsked(int First, int Last) {
    if (!Shown) return;
    for (int r = std::max(First, 1); r <= std::min(Last, ZKLogMaxRowCount - 1); ++r)
        Read.reset(std::size_t(r));
}

void TZKLogReader::LogNextIndex(int Row) {
    Index = quint32(std::max(Row, 0)) + 1;
    Core.AddLog(QStringLiteral("FZKLog: new Ind ") + QString::number(Index));
    LogRestart();
}

void TZKLogReader::LogWindowMoved(int S) {
    if (!Shown || S <= 0) return;
    // Row r becomes row r - S; rows that go above row 1 leave the window.
    Read >>= std::size_t(std::min(S, ZKLogMaxRowCount));
    Read.reset(0);
    Index = quint32(std::max<qint64>(qint64(Index) - S, 1));
}

void TZKLogReader::LogCarryOn() {
    // Also rows after a gap may have been read (an answer the window moved under lands where the
    // entries now stand), so the read goes on from the first gap, not after the last row filled.
    const int num = Journal.Indexes().ZkLogNum;
    int row = 1;
    while (row <= num && Read.test(std::size_t(row)))
        ++row;
    LogNextIndex(row - 1);
}
