// Answers per second through the answer parser and its dispatch: board answers of the selected
// device to a decoder, identification refreshes of known devices, network answers, and datagrams
// that are rejected early.
#include "CoreAccess.h"
#include "MainCore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
struct TBench {
    TNullMonitorView View;
    TScriptedDialogs Dlg;
    TFixedClock Clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    TMonitorCore Core{View, Dlg, Clock};
    TBench() {
        Core.SetCurIP(QStringLiteral("127.0.0.2"));
        Core.UpdateStatusBar();
        Core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
        Core.ParseAnswer(WithCS(QByteArray::fromHex("802350000101424242")));
        TCoreAccess::St(Core).CurDev = TCoreAccess::St(Core).CurDevPtr = 2;
        TCoreAccess::St(Core).CurBrd = TCoreAccess::St(Core).CurBrdPtr = 4;
        TCoreAccess::St(Core).PendDir = 1;
        TCoreAccess::St(Core).PendCmd = 0x15;
        Core.SetBoardDecoder(4, [](quint16, TStructDev &D, const QByteArray &P, quint8 S) {
            D.Brds[S].Info[2] = qint32(P.size());
            return true;
        });
    }
};

void Run(benchmark::State &State, const QByteArray &Datagram, bool Debug) {
    TBench b;
    TCoreAccess::St(b.Core).DebugMode = Debug;
    for (auto _ : State)
        b.Core.ParseAnswer(Datagram);
    State.SetItemsProcessed(State.iterations());
    State.counters["answers/s"] = benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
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

BENCHMARK_CAPTURE(Run, board_answer, BoardAnswer, false);
BENCHMARK_CAPTURE(Run, board_answer_debug_log, BoardAnswer, true);
BENCHMARK_CAPTURE(Run, identification, IdentAnswer, false);
BENCHMARK_CAPTURE(Run, network_answer, NetAnswer, false);
BENCHMARK_CAPTURE(Run, rejected_checksum, BadCS, false);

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
}
BENCHMARK(Drain16);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
