// The flash transfers of a termination board with the real timers against the simulator program
// (a process of its own, so that the monitor's CPU time is its own): the wall time of a settings
// read and of a firmware write against their pacing (the next block 20 ms after the answer is
// taken, answers taken every 150 ms), and the monitor's CPU time per block. Exits with 1 when a
// transfer does not finish, its wall time is outside its goal, or the firmware write's CPU time
// per block is past its goal (below; the settings read's two blocks have none).
//   bench_vt DEVSIM-PROGRAM [blocks of the firmware, 1..1008; default 1008]
#include "BenchKit.h"
#include "CoreRig.h"
#include "SimPump.h"
#include "SimVT.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
// The monitor's CPU time per block of the firmware write: 0.71 ms today for 100 blocks, 0.91 and
// 0.97 ms for 1008 blocks (the median 0.91 ms, on a shared machine); the goal leaves 2.75 times
// that for a loaded machine of two cores.
constexpr double CpuPerBlockGoalMs = 2.5;
constexpr int SettingsReads = 5;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The flash dialog shown modally: its own event loop until the job closes it.
class TLoopView : public IFrwView {
public:
    QEventLoop Loop;
    void FrwStatus(const QString &) override {}
    void FrwProgress(int, const QString &) override {}
    void FrwMemo(const QString &) override {}
    void FrwClose() override { Loop.quit(); }
};

struct TFigures {
    int Blocks = 0;
    double Wall = 0;
    double Cpu = 0;
    bool Finished = false;
};

// The pacing of n blocks: the first goes 20 ms after the show; its answer is taken at the next
// drain of the receive queue, 0 to 150 ms later (the drain's phase is the only unknown); each
// further block goes 20 ms after the drain that took the answer before it, so its own answer is
// taken at the next drain, 150 ms on; the tick 20 ms after the last drain finds nothing pending.
// The wall time therefore lies in (n - 1) x 150 + 40 ms .. (n - 1) x 150 + 190 ms, and the ratio
// is taken against the lower end. The goal: at most the window's upper end over its lower end
// plus 5 % for the timers (for two blocks the drain's phase alone spans 1.00 to 1.79), and not
// below the lower end (less 2 %), which would mean the transfer does not keep its pacing.
// CpuGoalMs: the goal for the CPU time per block, 0 for none.
bool Print(const char *What, const TFigures &F, double CpuGoalMs) {
    const double low = (F.Blocks - 1) * 0.150 + 0.040;
    const double high = (F.Blocks - 1) * 0.150 + 0.190;
    const double ratio = F.Wall / low;
    const double goal = high / low + 0.05;
    const bool ok = F.Finished && ratio <= goal && ratio >= 0.98;
    const double cpuMs = 1000.0 * F.Cpu / F.Blocks;
    const bool cpuOk = CpuGoalMs <= 0 || cpuMs <= CpuGoalMs;
    std::printf("%s\n", What);
    std::printf("  blocks                  %d%s\n", F.Blocks, F.Finished ? "" : " (not finished)");
    std::printf("  wall time               %.3f s (goal: the ratio below)\n", F.Wall);
    std::printf("  pacing window           %.3f .. %.3f s ((n-1) x 150 ms + 40 .. 190 ms)\n", low, high);
    std::printf("  ratio to its lower end  %.4f (goal 0.98 .. %.4f: %s)\n", ratio, goal,
                ok ? "met" : "MISSED");
    std::printf("  monitor CPU time        %.3f s, %.3f ms a block", F.Cpu, cpuMs);
    if (CpuGoalMs > 0)
        std::printf(" (goal at most %.2f ms a block: %s)\n", CpuGoalMs, cpuOk ? "met" : "MISSED");
    else
        std::printf(" (no goal)\n");
    return ok && cpuOk;
}
} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{"bench_vt",
                                 "DEVSIM-PROGRAM [blocks of the firmware, 1..1008; default 1008]"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) return 0;
    if (!BenchKit::ProgramArg(argc, argv, 1, "the simulator", usage) || BenchKit::TooMany(argc, 2, usage))
        return 2;
    const auto blockArg = BenchKit::NumberArg(argc, argv, 2, "the firmware's blocks", 1, 1008, 1008, usage);
    if (!blockArg) return 2;
    const int blocks = int(*blockArg);
    QCoreApplication app(argc, argv);
    const QString addr = QStringLiteral("127.0.9.4");
    QTemporaryDir dir;
    QFile chain(dir.filePath(QStringLiteral("chain.json")));
    if (!chain.open(QIODevice::WriteOnly)) return 1;
    chain.write(R"({"id": 3, "name": "VT", "vt": {"5": {"version": "2.10", "modules": [13, 9, 7]}}})");
    chain.close();
    QProcess sim;
    sim.start(QString::fromLocal8Bit(argv[1]),
              {QStringLiteral("--addr"), addr, QStringLiteral("--chain"), chain.fileName()});
    if (!sim.waitForStarted() || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "bench_vt: the simulator did not start\n");
        return 1;
    }

    TNullMonitorView view;
    const TClock clock;
    TCoreRig rig(view, nullptr, TRigClocks::Real(clock));
    TMonitorCore &core = rig.Core;
    rig.St.SrvPort = 0;
    rig.St.AutoFindMax = 1;
    core.SetCurIP(addr);
    core.StartUdpServer();
    if (!core.UdpActive()) return 1;
    core.StartTimers();
    if (!RunUntil([&] { return core.Dev(1).Used != 0; }, 5000)) return 1;
    core.SelectNode(1, 0);
    core.SelectBoard(1);
    rig.Press(TSenderId::ButRD);
    if (!RunUntil([&] { return core.Dev(1).Brds[1].InfoRead != 0; }, 5000)) return 1;

    TLoopView frwView;
    TFlashEngine &frw = core.VT().Frw();
    frw.SetView(&frwView);
    TFigures f;
    const auto show = [&] {
        // The operator closes a job that has not ended after ten minutes.
        QTimer::singleShot(600000, &frwView.Loop, &QEventLoop::quit);
        const double cpu0 = CpuSeconds();
        QElapsedTimer t;
        t.start();
        frw.FrwStart();
        frwView.Loop.exec();
        f.Wall = double(t.nsecsElapsed()) / 1e9;
        f.Cpu = CpuSeconds() - cpu0;
        f.Finished = frw.Finished();
        frw.FrwStop();
    };

    // The settings read: its two blocks span one or two drains of the receive queue, so a single
    // answer taken a drain late (the simulator or the monitor not given the processor in time on
    // a loaded machine) makes it 150 ms longer, three quarters of its window; an answer the
    // simulator holds back 100, 200 or 400 ms gives 0.41, 0.58 or 0.91 s. So it runs several
    // times, each read and its requests shown, and the median is judged.
    core.VT().FVTMode = 0;
    core.VT().PrepareVTForm();
    std::vector<TFigures> reads;
    std::printf("Settings reads (32 bytes in blocks of 16), %d of them:", SettingsReads);
    bool requestsOk = true;
    for (int i = 0; i < SettingsReads; ++i) {
        f = {};
        const quint32 before = core.Dev(1).Brds[1].Requests;
        core.VT().ButRDClick(true, TVTSettings(), show);
        f.Blocks = 2;
        const quint32 asked = core.Dev(1).Brds[1].Requests - before;
        requestsOk = requestsOk && asked == 2;
        std::printf(" %.3f s (%u requests)", f.Wall, asked);
        reads.push_back(f);
    }
    std::sort(reads.begin(), reads.end(),
              [](const TFigures &A, const TFigures &B) { return A.Wall < B.Wall; });
    f = reads[reads.size() / 2];
    f.Finished = f.Finished && requestsOk;
    std::printf(" (goal: 2 requests each: %s)\n", requestsOk ? "met" : "MISSED");
    const bool readOk = Print("Settings read, the median:", f, 0);

    QFile qrb(dir.filePath(QStringLiteral("vt53.qrb")));
    if (!qrb.open(QIODevice::WriteOnly)) return 1;
    qrb.write(SimQrbFile(blocks));
    qrb.close();
    core.VT().FreeModControls();
    core.VT().FVTMode = 1;
    core.VT().PrepareVTForm();
    core.VT().ChooseFwFile(qrb.fileName());
    f = {};
    const TVTRdResult r = core.VT().ButRDClick(false, TVTSettings(), show);
    f.Blocks = blocks + 1;
    std::printf("\n");
    const bool writeOk =
        Print(qPrintable(QStringLiteral("Firmware write (%1 blocks of 512 and the descriptor):").arg(blocks)),
              f, CpuPerBlockGoalMs);
    frw.SetView(nullptr);
    sim.terminate();
    sim.waitForFinished(3000);
    return r.Kind == TVTRdResult::FirmwareWritten && readOk && writeOk ? 0 : 1;
}
