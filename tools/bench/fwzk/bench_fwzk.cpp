// The monitor's CPU time per firmware block, in process and without sockets: the dialog's tick
// whose step scans the block flags and sends the block (framing, checksum, the log line of the
// datagram), then the block's acknowledgement through the receive queue, the answer parser, the
// modem board's decoder and the engine. One session writes an image of 2 MB less one byte (8192 blocks).
// The block cycle has a goal on its CPU time (below); the program prints its median against it and
// exits non-zero past it. The start's file read is reported without a goal.
#include "CoreRig.h"
#include "MonitorLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {
// The CPU time of one block cycle: 4.5 to 5.0 us today (the median 4.6 us of three runs on a
// shared machine); the goal leaves over three times that for a loaded machine of two cores.
constexpr double BlockCycleGoalUs = 15;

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
    State.SetLabel("goal: CPU at most " + std::to_string(int(BlockCycleGoalUs)) + " us");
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
// The console's report, keeping the CPU time of every run of the block cycle (or the median that
// the aggregates give).
class TGoalReporter : public benchmark::ConsoleReporter {
public:
    TGoalReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    std::vector<double> CycleUs;
    double MedianUs = -1;
    void ReportRuns(const std::vector<Run> &Runs) override {
        for (const Run &r : Runs) {
            if (r.error_occurred || r.run_name.function_name != "BM_FwBlockCycle") continue;
            // The benchmark's unit is the microsecond.
            if (r.run_type == Run::RT_Iteration)
                CycleUs.push_back(r.GetAdjustedCPUTime());
            else if (r.aggregate_name == "median")
                MedianUs = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(Runs);
    }
    double Median() const {
        if (MedianUs >= 0 || CycleUs.empty()) return MedianUs;
        std::vector<double> v = CycleUs;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TGoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double us = reporter.Median();
    if (us < 0) return 0; // filtered out
    const bool met = us <= BlockCycleGoalUs;
    std::printf("\nGoal: the block cycle's CPU time at most %.0f us: %.2f us, ratio %.2f: %s\n",
                BlockCycleGoalUs, us, us / BlockCycleGoalUs, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
