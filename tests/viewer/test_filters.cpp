/*
 * Checks the viewer's filtering. RecordPasses decides whether one record passes the time range,
 * message, channel and board filters. ReadinessText and IntervalText build the unavailability
 * summary. ApplyFiltersTest writes a 13-line Windows-1251 journal and loads it into TLogViewer
 * through TFakeView. Each step then changes view.F and calls cbStartTimeChange to apply the
 * filters again, reading the rows, the status text and the summary back.
 */
#include "fake_view.h"
#include "test_locale.h"
#include "uAnsi.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
TDateTimeMs At(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0, int ms = 0) {
    return DateTimeMs(QDate(y, m, d), QTime(hh, mm, ss, ms));
}

// Splits dt into the start of its day and the milliseconds since then, so that date + time ==
// datetime, as the loader's records hold them.
MsgLine Rec(TDateTimeMs dt, const char *brd, const char *sch, const char *msg) {
    MsgLine r;
    r.date = DayOf(dt) * MsPerDay;
    r.time = dt - r.date;
    r.datetime = dt;
    r.brd = QString::fromUtf8(brd);
    r.sch = QString::fromUtf8(sch);
    r.msg = QString::fromUtf8(msg);
    return r;
}

// Each list is given as an index and a text. Index -1 stands for text typed by the operator that
// matches no list item.
TFilterValues Filter(int msgIndex, const char *msgText, int chIndex, const char *chItem, int brdIndex,
                     const char *brdItem) {
    TFilterValues f;
    f.MsgIndex = msgIndex;
    f.MsgText = QString::fromUtf8(msgText);
    f.ChIndex = chIndex;
    f.ChItem = QString::fromUtf8(chItem);
    f.BrdIndex = brdIndex;
    f.BrdItem = QString::fromUtf8(brdItem);
    return f;
}
} // namespace

TEST(Filters, RecordPassesTimeMessageChannelAndBoard) {
    const TDateTimeMs from = At(2024, 3, 14, 10), to = At(2024, 3, 14, 12);
    const MsgLine on = Rec(At(2024, 3, 14, 11), "ZK71      ", "Канал 2", "Приёмник активирован");
    const MsgLine off = Rec(At(2024, 3, 14, 11), "ZK71      ", "Канал 2", "Приёмник не активирован");
    const MsgLine other = Rec(At(2024, 3, 14, 11), "VT53 (к.1)", "-", "Плата включена");
    const TFilterValues all = Filter(0, "Все", 0, "Все", 0, "Все");
    struct Case {
        const char *name;
        MsgLine rec;
        TFilterValues f;
        bool want;
    } cases[] = {
        {"all", other, all, true},
        {"activation item shows activation", on, Filter(1, "Активация/деактивация", 0, "Все", 0, "Все"),
         true},
        {"activation item shows deactivation", off, Filter(1, "Активация/деактивация", 0, "Все", 0, "Все"),
         true},
        {"activation item hides others", other, Filter(1, "Активация/деактивация", 0, "Все", 0, "Все"),
         false},
        {"message of the file", other, Filter(3, "Плата включена", 0, "Все", 0, "Все"), true},
        {"typed part of a message", off, Filter(-1, "не акт", 0, "Все", 0, "Все"), true},
        {"typed text is case-sensitive", off, Filter(-1, "НЕ АКТ", 0, "Все", 0, "Все"), false},
        {"empty typed text occurs everywhere", other, Filter(-1, "", 0, "Все", 0, "Все"), true},
        {"channel item", on, Filter(0, "Все", 2, "Канал 2", 0, "Все"), true},
        {"other channel", on, Filter(0, "Все", 1, "Канал 1", 0, "Все"), false},
        {"dash channel", other, Filter(0, "Все", 4, "-", 0, "Все"), true},
        {"typed channel selects no item", on, Filter(0, "Все", -1, "", 0, "Все"), false},
        {"board item keeps its blanks", on, Filter(0, "Все", 0, "Все", 1, "ZK71      "), true},
        {"board without blanks differs", on, Filter(0, "Все", 0, "Все", 1, "ZK71"), false},
        {"typed board selects no item", on, Filter(0, "Все", 0, "Все", -1, ""), false},
        {"start bound inclusive", Rec(from, "b", "-", "m"), all, true},
        {"end bound inclusive", Rec(to, "b", "-", "m"), all, true},
        {"one millisecond early", Rec(from - 1, "b", "-", "m"), all, false},
        {"one millisecond late", Rec(to + 1, "b", "-", "m"), all, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecordPasses(c.rec, from, to, c.f), c.want) << c.name;
    // An end before the start shows nothing.
    EXPECT_FALSE(RecordPasses(on, to, from, all));
}

TEST(Filters, ReadinessTextPerChannelAndInterval) {
    ScopedLocale l(ScopedLocale::Comma());
    struct Case {
        std::array<int, 3> counts;
        qint64 s;
        const char *want;
    } cases[] = {
        {{0, 10, 0},
         86399,
         "Коэффициент неготовности:\rКанал 1: 0,000%   0 мин\rКанал 2: 0,382%   5 мин\rКанал 3: 0,000%   0 "
         "мин"
         "    Интервал: 23 час"},
        {{1, 2, 3},
         3 * 86400 - 1,
         "Коэффициент неготовности:\rКанал 1: 0,013%   0 мин\rКанал 2: 0,025%   1 мин\rКанал 3: 0,038%   1 "
         "мин"
         "    Интервал: 2 сут"},
        // Below a second there is no ratio: nothing is divided by zero.
        {{4, 0, 0},
         0,
         "Коэффициент неготовности:\rКанал 1: -   2 мин\rКанал 2: -   0 мин\rКанал 3: -   0 мин    Интервал: "
         "0 мин"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadinessText(c.counts, c.s), QString::fromUtf8(c.want)) << c.s;
    ScopedLocale dot(ScopedLocale::Dot());
    EXPECT_TRUE(ReadinessText({0, 10, 0}, 86399).contains("0.382%"));
}

TEST(Filters, IntervalNamesOneUnit) {
    struct Case {
        qint64 s;
        const char *want;
    } cases[] = {
        {0, "0 мин"},      {59, "0 мин"},    {3599, "59 мин"},         {3600, "1 час"},
        {86399, "23 час"}, {86400, "1 сут"}, {2 * 86400 + 5, "2 сут"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IntervalText(c.s), QString::fromUtf8(c.want)) << c.s;
}

class ApplyFiltersTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStringList lines;
        // Ten deactivations of channel 2, one of channel 1 on another board, activations.
        for (int i = 0; i < 10; ++i)
            lines << QString("15.03.2024\t10:%1:00\tZK71      \tКанал 2\tПриёмник не активирован\t")
                         .arg(i, 2, 10, QChar('0'));
        lines << QString::fromUtf8("15.03.2024\t11:00:00\tZK71      \tКанал 2\tПриёмник активирован\t")
              << QString::fromUtf8("15.03.2024\t11:30:00\tVT53 (к.1)\tКанал 1\tПриёмник не активирован\t")
              << QString::fromUtf8("14.03.2024\t09:00:00\tVT53 (к.1)\t-\tПлата включена\t");
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += ToAnsi(l) + "\r\n";
        ASSERT_TRUE(core.LoadJournal(WriteFile(dir, "j.log", bytes)));
    }
    // Part 0 of the summary is the heading, and parts 1 to 3 are the three channels.
    QString Ratio(int k) const { return view.Ready.split('\r').value(k); }

    QTemporaryDir dir;
    TFakeView view;
    TLogViewer core{view, TestClock()};
    ScopedLocale locale{ScopedLocale::Comma()};
};

TEST_F(ApplyFiltersTest, CountsOnlyShownDeactivationsPerChannel) {
    // The load's range is two whole days: 14.03 00:00:00 to 15.03 23:59:59.
    EXPECT_EQ(view.Status[1], QString::fromUtf8("Показано строк: 13 из 13"));
    // The load covers 172799 s. Channel 1 has one deactivation, giving 33 / 172799 = 0.019%.
    // Channel 2 has ten, giving 0.191% and 5 minutes. 172799 s is 1 whole day.
    EXPECT_EQ(Ratio(1), QString::fromUtf8("Канал 1: 0,019%   0 мин"));
    EXPECT_EQ(Ratio(2), QString::fromUtf8("Канал 2: 0,191%   5 мин"));
    EXPECT_TRUE(view.Ready.endsWith(QString::fromUtf8("Интервал: 1 сут")));

    // A hidden deactivation is not counted.
    view.Select(&TFakeView::Boards, view.F.BrdIndex, view.F.BrdItem, "ZK71      ");
    core.cbStartTimeChange();
    // Board ZK71 keeps its ten deactivations and one activation. Channel 1's only deactivation is
    // on another board, so its ratio drops to 0.
    EXPECT_EQ(view.Status[1], QString::fromUtf8("Показано строк: 11 из 13"));
    EXPECT_EQ(Ratio(1), QString::fromUtf8("Канал 1: 0,000%   0 мин"));

    // Ten deactivations over one day (86399 s).
    view.F.StartDate = QDate(2024, 3, 15);
    core.cbStartTimeChange();
    EXPECT_EQ(Ratio(2), QString::fromUtf8("Канал 2: 0,382%   5 мин"));
    EXPECT_EQ(core.TimeFrom, At(2024, 3, 15));
    // The day ends at 23:59:59, so the span is 86399 s and not 86400.
    EXPECT_EQ(core.TimeTo, At(2024, 3, 15, 23, 59, 59));
}

TEST_F(ApplyFiltersTest, GridRowsFollowTheFilters) {
    view.Select(&TFakeView::Messages, view.F.MsgIndex, view.F.MsgText, "Активация/деактивация");
    // Select clears MsgText when the text is not in Messages, so the text is set again directly.
    view.F.MsgText = QString::fromUtf8("Активация/деактивация");
    core.cbStartTimeChange();
    // Twelve activation or deactivation lines plus the header row make 13.
    EXPECT_EQ(core.Grid().RowCount(), 13);
    EXPECT_EQ(core.Cell(0, 1), QString::fromUtf8("15.03.2024"));
    EXPECT_EQ(core.Cell(1, 1), QString("10:00:00"));
    EXPECT_EQ(core.Cell(2, 1), QString("ZK71      "));
    EXPECT_EQ(core.Cell(4, 12), QString::fromUtf8("Приёмник не активирован"));
    // Every date and time cell reads as the platform formats it, also after a change of locale.
    for (const QLocale &l :
         {ScopedLocale::Comma(), ScopedLocale::Dot(), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        const ScopedLocale other(l);
        for (int row = 1; row < core.Grid().RowCount(); ++row) {
            const MsgLine &r = core.MsgLines()[size_t(core.Grid().Rows[size_t(row - 1)])];
            // Row 0 is the header, so grid row r shows record Rows[r - 1]. The date cell must
            // follow the locale in force when it is read, not the one in force at load.
            EXPECT_EQ(core.Cell(0, row), QLocale().toString(DateOf(r.date), QLocale::ShortFormat)) << row;
            EXPECT_EQ(core.Cell(1, row), TimeOf(r.time).toString(QStringLiteral("hh:mm:ss"))) << row;
        }
    }
    // End before start: no rows, and the interval is still the absolute difference.
    view.F.MsgIndex = 0;
    view.F.StartDate = QDate(2024, 3, 16);
    view.F.EndDate = QDate(2024, 3, 14);
    view.F.EndTime = QTime(0, 0, 0);
    core.cbStartTimeChange();
    // Only the header row is left.
    EXPECT_EQ(core.Grid().RowCount(), 1);
    // The interval from 14.03 00:00 to 16.03 00:00 is 2 days.
    EXPECT_TRUE(view.Ready.endsWith(QString::fromUtf8("Интервал: 2 сут")));
    // Start equal to end: an empty range of zero seconds.
    view.F.StartDate = view.F.EndDate;
    view.F.StartTime = view.F.EndTime;
    core.cbStartTimeChange();
    // Zero seconds leaves no ratio, so "-" is shown.
    EXPECT_TRUE(view.Ready.contains(QString::fromUtf8("Канал 1: -   0 мин")));
}

TEST(Filters, WithoutAFileAFilterChangeShowsNothing) {
    TFakeView view;
    TLogViewer core(view, TestClock());
    // A new viewer's grid has two rows and six columns before any load. Applying filters without a
    // file leaves only the header and counts 0 of 0.
    EXPECT_EQ(core.Grid().RowCount(), 2);
    EXPECT_EQ(core.Grid().ColCount, 6);
    core.cbStartTimeChange();
    EXPECT_EQ(core.Grid().RowCount(), 1);
    EXPECT_EQ(view.Status[1], QString::fromUtf8("Показано строк: 0 из 0"));
}
