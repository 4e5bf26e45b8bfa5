// The journal read dialog's stepping, with time stepped by calling its tick.
#include "SimZKLog.h"
#include "SimZKLogTexts.h"
#include "ZKLogFixture.h"

#include <QHash>

namespace {
class ZKLogReadTest : public ZKLogTest {
protected:
    TZKLogReader &R = J.Reader();
    TDialogRec Dialog{R};
    QList<int> Rows; // the row of every read request the dialog made

    void SetUp() override {
        ZKLogTest::SetUp();
        R.SetView(&Dialog);
        R.SetPressRead([this] {
            Press(TSenderId::ButZKLogRD);
            Rows.append(J.Grid().Row());
        });
    }
    // N ticks of the dialog's timer, as far as it runs.
    void Ticks(int N) {
        for (int i = 0; i < N && R.TimerEnabled(); ++i)
            R.TimerTimer();
    }
    // The board answers the last request with every entry it asked for.
    void AnswerAll() {
        const int n = 1 << (quint8(Sent[2]) >> 4);
        Reply(ZKAnswer(SentIndex(), J.Indexes().ZkLogAfterLast, Indexed(SentIndex(), n)));
    }
};
} // namespace

TEST_F(ZKLogReadTest, EmptyJournalClosesAtTheFirstTick) {
    R.LogStart();
    ASSERT_EQ(Dialog.Progress.size(), 1);
    EXPECT_EQ(Dialog.Progress[0].CloseCaption, QStringLiteral("Отмена"));
    EXPECT_EQ(Dialog.Progress[0].Label, QString());
    EXPECT_EQ(Dialog.Progress[0].Percent, 0);
    EXPECT_TRUE(R.Visible());
    Ticks(1);
    ASSERT_EQ(Dialog.Progress.size(), 2);
    EXPECT_EQ(Dialog.Progress[1].Label, QStringLiteral("Прочитано: 0/0"));
    EXPECT_EQ(Dialog.Progress[1].Percent, -1); // the gauge stays at 0
    EXPECT_EQ(Dialog.Closed, 1);
    EXPECT_FALSE(R.Visible());
    EXPECT_FALSE(R.TimerEnabled());
    EXPECT_EQ(Built, 0);
}

TEST_F(ZKLogReadTest, HundredRowsInFourRequests) {
    St.DebugMode = true;
    Open(100);
    Values.Of<TZKLogValues>().CountCode = 5;
    R.LogStart();
    // The first show steps at the first tick (its period is still 0), later ones too.
    for (int step = 0; step < 4; ++step) {
        Ticks(1);
        AnswerAll();
    }
    EXPECT_EQ(Rows, QList<int>({1, 33, 65, 97}));
    // Entries beyond the window are not written; the read went on after the last row.
    EXPECT_EQ(R.LogIndex(), 101u);
    EXPECT_TRUE(View.Has(QStringLiteral("FZKLog: new Ind 33")));
    EXPECT_TRUE(View.Has(QStringLiteral("FZKLog: timer")));
    for (int r = 1; r <= 100; ++r)
        ASSERT_EQ(Cell(4, r), IndexText(r - 1)) << r;
    Ticks(1);
    EXPECT_EQ(Dialog.Progress.back().Label, QStringLiteral("Прочитано: 100/100"));
    EXPECT_EQ(Dialog.Progress.back().Percent, 100);
    EXPECT_EQ(Dialog.Closed, 1);
    EXPECT_EQ(Rows.size(), 4);
    // The progress of the steps between.
    QStringList labels;
    for (const TZKLogProgress &p : Dialog.Progress)
        labels.append(p.Label + u' ' + QString::number(p.Percent));
    EXPECT_EQ(labels, QStringList({" 0", "Прочитано: 0/100 0", "Прочитано: 32/100 32", "Прочитано: 64/100 64",
                                   "Прочитано: 96/100 96", "Прочитано: 100/100 100"}));

    // A second show starts from row 1 again and steps at once although its period is 5 s now.
    R.LogStart();
    EXPECT_EQ(R.LogPeriod(), TZKLogReader::RepeatPeriod);
    Ticks(1);
    EXPECT_EQ(Rows.back(), 1);
}

TEST_F(ZKLogReadTest, SilentBoardIsAskedAgainEveryFiveSeconds) {
    Open(300);
    R.LogStart();
    Ticks(1);
    ASSERT_EQ(Rows, QList<int>({1}));
    Ticks(99);
    EXPECT_EQ(Rows.size(), 1);
    Ticks(1);
    EXPECT_EQ(Rows, QList<int>({1, 1}));
    Ticks(100);
    EXPECT_EQ(Rows, QList<int>({1, 1, 1}));
    // The answer comes at last: the next tick goes on after it.
    AnswerAll();
    Ticks(1);
    EXPECT_EQ(Rows.back(), 33);
    // An answer without entries goes on from row 2.
    Reply(ZKAnswer(SentIndex(), 300));
    Ticks(1);
    EXPECT_EQ(Rows.back(), 2);
    // Cancel: nothing more is asked.
    R.LogStop();
    Ticks(200);
    EXPECT_EQ(Rows.back(), 2);
    EXPECT_EQ(Rows.size(), 5);
}

TEST_F(ZKLogReadTest, NewEntriesWhileReadingMoveTheWindowUnderTheRead) {
    // A full window: entries written while it is read move it on, and the entries of an answer
    // that moved out of it are not written anywhere.
    Open(1023);
    Values.Of<TZKLogValues>().CountCode = 7;
    R.LogStart();
    Ticks(1);
    AnswerAll();
    ASSERT_EQ(R.LogIndex(), 129u);
    Ticks(1);
    ASSERT_EQ(Rows.back(), 129);
    // 200 new entries before the answer: the window starts at 200; of the answer's entries
    // 128..255 those from 200 on are rows 1..56, and the read goes on after them.
    Reply(ZKAnswer(128, 1223, Indexed(128, 128)));
    EXPECT_EQ(J.Indexes().ZkLog_FInd, 200);
    EXPECT_EQ(Cell(4, 1), IndexText(200));
    EXPECT_EQ(Cell(4, 56), IndexText(255));
    EXPECT_EQ(Cell(4, 57), QString());
    EXPECT_EQ(R.LogIndex(), 57u);
}

TEST_F(ZKLogReadTest, AnswerTheWindowMovedPastGoesOnFromTheFirstRowNotRead) {
    // A full window (ring indexes 0..1022) read up to row 128; then an answer whose entries all
    // lie before the window's first row, because the board wrote new entries since, or past its
    // last row.
    const struct {
        int CurAnswN, Count, LastN;
        quint32 WantIndex; // the first row not yet read; 1024: the read is complete
        const char *WantLabel;
        int WantPercent;
    } cases[] = {
        // The late answer to the first request: rows 1..28 still hold entries read (100..127).
        {0, 32, 1123, 29, "Прочитано: 28/1023", 2},
        // Every row read has left the window.
        {128, 128, 1323, 1, "Прочитано: 0/1023", 0},
        {128, 128, 1023 + 2000, 1, "Прочитано: 0/1023", 0},
        // A move of nearly three quarters of the ring wraps the answer's rows to just past the
        // last row; the move itself tells that the window went past them.
        {0, 32, 1023 + 3000, 1, "Прочитано: 0/1023", 0},
        {128, 128, 1023 + 3100, 1, "Прочитано: 0/1023", 0},
        // Past the last row (the ring's oldest entries after its newest) with rows 129.. never
        // read: nothing is filled, and the read goes on where it was. An answer that runs past
        // the last row after the rows it filled ends the read (the hundred rows above).
        {1023, 16, 1023, 129, "Прочитано: 128/1023", 12},
    };
    St.DebugMode = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.LastN);
        J.DevOpened();
        Open(1023, true);
        Values.Of<TZKLogValues>().CountCode = 7;
        Dialog.Progress.clear();
        Dialog.Closed = 0;
        Rows.clear();
        R.LogStart();
        Ticks(1);
        AnswerAll();
        Ticks(1);
        ASSERT_EQ(Rows, QList<int>({1, 129}));
        View.Log.clear();
        Reply(ZKAnswer(c.CurAnswN, c.LastN, Indexed(c.CurAnswN, c.Count)));
        EXPECT_EQ(R.LogIndex(), c.WantIndex);
        EXPECT_TRUE(View.Has(QStringLiteral("FZKLog: new Ind %1").arg(c.WantIndex)));
        const int moved = c.LastN - 1023;
        for (int r = 1; r <= 128 - moved; ++r)
            ASSERT_EQ(Cell(4, r), IndexText(r - 1 + moved)) << r;
        Ticks(1);
        EXPECT_EQ(Dialog.Progress.back().Label, QString::fromUtf8(c.WantLabel));
        EXPECT_EQ(Dialog.Progress.back().Percent, c.WantPercent);
        if (c.WantIndex > 1023) {
            EXPECT_EQ(Dialog.Closed, 1);
            EXPECT_EQ(Rows.size(), 2);
        } else {
            EXPECT_EQ(Dialog.Closed, 0);
            EXPECT_EQ(Rows.back(), int(c.WantIndex));
            EXPECT_EQ(SentIndex(), (c.LastN - 1023 + int(c.WantIndex) - 1) % ZKLogRing);
        }
        R.LogStop();
    }
}

TEST_F(ZKLogReadTest, EveryRowOfAFullWindowIsReadWhileTheBoardWritesAhead) {
    // A full journal on the simulated board, which writes Grow new entries after each of its
    // first 20 answers, read with 2^Code entries a request.
    const qint64 now = LocalUnixTime(Clock.Now());
    const auto readAll = [&](int Grow, int Code) {
        TSimZKLog board = TSimZKLog::Sample(5000, now, 9);
        board.Now = [now] { return now; };
        board.GrowPerRead = Grow;
        board.GrowAnswers = 20;
        J.DevOpened();
        Press(TSenderId::ButRD);
        Reply(board.Answer(Sent));
        ASSERT_EQ(J.Indexes().ZkLogNum, ZKLogWindow);
        Values.Of<TZKLogValues>().CountCode = Code;
        Dialog.Progress.clear();
        Dialog.Closed = 0;
        R.LogStart();
        for (int step = 0; step < 4000 && R.Visible(); ++step) {
            const int built = Built;
            Ticks(1);
            if (Built != built) Reply(board.Answer(Sent));
        }
        ASSERT_FALSE(R.Visible());
        EXPECT_EQ(Dialog.Closed, 1);
        EXPECT_EQ(Dialog.Progress.back().Label, QStringLiteral("Прочитано: 1023/1023"));
        EXPECT_EQ(Dialog.Progress.back().Percent, 100);
        // The window the board holds now, every row read.
        EXPECT_EQ(J.Indexes().ZkLogAfterLast, board.LastN());
        const int first = (board.LastN() - ZKLogWindow + ZKLogRing) % ZKLogRing;
        EXPECT_EQ(J.Indexes().ZkLog_FInd, first);
        for (int r = 1; r <= ZKLogWindow; ++r) {
            const QStringList want = SimEntryTexts(board, (first + r - 1) % ZKLogRing, Clock);
            for (int c = 0; c < ZKLogCols; ++c)
                ASSERT_EQ(Cell(c, r), want[c]) << "row " << r << " col " << c;
        }
    };
    for (const int grow : {1, 5, 40}) {
        for (const int code : {0, 2, 5}) {
            SCOPED_TRACE(QStringLiteral("grow %1, count %2").arg(grow).arg(1 << code).toStdString());
            readAll(grow, code);
        }
    }
}

namespace {
// The table below, one count code a test: the reads of one entry a request are the long ones.
// The parameter's base comes first: the fixture is large, and the undefined behaviour checker takes
// a base that far into an object for a bad one.
class ZKLogJumpTest : public ::testing::WithParamInterface<int>, public ZKLogReadTest {};
} // namespace

TEST_P(ZKLogJumpTest, EveryRowOfTheFinalWindowIsReadAfterTheBoardJumps) {
    // A full journal on the simulated board, which writes Jump new entries at once between a read
    // request and its answer: before the first answer, or in the middle of the read. The read must
    // close only with every row of the window the board holds at the end, as the board holds it.
    // A jump of a whole ring or more looks like its remainder: the rows read before it that stay
    // in the window keep the entries they were read with.
    const int jumps[] = {1,    100,  1023, 2940, 3000, 3040, 3072, 3073, 3074, 3080, 3100, 3200, 3300,
                         3500, 3585, 3700, 3900, 4000, 4050, 4094, 4095, 4096, 4097, 5000, 8292};
    const qint64 now = LocalUnixTime(Clock.Now());
    // Every board starts alike and writes the same events, so that the texts of an entry are
    // worked out once.
    QHash<quint64, QStringList> texts;
    const auto textsOf = [&](const TSimZKLog &Board, int Index) {
        const quint64 key = quint64(Board.Word(Index)) << 16 | Board.Message(Index);
        auto it = texts.find(key);
        if (it == texts.end()) it = texts.insert(key, SimEntryTexts(Board, Index, Clock));
        return *it;
    };
    TSimZKLog start = TSimZKLog::Sample(6000, now, 9);
    start.Now = [now] { return now; };
    View.KeepLines = 0;
    QStringList wrong;
    const int code = GetParam();
    const int count = 1 << code;
    for (const bool stopAtNewest : {false, true}) {
        for (const bool middle : {false, true}) {
            // The answer before which the board jumps, counted from 1; rows read before it.
            const int jumpAt = middle ? std::max(ZKLogWindow / count / 2, 1) + 1 : 1;
            const int readBefore = std::min((jumpAt - 1) * count, ZKLogWindow);
            for (const int jump : jumps) {
                TSimZKLog board = start;
                board.StopAtNewest = stopAtNewest;
                J.DevOpened();
                Press(TSenderId::ButRD);
                Reply(board.Answer(Sent));
                ASSERT_EQ(J.Indexes().ZkLogNum, ZKLogWindow);
                Values.Of<TZKLogValues>().CountCode = code;
                Dialog.Progress.clear();
                Dialog.Closed = 0;
                R.LogStart();
                TSimZKLog before = board;
                int answers = 0;
                for (int step = 0; step < 20000 && R.Visible(); ++step) {
                    const int built = Built;
                    Ticks(1);
                    if (Built == built) continue;
                    if (++answers == jumpAt) {
                        before = board;
                        board.Write(jump, now);
                    }
                    Reply(board.Answer(Sent));
                    // What the views were told is not looked at here.
                    View.ZKLogs.clear();
                    View.Status.clear();
                    ZKView.Panels.clear();
                }
                QString fault;
                const int first = (board.LastN() - ZKLogWindow + ZKLogRing) % ZKLogRing;
                // Rows read before a jump the monitor cannot see, still in the window.
                const int stale = jump >= ZKLogRing ? readBefore - jump % ZKLogRing : 0;
                if (R.Visible() || Dialog.Closed != 1) {
                    fault = QStringLiteral("not closed");
                } else if (Dialog.Progress.back().Label != QStringLiteral("Прочитано: 1023/1023") ||
                           Dialog.Progress.back().Percent != 100) {
                    fault = Dialog.Progress.back().Label;
                } else if (J.Indexes().ZkLogAfterLast != board.LastN() || J.Indexes().ZkLog_FInd != first) {
                    fault = QStringLiteral("window from %1").arg(J.Indexes().ZkLog_FInd);
                } else {
                    int bad = 0, firstBad = 0;
                    for (int r = 1; r <= ZKLogWindow; ++r) {
                        const QStringList want =
                            textsOf(r <= stale ? before : board, (first + r - 1) % ZKLogRing);
                        bool same = true;
                        for (int c = 0; c < ZKLogCols; ++c)
                            same = same && Cell(c, r) == want[c];
                        if (!same && bad++ == 0) firstBad = r;
                    }
                    if (bad > 0) fault = QStringLiteral("%1 rows wrong from row %2").arg(bad).arg(firstBad);
                }
                if (!fault.isEmpty())
                    wrong.append(QStringLiteral("jump %1, count %2, %3, %4: %5")
                                     .arg(jump)
                                     .arg(count)
                                     .arg(middle ? QStringLiteral("in the middle")
                                                 : QStringLiteral("before the first answer"))
                                     .arg(stopAtNewest ? QStringLiteral("stops at its newest entry")
                                                       : QStringLiteral("answers the full count"))
                                     .arg(fault));
                R.LogStop();
            }
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " reads went wrong:\n" << wrong.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(CountCodes, ZKLogJumpTest, ::testing::Range(0, ZKLogMaxCountCode + 1));
