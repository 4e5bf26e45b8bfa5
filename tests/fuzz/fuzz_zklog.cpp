// libFuzzer target: the modem journal under a run of operations read from the input: journal
// answers of every length and content (directly and through the answer parser), the open, read
// and clear requests, the grid's selection and bold rows, the read dialog's ticks, and a device
// opened in between, and reads answered as a board does that writes new entries between its
// answers. Nothing may crash or reach undefined behaviour, and the window must stay consistent: at
// most 1023 rows, an open journal's grid holds exactly its rows and the header, and the read
// dialog's next row is a row of the grid or the one after its last.
#include "CoreRig.h"
#include "ZKLogBytes.h"
#include "uFlog.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

namespace {
class TInput {
public:
    TInput(const uint8_t *D, size_t N) : Data(D), Size(N) {}
    bool More() const { return Pos < Size; }
    uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
    QByteArray Bytes(size_t N) {
        N = std::min(N, Size - Pos);
        QByteArray b(reinterpret_cast<const char *>(Data + Pos), qsizetype(N));
        Pos += N;
        return b;
    }

private:
    const uint8_t *Data;
    size_t Size;
    size_t Pos = 0;
};

class TCloser : public IZKLogDialogView {
public:
    explicit TCloser(TZKLogReader &R) : Reader(R) {}
    void ShowProgress(const TZKLogProgress &P) override {
        if (P.Percent < -1 || P.Percent > 100) std::abort();
    }
    void CloseDialog() override { Reader.LogStop(); }

private:
    TZKLogReader &Reader;
};

// The answer of a board to a read request, having written Written entries since its last answer.
QByteArray BoardAnswer(const QByteArray &Request, quint16 AfterLast, int Written) {
    if (Request.size() < 3) return {};
    const int index = quint8(Request[1]) | (quint8(Request[2]) & 0x0F) << 8;
    const int count = 1 << (quint8(Request[2]) >> 4);
    const quint32 lastN = quint32(AfterLast + Written) & 0xFFF;
    QByteArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(ZKEntry(4, quint32(i), quint16((index + i) & 0xFFF)));
    return ZKAnswer(index, int(lastN), entries);
}

void Check(const TZKJournal &J) {
    const TZKLogIndexes &ix = J.Indexes();
    const TZKLogGrid &g = J.Grid();
    if (ix.ZkLogNum > ZKLogWindow || ix.ZkLog_FInd >= ZKLogRing || ix.ZkLogAfterLast >= ZKLogRing)
        std::abort();
    if (g.RowCount() < 1 || g.RowCount() > ZKLogMaxRowCount) std::abort();
    if (ix.ZkLogState == ZkLogOpen && g.RowCount() != ix.ZkLogNum + 1) std::abort();
    if (!g.ValidRow(g.Row()) || !TZKLogGrid::ValidCol(g.Col())) std::abort();
    if (g.FixedRows() >= g.RowCount()) std::abort();
    const TZKLogReader &r = J.Reader();
    if (r.Visible() && (r.LogIndex() < 1 || r.LogIndex() > quint32(ZKLogMaxRowCount))) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    // The view keeps no log line, only the last request sent.
    TRecView view(0);
    TCoreRig rig(view);
    TMonitorCore &core = rig.Core;
    TZKJournal &j = core.ZKJournal();
    TBoardValues &values = rig.Values;
    const auto sent = [&view] { return view.LastSent.mid(2, view.LastSent.size() - 3); };
    TZKLogReader &reader = j.Reader();
    TCloser closer(reader);
    reader.SetView(&closer);

    core.SetCurIP(QStringLiteral("127.0.0.2"));
    core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
    core.ParseAnswer(WithCS(QByteArray::fromHex("8023500001014142")));
    TMonitorState &st = rig.St;
    rig.Devs.Dev(1).Brds[SlotZK].InfoRead = 1;
    core.SelectNode(1, 0);
    core.SelectBoard(SlotZK);
    core.SetZKPage(TZKPage::TabZK_Log);

    TInput in(Data, Size);
    st.DebugMode = in.Byte() & 1;
    while (in.More()) {
        const uint8_t op = in.Byte();
        switch (op % 10) {
        case 0:
        case 1: {
            // A journal answer of up to 1023 bytes, to the decoder or through the parser.
            const size_t len = size_t(in.Byte()) | size_t(in.Byte() & 3) << 8;
            QByteArray p = in.Bytes(len);
            if (!p.isEmpty()) p[0] = char(CmdZKLog);
            if (op % 10 == 0) {
                const quint16 dev = (op & 0x10) ? 2 : 1;
                j.GetInfZKLOG(dev, rig.Devs.Dev(dev), SlotZK, p);
            } else {
                core.ParseAnswer(WithCS(QByteArray::fromHex("8043") + p));
            }
            break;
        }
        case 2:
            values.Of<TZKLogValues>().CountCode = in.Byte() % (ZKLogMaxCountCode + 1);
            rig.Press(TSenderId::ButZKLogRD);
            // Answered at once by a board that wrote up to 255 entries since its last answer,
            // so that the window may have moved past the entries asked for.
            if (op & 0x10)
                core.ParseAnswer(WithCS(QByteArray::fromHex("8043") +
                                        BoardAnswer(sent(), j.Indexes().ZkLogAfterLast, in.Byte())));
            break;
        case 3:
            rig.Press(op & 0x10 ? TSenderId::ButZKLogCLR : TSenderId::ButRD);
            break;
        case 4:
            j.ZKLogSelectCell(int(in.Byte()) % 7 - 1, int(in.Byte() | (in.Byte() & 7) << 8) - 1);
            break;
        case 5:
            j.ZKLogMouseDown(int(in.Byte()) % 7 - 1, int(in.Byte() | (in.Byte() & 7) << 8) - 1);
            j.ZKLogDblClick();
            break;
        case 6:
            for (int r = -1; r <= j.Grid().RowCount(); ++r)
                (void)j.RowBold(r);
            break;
        case 7:
            if (op & 0x10)
                reader.LogStart();
            else
                reader.LogStop();
            break;
        case 8:
            for (int t = in.Byte() % 120; t > 0 && reader.TimerEnabled(); --t)
                reader.TimerTimer();
            break;
        case 9:
            j.DevOpened();
            break;
        }
        Check(j);
    }
    TGridText g;
    g.RowCount = j.Grid().RowCount();
    g.ColCount = j.Grid().ColCount();
    g.Cell = [&j](int C, int R) { return j.Grid().Cells(C, R); };
    (void)GridTextBytes(g);
    return 0;
}
