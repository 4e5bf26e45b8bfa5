// The journal read dialog's stepping, with time stepped by calling its tick.
#include "ZKLogFixture.h"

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
    Values.ZKLog.CountCode = 5;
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
    Values.ZKLog.CountCode = 7;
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
