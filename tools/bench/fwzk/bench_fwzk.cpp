// The monitor's CPU time per firmware block, in process and without sockets: the dialog's tick
// whose step scans the block flags and sends the block (framing, checksum, the log line of the
// datagram), then the block's acknowledgement through the receive queue, the answer parser, the
// modem board's decoder and the engine. One session writes an image of 2 MB less one byte (8192 blocks).
// Google Benchmark gives the figures (no goal). The block cycle's goal is a ratio: its processor
// time against its floor, a bare copy of the same 256-byte block into a packet and the checksums
// of that packet and of its acknowledgement, measured in turns with it in this run. The program
// prints the ratio against its goal and exits non-zero past it.
//   bench_fwzk [Google Benchmark flags]
#include "BenchKit.h"
#include "CoreRig.h"
#include "MonitorLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
// The block cycle against its floor: today 31 to 40 times on a shared, loaded machine (156 to 167
// while each step scanned every block's flags); the goal leaves about two and a half times the
// lower figure, so that a cycle taking four times as long misses it.
constexpr double BlockCycleGoalRatio = 80.0;
constexpr int Pairs = 301;

struct TRig {
    TNullMonitorView View;
    TCoreRig Rig{View, nullptr, TRigClocks::At(QDateTime(QDate(2024, 1, 1), QTime(0, 0)))};
    TMonitorCore &Core = Rig.Core;
    TFwZKEngine &Fw = Rig.Fw;
    TStepMsClock &Ms = Rig.Ms;
    QTemporaryDir Tmp;
    QString Path;
    // The acknowledgement datagram of every block, from the modem board of the device with ID 3.
    std::vector<QByteArray> Acks;

    TRig() {
        Core.SetCurIP(QStringLiteral("127.0.0.2"));
        Core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
        Core.SelectNode(1, 0);
        Core.SelectBoard(SlotZK);
        Rig.St.PendDir = DirRead;
        Path = Tmp.filePath(QStringLiteral("image.cbi"));
        QFile f(Path);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(qsizetype(FwMaxSize), '\x3C'));
        for (quint32 k = 0; k <= FwMaxSize / FwBlockBytes; ++k)
            Acks.push_back(WithCS(QByteArray::fromHex("8043") + TFwZKEngine::Header(CmdZKFwMcu, k, true)));
    }
    void NewSession() {
        Fw.FwStop();
        Fw.ButZKFwStartClick(false, Path);
        Fw.FwStart();
        Fw.TimerRWTimer();
        Fw.GetInfFW(1, Core.Dev(1), TFwZKEngine::Header(CmdZKFwMcu, 0x1234, false), SlotZK);
    }
};

void BM_FwBlockCycle(benchmark::State &State) {
    TRig r;
    const QHostAddress peer(QStringLiteral("127.0.0.2"));
    r.NewSession();
    for (auto _ : State) {
        r.Fw.TimerRWTimer();
        if (r.Fw.State() != FwStBlocks) {
            State.PauseTiming();
            r.NewSession();
            State.ResumeTiming();
            continue;
        }
        r.Ms.T += 150;
        r.Core.UDPsrvUDPRead(r.Acks[r.Fw.Block()], peer, DevPort);
        r.Core.TimerRecvTimer();
    }
    State.SetItemsProcessed(State.iterations());
    State.SetLabel("no goal (its ratio to the floor has one)");
}
BENCHMARK(BM_FwBlockCycle)->Unit(benchmark::kMicrosecond);

// The start: the 2 MB image read from its file, the flags cleared and the job's blocks marked.
void BM_FwStartClick(benchmark::State &State) {
    TRig r;
    for (auto _ : State)
        benchmark::DoNotOptimize(r.Fw.ButZKFwStartClick(false, r.Path));
    State.SetLabel("no goal");
}
BENCHMARK(BM_FwStartClick)->Unit(benchmark::kMillisecond);
// The floor of a block: its bytes copied into a packet behind the three header bytes, as a block
// goes out, and the checksums of that packet and of the block's acknowledgement; nothing else.
long FloorPass(const quint8 *Image, const std::vector<QByteArray> &Acks, quint32 &Next, long Count,
               long &Sink) {
    for (long i = 0; i < Count; ++i) {
        const quint32 k = Next;
        Next = (Next + 1) % quint32(Acks.size() - 1);
        QByteArray p(3 + FwBlockBytes, Qt::Uninitialized);
        p[0] = char(CmdZKFwMcu);
        p[1] = char(k & 0xFF);
        p[2] = char((k >> 8) | 0x80);
        std::memcpy(p.data() + 3, Image + std::size_t(k) * FwBlockBytes, FwBlockBytes);
        Sink += BenchKit::PlainChecksumOk(p.constData(), std::size_t(p.size())) ? 1 : 0;
        const QByteArray &a = Acks[k];
        Sink += BenchKit::PlainChecksumOk(a.constData(), std::size_t(a.size())) ? 1 : 0;
    }
    return Count;
}
} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{"bench_fwzk", "[Google Benchmark flags, e.g. --benchmark_filter=REGEX]"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) {
        std::printf("Runs the firmware write's figures, then the goal of the block cycle as a ratio to its "
                    "floor (--benchmark_filter=none runs the goal alone).\n");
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

    TRig r;
    const QHostAddress peer(QStringLiteral("127.0.0.2"));
    r.NewSession();
    long sink = 0;
    quint32 next = 0;
    const BenchKit::TRatio cycle = BenchKit::InTurns(
        [&](long n) {
            long done = 0;
            for (; done < n && r.Fw.State() == FwStBlocks; ++done) {
                r.Fw.TimerRWTimer();
                r.Ms.T += 150;
                r.Core.UDPsrvUDPRead(r.Acks[r.Fw.Block()], peer, DevPort);
                r.Core.TimerRecvTimer();
            }
            return done;
        },
        [&](long n) { return FloorPass(r.Fw.Data(), r.Acks, next, n, sink); }, Pairs, 0.002,
        // A session with fewer blocks left than the turn takes is followed by a new one, untimed.
        [&](long n) {
            if (r.Fw.State() != FwStBlocks || r.Fw.Block() + quint64(n) >= r.Acks.size()) r.NewSession();
        });
    benchmark::DoNotOptimize(sink);
    const bool met = cycle.Ratio <= BlockCycleGoalRatio;
    std::printf("\nGoal: the block cycle against its floor (a copy of the same 256-byte block into a packet "
                "and the checksums of it and its acknowledgement), in turns, processor time of this "
                "thread:\n  %.2f us a cycle against %.3f us: ratio %.2f (median of %d pairs; goal at most "
                "%.1f: %s)\n",
                cycle.Figure * 1e6, cycle.Floor * 1e6, cycle.Ratio, cycle.Pairs, BlockCycleGoalRatio,
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}
