// The processor time of one journal answer: the decode of its entries into rows (texts, dates,
// board names), alone and through the answer parser's checksum, route scan and dispatch, for the
// counts the count list offers, and one window move of 1023 rows. Reported without a goal: the read
// of a whole journal (bench_zklog_read) has the goal.
//   bench_zklog [Google Benchmark flags]
#include "BenchKit.h"
#include "CoreRig.h"
#include "ZKLogBytes.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
QByteArray Answer(int CurAnswN, int LastN, int Entries) {
    // A mix of the modem board's channel events and amplifier alarms, with real clock values.
    QByteArray e;
    for (int i = 0; i < Entries; ++i) {
        const quint8 bus = i % 3 == 0 ? 10 : 4;
        const quint16 m =
            bus == 10 ? quint16(i & 0x1E) : quint16(0x4000 * (1 + i % 3) + (i % 2 ? 0x0A : 0x21));
        e.append(ZKEntry(bus, quint32(60000000 + 37 * i), m));
    }
    return ZKAnswer(CurAnswN, LastN, e);
}

struct TBench {
    TNullMonitorView View;
    TCoreRig Rig{View};
    TMonitorCore &Core = Rig.Core;
    TZKJournal &J = Core.ZKJournal();
    TBench() {
        Core.SetCurIP(QStringLiteral("127.0.0.2"));
        Core.UpdateStatusBar();
        Core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
        TMonitorState &st = Rig.St;
        Rig.Devs.Dev(1).Brds[SlotZK].InfoRead = 1;
        Core.SelectNode(1, 0);
        Core.SelectBoard(SlotZK);
        st.ZKPage = TZKPage::TabZK_Log;
        st.PendDir = DirRead;
        st.PendCmd = CmdZKLog;
        // The journal opened on a full ring: 1023 rows.
        Rig.Press(TSenderId::ButRD);
        Decode(Answer(4095, 1023, 1));
    }
    bool Decode(const QByteArray &P) { return J.GetInfZKLOG(1, Rig.Devs.Dev(1), SlotZK, P); }
};

void BM_Decode(benchmark::State &State) {
    TBench b;
    const int n = int(State.range(0));
    const QByteArray a = Answer(0, 1023, n);
    for (auto _ : State)
        benchmark::DoNotOptimize(b.Decode(a));
    State.SetItemsProcessed(State.iterations() * n);
    State.counters["entries/s"] =
        benchmark::Counter(double(State.iterations() * n), benchmark::Counter::kIsRate);
    State.SetLabel("no goal");
}

void BM_ThroughParser(benchmark::State &State) {
    TBench b;
    const int n = int(State.range(0));
    // Device 1 (ID 3), bus address 4.
    const QByteArray d = WithCS(QByteArray::fromHex("8043") + Answer(0, 1023, n));
    for (auto _ : State)
        b.Core.ParseAnswer(d);
    State.SetItemsProcessed(State.iterations() * n);
    State.SetLabel("no goal");
}

// New entries that move a full window on by 32 rows before the answer's rows are written.
void BM_WindowMove(benchmark::State &State) {
    TBench b;
    int last = 1023;
    for (auto _ : State) {
        last = (last + 32) % 4096;
        benchmark::DoNotOptimize(b.Decode(Answer((last - 32 + 4096) % 4096, last, 32)));
    }
    State.SetLabel("no goal");
}
} // namespace

BENCHMARK(BM_Decode)->Arg(1)->Arg(32)->Arg(128);
BENCHMARK(BM_ThroughParser)->Arg(32)->Arg(128);
BENCHMARK(BM_WindowMove);

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{"bench_zklog", "[Google Benchmark flags, e.g. --benchmark_filter=REGEX]"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) {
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
    return 0;
}
