/*
 * Tests how journal text becomes records. TryStrToJournalDateTime parses a single date or time
 * field. ParseJournalLine turns one line into a MsgLine, falling back to today for a date that
 * does not parse and to the previous line's time for a time that does not parse.
 * TJournalLineParser must give the same results as ParseJournalLine when it is fed a whole file
 * line by line. TLogViewer::LoadJournal is driven through a fake view to check the lists, the date
 * range, the line cap, progress, failed and stopped loads, and calls made into a load that is
 * already running.
 */
#include "fake_view.h"
#include "test_locale.h"
#include "uAnsi.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Milliseconds for a date and time together. At(2024, 3, 15) is that day's midnight.
TDateTimeMs At(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    return DateTimeMs(QDate(y, m, d), QTime(hh, mm, ss));
}
// Milliseconds since midnight with no date part. For example, Clock(10, 20, 30) = 37230 s =
// 37230000 ms.
TDateTimeMs Clock(int hh, int mm, int ss) {
    return QTime(hh, mm, ss).msecsSinceStartOfDay();
}
// This is the day the empty-journal test expects from TestClock. Lines whose date does not parse
// fall back to it.
const TDateTimeMs Today = At(2024, 3, 15);

// Every line, including the last, is encoded with ToAnsi and ends with CR LF.
QByteArray Journal(const QStringList &Lines) {
    QByteArray out;
    for (const QString &l : Lines)
        out += ToAnsi(l) + "\r\n";
    return out;
}
} // namespace

// Both locales must accept d.m.yyyy and h:mm:ss, alone or combined, with spaces around them. Both
// must reject impossible dates (29.02.2023, month 13), hour 24, minute 60, placeholder texts,
// trailing junk and a long run of digits. A time alone reports hasDate false.
TEST(JournalDateTime, MonitorFormatsOnEveryLocaleAndTheLocalesOwn) {
    struct Case {
        const char *text;
        bool ok, hasDate;
        TDateTimeMs want;
    } common[] = {
        {"01.02.2024", true, true, At(2024, 2, 1)},
        {" 1.2.2024 ", true, true, At(2024, 2, 1)},
        {"29.02.2024", true, true, At(2024, 2, 29)},
        {"10:20:30", true, false, Clock(10, 20, 30)},
        {"7:05:09", true, false, Clock(7, 5, 9)},
        {"01.02.2024 10:20:30", true, true, At(2024, 2, 1, 10, 20, 30)},
        {"31.12.1899", true, true, At(1899, 12, 31)},
        {"29.02.2023", false, false, 0},
        {"01.13.2024", false, false, 0},
        {"01.02.24x", false, false, 0},
        {"24:00:00", false, false, 0},
        {"10:60:00", false, false, 0},
        {"-", false, false, 0},
        {"*", false, false, 0},
        {"Не устан.", false, false, 0},
        {"", false, false, 0},
        {"01.02.2024 junk", false, false, 0},
        {"0000000000000000000000000000000000000000000000000000000000000000001", false, false, 0},
    };
    for (const QLocale &locale : {ScopedLocale::Comma(), ScopedLocale::Dot()}) {
        ScopedLocale l(locale);
        for (const auto &c : common) {
            // The value starts at -1, so a success that never writes it shows up as a mismatch.
            TDateTimeMs v = -1;
            bool hasDate = false;
            EXPECT_EQ(TryStrToJournalDateTime(QString::fromUtf8(c.text), v, hasDate), c.ok) << c.text;
            if (!c.ok) continue;
            EXPECT_EQ(hasDate, c.hasDate) << c.text;
            EXPECT_EQ(v, c.want) << c.text;
        }
    }
    // The locale's own short formats: month first with a two-digit year on an English system.
    ScopedLocale l(ScopedLocale::Dot());
    TDateTimeMs v = 0;
    bool hasDate = false;
    // Under this locale "2/1/24" reads month first, and the two-digit year 24 becomes 2024.
    ASSERT_TRUE(TryStrToJournalDateTime("2/1/24", v, hasDate));
    EXPECT_EQ(v, At(2024, 2, 1));
    ASSERT_TRUE(TryStrToJournalDateTime("2/1/24 10:20:30", v, hasDate));
    EXPECT_EQ(v, At(2024, 2, 1, 10, 20, 30));
}

// Every case starts from a previous time of 09:00. After the parse, the running time must equal
// the record's time, and datetime must equal date plus time. For example, "01.02.2024 01:00:00" in
// the date field keeps its 01:00, so a time field of 11:00 gives 1 Feb at 12:00. The date part of
// a time field such as "05.06.2024 11:00:00" is dropped.
TEST(JournalLine, FieldsToRecord) {
    const TDateTimeMs prev = Clock(9, 0, 0);
    struct Case {
        const char *line;
        TDateTimeMs date, time;
        const char *brd, *sch, *msg;
    } cases[] = {
        {"01.02.2024\t10:20:30\tZK71      \tКанал 1\tПриёмник активирован\t", At(2024, 2, 1),
         Clock(10, 20, 30), "ZK71      ", "Канал 1", "Приёмник активирован"},
        // A combined fourth field splits; one without a channel prefix becomes the message.
        {"01.02.2024\t10:20:30\tZK71      \tКанал 3. Приёмник не активирован\t", At(2024, 2, 1),
         Clock(10, 20, 30), "ZK71      ", "Канал 3", "Приёмник не активирован"},
        {"01.02.2024\t10:20:30\tVT53 (к.1)\tПлата включена\t", At(2024, 2, 1), Clock(10, 20, 30),
         "VT53 (к.1)", "-", "Плата включена"},
        {"01.02.2024\t10:20:30\tZK71      \tКанал 4. x\t", At(2024, 2, 1), Clock(10, 20, 30), "ZK71      ",
         "-", "Канал 4. x"},
        // Two TABs count as one; a leading TAB leaves the date empty.
        {"01.02.2024\t\t10:20:30\t\tZK71      \tКанал 2\tx\tmore\tfields", At(2024, 2, 1), Clock(10, 20, 30),
         "ZK71      ", "Канал 2", "x"},
        {"\t10:20:30\tZK71      \t-\tx\t", Today, Clock(10, 20, 30), "ZK71      ", "-", "x"},
        // Unparsed dates take today, unparsed times the time of the line before.
        {"-\t-\tZK71      \t-\tПлата выключена\t", Today, prev, "ZK71      ", "-", "Плата выключена"},
        {"Не устан.\t-\tVT53 (к.1)\t-\tx\t", Today, prev, "VT53 (к.1)", "-", "x"},
        {"13.03.2024\t*\tZK71      \tКанал 1\tx\t", At(2024, 3, 13), prev, "ZK71      ", "Канал 1", "x"},
        {"-\t24:00:00\tb\tc\tm", Today, prev, "b", "c", "m"},
        {"-\t10:2x:30\tb\tc\tm", Today, prev, "b", "c", "m"},
        {"-\t 23:59:59 \tb\tc\tm", Today, Clock(23, 59, 59), "b", "c", "m"},
        {"-\t7:05:09\tb\tc\tm", Today, Clock(7, 5, 9), "b", "c", "m"},
        // A time alone is no date; a date with a time of day adds to the time field.
        {"10:20:30\t11:00:00\tb\tc\tm", Today, Clock(11, 0, 0), "b", "c", "m"},
        {"01.02.2024 01:00:00\t11:00:00\tb\tc\tm", At(2024, 2, 1, 1), Clock(11, 0, 0), "b", "c", "m"},
        {"01.02.2024\t05.06.2024 11:00:00\tb\tc\tm", At(2024, 2, 1), Clock(11, 0, 0), "b", "c", "m"},
        {"", Today, prev, "", "-", ""},
        {"Канал 2. \t", Today, prev, "", "-", ""},
    };
    for (const auto &c : cases) {
        // The running time is reset for each case, so every row starts from 09:00 and not from the
        // row before it.
        TDateTimeMs last = prev;
        const MsgLine r = ParseJournalLine(QString::fromUtf8(c.line), Today, last);
        EXPECT_EQ(r.date, c.date) << c.line;
        EXPECT_EQ(r.time, c.time) << c.line;
        EXPECT_EQ(last, c.time) << c.line;
        EXPECT_EQ(r.datetime, r.date + r.time) << c.line;
        EXPECT_EQ(r.brd, QString::fromUtf8(c.brd)) << c.line;
        EXPECT_EQ(r.sch, QString::fromUtf8(c.sch)) << c.line;
        EXPECT_EQ(r.msg, QString::fromUtf8(c.msg)) << c.line;
    }
}

TEST(JournalLine, TextsAreCutTo200Characters) {
    TDateTimeMs last = 0;
    const QString longText(250, u'ж');
    // The board field and the message after the channel prefix are each cut from 250 characters to
    // 200. The channel text "Канал 1" is split off before the cut.
    const MsgLine r = ParseJournalLine("-\t-\t" + longText + "\tКанал 1. " + longText + "\t", Today, last);
    EXPECT_EQ(r.brd, QString(200, u'ж'));
    EXPECT_EQ(r.sch, QString::fromUtf8("Канал 1"));
    EXPECT_EQ(r.msg, QString(200, u'ж'));
    // A surrogate pair at the cut is not split.
    const QString pairs = QString(199, u'a') + QString::fromUtf8("😀😀");
    // The first emoji's two UTF-16 units sit at positions 199 and 200. A cut at 200 would keep
    // only its high surrogate, so the whole pair is dropped and 199 characters remain.
    EXPECT_EQ(ParseJournalLine("-\t-\t" + pairs, Today, last).brd, QString(199, u'a'));
}

TEST(JournalLine, TheParserOfALoadGivesWhatEachLineGivesAlone) {
    const QString longText(250, u'ж');
    // Repeated and changing dates, times that do not parse, repeated and cut texts.
    const QStringList lines = {
        "01.02.2024\t10:20:30\tZK71      \tКанал 1\tПриёмник активирован\t",
        "01.02.2024\t*\tZK71      \tКанал 1\tПриёмник активирован\t",
        "-\t10:20:31\tZK71      \tКанал 2. Приёмник не активирован\t",
        "-\t-\t" + longText + "\t-\t" + longText + "\t",
        "02.02.2024\t10:20:32\t" + longText + "\t-\t" + longText + "x\t",
        "01.02.2024\t10:20:33\tZK71\tКанал 1\tПриёмник активирован",
        "",
        "01.02.2024\t10:20:34\tZK71      \tКанал 1\tПриёмник активирован\t",
    };
    // The parser keeps LastTime from one call to the next. The single-line parse shares one
    // running time variable, so both must carry the time forward the same way across repeated
    // dates, unparsed times, cut texts and an empty line.
    TJournalLineParser parser(Today);
    TDateTimeMs last = 0;
    for (const QString &l : lines) {
        const MsgLine alone = ParseJournalLine(l, Today, last);
        const MsgLine r = parser.Parse(l);
        EXPECT_EQ(r.date, alone.date) << l.toStdString();
        EXPECT_EQ(r.time, alone.time) << l.toStdString();
        EXPECT_EQ(parser.LastTime, last) << l.toStdString();
        EXPECT_EQ(r.datetime, alone.datetime) << l.toStdString();
        EXPECT_EQ(r.brd, alone.brd) << l.toStdString();
        EXPECT_EQ(r.sch, alone.sch) << l.toStdString();
        EXPECT_EQ(r.msg, alone.msg) << l.toStdString();
    }
}

// An empty journal gives no records and a range of the whole of today, from 00:00:00 to 23:59:59.
// The lists hold only their fixed entries, and the grid holds only its five-column header row. The
// view sees loading switched on and then off.
TEST(LoadJournal, EmptyFileGivesTodayAndTheFixedLists) {
    QTemporaryDir dir;
    TFakeView view;
    TLogViewer core(view, TestClock());
    ASSERT_TRUE(core.LoadJournal(WriteFile(dir, "empty.log", "")));
    EXPECT_TRUE(core.MsgLines().empty());
    EXPECT_EQ(core.TimeFrom, At(2024, 3, 15));
    EXPECT_EQ(core.TimeTo, At(2024, 3, 15, 23, 59, 59));
    EXPECT_EQ(view.Boards, QStringList{QString::fromUtf8("Все")});
    EXPECT_EQ(view.Channels, QString::fromUtf8("Все|Канал 1|Канал 2|Канал 3|-").split('|'));
    EXPECT_EQ(view.Messages, QString::fromUtf8("Все|Активация/деактивация").split('|'));
    EXPECT_EQ(view.F.StartDate, QDate(2024, 3, 15));
    EXPECT_EQ(view.F.StartTime, QTime(0, 0, 0));
    EXPECT_EQ(view.F.EndDate, QDate(2024, 3, 15));
    EXPECT_EQ(view.F.EndTime, QTime(23, 59, 59));
    EXPECT_EQ(view.Status[1], QString::fromUtf8("Показано строк: 0 из 0"));
    EXPECT_EQ(core.Grid().ColCount, 5);
    EXPECT_EQ(core.Grid().RowCount(), 1);
    EXPECT_EQ(core.Cell(4, 0), QString::fromUtf8("Сообщение"));
    EXPECT_EQ(view.LoadingStates, QList<bool>({true, false}));
}

// Boards and messages are listed in order of first appearance, and case counts: "ZK71" and "zk71"
// are separate entries. The range runs from midnight of the earliest date to 23:59:59 of the
// latest date. Here that is 10.03 to 20.03.
TEST(LoadJournal, ListsInOrderOfFirstAppearanceAndRangeOfWholeDays) {
    QTemporaryDir dir;
    TFakeView view;
    TLogViewer core(view, TestClock());
    const QString path =
        WriteFile(dir, "j.log",
                  Journal({"12.03.2024\t23:00:00\tZK71      \tКанал 1\tПриёмник активирован\t",
                           "10.03.2024\t08:00:00\tVT53 (к.1)\t-\tПлата включена\t",
                           "20.03.2024 23:00:00\t01:00:00\tZK71      \tКанал 2\tПриёмник активирован\t",
                           "-\t-\tzk71      \tКанал 2\tприёмник активирован\t"}));
    ASSERT_TRUE(core.LoadJournal(path));
    ASSERT_EQ(core.MsgLines().size(), 4U);
    EXPECT_EQ(view.Boards, QString::fromUtf8("Все|ZK71      |VT53 (к.1)|zk71      ").split('|'));
    EXPECT_EQ(view.Messages,
              QString::fromUtf8(
                  "Все|Активация/деактивация|Приёмник активирован|Плата включена|приёмник активирован")
                  .split('|'));
    EXPECT_EQ(core.TimeFrom, At(2024, 3, 10));
    EXPECT_EQ(core.TimeTo, At(2024, 3, 20, 23, 59, 59));
    // The line without a date is today's, at the time of the line before.
    EXPECT_EQ(core.MsgLines()[3].datetime, At(2024, 3, 15, 1, 0, 0));
    EXPECT_EQ(view.F.StartDate, QDate(2024, 3, 10));
    EXPECT_EQ(view.F.EndDate, QDate(2024, 3, 20));
    // 20.03 23:00 + 01:00 lies past the last day's 23:59:59 and is not shown.
    EXPECT_EQ(view.Status[1], QString::fromUtf8("Показано строк: 3 из 4"));
    EXPECT_EQ(view.AutoSizeExtra, 20);
}

// Only the first 15000 of 20000 lines are kept, so the last record's board is "14999". Progress is
// reported once per kept line. The boards list is "Все" plus 15000 distinct boards, which makes
// 15001.
TEST(LoadJournal, KeepsTheFirst15000LinesAndCountsProgressToThem) {
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "14.03.2024\t10:00:00\t" + QByteArray::number(i) + "\t-\tx\t\r\n";
    TFakeView view;
    TLogViewer core(view, TestClock());
    ASSERT_TRUE(core.LoadJournal(WriteFile(dir, "big.log", bytes)));
    EXPECT_EQ(core.MsgLines().size(), 15000U);
    EXPECT_EQ(core.MsgLines().back().brd, "14999");
    EXPECT_EQ(view.ProgressCalls, 15000);
    EXPECT_EQ(view.LastProgress, std::make_pair(15000, 15000));
    EXPECT_EQ(ProgressText(15000, 15000), QString::fromUtf8("Записей: 15000/15000"));
    EXPECT_EQ(view.Status[1], QString::fromUtf8("Показано строк: 15000 из 15000"));
    EXPECT_EQ(view.Boards.size(), 15001);
}

// A good load first gives one record and a grid of header plus one row. Each failed load after it
// must leave the records, the grid and the grid change count alone. It must also add one error
// that names the path and the reason.
TEST(LoadJournal, AFileThatCannotBeReadKeepsTheRecordsAndTheGrid) {
    QTemporaryDir dir;
    TFakeView view;
    TLogViewer core(view, TestClock());
    ASSERT_TRUE(
        core.LoadJournal(WriteFile(dir, "good.log", Journal({"14.03.2024\t10:00:00\tZK71      \t-\tx\t"}))));
    const int changes = view.GridChanges;
    for (const QString &bad : {dir.filePath("missing.log"), dir.path()}) {
        EXPECT_FALSE(core.LoadJournal(bad));
        EXPECT_EQ(core.MsgLines().size(), 1U);
        EXPECT_EQ(core.Grid().RowCount(), 2);
        EXPECT_EQ(view.GridChanges, changes);
    }
    ASSERT_EQ(view.Errors.size(), 2);
    EXPECT_TRUE(view.Errors[0].contains(dir.filePath("missing.log"))) << view.Errors[0].toStdString();
    EXPECT_TRUE(view.Errors[0].contains(QString::fromUtf8("Файл не найден.")))
        << view.Errors[0].toStdString();
    EXPECT_EQ(view.LoadingStates.back(), false);
    // The viewer stays usable: a filter change still rebuilds from the old records.
    core.cbStartTimeChange();
    EXPECT_EQ(core.Grid().RowCount(), 2);
}

TEST(LoadJournal, AStoppedLoadKeepsTheOldRecordsAndIsNotReentered) {
    QTemporaryDir dir;
    TFakeView view;
    TLogViewer core(view, TestClock());
    ASSERT_TRUE(core.LoadJournal(WriteFile(dir, "one.log", Journal({"14.03.2024\t10:00:00\tA\t-\tx\t"}))));
    view.StopAtLine = 2;
    EXPECT_FALSE(core.LoadJournal(WriteFile(dir, "three.log", Journal({"a", "b", "c"}))));
    ASSERT_EQ(core.MsgLines().size(), 1U);
    EXPECT_EQ(core.MsgLines()[0].brd, "A");
    EXPECT_FALSE(core.Loading());

    // A load or a filter change asked for from inside a running load does nothing.
    struct TReentrantView : TFakeView {
        TLogViewer *Core = nullptr;
        bool Inner = true;
        // This view calls back into the core during progress. The nested LoadJournal must return
        // false without reporting an error, even though its path does not exist. The outer load
        // must still finish with both records.
        bool LoadProgress(int Line, int Count) override {
            if (Core) {
                Inner = Core->LoadJournal("/nonexistent");
                Core->cbStartTimeChange();
            }
            return TFakeView::LoadProgress(Line, Count);
        }
    } reentrant;
    TLogViewer second(reentrant, TestClock());
    reentrant.Core = &second;
    ASSERT_TRUE(second.LoadJournal(WriteFile(dir, "two.log", Journal({"a", "b"}))));
    // Inner starts true, so false here shows the nested call was made and refused.
    EXPECT_FALSE(reentrant.Inner);
    EXPECT_TRUE(reentrant.Errors.isEmpty());
    EXPECT_EQ(second.MsgLines().size(), 2U);
}
