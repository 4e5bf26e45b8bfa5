// The simulator pump: lets the datagrams in flight between a monitor core and a simulator arrive.
// PumpAnswers waits (at most Ms) until every request sent so far reached the simulator and every
// answer it sent is queued, then drains the receive queue; Parsed counts the answers of this
// simulator taken so far.
#pragma once

#include "DevSim.h"
#include "MainCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

inline void PumpAnswers(TMonitorCore &Core, const TDevSim &Sim, int Sent, int &Parsed, int Ms = 2000) {
    const TMonitorState &St = Core.State();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < Ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (Sim.Requests >= Sent && Parsed + St.RxCount >= Sim.AnswersSent) break;
    }
    Parsed += St.RxCount;
    Core.TimerRecvTimer();
}

// Runs the event loop of a core on its own timers until Done holds, at most Ms. It waits for the
// events rather than polling, so that a benchmark's processor time is the program's own; a timer
// at the end of the time wakes the wait when nothing else comes.
template <typename F> bool RunUntil(F Done, int Ms) {
    QElapsedTimer t;
    t.start();
    QTimer end;
    end.setSingleShot(true);
    end.start(Ms);
    while (!Done() && t.elapsed() < Ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return Done();
}
