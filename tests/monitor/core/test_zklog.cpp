// The modem journal: its requests, the window that the answers open and move, where entries land,
// the event texts, the refused answers, the grid's bold rows and its model.
#include "ZKLogFixture.h"
#include "test_locale.h"

#include <QAbstractItemModelTester>
#include <functional>

TEST(ZKLogRequests, FixedAndReadPayloads) {
    EXPECT_EQ(ZKLogOpenRequest(), Bytes("09ff0f"));
    EXPECT_EQ(ZKLogClearRequest(), Bytes("09ffff"));
    EXPECT_EQ(ZKLogReadRequest(4090, 5), Bytes("09fa5f"));
    EXPECT_EQ(ZKLogReadRequest(4096 + 3, 7), Bytes("090370"));
    EXPECT_EQ(ZKLogReadRequest(-1, 0), Bytes("09ff0f"));
    EXPECT_THROW(ZKLogReadRequest(0, 16), ERangeError);
}

TEST_F(ZKLogTest, ButtonsBuildTheJournalRequestsAndLeaveTheRestToTheClock) {
    // Closed: the read button opens the journal, and the modem panel is shown again at once, with
    // the journal's controls hidden while it opens.
    ZKView.Panels.clear();
    const int frames = int(View.Panels2.size());
    EXPECT_EQ(Press(TSenderId::ButRD), TDispatcher::Sent);
    EXPECT_EQ(Sent, Bytes("09ff0f"));
    EXPECT_EQ(St.PendCmd, CmdZKLog);
    EXPECT_EQ(St.PendDir, DirRead);
    EXPECT_EQ(J.Indexes().ZkLogState, ZkLogOpening);
    ASSERT_EQ(ZKView.Panels.size(), 1);
    EXPECT_FALSE(ZKView.Panels[0].JournalOpen);
    EXPECT_EQ(View.Panels2.size(), frames); // the board's frame stays as it is
    // No time-out while the open request waits: pressing again repeats it.
    Press(TSenderId::ButRD);
    EXPECT_EQ(Sent, Bytes("09ff0f"));

    ASSERT_TRUE(Decode(ZKAnswer(4095, 200)));
    ASSERT_EQ(J.Indexes().ZkLogState, ZkLogOpen);
    // Open: the read button and the clock buttons read the clock.
    for (TSenderId s : {TSenderId::ButRD, TSenderId::ButTimeRefrZK}) {
        Press(s);
        EXPECT_EQ(Sent, Bytes("08"));
        EXPECT_EQ(St.PendCmd, 8);
    }
    // The clear request is a write: refused, it sends nothing and the journal stays open.
    Dlg.MessageAnswers = {mbCancel};
    const int built = Built;
    EXPECT_EQ(Press(TSenderId::ButZKLogCLR), TDispatcher::Refused);
    EXPECT_EQ(Built, built);
    EXPECT_EQ(J.Indexes().ZkLogState, ZkLogOpen);
    EXPECT_EQ(Press(TSenderId::ButZKLogCLR), TDispatcher::Sent);
    EXPECT_EQ(Dlg.Messages.back().Text, QStringLiteral("Подтвердите запись"));
    EXPECT_EQ(Sent, Bytes("09ffff"));
    EXPECT_EQ(St.PendCmd, CmdZKLog);
    EXPECT_EQ(St.PendDir, DirWrite);
    EXPECT_EQ(J.Indexes().ZkLogState, ZkLogClosed);
    EXPECT_EQ(J.Indexes().ZkLogNum, 0);
    // The rows stay in the grid; the answer to the clear changes nothing.
    EXPECT_EQ(J.Grid().RowCount(), 201);
    ASSERT_TRUE(Decode(ZKAnswer(4095, 0, Indexed(0, 3))));
    EXPECT_EQ(J.Grid().RowCount(), 201);
    EXPECT_EQ(J.Indexes().ZkLogAfterLast, 200);
}

TEST_F(ZKLogTest, OpenAnswerSetsTheWindow) {
    const struct {
        int LastN;
        bool Full;
        int FInd, Num, Row;
    } cases[] = {
        {100, false, 0, 100, 84},     {100, true, 3173, 1023, 1007},   {0, false, 0, 0, 0},
        {1023, false, 0, 1023, 1007}, {4095, false, 3072, 1023, 1007}, {5, false, 0, 5, 5},
        {17, false, 0, 17, 1},        {0, true, 3073, 1023, 1007},
    };
    for (const auto &c : cases) {
        J.DevOpened();
        View.ZKLogs.clear();
        Open(c.LastN, c.Full);
        const TZKLogGrid &g = J.Grid();
        EXPECT_EQ(J.Indexes().ZkLogState, ZkLogOpen);
        EXPECT_EQ(J.Indexes().ZkLog_FInd, c.FInd) << c.LastN << c.Full;
        EXPECT_EQ(J.Indexes().ZkLogNum, c.Num) << c.LastN << c.Full;
        EXPECT_EQ(J.Indexes().ZkLogAfterLast, c.LastN);
        EXPECT_EQ(g.RowCount(), c.Num + 1);
        EXPECT_EQ(g.Row(), c.Row) << c.LastN;
        EXPECT_EQ(g.FixedRows(), c.Num > 0 ? 1 : 0);
        EXPECT_EQ(g.Cells(4, 0), QStringLiteral(" Событие"));
        // The window shows the grid scrolled to its end first.
        ASSERT_FALSE(View.ZKLogs.isEmpty());
        EXPECT_EQ(View.ZKLogs.back().ScrollRow, c.Num);
    }
    // The full ring's one entry, index 4095, lands in its row of the window.
    J.DevOpened();
    Press(TSenderId::ButRD);
    ASSERT_TRUE(Decode(ZKAnswer(4095, 100, ZKEntry(4, 0, 1))));
    EXPECT_EQ(Cell(4, 923), QStringLiteral("Плата включена"));
}

TEST_F(ZKLogTest, NewEntriesGrowOrMoveTheWindow) {
    const struct {
        int OpenLastN; // the window opened on a ring that had not wrapped
        bool Full;
        int NextLastN;
        int FInd, Num;
        int FirstKept; // the ring index row 1 holds afterwards, -1 when every row is empty
    } cases[] = {
        // 30 new entries beyond 1000 rows: the window moves on by 7.
        {1000, false, 1030, 7, 1023, 7},
        // 4090 to 5 counts as 11 new entries.
        {4090, false, 5, 3078, 1023, 3078},
        {100, false, 111, 0, 111, 0},
        // A whole window or more of new entries, or a write index that went back (a clear or a
        // restart of the board), leaves no row of the old window.
        {1023, false, 2046, 1023, 1023, -1},
        {1023, false, 2047, 1024, 1023, -1},
        {1023, false, 500, (500 - 1023 + 4096) % 4096, 1023, -1},
        {1023, false, 1022, 4095, 1023, -1},
    };
    for (const auto &c : cases) {
        J.DevOpened();
        Open(c.OpenLastN, c.Full);
        const int fInd = J.Indexes().ZkLog_FInd, num = J.Indexes().ZkLogNum;
        ASSERT_TRUE(Decode(ZKAnswer(fInd, c.OpenLastN, Indexed(fInd, num))));
        ASSERT_EQ(Cell(4, num), IndexText((fInd + num - 1) % 4096));
        ASSERT_TRUE(Decode(ZKAnswer(0, c.NextLastN)));
        EXPECT_EQ(J.Indexes().ZkLog_FInd, c.FInd) << c.OpenLastN << " " << c.NextLastN;
        EXPECT_EQ(J.Indexes().ZkLogNum, c.Num) << c.NextLastN;
        EXPECT_EQ(J.Indexes().ZkLogAfterLast, c.NextLastN);
        EXPECT_EQ(J.Grid().RowCount(), c.Num + 1);
        // Every row names the ring index it stands for, or is empty; nothing else.
        for (int r = 1; r < J.Grid().RowCount(); ++r) {
            const QString &e = Cell(4, r);
            const int index = (c.FInd + r - 1) % 4096;
            const bool held = c.FirstKept >= 0 && (index - fInd + 4096) % 4096 < num;
            ASSERT_EQ(e, held ? IndexText(index) : QString()) << c.NextLastN << " row " << r;
        }
    }
}

TEST_F(ZKLogTest, EntriesLandInTheirRowsAndNeverOutsideTheWindow) {
    Open(100);
    J.Reader().LogStart();
    // Rows 1..96 read, then entries 96..127 of a full window's read: 96..99 are rows 97..100; the
    // rest lie beyond the window and are not written, but the read goes on after the last row.
    ASSERT_TRUE(Decode(ZKAnswer(0, 100, Indexed(0, 96))));
    ASSERT_TRUE(Decode(ZKAnswer(96, 100, Indexed(96, 32))));
    EXPECT_EQ(Cell(4, 97), IndexText(96));
    EXPECT_EQ(Cell(4, 100), IndexText(99));
    EXPECT_EQ(J.Reader().LogIndex(), 101u);
    // An answer that holds only entries before the window's first row writes nothing either,
    // the header least of all; the window has moved past them, and the read goes on from its
    // first row not yet read.
    J.DevOpened();
    Open(100, true);
    J.Reader().LogStart();
    ASSERT_EQ(J.Indexes().ZkLog_FInd, 3173);
    ASSERT_TRUE(Decode(ZKAnswer(3172, 100, Indexed(3172, 1))));
    EXPECT_EQ(Cell(4, 0), QStringLiteral(" Событие"));
    EXPECT_EQ(Cell(4, 1023), QString());
    EXPECT_EQ(J.Reader().LogIndex(), 1u);
    // One in, one out: the last one decides where the read goes on.
    ASSERT_TRUE(Decode(ZKAnswer(3172, 100, Indexed(3172, 3))));
    EXPECT_EQ(Cell(4, 1), IndexText(3173));
    EXPECT_EQ(Cell(4, 2), IndexText(3174));
    EXPECT_EQ(J.Reader().LogIndex(), 3u);
    // Leftover bytes after whole entries are ignored.
    ASSERT_TRUE(Decode(ZKAnswer(3175, 100, Indexed(3175, 1) + Bytes("0102030405"))));
    EXPECT_EQ(Cell(4, 3), IndexText(3175));
    EXPECT_EQ(Cell(4, 4), QString());
}

TEST_F(ZKLogTest, EntryCellsDateTimeBoardAndTexts) {
    const ScopedLocale ru(ScopedLocale::Comma());
    const quint32 at = ClockOf(QDateTime(QDate(2024, 3, 4), QTime(9, 8, 7)));
    const struct {
        quint8 Bus;
        quint32 Clock;
        quint16 M;
        const char *Date, *Time, *Board, *Channel, *Event;
    } cases[] = {
        {4, at, 0xC00A, "04.03.2024", "09:08:07", "ZK71      ", "Канал 3", "Коэффициент ошибок 8,00•10^-5"},
        {4, at | 1u << 27, 1, "04.03.2024", "09:08:07", "ZK71      ", "-", "Плата включена"},
        {4, 63u << 21, 0, "Не устан.", "-", "ZK71      ", "-", "Плата выключена"},
        {5, 62u << 21 | 12345, 1, "-", "-", "VT53 (к.1)", "-", "Плата включена"},
        {8, at, 0x0005, "04.03.2024", "09:08:07", "XOFE      ", "-", "Неизвестное событие 0x0005"},
        {9, at, 0xABCD, "04.03.2024", "09:08:07", "Неизв.", "-", "Неизвестное событие 0xABCD"},
        {12, at, 0x001E, "04.03.2024", "09:08:07", "GL-46 (2) ", "-",
         "Аварии: Обрыв линии (A1),-,Нет сигнала на входе GL (A3),Высокая температура (A4)"},
        // A clock value one day or more ahead of the present is from the period before.
        {4, ClockOf(QDateTime(QDate(2024, 3, 6), QTime(10, 20, 30))), 1, "06.03.2020", "10:20:30",
         "ZK71      ", "-", "Плата включена"},
    };
    Open(20);
    int i = 0;
    for (const auto &c : cases)
        ASSERT_TRUE(Decode(ZKAnswer(i++, 20, ZKEntry(c.Bus, c.Clock, c.M))));
    i = 1;
    for (const auto &c : cases) {
        const QStringList want = {QString::fromUtf8(c.Date), QString::fromUtf8(c.Time),
                                  QString::fromUtf8(c.Board), QString::fromUtf8(c.Channel),
                                  QString::fromUtf8(c.Event)};
        for (int col = 0; col < ZKLogCols; ++col)
            EXPECT_EQ(Cell(col, i), want[col]) << "row " << i << " col " << col;
        ++i;
    }
}

TEST(ZKEventText, EveryTable) {
    const ScopedLocale ru(ScopedLocale::Comma());
    const struct {
        quint8 Bus;
        quint16 M;
        const char *Channel, *Event;
    } cases[] = {
        {4, 0x0000, "-", "Плата выключена"},
        {4, 0x0001, "-", "Плата включена"},
        {4, 0x2000, "-", "Неизвестное событие 0x2000"},
        {4, 0x3FFF, "-", "Неизвестное событие 0x3FFF"},
        {4, 0xD000, "-", "Неизвестное событие 0xD000"},
        {4, 0x4000, "Канал 1", "Приёмник не активирован"},
        {4, 0x8001, "Канал 2", "Приёмник активирован"},
        {4, 0xC002, "Канал 3", "Транзитного сигнала нет"},
        {4, 0x4003, "Канал 1", "Транзитный сигнал есть"},
        {4, 0x4004, "Канал 1", "Неизвестное событие 0x0004"},
        {4, 0x4008, "Канал 1", "Коэффициент ошибок 1,28•10^-3"},
        {4, 0x4009, "Канал 1", "Коэффициент ошибок 3,20•10^-4"},
        {4, 0xC00A, "Канал 3", "Коэффициент ошибок 8,00•10^-5"},
        {4, 0x400B, "Канал 1", "Коэффициент ошибок 2,00•10^-5"},
        {4, 0x400C, "Канал 1", "Коэффициент ошибок 5,00•10^-6"},
        {4, 0x400D, "Канал 1", "Коэффициент ошибок 1,25•10^-6"},
        {4, 0x400E, "Канал 1", "Неизвестное событие 0x000E"},
        {4, 0x4020, "Канал 1", "Уровень вх. сигнала 0дБ"},
        {4, 0x4021, "Канал 1", "Уровень вх. сигнала -3дБ"},
        {4, 0x8031, "Канал 2", "Уровень вх. сигнала -51дБ"},
        {4, 0x4032, "Канал 1", "Неизвестное событие 0x0032"},
        {4, 0x4080, "Канал 1", "Скорость приёмника 0 кбит/с"},
        {4, 0xC0A6, "Канал 3", "Скорость приёмника 38 кбит/с"},
        {4, 0x40A7, "Канал 1", "Неизвестное событие 0x00A7"},
        {4, 0xCFFF, "Канал 3", "Неизвестное событие 0x0FFF"},
        {5, 0x0000, "-", "Плата выключена"},
        {7, 0x0001, "-", "Плата включена"},
        {6, 0x4001, "-", "Неизвестное событие 0x4001"},
        {10, 0x001E, "-", "Аварии: Обрыв линии (A1),-,Нет сигнала на входе GL (A3),Высокая температура (A4)"},
        {10, 0x0001, "-", "Нет аварий"},
        {12, 0xFFE1, "-", "Нет аварий"},
        {12, 0x0004, "-", "Аварии: -"},
        {10, 0x0012, "-", "Аварии: Обрыв линии (A1),Высокая температура (A4)"},
        {8, 0x0001, "-", "Неизвестное событие 0x0001"},
        {14, 0x0001, "-", "Неизвестное событие 0x0001"},
        {0, 0xBEEF, "-", "Неизвестное событие 0xBEEF"},
    };
    for (const auto &c : cases) {
        QString ch, ev;
        ZKEventText(c.Bus, c.M, ch, ev);
        EXPECT_EQ(ch, QString::fromUtf8(c.Channel)) << int(c.Bus) << " " << c.M;
        EXPECT_EQ(ev, QString::fromUtf8(c.Event)) << int(c.Bus) << " " << c.M;
    }
}

TEST_F(ZKLogTest, RefusedAnswersChangeNothing) {
    Open(50);
    ASSERT_TRUE(Decode(ZKAnswer(0, 50, Indexed(0, 4))));
    View.Log.clear();
    View.ZKLogs.clear();
    const TZKLogIndexes before = J.Indexes();
    // Another device than the selected one, and an answer shorter than 4 bytes.
    EXPECT_FALSE(Decode(ZKAnswer(0, 60, Indexed(0, 2)), 2));
    EXPECT_FALSE(Decode(Bytes("093200")));
    EXPECT_EQ(View.Lines(), QStringList({"  GetInfZKLOG err0", "  GetInfZKLOG err1"}));
    EXPECT_EQ(J.Indexes().ZkLogNum, before.ZkLogNum);
    EXPECT_EQ(J.Indexes().ZkLogAfterLast, before.ZkLogAfterLast);
    EXPECT_EQ(J.Grid().RowCount(), 51);
    EXPECT_TRUE(View.ZKLogs.isEmpty());
    // Through the answer path the status tells of the failure.
    Press(TSenderId::ButZKLogRD);
    Reply(Bytes("0900"));
    EXPECT_TRUE(St.RWStatusText.endsWith(QStringLiteral(" с ошибкой")));
    // Opening a device closes the journal; it ignores answers then but keeps its rows.
    Core.SelectNode(1, 0);
    Core.OpenDevice();
    CoreTest::Answer("8003"
                     "0001"
                     "41");
    ASSERT_EQ(View.Attrs.size(), 1);
    EXPECT_TRUE(View.Attrs[0].Opened);
    EXPECT_EQ(J.Indexes().ZkLogState, ZkLogClosed);
    EXPECT_EQ(J.Indexes().ZkLog_FInd, 0);
    EXPECT_EQ(J.Indexes().ZkLogNum, 0);
    EXPECT_TRUE(Decode(ZKAnswer(0, 70, Indexed(0, 2))));
    EXPECT_EQ(J.Grid().RowCount(), 51);
    EXPECT_EQ(Cell(4, 1), IndexText(0));
}

TEST_F(ZKLogTest, ReadRequestFromTheCurrentRowMarksItsRows) {
    Open(1017, true);
    ASSERT_EQ(J.Indexes().ZkLog_FInd, 4090);
    Values.Of<TZKLogValues>().CountCode = 5;
    J.ZKLogSelectCell(0, 1);
    Press(TSenderId::ButZKLogRD);
    EXPECT_EQ(Sent, Bytes("09fa5f"));
    EXPECT_EQ(St.PendCmd, CmdZKLog);
    EXPECT_EQ(St.PendDir, DirRead);
    for (int r = 1; r <= 33; ++r)
        EXPECT_EQ(Cell(1, r), r <= 32 ? QStringLiteral("*") : QString()) << r;
    // The marking stops at the last row; the index wraps.
    J.ZKLogSelectCell(2, 1020);
    Values.Of<TZKLogValues>().CountCode = 7;
    Press(TSenderId::ButZKLogRD);
    EXPECT_EQ(SentIndex(), (4090 + 1019) % 4096);
    EXPECT_EQ(quint8(Sent[2]) >> 4, 7);
    EXPECT_EQ(Cell(1, 1023), QStringLiteral("*"));
    EXPECT_EQ(Cell(1, 1019), QString());
    // An answer replaces the marks of the rows it fills; the others keep waiting.
    ASSERT_TRUE(Decode(ZKAnswer(SentIndex(), J.Indexes().ZkLogAfterLast, Indexed(SentIndex(), 2))));
    EXPECT_EQ(Cell(1, 1020), QStringLiteral("00:16:40"));
    EXPECT_EQ(Cell(1, 1022), QStringLiteral("*"));
    // A count outside the list is a range error and sends nothing.
    Values.Of<TZKLogValues>().CountCode = -1;
    const int built = Built;
    EXPECT_THROW(Press(TSenderId::ButZKLogRD), ERangeError);
    EXPECT_EQ(Built, built);
}

TEST_F(ZKLogTest, BoldRowsOfTheDoubleClickedText) {
    St.DebugMode = true;
    Open(6);
    ASSERT_TRUE(Decode(ZKAnswer(
        0, 6, ZKEntry(4, 1000, 1) + ZKEntry(5, 1000, 0) + ZKEntry(4, 1000, 0x4001) + ZKEntry(4, 1000, 0))));
    J.ZKLogSelectCell(0, 6);
    // Nothing double-clicked: only the current row.
    for (int r = 0; r < J.Grid().RowCount(); ++r)
        EXPECT_EQ(J.RowBold(r), r == 6) << r;
    View.Log.clear();
    J.ZKLogMouseDown(2, 1);
    J.ZKLogDblClick();
    EXPECT_EQ(J.LogSelText(), QStringLiteral("ZK71      "));
    EXPECT_EQ(View.Lines(), QStringList({"  DblClick:2 1ZK71      "}));
    const bool want[] = {false, true, false, true, true, false, true};
    for (int r = 0; r < J.Grid().RowCount(); ++r)
        EXPECT_EQ(J.RowBold(r), want[r]) << r;
    // A part of a cell's text, in any cell of the row.
    J.ZKLogMouseDown(4, 2);
    J.ZKLogDblClick();
    EXPECT_EQ(J.LogSelText(), QStringLiteral("Плата выключена"));
    EXPECT_TRUE(J.RowBold(2));
    EXPECT_TRUE(J.RowBold(4));
    EXPECT_FALSE(J.RowBold(1));
    // Outside the cells, or a cell the rows no longer reach, clears it.
    J.ZKLogMouseDown(-1, -1);
    J.ZKLogDblClick();
    EXPECT_EQ(J.LogSelText(), QString());
    J.ZKLogMouseDown(1, 5);
    J.DevOpened();
    Open(2);
    J.ZKLogDblClick();
    EXPECT_EQ(J.LogSelText(), QString());
    EXPECT_FALSE(J.RowBold(5));
    // The selection's debug line, before the current cell moves.
    View.Log.clear();
    J.ZKLogSelectCell(3, 1);
    EXPECT_EQ(View.Lines(), QStringList({"  Индексы: Log First=0 Num=2 Sel=2 0 1"}));
    EXPECT_EQ(J.Grid().Row(), 1);
    EXPECT_EQ(J.Grid().Col(), 3);
}

namespace {
// What a view knows of the journal grid from its model's announcements alone: the rows inserted
// and removed, and the texts re-read where they were told to have changed.
class TModelMirror {
public:
    explicit TModelMirror(const QAbstractItemModel &m) : M(m) {
        ReadAll();
        QObject::connect(&M, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex &, int First, int Last) {
                             Rows.insert(Rows.begin() + First, std::size_t(Last - First + 1), QStringList());
                             for (int r = First; r <= Last; ++r)
                                 Read(r, 0, M.columnCount() - 1);
                         });
        QObject::connect(&M, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex &, int First, int Last) {
                             Rows.erase(Rows.begin() + First, Rows.begin() + Last + 1);
                         });
        QObject::connect(&M, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &A, const QModelIndex &B) {
                             for (int r = A.row(); r <= B.row(); ++r)
                                 Read(r, A.column(), B.column());
                         });
        QObject::connect(&M, &QAbstractItemModel::headerDataChanged,
                         [this](Qt::Orientation, int First, int Last) {
                             for (int c = First; c <= Last; ++c)
                                 Header[c] = M.headerData(c, Qt::Horizontal).toString();
                         });
        QObject::connect(&M, &QAbstractItemModel::modelReset, [this] { ReadAll(); });
    }
    // The grid as the mirror holds it, row 0 the header.
    std::vector<QStringList> Grid() const {
        std::vector<QStringList> g{Header};
        g.insert(g.end(), Rows.begin(), Rows.end());
        return g;
    }

private:
    void Read(int Row, int FirstCol, int LastCol) {
        QStringList &r = Rows[std::size_t(Row)];
        while (r.size() < M.columnCount())
            r.append(QString());
        for (int c = FirstCol; c <= LastCol; ++c)
            r[c] = M.data(M.index(Row, c)).toString();
    }
    void ReadAll() {
        Header.clear();
        for (int c = 0; c < M.columnCount(); ++c)
            Header.append(M.headerData(c, Qt::Horizontal).toString());
        Rows.assign(std::size_t(M.rowCount()), QStringList());
        for (int r = 0; r < M.rowCount(); ++r)
            Read(r, 0, M.columnCount() - 1);
    }
    const QAbstractItemModel &M;
    QStringList Header;
    std::vector<QStringList> Rows;
};
} // namespace

TEST_F(ZKLogTest, TheGridsModelTellsItsViewsOfEveryChange) {
    const QAbstractItemModel &model = J.Grid().Model();
    // Qt's own checks of the model's answers and announcements stop the test at a fault.
    QAbstractItemModelTester tester(const_cast<QAbstractItemModel *>(&model),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    TModelMirror mirror(model);
    const auto grid = [this] {
        std::vector<QStringList> g;
        for (int r = 0; r < J.Grid().RowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < ZKLogCols; ++c)
                row.append(Cell(c, r));
            g.push_back(row);
        }
        return g;
    };
    const struct {
        const char *Step;
        std::function<void()> Do;
    } steps[] = {
        {"open", [&] { Open(40); }},
        {"fill", [&] { ASSERT_TRUE(Decode(ZKAnswer(0, 40, Indexed(0, 32)))); }},
        {"mark",
         [&] {
             J.ZKLogSelectCell(0, 10);
             Press(TSenderId::ButZKLogRD);
         }},
        {"grow", [&] { ASSERT_TRUE(Decode(ZKAnswer(40, 1000, Indexed(40, 8)))); }},
        {"move", [&] { ASSERT_TRUE(Decode(ZKAnswer(1000, 1100, Indexed(1000, 100)))); }},
        {"move past", [&] { ASSERT_TRUE(Decode(ZKAnswer(0, 3000))); }},
        {"reopen smaller",
         [&] {
             J.DevOpened();
             Open(5);
         }},
        {"reopen empty",
         [&] {
             J.DevOpened();
             Open(0);
         }},
    };
    for (const auto &s : steps) {
        s.Do();
        EXPECT_EQ(mirror.Grid(), grid()) << s.Step;
        EXPECT_EQ(model.rowCount(), J.Grid().RowCount() - 1) << s.Step;
    }
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral(" Событие"));
}
