// The journal read dialog's stepping, without its widgets: it reads every row of the journal
// window, one request after another. For each step it makes the next unread row current and
// presses the journal read button; the journal reports each row an answer filled, and the next
// step starts at the first row not yet read, at the next tick. When new entries move the window
// on, the rows read go up with their entries. A request without an answer is repeated every 5 s,
// for as long as the dialog is shown; the dialog closes once every row of the window has been read.
#pragma once

#include "ZKLogGrid.h"

#include <QString>
#include <QTimer>
#include <bitset>
#include <functional>

class TZKJournal;
class TMonitorCore;

// The dialog's close button caption, its progress text and its gauge (-1 leaves the gauge as it is).
struct TZKLogProgress {
    QString CloseCaption;
    QString Label;
    int Percent = -1;
};

class IZKLogDialogView {
public:
    virtual ~IZKLogDialogView() = default;
    virtual void ShowProgress(const TZKLogProgress &Progress) = 0;
    // The read is complete: the dialog closes (and its close runs LogStop).
    virtual void CloseDialog() = 0;
};

class TZKLogReader {
public:
    static constexpr int TimerInterval = 50;
    static constexpr quint32 RepeatPeriod = 5000;

    TZKLogReader(TZKJournal &Journal, TMonitorCore &Core);
    TZKLogReader(const TZKLogReader &) = delete;
    TZKLogReader &operator=(const TZKLogReader &) = delete;

    void SetView(IZKLogDialogView *V) { View = V; }
    // The journal read button of the main window (its read path with the page's values).
    void SetPressRead(std::function<void()> Press) { PressRead = std::move(Press); }

    // Shown: between LogStart and LogStop.
    bool Visible() const { return Shown; }
    bool TimerEnabled() const { return Timer.isActive(); }
    quint32 LogPeriod() const { return Period; }
    quint32 LogCountdown() const { return Countdown; }
    quint32 LogIndex() const { return Index; }

    void LogTimerOn();
    void LogTimerOff();
    void LogSetPeriod(quint32 Ms);
    // The next tick steps at once.
    void LogRestart();
    // The dialog's show and close.
    void LogStart();
    void LogStop();
    // The 50 ms tick; tests call it to step time.
    void TimerTimer();
    void LogStep();
    // The journal wrote an entry read from the board into row Row.
    void LogRowRead(int Row);
    // Rows First..Last were marked as asked for: they hold no entry until their answer.
    void LogRowsAsked(int First, int Last);
    // The next request starts after row Row: the journal's answer held no entries (Row 1).
    void LogNextIndex(int Row);
    // The window moved on by S rows: the rows read so far went up with their entries.
    void LogWindowMoved(int S);
    // An answer with entries has been decoded: the read goes on from the first row not yet read.
    void LogCarryOn();

private:
    void Show(const QString &Label, int Percent);

    TZKJournal &Journal;
    TMonitorCore &Core;
    IZKLogDialogView *View = nullptr;
    std::function<void()> PressRead;
    QTimer Timer;
    bool Shown = false;
    quint32 Period = 0;
    quint32 Countdown = 0;
    quint32 Index = 0;
    // The grid rows read since the dialog was shown, by row number (row 0 is the header).
    std::bitset<ZKLogMaxRowCount> Read;
};
