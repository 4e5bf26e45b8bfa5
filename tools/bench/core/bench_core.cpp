// Answers per second through the answer parser and its dispatch: board answers of the selected
// device to a decoder, identification refreshes of known devices, network answers, and datagrams
// that are rejected early. The board answer alone and 16 queued answers with one drain have a goal
// of at least 3 million a second each; the program prints each one's median against it and exits
// non-zero when one falls short.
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

constexpr const char *RateGoal = "goal: at least 3 M answers/s";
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
constexpr double GoalPerSecond = 3e6;
// The benchmarks with a goal, and how the summary names them.
const std::map<std::string, const char *> Goals = {
    {"Run/board_answer", "board answer"},
    {"Drain16", "16 queued + one drain"},
};

// The console's report, keeping the answers a second of every repetition (or the median that the
// aggregates give) of the benchmarks with a goal.
class TGoalReporter : public benchmark::ConsoleReporter {
public:
    // Counters in columns; colours only on a terminal.
    TGoalReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    std::map<std::string, std::vector<double>> Rates;
    std::map<std::string, double> Medians;
    void ReportRuns(const std::vector<Run> &Runs) override {
        for (const Run &r : Runs) {
            const std::string name = r.run_name.str();
            const auto c = r.counters.find("answers/s");
            if (r.error_occurred || !Goals.count(name) || c == r.counters.end()) continue;
            if (r.run_type == Run::RT_Iteration)
                Rates[name].push_back(c->second.value);
            else if (r.aggregate_name == "median")
                Medians[name] = c->second.value;
        }
        ConsoleReporter::ReportRuns(Runs);
    }
    double Median(const std::string &Name) const {
        if (const auto m = Medians.find(Name); m != Medians.end()) return m->second;
        const auto r = Rates.find(Name);
        if (r == Rates.end() || r->second.empty()) return 0;
        std::vector<double> v = r->second;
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
    bool met = true;
    std::printf("\nGoals (median answers a second against at least %.1f M/s):\n", GoalPerSecond / 1e6);
    for (const auto &[name, what] : Goals) {
        if (!reporter.Rates.count(name) && !reporter.Medians.count(name)) continue; // filtered out
        const double rate = reporter.Median(name);
        const bool ok = rate >= GoalPerSecond;
        met = met && ok;
        std::printf("  %-24s %.2f M/s, ratio %.2f to the goal: %s\n", what, rate / 1e6, rate / GoalPerSecond,
                    ok ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
