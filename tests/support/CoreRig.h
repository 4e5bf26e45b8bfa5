// A monitor core as the program builds it, without windows: the core with every board kind it
// registers, its dispatcher, and what the main window adds (WireBoards, the one place that knows
// the boards' hand-offs), with scripted dialogs, a fixed present and a millisecond clock that the
// case steps.
// The core tests, the simulator sessions, the fuzz targets and the benchmarks build on it and keep
// only what is their own.
#pragma once

#include "CoreAccess.h"
#include "Dispatch.h"
#include "MainCore.h"
#include "RecView.h"
#include "UnitGetsAP.h"
#include "UnitGetsZK.h"
#include "VTBoards.h"
#include "ZKLog.h"
#include "uFRW_ZKCore.h"

#include <QByteArray>
#include <QDateTime>
#include <functional>

// A millisecond clock that stands where the case puts it.
class TStepMsClock : public TMsClock {
public:
    qint64 T = 0;
    qint64 NowMs() const override { return T; }
};

// A core's boards and what the rig puts in the window's place.
struct TBoardWiring {
    TMonitorCore &Core;
    // The firmware write on the rig's clocks, in the place of the core's own.
    TFwZKEngine &Fw;
    // The panels of the modem board and the termination boards (nullptr: none).
    IZKView *ZKView;
    IVTView *VTView;
    // What the journal read dialog's steps press: the journal read button.
    std::function<void()> PressJournalRead;
};

// The core registers every board kind with its builder and decoders; the rig hands the modem
// board's firmware answers to its own firmware write, gives the kinds their panels and the journal
// read dialog its steps, as the main window does.
inline void WireBoards(const TBoardWiring &W) {
    TFwZKEngine &fw = W.Fw;
    W.Core.ZK().GetInfFW = [&fw](quint16 N, TStructDev &D, const QByteArray &P, quint8 S) {
        fw.GetInfFW(N, D, P, S);
    };
    W.Core.ZK().SetView(W.ZKView);
    W.Core.VT().SetView(W.VTView);
    W.Core.ZKJournal().Reader().SetPressRead(W.PressJournalRead);
}

// The present of the tests' core: 5 March 2024, 10:20:30 local time.
inline QDateTime RigNow() {
    return QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30));
}

// What a rig's core runs on: by default the rig's fixed present and stepped milliseconds; a
// benchmark against the real timers gives the real clocks.
struct TRigClocks {
    QDateTime Now = RigNow();
    const TClock *Clock = nullptr;
    const TMsClock *Ms = nullptr;
    static TRigClocks At(const QDateTime &Now) {
        TRigClocks c;
        c.Now = Now;
        return c;
    }
    static TRigClocks Real(const TClock &Clock, const TMsClock *Ms = nullptr) {
        TRigClocks c;
        c.Clock = &Clock;
        c.Ms = Ms;
        return c;
    }
};

class TCoreRig {
public:
    explicit TCoreRig(IMonitorView &View, IZKView *ZKView = nullptr, const TRigClocks &C = TRigClocks())
        : Clock(C.Now), Core(View, Dlg, C.Clock ? *C.Clock : Clock), Disp(Core, Dlg), ZK(Core.ZK()),
          Fw(Core, Dlg, C.Ms ? *C.Ms : Ms, [this] { return NextSession; }), St(TCoreAccess::St(Core)),
          Devs(TCoreAccess::Devs(Core)) {
        WireBoards(
            {Core, Fw, ZKView, dynamic_cast<IVTView *>(&View), [this] { Press(TSenderId::ButZKLogRD); }});
    }
    TCoreRig(const TCoreRig &) = delete;
    TCoreRig &operator=(const TCoreRig &) = delete;

    TScriptedDialogs Dlg;
    TFixedClock Clock;
    TStepMsClock Ms;
    // The session number the firmware write draws.
    quint16 NextSession = 0x1234;
    // The board panel's values that a press hands to the builders.
    TBoardValues Values;

    TMonitorCore Core;
    TDispatcher Disp;
    // The core's modem board, and the firmware write its answers go to.
    TZKBoard &ZK;
    TFwZKEngine Fw;
    // The core's state and device table, for staging cases.
    TMonitorState &St;
    TDevModel &Devs;

    // An answer datagram given without its checksum, through the answer parser.
    void Answer(const QByteArray &NoCS) { Core.ParseAnswer(WithCS(NoCS)); }
    // A button of the device page or a board panel, as the window's ButRDClick presses it.
    TDispatcher::TResult Press(TSenderId Sender) { return Press(Sender, Values); }
    TDispatcher::TResult Press(TSenderId Sender, const TBoardValues &V) {
        TDevPageValues dv;
        bool used = false;
        return Disp.ButRDClick(Sender, dv, used, V);
    }
    // Selects a device and one of its boards as the tree and the board buttons would.
    void Select(int Dev, quint8 Brd = 0) {
        Core.SelectNode(Dev, 0);
        Core.SelectBoard(Brd);
    }
};
