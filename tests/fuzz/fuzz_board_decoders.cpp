// libFuzzer target: any run of board answers into the modem board's and the amplifiers' decoders,
// straight and through the answer parser, on a core with the root device registered, one of its
// boards selected and its modem of one of the versions that decode differently; then the panels'
// pictures of every page. Nothing may crash or reach undefined behaviour.
#include "CoreAccess.h"
#include "Dispatch.h"
#include "MainCore.h"
#include "UnitGetsAP.h"
#include "UnitGetsZK.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    if (Size == 0) return 0;
    TNullMonitorView view;
    TScriptedDialogs dlg;
    const TFixedClock clock(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    TMonitorCore core(view, dlg, clock);
    TDispatcher disp(core, dlg);
    TZKBoard &zk = core.ZK();
    core.SetCurIP(QStringLiteral("127.0.0.2"));
    core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));

    const uint8_t mode = Data[0];
    TMonitorState &st = TCoreAccess::St(core);
    TStructDev &dev = TCoreAccess::Devs(core).Dev(1);
    static constexpr quint8 Versions[] = {0, 7, 8, 9, 10, 11, 255, 11};
    static constexpr quint8 Slots[] = {SlotZK, SlotAP1, SlotAP2, SlotPower};
    dev.Brds[SlotZK].VerMajor = Versions[mode & 7];
    st.DebugMode = (mode >> 3) & 1;
    const quint8 slot = Slots[(mode >> 4) & 3];
    core.SelectNode(1, 0);
    core.SelectBoard(slot);
    st.PendDir = DirRead;
    st.PendCmd = CmdZKState1;

    // The answers: a length byte and its bytes each.
    const QByteArray in(reinterpret_cast<const char *>(Data + 1), qsizetype(Size - 1));
    qsizetype i = 0;
    while (i < in.size()) {
        const qsizetype len = quint8(in[i++]);
        const QByteArray p = in.mid(i, len);
        i += len;
        try {
            zk.GetInfZK(1, dev, p, SlotZK);
            GetInfAP(core, 1, dev, p, slot);
            // The same payload through the parser, from the modem and from the selected board.
            for (const quint8 addr : {AddrZK, BoardAddr(slot)}) {
                QByteArray d(1, char(0x80));
                d.append(char(addr << 4 | 3));
                d.append(p);
                core.ParseAnswer(WithCS(d));
            }
        } catch (const EMonitorError &) {
            // The program's own checked errors reach the error box.
        }
    }
    for (const TZKPage page : {TZKPage::TabZKdump, TZKPage::TabZKcfgCH, TZKPage::TabZKStateCH,
                               TZKPage::TabZK_Log, TZKPage::TabZK_FW}) {
        core.SetZKPage(page);
        zk.ShowZK(1, SlotZK);
    }
    ShowAP(core, dev, SlotAP1);
    ShowAP(core, dev, SlotAP2);
    return 0;
}
