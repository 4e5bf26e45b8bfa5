// Figures of the monitor with its seven windows on the offscreen platform:
//  - start: from the start of the program block to the windows built and shown, and to the first
//    discovery probe leaving for the device address (the common timer's first second);
//  - idle memory: the resident set once a chain of 14 devices is registered (the simulator runs
//    as its own process) and after some seconds of idling;
//  - one short answer through the real main window: 16 answers queued, one drain of the receive
//    queue, then the event loop's turn that paints, per answer, in normal and in debug mode;
//  - a stream of long answers: the simulator sends 8192-byte answers at the rate the receive queue
//    takes them (105 a second), each a forced log line of its hex dump; the resident set and the
//    CPU share of the monitor once a minute, and the peak.
// Exits with 1 when a goal (below) is missed: the time from start to the first probe (in the first
// run and in the median of the others), the time per short answer in normal mode, the CPU share
// over the stream, the memory after the stream's first minute. Every other figure is printed with
// "no goal".
//   bench_monitor DEVSIM-PROGRAM [runs, 2..50; default 5] [stream seconds, 0..7200; default 600, 0 none]
#include "BenchKit.h"
#include "MonitorLink.h"
#include "TextListener.h"
#include "forms/AppWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkDatagram>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {
// The goals: the main window's time per short answer against its floor in normal mode (today 1.4
// to 1.8 on a shared, loaded machine where the log's font is shaped to be measured, 3.5 to 3.6 with
// a font of one advance; the goal leaves about three times the lower figure and 1.4 times the
// higher, so that a window four times as slow misses it with either), the cost of a listener for
// text changes (the ratio with one against without, in both modes), and the CPU share under the
// stream.
constexpr double PerAnswerGoal = 5.0;
constexpr double ListenerGoal = 1.5;
constexpr double StreamCpuGoalPercent = 10;
constexpr long StreamGrowthKb = 4096;
// The time from start to the first probe. The probe waits for the common timer's first second;
// what the program adds to it is the start's cost: today the first run takes 1023 to 1072 ms
// (median 1029 ms) and later ones a median of 996 ms on a shared machine. The goal allows 250 ms
// beyond the second, more than three times the largest overrun measured, for a loaded machine of
// two cores.
constexpr double StartGoalMs = 1250;

// The settings file of a run: the loopback device address, an ephemeral local port.
bool WriteIni(const QString &Path, const QString &IP) {
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray t = "[NET]\r\nIP=" + IP.toLatin1() + "\r\nNumIPs=1\r\nIP_1=" + IP.toLatin1() +
                         "\r\nSRVPORT=0\r\n[COMMON]\r\nAUTOFIND=255\r\n";
    return f.write(t) == t.size();
}

TMonitorPlaces Places(const QTemporaryDir &Dir) {
    TMonitorPlaces p;
    p.ProgramPath = Dir.filePath(QStringLiteral("Vemrak_mon"));
    p.AppDir = Dir.path();
    p.Screen = QSize(1920, 1080);
    p.LocalAddress = QHostAddress(QHostAddress::LocalHost);
    return p;
}

long StatusKb(const char *Key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(Key)) return l.mid(int(qstrlen(Key))).trimmed().split(' ').front().toLong();
    return -1;
}

// CPU seconds of this process (user and system).
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    return V.empty() ? 0 : V[V.size() / 2];
}

// Runs the event loop until Done or Until ms of T, looking every millisecond (no busy loop).
void Wait(QElapsedTimer &T, qint64 Until, const std::function<bool()> &Done) {
    if (Done()) return;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (Done() || T.elapsed() >= Until) loop.quit();
    });
    poll.start(1);
    loop.exec();
}
// Whether every character of Font has the same advance, so that a line's width is its length
// times one advance and no line needs to be shaped to be measured.
bool FixedPitch(const QFont &Font) {
    const QFontMetricsF m(Font);
    const qreal w = m.horizontalAdvance(u'0');
    return QFontInfo(Font).fixedPitch() && m.horizontalAdvance(u'W') == w && m.horizontalAdvance(u'i') == w;
}

// The floor of the main window's short answers: the same log lines through Qt alone, a plain
// widget of the log view's size and font that measures each line as it comes (as a log view must,
// for its scroll range: by its length in a font of a fixed pitch, shaped in any other) and in the
// event loop's turn after each drain paints the lines it shows.
class TPlainLog : public QWidget {
public:
    TPlainLog(const QFont &Font, const QSize &Size) : Fixed(FixedPitch(Font)) {
        setFont(Font);
        resize(Size);
    }
    void AddLine(const QString &Line) {
        const qreal w = Fixed ? qreal(Line.size()) * QFontMetricsF(font()).horizontalAdvance(u'0')
                              : fontMetrics().horizontalAdvance(Line);
        Widest = std::max(Widest, int(w));
        Lines.push_back(Line);
        if (Lines.size() > 64) Lines.pop_front();
        update();
    }
    int Widest = 0;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        const QFontMetrics m = fontMetrics();
        const int shown = std::min(int(Lines.size()), height() / std::max(1, m.height()) + 1);
        for (int i = 0; i < shown; ++i)
            p.drawText(QPointF(2, 2 + i * m.height() + m.ascent()),
                       Lines[Lines.size() - std::size_t(shown - i)]);
    }

private:
    const bool Fixed;
    std::deque<QString> Lines;
};

// The main window's time per short answer (the root's identification, 6 bytes) in drains of 16
// answers with the event loop's turn after each drain, as the receive timer takes them, against
// the floor of the same log lines in a plain widget, in turns (processor time of the process).
struct TPerAnswer {
    BenchKit::TRatio Normal;
    BenchKit::TRatio Debug;
};
class TAnswerRig {
    QTemporaryDir Dir;
    // An address nobody answers from: the answers come from the benchmark alone.
    const QString Addr = QStringLiteral("127.0.9.24");
    const QHostAddress Peer{Addr};
    const QByteArray Answer = WithCS(QByteArray::fromHex("8003000141"));

public:
    TAnswerRig(TScriptedDialogs &Dlg, const TClock &Clock)
        : Ok(WriteIni(Dir.filePath(QStringLiteral("Vemrak_mon.ini")), Addr)), W(Places(Dir), Dlg, Clock),
          Core(W.Fmain->Core) {
        W.Fmain->show();
        QCoreApplication::processEvents();
    }
    QFont LogFont() const { return W.Fmain->Memolog->font(); }
    // Normal mode, then debug mode with the log open.
    TPerAnswer Measure(int Pairs) { return {Run(false, Pairs), Run(true, Pairs)}; }
    const bool Ok;

private:
    TAppWindows W;
    TMonitorCore &Core;

    BenchKit::TRatio Run(bool Debug, int Pairs) {
        W.Fmain->SetDebugMode(Debug);
        QCoreApplication::processEvents();
        // The lines the log shows for these answers, for the floor.
        Drain();
        TMemo *memo = W.Fmain->Memolog;
        QStringList lines;
        for (int i = std::max(0, memo->LineCount() - 16); i < memo->LineCount(); ++i)
            lines.append(memo->Line(i));
        TPlainLog plain(memo->font(), memo->viewport()->size());
        plain.show();
        QCoreApplication::processEvents();
        const BenchKit::TRatio r = BenchKit::InTurns(
            [&](long n) {
                for (long d = 0; d < n; ++d)
                    Drain();
                return n;
            },
            [&](long n) {
                for (long d = 0; d < n; ++d) {
                    for (const QString &l : lines)
                        plain.AddLine(l);
                    QCoreApplication::processEvents();
                }
                return n;
            },
            Pairs, 0.02, {}, BenchKit::ProcessCpuSeconds);
        // Per answer, not per drain.
        return {r.Figure / 16, r.Floor / 16, r.Ratio, r.Pairs};
    }
    void Drain() {
        for (int i = 0; i < 16; ++i)
            Core.UDPsrvUDPRead(Answer, Peer, DevPort);
        Core.TimerRecvTimer();
        QCoreApplication::processEvents();
    }
};

// The log's font as the system gave it: with a fixed pitch each line's width is its length times
// one advance; otherwise every line is shaped to be measured, which costs most of a short answer.
void PrintLogFont(const QFont &F) {
    const QFontInfo info(F);
    const bool fixed = FixedPitch(F);
    std::printf("  the log's font: \"%s\" asked, \"%s\" %d px given, %s (no goal)\n", qPrintable(F.family()),
                qPrintable(info.family()), info.pixelSize(),
                fixed ? "a fixed pitch (lines are not shaped to be measured)"
                      : "no fixed pitch (each line is shaped to be measured)");
}

void PrintPerAnswer(const char *Mode, const BenchKit::TRatio &R, double Goal) {
    std::printf("  %-12s %.2f us an answer against a floor of %.2f us: ratio %.2f (median of %d pairs; ",
                Mode, R.Figure * 1e6, R.Floor * 1e6, R.Ratio, R.Pairs);
    if (Goal > 0)
        std::printf("goal at most %.1f: %s)\n", Goal, R.Ratio <= Goal ? "met" : "MISSED");
    else
        std::printf("no goal)\n");
}

// The short answers with and without a listener for text changes, in one window: each against its
// floor, and the listener's cost as the ratio of the two ratios, so that the machine's load, which
// moves a figure and its floor alike, leaves it be.
int ListenerRun(const char *Program, TScriptedDialogs &Dlg, const TClock &Clock) {
    TAnswerRig rig(Dlg, Clock);
    if (!rig.Ok) return 1;
    if (!QAccessible::isActive()) {
        std::fprintf(stderr, "bench_monitor: accessibility is not active (an accessibility bus and "
                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 are needed)\n");
        return 1;
    }
    std::printf("one short answer through the main window with accessibility on (platform %s):\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf(" without a listener:\n");
    const TPerAnswer without = rig.Measure(31);
    PrintPerAnswer("normal mode", without.Normal, 0);
    PrintPerAnswer("debug mode", without.Debug, 0);
    std::fflush(stdout);
    BenchKit::TTextListener listener(Program);
    if (!listener.Listening) {
        std::fprintf(stderr, "bench_monitor: the listener did not start listening\n");
        return 1;
    }
    std::printf(" with a listener for text changes:\n");
    const TPerAnswer with = rig.Measure(31);
    PrintPerAnswer("normal mode", with.Normal, 0);
    PrintPerAnswer("debug mode", with.Debug, 0);
    const QString heard = listener.Stop();
    bool ok = true;
    const struct {
        const char *Mode;
        BenchKit::TRatio Without, With;
    } modes[] = {{"normal mode", without.Normal, with.Normal}, {"debug mode", without.Debug, with.Debug}};
    for (const auto &m : modes) {
        const double cost = m.With.Ratio / m.Without.Ratio;
        const bool met = cost <= ListenerGoal;
        ok = ok && met;
        std::printf(" %-12s with a listener against without: %.2f to the floor (%.2f in processor time; goal "
                    "at most %.1f: %s)\n",
                    m.Mode, cost, m.With.Figure / m.Without.Figure, ListenerGoal, met ? "met" : "MISSED");
    }
    std::printf(" the listener: %s (no goal)\n", qPrintable(heard));
    return ok ? 0 : 1;
}

// The monitor beside a peer that keeps sending long answers: its root answers the first probe,
// then 105 answers of 8192 bytes a second follow (the receive queue takes 16 every 150 ms).
int Stream(const char *Devsim, int Secs, TScriptedDialogs &Dlg, const TClock &Clock) {
    const QString addr = QStringLiteral("127.0.9.22");
    QProcess sim;
    sim.start(QString::fromLocal8Bit(Devsim),
              {QStringLiteral("--addr"), addr, QStringLiteral("--preset"), QStringLiteral("1"),
               QStringLiteral("--flood"), QStringLiteral("105"), QStringLiteral("--flood-size"),
               QStringLiteral("8192"), QStringLiteral("--flood-seconds"), QString::number(Secs + 30)});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "bench_monitor: the simulator did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    if (!WriteIni(dir.filePath(QStringLiteral("Vemrak_mon.ini")), addr)) return 1;
    TAppWindows w(Places(dir), Dlg, Clock);
    w.Fmain->show();
    TMemo *memo = w.Fmain->Memolog;
    const qint64 logged0 = memo->AddedChars();
    const auto logged = [&] { return memo->AddedChars() - logged0; };
    QElapsedTimer t;
    t.start();
    // The stream begins with the answer to the first probe.
    Wait(t, 10000, [&] { return logged() > 100000; });
    if (logged() <= 100000) {
        std::fprintf(stderr, "bench_monitor: no stream of answers\n");
        return 1;
    }
    const long startKb = StatusKb("VmRSS:");
    std::printf("stream of 8192-byte answers, 105 a second, for %d s (the monitor in normal mode):\n", Secs);
    std::printf("  at its start:          resident %ld kB (no goal)\n", startKb);
    t.restart();
    const double cpu0 = CpuSeconds();
    double cpuMark = cpu0;
    qint64 loggedMark = logged();
    // The memory is flat when, after the first minute (the log memo is full within seconds), the
    // resident set grows by no more than StreamGrowthKb.
    long firstKb = -1, lastKb = -1;
    for (int prev = 0; prev < Secs;) {
        const int at = qMin(prev + 60, Secs);
        // One timer for the whole minute, so the benchmark adds no wake-ups of its own.
        QEventLoop loop;
        QTimer::singleShot(qMax<qint64>(0, qint64(at) * 1000 - t.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = CpuSeconds();
        lastKb = StatusKb("VmRSS:");
        if (firstKb < 0) firstKb = lastKb;
        std::printf(
            "  after %4d s:          resident %ld kB, CPU %.0f %% over the last %d s, %.1f MB of text "
            "logged meanwhile; the memo holds %d lines, %lld characters (no goal; the whole has one)\n",
            at, lastKb, 100.0 * (cpu - cpuMark) / (at - prev), at - prev, double(logged() - loggedMark) / 1e6,
            memo->LineCount(), static_cast<long long>(memo->TextLength()));
        std::fflush(stdout);
        cpuMark = cpu;
        loggedMark = logged();
        prev = at;
    }
    const double share = 100.0 * (CpuSeconds() - cpu0) / (double(t.elapsed()) / 1000.0);
    std::printf(
        "  over the whole stream:  CPU %.1f %% (goal below), peak resident %ld kB and %.0f MB of text "
        "logged (no goal)\n",
        share, StatusKb("VmHWM:"), double(logged()) / 1e6);
    const bool cpuOk = share <= StreamCpuGoalPercent;
    const bool flat = lastKb - firstKb <= StreamGrowthKb;
    std::printf(
        "  CPU goal at most %.0f %% of one core: %s; memory after the first minute %+ld kB (flat: at most "
        "%+ld kB): %s\n",
        StreamCpuGoalPercent, cpuOk ? "met" : "MISSED", lastKb - firstKb, StreamGrowthKb,
        flat ? "met" : "MISSED");
    sim.kill();
    sim.waitForFinished(2000);
    return cpuOk && flat ? 0 : 1;
}
} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{
        "bench_monitor",
        "DEVSIM-PROGRAM [runs, 2..50; default 5] [stream seconds, 0..7200; default 600, 0 none]\n"
        "       bench_monitor --answers                      (one short answer through the window alone)\n"
        "       bench_monitor --listener LISTENER-PROGRAM    (the same without and with a listener for text "
        "changes; on a display with an accessibility bus)"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) return 0;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--answers" || mode == "--listener") {
        if (mode == "--listener" && !BenchKit::ProgramArg(argc, argv, 2, "the listener", usage)) return 2;
        if (BenchKit::TooMany(argc, mode == "--listener" ? 2 : 1, usage)) return 2;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        TScriptedDialogs dlg;
        const TClock clock;
        if (mode == "--listener") return ListenerRun(argv[2], dlg, clock);
        TAnswerRig rig(dlg, clock);
        if (!rig.Ok) return 1;
        const TPerAnswer per = rig.Measure(61);
        std::printf("one short answer through the main window against its floor (platform %s):\n",
                    qPrintable(QGuiApplication::platformName()));
        PrintLogFont(rig.LogFont());
        PrintPerAnswer("normal mode", per.Normal, PerAnswerGoal);
        PrintPerAnswer("debug mode", per.Debug, 0);
        return per.Normal.Ratio <= PerAnswerGoal ? 0 : 1;
    }
    if (!BenchKit::ProgramArg(argc, argv, 1, "the simulator", usage) || BenchKit::TooMany(argc, 3, usage))
        return 2;
    const auto runArg = BenchKit::NumberArg(argc, argv, 2, "the runs", 2, 50, 5, usage);
    const auto streamArg = BenchKit::NumberArg(argc, argv, 3, "the stream's seconds", 0, 7200, 600, usage);
    if (!runArg || !streamArg) return 2;
    const int runs = int(*runArg);
    const int streamSecs = int(*streamArg);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TScriptedDialogs dlg;
    const TClock clock;

    // Idle memory with 14 devices registered.
    const QString chainAddr = QStringLiteral("127.0.9.21");
    QProcess sim;
    sim.start(QString::fromLocal8Bit(argv[1]),
              {QStringLiteral("--addr"), chainAddr, QStringLiteral("--preset"), QStringLiteral("14")});
    if (!sim.waitForStarted(5000)) {
        std::fprintf(stderr, "bench_monitor: the simulator did not start\n");
        return 1;
    }
    QElapsedTimer t;
    t.start();
    Wait(t, 1000, [] { return false; });
    const long before = StatusKb("VmRSS:");
    QTemporaryDir dir;
    if (!WriteIni(dir.filePath(QStringLiteral("Vemrak_mon.ini")), chainAddr)) return 1;
    int used = 0;
    {
        TAppWindows w(Places(dir), dlg, clock);
        w.Fmain->show();
        const auto count = [&] {
            used = 0;
            for (int d = 1; d <= MaxDevs; ++d)
                used += w.Fmain->Core.Dev(d).Used;
            return used >= 14;
        };
        t.restart();
        Wait(t, 90000, count);
        const double found = double(t.elapsed()) / 1000.0;
        t.restart();
        Wait(t, 5000, [] { return false; });
        std::printf("chain of 14 devices:     %d registered after %.1f s (goal: all 14; the time has none)\n",
                    used, found);
        std::printf("memory at idle:          resident %ld kB (%ld kB before the windows were built), peak "
                    "%ld kB (no "
                    "goal)\n",
                    StatusKb("VmRSS:"), before, StatusKb("VmHWM:"));
    }
    sim.kill();
    sim.waitForFinished(2000);
    if (used < 14) return 1;

    // Start to first probe, with a socket of our own as the device that hears it.
    const QHostAddress probeAddr(QStringLiteral("127.0.9.20"));
    QUdpSocket device;
    if (!device.bind(probeAddr, 12348)) {
        std::fprintf(stderr, "bench_monitor: cannot bind %s:12348\n", qPrintable(probeAddr.toString()));
        return 1;
    }
    std::vector<double> shown, probe;
    for (int r = 0; r < runs; ++r) {
        QTemporaryDir runDir;
        if (!WriteIni(runDir.filePath(QStringLiteral("Vemrak_mon.ini")), probeAddr.toString())) return 1;
        while (device.hasPendingDatagrams())
            device.receiveDatagram();
        QElapsedTimer rt;
        rt.start();
        TAppWindows w(Places(runDir), dlg, clock);
        w.Fmain->show();
        QCoreApplication::processEvents();
        shown.push_back(double(rt.nsecsElapsed()) / 1e6);
        Wait(rt, 5000, [&] { return device.hasPendingDatagrams(); });
        if (!device.hasPendingDatagrams()) {
            std::fprintf(stderr, "bench_monitor: no probe within 5 s\n");
            return 1;
        }
        probe.push_back(double(rt.nsecsElapsed()) / 1e6);
        const QByteArray d = device.receiveDatagram().data();
        if (d != QByteArray::fromHex("000FF0")) {
            std::fprintf(stderr, "bench_monitor: the first datagram is not the root probe\n");
            return 1;
        }
    }
    std::printf("start to windows shown:  first %.1f ms, then median %.1f ms (%d runs; no goal)\n",
                shown.front(), Median(std::vector<double>(shown.begin() + 1, shown.end())), runs);
    const double probeMedian = Median(std::vector<double>(probe.begin() + 1, probe.end()));
    const bool startOk = probe.front() <= StartGoalMs && probeMedian <= StartGoalMs;
    std::printf("start to first probe:    first %.1f ms, then median %.1f ms (the first probe waits for the "
                "common timer's first second; goal at most %.0f ms each: %s)\n",
                probe.front(), probeMedian, StartGoalMs, startOk ? "met" : "MISSED");

    TPerAnswer per;
    {
        TAnswerRig rig(dlg, clock);
        if (!rig.Ok) return 1;
        per = rig.Measure(61);
    }
    const bool perOk = per.Normal.Ratio <= PerAnswerGoal;
    std::printf("one short answer through the main window (drains of 16, the event loop's turn after each) "
                "against the same log lines measured and painted in a plain widget, in turns:\n");
    PrintPerAnswer("normal mode", per.Normal, PerAnswerGoal);
    PrintPerAnswer("debug mode", per.Debug, 0);
    std::fflush(stdout);

    const int stream = streamSecs > 0 ? Stream(argv[1], streamSecs, dlg, clock) : 0;
    return startOk && perOk && stream == 0 ? 0 : 1;
}
