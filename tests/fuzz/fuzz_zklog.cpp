// libFuzzer target: the modem journal under a run of operations read from the input: journal
// answers of every length and content (directly and through the answer parser), the open, read
// and clear requests, the grid's selection and bold rows, the read dialog's ticks, and a device
// opened in between; and a simulated board that answers the requests, at once, later or never,
// and writes anywhere from no new entries to more than its ring between its answers. Nothing may
// crash or reach undefined behaviour, and the window must stay consistent: at most 1023 rows, an
// open journal's grid holds exactly its rows and the header, and the read dialog's next row is a
// row of the grid or the one after its last. A read that closes by itself while the journal has
// heard only the board since it opened holds the board's window, every row as the board holds it
// (unless the board once wrote a whole ring or more between two answers, which cannot be seen).
#include "CoreRig.h"
#include "SimZKLog.h"
#include "SimZKLogTexts.h"
#include "uFlog.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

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

// Requests waiting for the board's answer; older ones are lost when more are sent.
constexpr std::size_t MaxPending = 4;
// A burst the board writes between answers: up to more than two rings.
constexpr int MaxBurst = 2 * ZKLogRing + 1024;

// The simulated board and what the journal can know of it.
struct TBoard {
    explicit TBoard(const TSimZKLog &L) : Log(L) {}
    TSimZKLog Log;
    std::deque<QByteArray> Pending;
    int WrittenSinceAnswer = 0;
    // The journal was opened by the board's answer to the open request and has decoded no other
    // journal answer since.
    bool Synced = false;
    // No burst of a whole ring or more since it opened.
    bool Seeable = false;
    // The read dialog was shown while synced, and the journal stayed so.
    bool CleanRead = false;

    void Write(int Count, qint64 Now) {
        Log.Write(Count, Now);
        WrittenSinceAnswer += Count;
    }
};

// The board's journal, built once: copied for every input.
const TSimZKLog &SampleLog(qint64 Now) {
    static const TSimZKLog log = [Now] {
        TSimZKLog l = TSimZKLog::Sample(5000, Now, 5);
        l.Now = [Now] { return Now; };
        return l;
    }();
    return log;
}

// The read closed by itself: the rows must be the board's window.
void CheckFinalWindow(const TZKJournal &J, const TBoard &B, const TClock &Clock) {
    if (!B.CleanRead || !B.Synced || !B.Seeable) return;
    const TZKLogIndexes &ix = J.Indexes();
    const int num = std::min(B.Log.Count(), ZKLogWindow);
    const int first = (B.Log.LastN() - num + ZKLogRing) % ZKLogRing;
    if (ix.ZkLogAfterLast != B.Log.LastN() || ix.ZkLogNum != num || ix.ZkLog_FInd != first) std::abort();
    for (int r = 1; r <= num; ++r) {
        const QStringList want = SimEntryTexts(B.Log, (first + r - 1) % ZKLogRing, Clock);
        for (int c = 0; c < ZKLogCols; ++c)
            if (J.Grid().Cells(c, r) != want[c]) std::abort();
    }
}

class TCloser : public IZKLogDialogView {
public:
    TCloser(TZKLogReader &R, std::function<void()> Closing) : Reader(R), OnClose(std::move(Closing)) {}
    void ShowProgress(const TZKLogProgress &P) override {
        if (P.Percent < -1 || P.Percent > 100) std::abort();
    }
    void CloseDialog() override {
        OnClose();
        Reader.LogStop();
    }

private:
    TZKLogReader &Reader;
    std::function<void()> OnClose;
};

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
    const qint64 now = LocalUnixTime(rig.Clock.Now());
    TBoard board{SampleLog(now)};
    // A press of the journal read button; what it sent waits for the board.
    const auto press = [&](TSenderId S) {
        const int before = view.Sent;
        rig.Press(S);
        if (view.Sent == before) return;
        board.Pending.push_back(view.LastSent.mid(2, view.LastSent.size() - 3));
        if (board.Pending.size() > MaxPending) board.Pending.pop_front();
    };
    // The board answers a request, as it stands now.
    const auto answer = [&](const QByteArray &Request) {
        const QByteArray a = board.Log.Answer(Request, now);
        if (a.isEmpty()) return;
        const quint16 state = j.Indexes().ZkLogState;
        core.ParseAnswer(WithCS(QByteArray::fromHex("8043") + a));
        const TZKLogIndexes &ix = j.Indexes();
        if (state == ZkLogOpening && ix.ZkLogState == ZkLogOpen) {
            board.Synced = Request == ZKLogOpenRequest();
            board.Seeable = true;
            board.WrittenSinceAnswer = 0;
        } else if (state == ZkLogOpen && ix.ZkLogAfterLast == board.Log.LastN()) {
            // The journal has seen the board's write index (an answer it dropped would have left
            // its own, unless the writes since were whole rings).
            if (board.WrittenSinceAnswer >= ZKLogRing) board.Seeable = false;
            board.WrittenSinceAnswer = 0;
        }
    };
    const auto unsync = [&board] { board.Synced = board.CleanRead = false; };
    TZKLogReader &reader = j.Reader();
    TCloser closer(reader, [&] { CheckFinalWindow(j, board, rig.Clock); });
    reader.SetView(&closer);
    reader.SetPressRead([&] { press(TSenderId::ButZKLogRD); });

    core.SetCurIP(QStringLiteral("127.0.0.2"));
    core.ParseAnswer(WithCS(QByteArray::fromHex("8003000141")));
    core.ParseAnswer(WithCS(QByteArray::fromHex("8023500001014142")));
    TMonitorState &st = rig.St;
    rig.Devs.Dev(1).Brds[SlotZK].InfoRead = 1;
    core.SelectNode(1, 0);
    core.SelectBoard(SlotZK);
    core.SetZKPage(TZKPage::TabZK_Log);

    TInput in(Data, Size);
    const uint8_t setup = in.Byte();
    st.DebugMode = setup & 1;
    board.Log.StopAtNewest = setup & 2;
    const auto burst = [&in] { return int(in.Byte() | in.Byte() << 8) % (MaxBurst + 1); };
    while (in.More()) {
        const uint8_t op = in.Byte();
        switch (op % 13) {
        case 0:
        case 1: {
            // A journal answer of up to 1023 bytes, to the decoder or through the parser.
            const size_t len = size_t(in.Byte()) | size_t(in.Byte() & 3) << 8;
            QByteArray p = in.Bytes(len);
            if (!p.isEmpty()) p[0] = char(CmdZKLog);
            if (op % 13 == 0) {
                const quint16 dev = (op & 0x10) ? 2 : 1;
                j.GetInfZKLOG(dev, rig.Devs.Dev(dev), SlotZK, p);
            } else {
                core.ParseAnswer(WithCS(QByteArray::fromHex("8043") + p));
            }
            unsync();
            break;
        }
        case 2:
            values.Of<TZKLogValues>().CountCode = in.Byte() % (ZKLogMaxCountCode + 1);
            press(TSenderId::ButZKLogRD);
            // Answered at once, after a burst, so that the window may have moved anywhere.
            if (op & 0x10 && !board.Pending.empty()) {
                board.Write(burst(), now);
                answer(board.Pending.back());
                board.Pending.pop_back();
            }
            break;
        case 3:
            if (op & 0x10) {
                // The journal holds no rows from here on, whatever the board answers.
                press(TSenderId::ButZKLogCLR);
                unsync();
            } else {
                press(TSenderId::ButRD);
            }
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
            if (op & 0x10) {
                reader.LogStart();
                board.CleanRead = board.Synced && j.Indexes().ZkLogState == ZkLogOpen;
            } else {
                reader.LogStop();
            }
            break;
        case 8:
            for (int t = in.Byte() % 120; t > 0 && reader.TimerEnabled(); --t)
                reader.TimerTimer();
            break;
        case 9:
            j.DevOpened();
            unsync();
            break;
        case 10:
            // The board writes a burst, then answers the oldest or the newest request waiting.
            board.Write(burst(), now);
            if (!board.Pending.empty()) {
                if (op & 0x10) {
                    answer(board.Pending.front());
                    board.Pending.pop_front();
                } else {
                    answer(board.Pending.back());
                    board.Pending.pop_back();
                }
            }
            break;
        case 11:
            // The board writes a burst; the newest request waiting is lost.
            board.Write(burst(), now);
            if (op & 0x10 && !board.Pending.empty()) board.Pending.pop_back();
            break;
        case 12: {
            // A stretch of the read at the dialog's pace: a tick, and the board answers at once,
            // once after a burst.
            const int steps = in.Byte();
            const int at = in.Byte() % 16;
            const int written = burst();
            for (int k = 0; k < steps && reader.Visible(); ++k) {
                if (reader.TimerEnabled()) reader.TimerTimer();
                if (board.Pending.empty()) continue;
                if (k == at) board.Write(written, now);
                answer(board.Pending.back());
                board.Pending.pop_back();
            }
            break;
        }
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
