// libFuzzer target: termination board answers through their decoder and the flash engine, with a
// job of either kind (or none, or a stopped one) in flight on a board that is shown or not. The
// first byte picks the state; the rest is a run of answers, each a length byte and its bytes, with
// a tick of the job after each. Nothing may crash or reach undefined behaviour.
#include "CoreAccess.h"
#include "Dispatch.h"
#include "MainCore.h"
#include "VTBoards.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {
struct TTarget {
    TNullMonitorView View;
    TScriptedDialogs Dlg;
    TFixedClock Clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    TMonitorCore Core{View, Dlg, Clock};
    TDispatcher Dispatcher{Core, Dlg};
    TTarget() {
        Core.SetCurIP(QStringLiteral("127.0.0.2"));
        Core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    static TTarget t;
    if (Size < 3) return 0;
    const uint8_t mode = Data[0];
    TMonitorState &st = TCoreAccess::St(t.Core);
    st.DebugMode = (mode & 0x04) != 0;
    const quint8 slot = quint8(mode & 0x03) + 1; // 1..3, or 4: not a termination board
    st.CurDev = st.CurDevPtr = 1;
    st.CurBrd = st.CurBrdPtr = (mode & 0x40) ? slot : quint8(1);
    TFlashEngine &frw = t.Core.VT().Frw();
    frw.FrwReset();
    static constexpr TFrwMode Modes[] = {FrwModeRead, FrwModeWrite, FrwModeStopped, FrwModeNone};
    frw.SetMode(Modes[(mode >> 3) & 3]);
    frw.SetBlockSize((mode & 0x20) ? 512 : 16);
    frw.SetEnable(true);
    // Marks somewhere in the image, up to its very end.
    const quint32 from = (quint32(Data[1]) << 12 | quint32(Data[2]) << 4) % FlashSize;
    frw.MarkReq(from, qMin<quint32>(1024, FlashSize - from));
    frw.FrwStart();
    frw.FrwTick();
    const QByteArray in(reinterpret_cast<const char *>(Data + 3), qsizetype(Size - 3));
    qsizetype i = 0;
    while (i < in.size()) {
        const qsizetype len = quint8(in[i++]);
        const QByteArray p = in.mid(i, len);
        i += len;
        try {
            t.Core.VT().GetInfVT(1, TCoreAccess::Devs(t.Core).Dev(1), p, slot);
            frw.FrwTick();
        } catch (const EMonitorError &) {
            // The program's own checked errors reach the error box.
        }
    }
    frw.FrwStop();
    return 0;
}
