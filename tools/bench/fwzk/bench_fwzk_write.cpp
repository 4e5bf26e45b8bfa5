// A whole modem firmware write with the real timers: the monitor core with its 150 ms receive drain
// and the engine with its 50 ms tick, over UDP on loopback, against the simulated modem board in a
// thread of its own. Reports the wall time against the pacing the write keeps (after each
// acknowledgement, the next drain and then the next tick: one drain period per block, and one for
// the session request), and the CPU time of the monitor's thread per block. The benchmark learns of
// the end from the dialog's view (no timer of its own runs in the monitor's thread). Exits with 1
// when the image differs, or the wall time or the CPU time per block is past its goal.
//   bench_fwzk_write [image bytes, 1..2097151; default 2097151]
#include "BenchKit.h"
#include "CoreRig.h"
#include "DevSim.h"
#include "MonitorLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The floor is one drain of the receive queue (every 150 ms) a block and one for the session
// request. The first request waits for the dialog's first tick (50 ms) and its answer for the
// drain's phase (up to 150 ms), each block for the same phase of the tick after its drain, the end
// for one more tick: the wall time lies in floor - 50 ms .. floor + 150 ms. The goal: at most that
// upper end over the floor, plus 5 % for the timers.
constexpr double TimerSlack = 0.05;

// The CPU time of the monitor's thread per block (its timers' turns while it waits for the
// answers, mostly): 658 to 690 us today in writes of 64 KB and of the largest image (the median
// 670 us, on a shared machine); the goal leaves three times that for a loaded machine of two cores.
constexpr double CpuPerBlockGoalUs = 2000;

// The dialog's view: the write ends when the dialog closes, or when the engine stops (an error).
class TEndView : public IFwZKView {
public:
    std::function<bool()> Stopped;
    bool Ended = false;
    void FwViewChanged(const TFwZKView &) override {
        if (!Ended && Stopped && Stopped()) End();
    }
    void FwCloseDialog() override { End(); }

private:
    void End() {
        Ended = true;
        QCoreApplication::quit();
    }
};
} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{"bench_fwzk_write", "[image bytes, 1..2097151; default 2097151]"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) return 0;
    if (BenchKit::TooMany(argc, 1, usage)) return 2;
    const auto bytes = BenchKit::NumberArg(argc, argv, 1, "the image's size", 1, FwMaxSize, FwMaxSize, usage);
    if (!bytes) return 2;
    QCoreApplication app(argc, argv);
    const qint64 size = *bytes;
    QByteArray image(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        image[i] = char((i * 131 + i / 256) & 0xFF);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("image.lbi"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(image) != size) return 1;
    }

    // The simulated device (ID 3) with its modem board, answering from its own thread.
    const QHostAddress addr(QStringLiteral("127.0.10.2"));
    TSimChain chain;
    chain.AddRoot(3, QStringLiteral("A"));
    chain.Devices[0].ZK.ZK = TSimZK();
    TDevSim sim(chain, addr);
    QThread simThread;
    sim.moveToThread(&simThread);
    simThread.start();
    bool bound = false;
    QMetaObject::invokeMethod(
        &sim, [&] { bound = sim.Start(); }, Qt::BlockingQueuedConnection);
    if (!bound) {
        std::fprintf(stderr, "bench_fwzk_write: cannot bind the simulator at %s:12348\n",
                     qPrintable(addr.toString()));
        simThread.quit();
        simThread.wait();
        return 1;
    }

    TNullMonitorView view;
    const TClock clock;
    const TMsClock ms;
    TCoreRig rig(view, nullptr, TRigClocks::Real(clock, &ms));
    rig.NextSession = TFwZKEngine::DefaultRandom();
    TMonitorCore &core = rig.Core;
    TFwZKEngine &fw = rig.Fw;
    TEndView end;
    fw.SetView(&end);
    rig.St.SrvPort = 0;
    rig.St.AutoFindMax = 0;
    core.SetCurIP(addr.toString());
    core.StartUdpServer();
    if (!core.UdpActive()) return 1;
    core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
    core.SelectNode(1, 0);
    core.SelectBoard(SlotZK);
    rig.St.PendDir = DirRead;
    core.StartTimers();
    if (!fw.ButZKFwStartClick(true, path)) return 1;

    const quint32 blocks = fw.Size() / FwBlockBytes + 1;
    QElapsedTimer wall;
    const double cpu0 = ThreadCpuSeconds();
    wall.start();
    fw.FwStart();
    end.Stopped = [&fw] { return fw.State() == FwStIdle; };
    if (!end.Ended) app.exec();
    const double secs = double(wall.elapsed()) / 1000.0;
    const double cpu = ThreadCpuSeconds() - cpu0;
    core.StopTimers();
    QByteArray written;
    QMetaObject::invokeMethod(
        &sim, [&] { written = sim.Chain.Devices[0].ZK.ZK->Fw.Image[1]; }, Qt::BlockingQueuedConnection);
    simThread.quit();
    simThread.wait();

    const double pacing = (blocks + 1) * 0.150;
    std::printf("image                    %lld bytes, %u blocks\n", static_cast<long long>(size), blocks);
    std::printf("ended                    %s\n", qPrintable(fw.View().LabProgress));
    std::printf("image in the board       %s (goal: identical)\n",
                written == image ? "identical" : "DIFFERENT");
    std::printf("wall time                %.3f s (goal: the ratio below)\n", secs);
    const double goal = (pacing + 0.150) / pacing + TimerSlack;
    const bool met = secs / pacing <= goal;
    std::printf("floor ((blocks+1) x 150 ms) %.3f s\n", pacing);
    std::printf("ratio                    %.4f (goal at most %.4f: %s)\n", secs / pacing, goal,
                met ? "met" : "MISSED");
    std::printf("per block                %.2f ms (no goal)\n", secs * 1000.0 / blocks);
    const double cpuUs = cpu * 1e6 / blocks;
    const bool cpuMet = cpuUs <= CpuPerBlockGoalUs;
    std::printf("monitor CPU              %.3f s, %.1f us per block (goal at most %.0f us: %s)\n", cpu, cpuUs,
                CpuPerBlockGoalUs, cpuMet ? "met" : "MISSED");
    std::printf("last time-out            %u ms, repeats of the last block %u (no goal)\n", fw.Timeout(),
                fw.Repeat());
    return written == image && met && cpuMet ? 0 : 1;
}
