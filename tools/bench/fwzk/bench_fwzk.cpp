// The monitor's CPU time per firmware block, in process and without sockets: the dialog's tick
// whose step scans the block flags and sends the block (framing, checksum, the log line of the
// datagram), then the block's acknowledgement through the receive queue, the answer parser, the
// modem board's decoder and the engine. One session writes an image of 2 MB less one byte (8192 blocks).
#include "CoreAccess.h"
#include "Dispatch.h"
#include "MainCore.h"
#include "MonitorLink.h"
#include "UnitGetsZK.h"
#include "uFRW_ZKCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {
class TStepClock : public TMsClock {
public:
    qint64 T = 0;
    qint64 NowMs() const override { return T; }
};

struct TRig {
    TNullMonitorView View;
    TScriptedDialogs Dlg;
    TFixedClock Clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    TMonitorCore Core{View, Dlg, Clock};
    TDispatcher Disp{Core, Dlg};
    TZKBoard &ZK = Core.ZK();
    TStepClock Ms;
    TFwZKEngine Fw{Core, Dlg, Ms, [] { return quint16(0x1234); }};
    QTemporaryDir Tmp;
    QString Path;
    // The acknowledgement datagram of every block, from the modem board of the device with ID 3.
    std::vector<QByteArray> Acks;

    TRig() {
        Core.SetCurIP(QStringLiteral("127.0.0.2"));
        Core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
        Core.SelectNode(1, 0);
        Core.SelectBoard(SlotZK);
        TCoreAccess::St(Core).PendDir = DirRead;
        ZK.GetInfFW = [this](quint16 N, TStructDev &D, const QByteArray &P, quint8 S) {
            Fw.GetInfFW(N, D, P, S);
        };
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
}
BENCHMARK(BM_FwBlockCycle)->Unit(benchmark::kMicrosecond);

// The start: the 2 MB image read from its file, the flags cleared and the job's blocks marked.
void BM_FwStartClick(benchmark::State &State) {
    TRig r;
    for (auto _ : State)
        benchmark::DoNotOptimize(r.Fw.ButZKFwStartClick(false, r.Path));
}
BENCHMARK(BM_FwStartClick)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
