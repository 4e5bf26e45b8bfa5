// libFuzzer target: firmware answers of every length and contents reaching the modem firmware write
// in each of its states (no session, the session being opened, blocks being sent, the end), mixed
// with the dialog's ticks and the clock's progress. Nothing may crash or reach undefined behaviour,
// and the engine's own invariants must hold after every answer.
#include "CoreRig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
struct TTarget {
    TNullMonitorView View;
    TCoreRig Rig{View, nullptr, TRigClocks::At(QDateTime(QDate(2024, 1, 1), QTime(0, 0)))};
    QString Path;
    TTarget() {
        Rig.NextSession = 1;
        Rig.Core.SetCurIP(QStringLiteral("127.0.0.2"));
        // An image of 11 blocks, the last one short.
        Path = QDir::temp().filePath(QStringLiteral("fuzz_fw_answer.cbi"));
        QFile f(Path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray(2600, '\x5A'));
    }
};

TTarget *Target = nullptr;

QByteArray Ans(quint8 Cmd, quint16 N, bool Block) {
    return TFwZKEngine::Header(Cmd, N, Block);
}

void Check(const TFwZKEngine &Fw) {
    const quint8 s = Fw.State();
    const bool known = s <= FwStSessionOver || s == FwStDone || s == FwStOpen || s == FwStBlocks;
    if (!known || Fw.Timeout() < FwMinTimeout || Fw.Block() > Fw.Size() / FwBlockBytes) std::abort();
    if (Fw.View().Progress < 0 || Fw.View().Progress > 100) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    static TTarget target;
    Target = &target;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    if (Size < 2) return 0;
    TTarget &t = *Target;
    TCoreRig &r = t.Rig;
    TFwZKEngine &fw = r.Fw;
    fw.FwStop();
    r.Dlg.Messages.clear();
    const uint8_t mode = Data[0];
    r.NextSession = quint16(Data[1] | (mode & 0x80) << 1);
    const bool fpga = mode & 1;
    const quint8 cmd = fpga ? CmdZKFwFpga : CmdZKFwMcu;
    // Where the session stands before the answers come: 0 no session, 1 the session requested,
    // 2 blocks acknowledged up to a number, 3 the session done.
    const int stage = mode >> 1 & 3;
    if (stage > 0) {
        if (!fw.ButZKFwStartClick(fpga, t.Path)) return 0;
        fw.FwStart();
        fw.TimerRWTimer();
        if (stage >= 2) {
            fw.GetInfFW(1, r.Core.Dev(1), Ans(cmd, fw.Session(), false), SlotZK);
            const int acked = stage == 3 ? 11 : (mode >> 3 & 7);
            for (int k = 0; k <= acked; ++k) {
                fw.TimerRWTimer();
                r.Ms.T += 120;
                fw.GetInfFW(1, r.Core.Dev(1), Ans(cmd, quint16(fw.Block()), true), SlotZK);
            }
        }
    }
    Check(fw);
    // The rest: answers, each a length byte, a tick count and its bytes.
    size_t i = 2;
    while (i + 2 <= Size) {
        const size_t len = Data[i];
        const int ticks = Data[i + 1] & 31;
        i += 2;
        const QByteArray p(reinterpret_cast<const char *>(Data + i), qsizetype(std::min(len, Size - i)));
        i += size_t(p.size());
        fw.GetInfFW(1, r.Core.Dev(1), p, SlotZK);
        Check(fw);
        for (int k = 0; k < ticks; ++k) {
            r.Ms.T += FwTickMs;
            if (fw.TimerActive()) fw.TimerRWTimer();
            Check(fw);
        }
    }
    quint32 block = 0;
    const qint32 left = fw.FwPending(block);
    if (left < 0 || (left > 0 && block > fw.Size() / FwBlockBytes)) std::abort();
    return 0;
}
