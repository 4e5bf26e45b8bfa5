// Figures of the monitor under a flood of datagrams from a stranger's address on loopback, with its
// windows on the offscreen platform and a device played by the simulator program at the device
// address, its termination board in slot 1 opened:
//  - the monitor's CPU share while the sender program floods its port from 127.0.0.9 at 10,000
//    and at 50,000 datagrams a second (nothing else going on), against the share without a flood,
//    in normal mode and in debug mode (where each dropped datagram is a line of the log);
//  - a firmware write of the termination board through its dialogs, once without a flood and
//    once while 50,000 datagrams a second arrive: whether it goes on to its end, its wall time
//    against the transfer's pacing, the requests it repeated and the board's answers that never
//    reached the monitor (the board answers every request; on loopback only the kernel drops);
//  - throughout a flood, a click every 100 ms through the event loop: a thread of its own asks
//    for it and the window's thread clicks when its loop comes to the request; the time between
//    is the click's answer;
//  - how many datagrams the kernel dropped at the monitor's socket because its buffer was full.
// Goals: CPU at most 25 % at 10,000 a second in normal mode; at 50,000 a second every click
// answered within 1 s (both modes); the write finished, under the flood in at most 1.5 times its
// pacing with every request answered, and, when the monitor's socket got the whole receive buffer
// it asks for, no datagram dropped by the kernel at it meanwhile (so none of the board's answers).
// A monitor without the privilege to force its buffer gets what the system's limit allows
// (net.core.rmem_max), and drops under the flood are then expected: they are reported without a
// goal, and the program says which goal it judged. Every other figure is printed with "no goal".
// The program exits non-zero past a goal.
//   bench_flood DEVSIM-PROGRAM SENDER-PROGRAM [seconds a rate, 3..600; default 10] [blocks, 1..1008; default
//   40]
#include "BenchKit.h"
#include "SimVT.h"
#include "TextListener.h"
#include "forms/AppWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {
constexpr double CpuGoal = 25.0;       // % of a core at 10,000 a second
constexpr double ClickGoalMs = 1000;   // at 50,000 a second
constexpr double WriteGoalRatio = 1.5; // the write's wall time to its pacing at 50,000 a second
// How many times the datagrams the monitor takes of the debug mode's flood without a listener for
// text changes it may take with one.
constexpr double ListenerGoal = 1.5;
const QString DeviceAddr = QStringLiteral("127.0.0.2");
const QString StrangerAddr = QStringLiteral("127.0.0.9");

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

qint64 NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What the kernel holds for the UDP socket bound to Port (from /proc/net/udp): the bytes waiting
// to be read and the datagrams dropped because its buffer was full.
struct TSocketQueue {
    qint64 Waiting = -1;
    qint64 Dropped = -1;
};
TSocketQueue KernelQueue(quint16 Port) {
    TSocketQueue q;
    QFile f(QStringLiteral("/proc/net/udp"));
    if (!f.open(QIODevice::ReadOnly)) return q;
    const QByteArray portHex = QByteArray::number(Port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &l : f.readAll().split('\n')) {
        const QList<QByteArray> c = l.simplified().split(' ');
        if (c.size() < 13 || !c[1].endsWith(':' + portHex)) continue;
        const QList<QByteArray> queues = c[4].split(':');
        if (queues.size() == 2) q.Waiting = queues[1].toLongLong(nullptr, 16);
        q.Dropped = c.last().toLongLong();
    }
    return q;
}

// Runs the event loop for Ms milliseconds with one timer, so that the wait adds no wake-ups.
void Idle(int Ms) {
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until Done or Ms have passed.
bool WaitFor(const std::function<bool()> &Done, int Ms) {
    QElapsedTimer t;
    t.start();
    while (!Done() && t.elapsed() < Ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return Done();
}

// Clicks through the event loop. A thread of its own asks for a click every 100 ms, one at a
// time; the window's thread answers when its loop comes to the request, with a press and a
// release on Target. Latencies are in ms; a click still unanswered at Stop counts until then.
class TClickProbe : public QObject {
public:
    explicit TClickProbe(QWidget *Widget) : Target(Widget) {}
    ~TClickProbe() override { Stop(); }
    void Start() {
        Latencies.clear();
        Run = true;
        Outstanding = false;
        Thread = std::thread([this] {
            while (Run) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (!Run || Outstanding) continue;
                Asked = NowNs();
                Outstanding = true;
                QCoreApplication::postEvent(this, new QEvent(ClickType));
            }
        });
    }
    std::vector<double> Stop() {
        if (Thread.joinable()) {
            Run = false;
            Thread.join();
            if (Outstanding) Latencies.push_back(double(NowNs() - Asked) / 1e6);
            Outstanding = false;
        }
        return Latencies;
    }

protected:
    bool event(QEvent *E) override {
        if (E->type() != ClickType) return QObject::event(E);
        if (!Outstanding) return true;
        Latencies.push_back(double(NowNs() - Asked) / 1e6);
        const QPointF at(Target->width() / 2.0, Target->height() / 2.0);
        const QPointF global = Target->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &release);
        Outstanding = false;
        return true;
    }

private:
    static constexpr QEvent::Type ClickType = QEvent::Type(QEvent::User + 18);
    QWidget *Target;
    std::thread Thread;
    std::atomic<bool> Run{false};
    std::atomic<bool> Outstanding{false};
    std::atomic<qint64> Asked{0};
    std::vector<double> Latencies;
};

struct TClicks {
    double Median = 0;
    double Max = 0;
    std::size_t Count = 0;
};

TClicks Summary(std::vector<double> V) {
    TClicks c;
    if (V.empty()) return c;
    std::sort(V.begin(), V.end());
    c.Median = V[V.size() / 2];
    c.Max = V.back();
    c.Count = V.size();
    return c;
}

// The sender program flooding the monitor's port from the stranger's address.
class TFlood {
public:
    TFlood(const char *Program, quint16 Port, int Rate, int Seconds) {
        P.start(QString::fromLocal8Bit(Program),
                {StrangerAddr, QStringLiteral("127.0.0.1"), QString::number(Port), QString::number(Rate),
                 QString::number(Seconds)});
        Started = P.waitForStarted(5000);
    }
    ~TFlood() { Stop(); }
    // Stops the sender; returns what it reports of its sending.
    QString Stop() {
        if (P.state() != QProcess::NotRunning) {
            P.terminate();
            P.waitForFinished(5000);
        }
        Report += QString::fromLocal8Bit(P.readAllStandardOutput()).trimmed();
        return Report;
    }
    bool Started = false;

private:
    QProcess P;
    QString Report;
};

struct TFlooded {
    QString Report;
    double Cpu = 0;
    TClicks Clicks;
    // The datagrams the kernel dropped at the monitor's socket, -1 when unknown.
    qint64 Dropped = -1;
};

// The datagrams of a flood that the monitor took a second: those sent less those the kernel
// dropped at its socket, over the sender's time; 0 when unknown.
double Taken(const TFlooded &F) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^sent (\\d+) in ([0-9.]+) s")).match(F.Report);
    const double secs = m.hasMatch() ? m.captured(2).toDouble() : 0;
    if (F.Dropped < 0 || secs <= 0) return 0;
    return double(m.captured(1).toLongLong() - F.Dropped) / secs;
}

struct TWrite {
    bool Finished = false;
    double Wall = 0;
    quint32 Requests = 0;
};

// The requests sent to the termination board and its answers taken, counted by the monitor.
struct TBoardCount {
    quint32 Requests = 0;
    quint32 Answers = 0;
};
TBoardCount BoardCount(TFmain &F) {
    const TBRDS &b = F.Core.Dev(1).Brds[1];
    return {b.Requests, b.Answers};
}

// The firmware write as an operator starts it: the board's firmware button, the file chosen in
// the termination board dialog, its start button; the flash dialog runs the job and closes by
// itself at its end, then the termination board dialog is closed.
TWrite WriteFirmware(TAppWindows &W, TScriptedDialogs &Dlg, const QString &File) {
    TFmain *f = W.Fmain.get();
    TFVT *fvt = W.FVT.get();
    TFRW *frw = W.FRW.get();
    const quint32 before = f->Core.Dev(1).Brds[1].Requests;
    TWrite r;
    QTimer poll;
    bool acted = false;
    QObject::connect(&poll, &QTimer::timeout, fvt, [&] {
        if (acted || !fvt->isVisible() || frw->isVisible()) return;
        acted = true;
        poll.stop();
        Dlg.Files = {File};
        QTest::mouseClick(fvt->ButOpenFileFW, Qt::LeftButton);
        // In debug mode the flash dialog stays open at the end: the operator closes it then. An
        // operator also closes a job that has not ended after ten minutes.
        QElapsedTimer t;
        t.start();
        QTimer end;
        QObject::connect(&end, &QTimer::timeout, frw, [&] {
            if (frw->isVisible() && (f->Core.VT().Frw().Finished() || t.elapsed() > 600000)) frw->close();
        });
        end.start(50);
        QTest::mouseClick(fvt->ButFwStart, Qt::LeftButton);
        r.Wall = double(t.nsecsElapsed()) / 1e9;
        r.Finished = f->Core.VT().Frw().Finished();
        fvt->close();
    });
    poll.start(20);
    QTest::mouseClick(f->VTPanel->ButVT_FW, Qt::LeftButton);
    r.Requests = f->Core.Dev(1).Brds[1].Requests - before;
    return r;
}

// The longest click has its goal where Goal is set; the median has none.
void PrintClicks(const char *What, const TClicks &C, bool Goal) {
    std::printf("  %-34s %zu clicks, median %.1f ms (no goal), longest %.1f ms", What, C.Count, C.Median,
                C.Max);
    if (Goal)
        std::printf(" (goal at most %.0f ms: ratio %.3f)\n", ClickGoalMs, C.Max / ClickGoalMs);
    else
        std::printf(" (no goal)\n");
}
} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{
        "bench_flood",
        "[--listener LISTENER-PROGRAM] DEVSIM-PROGRAM SENDER-PROGRAM [seconds a rate, 3..600; "
        "default 10] [blocks of the write, 1..1008; default 40]\n"
        "  (with --listener: only the flood of 50,000 a second in debug mode, without and with "
        "a listener for text changes; on a display with an accessibility bus)"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) return 0;
    // The arguments after the listener's.
    const char *listener = nullptr;
    if (argc > 1 && std::string(argv[1]) == "--listener") {
        if (!BenchKit::ProgramArg(argc, argv, 2, "the listener", usage)) return 2;
        listener = argv[2];
    }
    const int o = listener ? 2 : 0;
    if (!BenchKit::ProgramArg(argc, argv, o + 1, "the simulator", usage) ||
        !BenchKit::ProgramArg(argc, argv, o + 2, "the sender", usage) ||
        BenchKit::TooMany(argc, o + 4, usage))
        return 2;
    const auto secArg = BenchKit::NumberArg(argc, argv, o + 3, "the seconds a rate", 3, 600, 10, usage);
    const auto blockArg = BenchKit::NumberArg(argc, argv, o + 4, "the write's blocks", 1, 1008, 40, usage);
    if (!secArg || !blockArg) return 2;
    const char *sim = argv[o + 1];
    const char *sender = argv[o + 2];
    const int secs = int(*secArg);
    const int blocks = int(*blockArg);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QTemporaryDir dir;
    QFile chain(dir.filePath(QStringLiteral("chain.json")));
    if (!chain.open(QIODevice::WriteOnly)) return 1;
    chain.write(R"({"id": 3, "name": "VT", "vt": {"5": {"version": "2.10", "modules": [13, 9, 7]}}})");
    chain.close();
    QFile qrb(dir.filePath(QStringLiteral("vt53.qrb")));
    if (!qrb.open(QIODevice::WriteOnly)) return 1;
    qrb.write(SimQrbFile(blocks));
    qrb.close();
    QProcess simProc;
    simProc.start(QString::fromLocal8Bit(sim),
                  {QStringLiteral("--addr"), DeviceAddr, QStringLiteral("--chain"), chain.fileName()});
    if (!simProc.waitForStarted(5000) || !simProc.waitForReadyRead(5000)) {
        std::fprintf(stderr, "bench_flood: the simulator did not start\n");
        return 1;
    }
    QFile ini(dir.filePath(QStringLiteral("Vemrak_mon.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write("[NET]\r\nIP=" + DeviceAddr.toLatin1() + "\r\nNumIPs=1\r\nIP_1=" + DeviceAddr.toLatin1() +
              "\r\nSRVPORT=0\r\n[COMMON]\r\nAUTOFIND=1\r\n");
    ini.close();

    TScriptedDialogs dlg;
    const TClock clock;
    TMonitorPlaces places;
    places.ProgramPath = dir.filePath(QStringLiteral("Vemrak_mon"));
    places.AppDir = dir.path();
    places.Screen = QSize(1920, 1080);
    places.LocalAddress = QHostAddress(QHostAddress::LocalHost);
    TAppWindows w(places, dlg, clock);
    TFmain *f = w.Fmain.get();
    f->show();
    if (!WaitFor([&] { return f->Core.Dev(1).Used != 0; }, 10000)) {
        std::fprintf(stderr, "bench_flood: the device did not register\n");
        return 1;
    }
    const quint16 port = f->Core.BoundPort();
    const int granted = f->Core.RxBufferSize();
    const bool fullBuffer = granted >= RxBufferBytes;
    std::printf("The monitor's socket: receive buffer of %d bytes granted, it asks for %d: %s\n", granted,
                RxBufferBytes,
                fullBuffer
                    ? "the whole buffer (the write under the flood is judged with no datagram dropped)"
                    : "less (no privilege to pass net.core.rmem_max: the write under the flood is judged "
                      "with every request answered, the kernel's drops without a goal)");
    // The device opened and its termination board read, as the operator clicks them.
    const QRect node = f->DevTree->visualItemRect(f->Nodes.Dev(1));
    QTest::mouseClick(f->DevTree->viewport(), Qt::LeftButton, {}, node.center());
    if (!WaitFor([&] { return f->DevPanel->PanDevPar->Visible(); }, 5000)) {
        std::fprintf(stderr, "bench_flood: the device did not open\n");
        return 1;
    }
    QTest::mouseClick(f->DevPanel->BrdButtons[1], Qt::LeftButton);
    if (!WaitFor([&] { return f->Core.Dev(1).Brds[1].InfoRead != 0; }, 5000)) {
        std::fprintf(stderr, "bench_flood: the termination board did not answer\n");
        return 1;
    }
    TClickProbe probe(f->TopBar->LabRWstat);
    // A flood at Rate a second while Run runs: what the sender reports, how many datagrams the
    // kernel dropped at the monitor's socket meanwhile, the monitor's CPU share from the flood's
    // start to the end of Run, and the clicks, asked from before the flood starts. The sender
    // stops by itself after Seconds, so that a window that cannot take its turns comes back once
    // the flood is over, and its clicks show how long it was away. After the flood the monitor
    // takes what is left in its socket before anything else is asked of it.
    const auto flooded = [&](int Rate, int Seconds, const std::function<void()> &Run) {
        TFlooded r;
        const TSocketQueue q0 = KernelQueue(port);
        probe.Start();
        TFlood flood(sender, port, Rate, Seconds);
        if (!flood.Started) {
            probe.Stop();
            return r;
        }
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = CpuSeconds();
        Idle(500);
        Run();
        r.Cpu = 100.0 * (CpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
        r.Clicks = Summary(probe.Stop());
        const TSocketQueue q1 = KernelQueue(port);
        r.Report = flood.Stop();
        Idle(500);
        if (q0.Dropped >= 0 && q1.Dropped >= 0) {
            r.Dropped = q1.Dropped - q0.Dropped;
            r.Report += QStringLiteral("; the kernel dropped %1 at the monitor's socket (its buffer full)")
                            .arg(r.Dropped);
        }
        r.Report += QStringLiteral(" (the load: no goal)");
        return r;
    };

    if (listener) {
        // The debug mode's flood, where each dropped datagram is a line of the log and so a text
        // change for a listener: without one, then with one, in this window.
        f->SetDebugMode(true);
        std::printf(
            "Datagrams from a stranger's address at the monitor's port, 50000 a second for %d s, debug "
            "mode, accessibility on (platform %s):\n",
            secs, qPrintable(QGuiApplication::platformName()));
        const TFlooded quiet = flooded(50000, secs + 2, [&] { Idle(secs * 1000); });
        BenchKit::TTextListener ear(listener);
        if (!ear.Listening) {
            std::fprintf(stderr, "bench_flood: the listener did not start listening\n");
            return 1;
        }
        const TFlooded heard = flooded(50000, secs + 2, [&] { Idle(secs * 1000); });
        const QString said = ear.Stop();
        simProc.terminate();
        simProc.waitForFinished(3000);
        if (quiet.Report.isEmpty() || heard.Report.isEmpty()) {
            std::fprintf(stderr, "bench_flood: the sender did not start\n");
            return 1;
        }
        std::printf("  without a listener:                CPU %.1f %% of a core (no goal)\n", quiet.Cpu);
        PrintClicks("clicks:", quiet.Clicks, true);
        std::printf("  %-34s %s\n", "the sender:", qPrintable(quiet.Report));
        // The monitor keeps to one core under this flood, so its share says little of the cost.
        std::printf(
            "  with a listener for text changes:  CPU %.1f %% of a core, %.2f times the share without "
            "(no goal: the flood fills the monitor's core either way)\n",
            heard.Cpu, heard.Cpu / std::max(quiet.Cpu, 0.1));
        PrintClicks("clicks:", heard.Clicks, true);
        std::printf("  %-34s %s\n", "the sender:", qPrintable(heard.Report));
        std::printf("  %-34s %s (no goal)\n", "the listener:", qPrintable(said));
        // What the monitor took of the flood a second (what the kernel did not drop for a full
        // buffer): the listener's cost is how much less it takes with one.
        const double takenQuiet = Taken(quiet), takenHeard = Taken(heard);
        const double cost = takenQuiet / std::max(takenHeard, 1.0);
        const bool costOk = takenQuiet > 0 && takenHeard > 0 && cost <= ListenerGoal;
        std::printf(
            "  datagrams taken a second:          %.0f without a listener, %.0f with one: %.2f times as "
            "many without (goal at most %.1f: %s)\n",
            takenQuiet, takenHeard, cost, ListenerGoal, costOk ? "met" : "MISSED");
        const bool ok = quiet.Clicks.Max <= ClickGoalMs && heard.Clicks.Max <= ClickGoalMs;
        std::printf(
            "\nGoals: clicks answered within %.0f ms without and with a listener: %s; a listener costs "
            "at most %.1f times the datagrams taken: %s\n",
            ClickGoalMs, ok ? "met" : "MISSED", ListenerGoal, costOk ? "met" : "MISSED");
        return ok && costOk ? 0 : 1;
    }

    double cpu10k = 0;
    TClicks clicks50k[2], clicksWrite;
    for (const bool debug : {false, true}) {
        // In debug mode every dropped datagram is a line of the log.
        f->SetDebugMode(debug);
        std::printf("%sDatagrams from a stranger's address (%s) at the monitor's port, %d s a rate, %s:\n",
                    debug ? "\n" : "", qPrintable(StrangerAddr), secs,
                    debug ? "debug mode (each one a line of the log)" : "normal mode");
        double cpu0 = CpuSeconds();
        Idle(secs * 1000);
        std::printf("  no flood:                          CPU %.1f %% of a core (no goal)\n",
                    100.0 * (CpuSeconds() - cpu0) / secs);
        for (const int rate : {10000, 50000}) {
            const TFlooded r = flooded(rate, secs + 2, [&] { Idle(secs * 1000); });
            if (r.Report.isEmpty()) {
                std::fprintf(stderr, "bench_flood: the sender did not start\n");
                return 1;
            }
            std::printf("  %6d a second:                   CPU %.1f %% of a core", rate, r.Cpu);
            if (rate == 10000 && !debug) {
                cpu10k = r.Cpu;
                std::printf(" (goal at most %.0f %%: ratio %.3f)", CpuGoal, r.Cpu / CpuGoal);
            } else {
                std::printf(" (no goal)");
            }
            std::printf("\n");
            PrintClicks("clicks:", r.Clicks, rate == 50000);
            std::printf("  %-34s %s\n", "the sender:", qPrintable(r.Report));
            if (rate == 50000) clicks50k[debug ? 1 : 0] = r.Clicks;
        }
    }
    f->SetDebugMode(false);

    // The first block goes 20 ms after the dialog shows; each further one 20 ms after the
    // answer to the one before, which the 150 ms drain takes.
    const double pacing = 0.020 + (blocks + 1) * 0.150;
    std::printf("\nFirmware write of the termination board (%d blocks of 512 and the descriptor; pacing "
                "20 ms + %d x 150 ms = %.3f s):\n",
                blocks, blocks + 1, pacing);
    // The board's answers that never reached the monitor: requests less answers, counted once the
    // monitor has taken what was left in its socket.
    const TBoardCount quiet0 = BoardCount(*f);
    const TWrite quiet = WriteFirmware(w, dlg, qrb.fileName());
    Idle(500);
    const TBoardCount quiet1 = BoardCount(*f);
    const qint64 quietLost =
        qint64(quiet1.Requests - quiet0.Requests) - qint64(quiet1.Answers - quiet0.Answers);
    std::printf("  no flood:                          %s in %.3f s (ratio %.3f, no goal), %u requests, %lld "
                "answers lost (no goal)\n",
                quiet.Finished ? "finished" : "NOT finished", quiet.Wall, quiet.Wall / pacing, quiet.Requests,
                static_cast<long long>(quietLost));
    TWrite loud;
    const TBoardCount loud0 = BoardCount(*f);
    const TFlooded r = flooded(50000, 900, [&] { loud = WriteFirmware(w, dlg, qrb.fileName()); });
    const TBoardCount loud1 = BoardCount(*f);
    const qint64 loudLost = qint64(loud1.Requests - loud0.Requests) - qint64(loud1.Answers - loud0.Answers);
    clicksWrite = r.Clicks;
    const bool loudPaced = loud.Wall / pacing <= WriteGoalRatio;
    std::printf("  50000 a second:                    %s in %.3f s (ratio %.3f, goal at most %.1f: %s), %u "
                "requests (%d repeated, no goal), CPU %.1f %% of a core (no goal)\n",
                loud.Finished ? "finished" : "NOT finished", loud.Wall, loud.Wall / pacing, WriteGoalRatio,
                loudPaced ? "met" : "MISSED", loud.Requests, int(loud.Requests) - int(quiet.Requests), r.Cpu);
    // The kernel drops whatever arrives while the socket's buffer is full, the board's answers as
    // the stranger's datagrams: only a flood of which it dropped nothing lost none of them for sure.
    // With less than the whole buffer drops are expected, and the board's answers are counted.
    const bool loudKept = loudLost == 0 && (!fullBuffer || r.Dropped == 0);
    if (fullBuffer)
        std::printf(
            "  %-34s %lld, the kernel dropped %lld datagrams at the monitor's socket during the flood "
            "(the whole buffer: goal 0 each: %s)\n",
            "answers of the board lost:", static_cast<long long>(loudLost), static_cast<long long>(r.Dropped),
            loudKept ? "met" : "MISSED");
    else
        std::printf("  %-34s %lld (goal 0: %s); the kernel dropped %lld datagrams at the monitor's socket "
                    "during the flood (a buffer of %d bytes: no goal)\n",
                    "answers of the board lost:", static_cast<long long>(loudLost),
                    loudKept ? "met" : "MISSED", static_cast<long long>(r.Dropped), granted);
    PrintClicks("clicks during the write:", clicksWrite, true);
    std::printf("  %-34s %s\n", "the sender:", qPrintable(r.Report));
    simProc.terminate();
    simProc.waitForFinished(3000);

    const bool cpuOk = cpu10k <= CpuGoal;
    const bool clicksOk =
        clicks50k[0].Max <= ClickGoalMs && clicks50k[1].Max <= ClickGoalMs && clicksWrite.Max <= ClickGoalMs;
    const bool writeOk = quiet.Finished && loud.Finished;
    const bool floodWriteOk = loudPaced && loudKept;
    std::printf(
        "\nGoals: CPU at 10,000 a second in normal mode at most %.0f %%: %s; clicks answered within "
        "%.0f ms at 50,000 a second in both modes: %s; the write goes on to its end: %s; under the "
        "flood in at most %.1f times its pacing, %s: %s\n",
        CpuGoal, cpuOk ? "met" : "MISSED", ClickGoalMs, clicksOk ? "met" : "MISSED",
        writeOk ? "met" : "MISSED", WriteGoalRatio,
        fullBuffer
            ? "with no datagram dropped by the kernel and no answer of the board lost (the whole buffer)"
            : "every request of the board answered (less than the whole buffer)",
        floodWriteOk ? "met" : "MISSED");
    return cpuOk && clicksOk && writeOk && floodWriteOk ? 0 : 1;
}
