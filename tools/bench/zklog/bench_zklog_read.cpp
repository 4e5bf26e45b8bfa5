// The wall time to read a full journal (a ring of 4096 entries that has wrapped: a window of 1023
// rows) from the simulator on loopback with the read dialog and the real timers, for the counts
// given (count codes, default 3 5 7), set against its floor. The floor is the protocol's: a
// request asks for 2^N entries from a row on, so the window's rows take ceil(rows / 2^N) requests,
// and a request goes only after the answer to the one before was drained (every 150 ms): one drain
// a request. Also the processor time of the process over each read (monitor and simulator
// together, both in this process). Exits with 1 when a read makes more requests than the window
// needs or is past its goal (below).
//   bench_zklog_read [count code 0..7 ...]
#include "BenchKit.h"
#include "CoreRig.h"
#include "DevSim.h"
#include "SimPump.h"
#include "SimZKLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {
// The goal for the ratio of the wall time to the floor of Requests requests. The first request
// waits for the dialog's first tick and its answer for the drain's phase (up to 150 ms), the end for
// one more tick: the wall time lies in (requests - 1) x 150 + 50 .. (requests - 1) x 150 + 250 ms.
// The goal is that upper end over the floor (1.08 for the 8 requests of 128 entries, nearer to 1
// for more), plus 5 % for the timers. The dialog's tick is 50 ms by its design: the goal takes that
// value, not the code's, so that a dialog whose tick has grown misses it.
constexpr double TimerSlack = 0.05;
constexpr int DialogTickMs = 50;
double RatioGoal(int Requests) {
    const double floor = Requests * 150.0;
    return ((Requests - 1) * 150.0 + 150 + 2 * DialogTickMs) / floor + TimerSlack;
}

// The requests that read Rows rows with 2^Code entries each.
int RequestsNeeded(int Rows, int Code) {
    const int per = 1 << Code;
    return (Rows + per - 1) / per;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{"bench_zklog_read",
                                 "[count code ...]  (0..7: 2^N entries a request; default 3 5 7)"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) return 0;
    QList<int> codes;
    for (int i = 1; i < argc; ++i) {
        const auto code = BenchKit::NumberArg(argc, argv, i, "a count code", 0, ZKLogMaxCountCode, 0, usage);
        if (!code) return 2;
        codes.append(int(*code));
    }
    if (codes.isEmpty()) codes = {3, 5, 7};
    QCoreApplication app(argc, argv);

    const QHostAddress addr(QStringLiteral("127.0.9.3"));
    TSimChain chain;
    chain.AddRoot(1, QStringLiteral("Блок"));
    chain.Devices[0].Boards[AddrZK] = QByteArray::fromHex("0100");
    TClock clock;
    TSimZKLog log = TSimZKLog::Sample(ZKLogRing + 300, PresentLocalUnix(clock));
    TDevSim sim(chain, addr);
    sim.BoardHandler = [&log](TSimDevice &, quint8 Addr, const QByteArray &P) {
        return Addr == AddrZK ? log.Answer(P) : QByteArray();
    };
    if (!sim.Start()) {
        std::fprintf(stderr, "bench_zklog_read: cannot bind the simulator at %s:12348\n",
                     qPrintable(addr.toString()));
        return 1;
    }

    TNullMonitorView view;
    TCoreRig rig(view, nullptr, TRigClocks::Real(clock));
    TMonitorCore &core = rig.Core;
    TZKJournal &journal = core.ZKJournal();
    TBoardValues &values = rig.Values;
    // The read dialog's steps press the journal read button, counted.
    int requests = 0;
    TZKLogReader &reader = journal.Reader();
    TDialogRec dialog(reader);
    reader.SetView(&dialog);
    reader.SetPressRead([&] {
        ++requests;
        rig.Press(TSenderId::ButZKLogRD);
    });

    TMonitorState &st = rig.St;
    st.SrvPort = 0;
    st.AutoFindMax = 0;
    core.SetCurIP(addr.toString());
    core.StartUdpServer();
    if (!core.UdpActive()) return 1;
    core.StartTimers();
    if (!RunUntil([&] { return core.Dev(1).Used != 0; }, 10000)) {
        std::fprintf(stderr, "bench_zklog_read: the simulated device did not answer\n");
        return 1;
    }
    rig.Devs.Dev(1).Brds[SlotZK].InfoRead = 1;
    core.SelectNode(1, 0);
    core.SelectBoard(SlotZK);
    core.SetZKPage(TZKPage::TabZK_Log);

    std::printf("Full journal (ring of %d entries, window of %d rows) read from the simulator on loopback\n",
                ZKLogRing, ZKLogWindow);
    std::printf(
        "Floor: ceil(rows / entries) requests, one 150 ms drain of the receive queue each (the dialog's\n"
        "%d ms tick comes between two drains); goals: no more requests than that, and the ratio at most\n"
        "((needed-1) x 150 + 250 ms) / floor + 5 %%. The ms/request and CPU figures have no goal.\n",
        DialogTickMs);
    std::printf("%-8s %5s %9s %7s %8s %11s %9s %7s %7s %8s %14s\n", "entries", "rows", "requests", "needed",
                "wall s", "ms/request", "floor s", "ratio", "goal", "CPU ms", "CPU ms/answer");
    bool ok = true;
    for (const int code : codes) {
        journal.DevOpened();
        rig.Press(TSenderId::ButRD);
        if (!RunUntil([&] { return journal.Indexes().ZkLogState == ZkLogOpen; }, 5000)) return 1;
        values.Of<TZKLogValues>().CountCode = code;
        const int rows = int(journal.Indexes().ZkLogNum);
        if (rows != ZKLogWindow) {
            std::fprintf(stderr, "bench_zklog_read: the journal opened with %d rows, not a full window\n",
                         rows);
            return 1;
        }
        const int needed = RequestsNeeded(rows, code);
        requests = 0;
        dialog.Closed = 0;
        dialog.Progress.clear();
        const double cpu0 = CpuSeconds();
        QElapsedTimer t;
        t.start();
        reader.LogStart();
        if (!RunUntil([&] { return dialog.Closed > 0; }, 600000)) return 1;
        const double wall = double(t.elapsed()) / 1000.0;
        const double cpu = (CpuSeconds() - cpu0) * 1000.0;
        const double floor = double(needed) * 0.150;
        const double ratio = wall / floor;
        const double goal = RatioGoal(needed);
        const bool met = requests <= needed && ratio <= goal;
        ok = ok && met;
        std::printf("%-8d %5d %9d %7d %8.2f %11.1f %9.2f %7.3f %7.3f %8.1f %14.2f%s\n", 1 << code, rows,
                    requests, needed, wall, wall * 1000.0 / qMax(requests, 1), floor, ratio, goal, cpu,
                    cpu / qMax(requests, 1), met ? "" : "  MISSED");
    }
    core.StopTimers();
    std::printf("goal: %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
