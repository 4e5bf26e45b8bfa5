// A whole modem firmware write with the real timers: the monitor core with its 150 ms receive drain
// and the engine with its 50 ms tick, over UDP on loopback, against the simulated modem board in a
// thread of its own. Reports the wall time against the pacing the write keeps (after each
// acknowledgement, the next drain and then the next tick: one drain period per block, and one for
// the session request), and the CPU time of the monitor's thread per block. The benchmark learns of
// the end from the dialog's view (no timer of its own runs in the monitor's thread). Exits with 1
// when the image differs or the wall time is past its goal.
//   bench_fwzk_write [image bytes, default 2097151]
#include "CoreAccess.h"
#include "DevSim.h"
#include "Dispatch.h"
#include "MainCore.h"
#include "MonitorLink.h"
#include "UnitGetsZK.h"
#include "uFRW_ZKCore.h"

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
    QCoreApplication app(argc, argv);
    const qint64 size = argc > 1 ? qBound<qint64>(1, atoll(argv[1]), FwMaxSize) : qint64(FwMaxSize);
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
    TScriptedDialogs dlg;
    TClock clock;
    TMonitorCore core(view, dlg, clock);
    TMsClock ms;
    TFwZKEngine fw(core, dlg, ms);
    TEndView end;
    fw.SetView(&end);
    TCoreAccess::St(core).SrvPort = 0;
    TCoreAccess::St(core).AutoFindMax = 0;
    core.SetCurIP(addr.toString());
    core.StartUdpServer();
    if (!core.UdpActive()) return 1;
    core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
    core.SelectNode(1, 0);
    core.SelectBoard(SlotZK);
    TCoreAccess::St(core).PendDir = DirRead;
    TDispatcher disp(core, dlg);
    TZKBoard &zk = core.ZK();
    zk.GetInfFW = [&fw](quint16 N, TStructDev &D, const QByteArray &P, quint8 S) { fw.GetInfFW(N, D, P, S); };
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
    std::printf("image in the board       %s\n", written == image ? "identical" : "DIFFERENT");
    std::printf("wall time                %.3f s\n", secs);
    const double goal = (pacing + 0.150) / pacing + TimerSlack;
    const bool met = secs / pacing <= goal;
    std::printf("floor ((blocks+1) x 150 ms) %.3f s\n", pacing);
    std::printf("ratio                    %.4f (goal at most %.4f: %s)\n", secs / pacing, goal,
                met ? "met" : "MISSED");
    std::printf("per block                %.2f ms\n", secs * 1000.0 / blocks);
    std::printf("monitor CPU              %.3f s, %.1f us per block\n", cpu, cpu * 1e6 / blocks);
    std::printf("last time-out            %u ms, repeats of the last block %u\n", fw.Timeout(), fw.Repeat());
    return written == image && met ? 0 : 1;
}
