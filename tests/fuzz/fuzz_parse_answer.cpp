// libFuzzer target: any datagram, or a run of datagrams, through the receive queue and the answer
// parser, on a fresh core in one of a few states (empty, a registered chain, a board selected with
// a request made, debug mode). Nothing may crash or reach undefined behaviour.
//
// A datagram's last byte is replaced by its right checksum unless the top bit of the mode byte is
// set: a mutated datagram almost never checks, so without that the route scan, the decoders and
// the status label behind the check would be reached only by chance. The inputs with the bit set
// keep the datagrams as they come, for the refusal of a wrong checksum.
#include "CoreRig.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <utility>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    if (Size == 0) return 0;
    TNullMonitorView view;
    TCoreRig rig(view, nullptr, TRigClocks::At(QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
    TMonitorCore &core = rig.Core;
    TMonitorState &st = rig.St;
    const uint8_t mode = Data[0];
    const QByteArray in(reinterpret_cast<const char *>(Data + 1), qsizetype(Size - 1));
    core.SetCurIP(QStringLiteral("127.0.0.2"));
    st.DebugMode = mode & 1;
    if (mode & 2) {
        core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
        core.ParseAnswer(WithCS(QByteArray::fromHex("8023500001014142")));
    }
    if (mode & 4) {
        st.CurDev = st.CurDevPtr = 1 + (mode >> 5 & 1);
        st.CurBrd = st.CurBrdPtr = 4;
        st.PendDir = 1 + (mode >> 6 & 1);
        st.PendCmd = 0x15;
        st.PendDev = quint16(st.CurDev);
    }
    if (mode & 8) {
        // A decoder that reads the payload with its length checked, and fails on short ones.
        core.SetBoardDecoder(4, [](quint16, TStructDev &D, const QByteArray &P, quint8 S) {
            if (P.size() < 3) return false;
            D.Brds[S].Info[1] = quint8(P[2]);
            return true;
        });
    }
    const QHostAddress peer(QStringLiteral("127.0.0.2"));
    const bool raw = mode & 128;
    const auto receive = [&](QByteArray D) {
        if (!raw && !D.isEmpty()) {
            D.chop(1);
            D = WithCS(std::move(D));
        }
        core.UDPsrvUDPRead(D, peer, DevPort);
    };
    if (mode & 16) {
        // The input as one datagram of up to 8192 bytes.
        receive(in.left(MaxDatagram));
    } else {
        // A run of datagrams, each a length byte and its bytes, through the queue of 16.
        qsizetype i = 0;
        while (i < in.size()) {
            const qsizetype len = quint8(in[i++]);
            receive(in.mid(i, len));
            i += len;
        }
    }
    try {
        core.TimerRecvTimer();
    } catch (const EMonitorError &) {
        // The program's own checked errors are fine: they reach the error box.
    }
    for (int t = 0; t < 20; ++t)
        core.TimerCommonTimer();
    return 0;
}
