// Answers per second through the answer parser and its dispatch: board answers of the selected
// device to a decoder, identification refreshes of known devices, network answers, and datagrams
// that are rejected early (Google Benchmark; figures without a goal). Then the goals: the board
// answer alone and 16 queued answers with one drain, each as a ratio to its floor, a plain pass
// over the same datagrams that copies each one (as taking it off the socket does) and checks its
// checksum, measured in turns with it in this run. The program prints both ratios against their
// goal and exits non-zero when one is past it.
//   bench_core [Google Benchmark flags]
#include "BenchKit.h"
#include "CoreRig.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
struct TBench {
    TNullMonitorView View;
    TCoreRig Rig{View, nullptr, TRigClocks::At(QDateTime(QDate(2024, 1, 1), QTime(0, 0)))};
    TMonitorCore &Core = Rig.Core;
    TBench() {
        Core.SetCurIP(QStringLiteral("127.0.0.2"));
        Core.UpdateStatusBar();
        Core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
        Core.ParseAnswer(WithCS(QByteArray::fromHex("802350000101424242")));
        Rig.St.CurDev = Rig.St.CurDevPtr = 2;
        Rig.St.CurBrd = Rig.St.CurBrdPtr = 4;
        Rig.St.PendDir = 1;
        Rig.St.PendCmd = 0x15;
        Core.SetBoardDecoder(4, [](quint16, TStructDev &D, const QByteArray &P, quint8 S) {
            D.Brds[S].Info[2] = qint32(P.size());
            return true;
        });
    }
};

constexpr const char *RateGoal = "no goal (its ratio to the floor has one)";
constexpr const char *NoGoal = "no goal";

void Run(benchmark::State &State, const QByteArray &Datagram, bool Debug, const char *Label) {
    TBench b;
    b.Rig.St.DebugMode = Debug;
    for (auto _ : State)
        b.Core.ParseAnswer(Datagram);
    State.SetItemsProcessed(State.iterations());
    State.counters["answers/s"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    State.SetLabel(Label);
}

const QByteArray BoardAnswer = WithCS(QByteArray::fromHex("802304"
                                                          "15") +
                                      QByteArray(40, '\x11'));
const QByteArray IdentAnswer = WithCS(QByteArray::fromHex("802350"
                                                          "00"
                                                          "0101") +
                                      QByteArray(32, 'N'));
const QByteArray NetAnswer = WithCS(QByteArray::fromHex("8003"
                                                        "1112ab64000a000005ffffff000a0000010a000009") +
                                    "public");
const QByteArray BadCS = QByteArray::fromHex("80230415000000");
} // namespace

BENCHMARK_CAPTURE(Run, board_answer, BoardAnswer, false, RateGoal);
BENCHMARK_CAPTURE(Run, board_answer_debug_log, BoardAnswer, true, NoGoal);
BENCHMARK_CAPTURE(Run, identification, IdentAnswer, false, NoGoal);
BENCHMARK_CAPTURE(Run, network_answer, NetAnswer, false, NoGoal);
BENCHMARK_CAPTURE(Run, rejected_checksum, BadCS, false, NoGoal);

// The receive path as the endpoint sees it: 16 answers queued, then one drain.
static void Drain16(benchmark::State &State) {
    TBench b;
    const QHostAddress peer(QStringLiteral("127.0.0.2"));
    for (auto _ : State) {
        for (int i = 0; i < 16; ++i)
            b.Core.UDPsrvUDPRead(BoardAnswer, peer, DevPort);
        b.Core.TimerRecvTimer();
    }
    State.counters["answers/s"] =
        benchmark::Counter(16.0 * double(State.iterations()), benchmark::Counter::kIsRate);
    State.SetLabel(RateGoal);
}
BENCHMARK(Drain16);

namespace {
// The goals: the time an answer takes at most, as a multiple of its floor. Today a board answer
// takes 3.7 to 5.8 times its floor and an answer of the drain 4.3 to 6.6 times on a shared, loaded
// machine; each goal leaves about two and a half times the lower figure, so that a path taking four
// times as long misses it.
struct TGoal {
    const char *What;
    double MaxRatio;
};
constexpr TGoal BoardGoal{"board answer", 12.0};
constexpr TGoal DrainGoal{"16 queued + one drain", 14.0};
constexpr int Pairs = 301;

// The floor of Count answers: each datagram copied and its checksum checked, nothing else.
long FloorPass(const QByteArray &Datagram, long Count, long &Sink) {
    for (long i = 0; i < Count; ++i) {
        const QByteArray copy(Datagram.constData(), Datagram.size());
        Sink += BenchKit::PlainChecksumOk(copy.constData(), std::size_t(copy.size())) ? 1 : 0;
    }
    return Count;
}

bool Judge(const TGoal &Goal, const BenchKit::TRatio &R, double AnswersAStep) {
    const bool ok = R.Ratio <= Goal.MaxRatio;
    std::printf("  %-24s %.1f ns an answer (%.2f M/s) against a floor of %.1f ns: ratio %.2f (median of %d "
                "pairs; goal at most %.1f: %s)\n",
                Goal.What, R.Figure * 1e9 / AnswersAStep, AnswersAStep / R.Figure / 1e6,
                R.Floor * 1e9 / AnswersAStep, R.Ratio, R.Pairs, Goal.MaxRatio, ok ? "met" : "MISSED");
    return ok;
}
} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{"bench_core", "[Google Benchmark flags, e.g. --benchmark_filter=REGEX]"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) {
        std::printf("Runs the answer path's figures, then the goals of the board answer and the drain as "
                    "ratios to their floor (--benchmark_filter=none runs the goals alone).\n");
        BenchKit::ForwardHelp(argv[0], [](int *N, char **A) { benchmark::Initialize(N, A); });
        return 0;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        usage.Print(stderr);
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nGoals: the time an answer takes against its floor, a copy of the same datagram and a "
                "check of its checksum, measured in turns (processor time of this thread):\n");
    long sink = 0;
    TBench one;
    const BenchKit::TRatio board = BenchKit::InTurns(
        [&](long n) {
            for (long i = 0; i < n; ++i)
                one.Core.ParseAnswer(BoardAnswer);
            return n;
        },
        [&](long n) { return FloorPass(BoardAnswer, n, sink); }, Pairs);
    TBench drain;
    const QHostAddress peer(QStringLiteral("127.0.0.2"));
    const BenchKit::TRatio drained = BenchKit::InTurns(
        [&](long n) {
            for (long d = 0; d < n; ++d) {
                for (int i = 0; i < 16; ++i)
                    drain.Core.UDPsrvUDPRead(BoardAnswer, peer, DevPort);
                drain.Core.TimerRecvTimer();
            }
            return n;
        },
        [&](long n) { return FloorPass(BoardAnswer, 16 * n, sink) / 16; }, Pairs);
    const bool boardOk = Judge(BoardGoal, board, 1);
    const bool drainOk = Judge(DrainGoal, drained, 16);
    benchmark::DoNotOptimize(sink);
    return boardOk && drainOk ? 0 : 1;
}
