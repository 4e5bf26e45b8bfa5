// The journal text file between the two programs: the rows of the monitor's journal, written by
// its writer and read back by the viewer's loader, give the same fields, and the viewer's filters
// and counts find the monitor's texts.
#include "FilterView.h"
#include "JournalText.h"
#include "LogViewerCore.h"
#include "ZKLogFixture.h"
#include "test_locale.h"

#include <QTemporaryDir>
#include <set>
#include <tuple>

namespace {
// The viewer's window as far as its loader and filters use it: the lists they fill and the filter
// values a test selects.
class TViewerView : public TFilterView {
public:
    void SetReadyText(const QString &Text) override { Ready = Text; }
    void ShowError(const QString &Text) override { ADD_FAILURE() << Text.toStdString(); }

    QString Ready;
};

class JournalRoundTrip : public ZKLogTest {
protected:
    ScopedLocale Locale{ScopedLocale::Comma()};
    QTemporaryDir Dir;
    TViewerView ViewerView;
    TLogViewer Viewer{ViewerView, Clock};

    // The journal's rows that the file holds (those with a date), each as its five cells.
    std::vector<QStringList> WrittenRows() const {
        std::vector<QStringList> rows;
        for (int r = 1; r < J.Grid().RowCount(); ++r) {
            if (Cell(0, r).isEmpty()) continue;
            QStringList row;
            for (int c = 0; c < ZKLogCols; ++c)
                row.append(Cell(c, r));
            rows.push_back(row);
        }
        return rows;
    }
    // The rows the viewer shows with the filter values F, as records.
    std::vector<MsgLine> Shown(const TFilterValues &F) {
        ViewerView.F = F;
        Viewer.ApplyFilters();
        std::vector<MsgLine> r;
        for (const int i : Viewer.Grid().Rows)
            r.push_back(Viewer.MsgLines()[std::size_t(i)]);
        return r;
    }
};
} // namespace

TEST_F(JournalRoundTrip, TheViewerReadsWhatTheMonitorWroteAndItsFiltersFindTheMonitorsTexts) {
    // Every kind of entry: the modem board's power and each channel event of each channel,
    // termination boards, amplifiers' alarms, boards of no slot and unknown codes; dates of
    // several days, a clock the board failed to read and one never set.
    std::vector<std::tuple<quint8, quint32, quint16>> entries;
    const QDateTime first(QDate(2024, 2, 27), QTime(14, 17, 12));
    const auto at = [&](int Minutes) { return ClockOf(first.addSecs(qint64(Minutes) * 61)); };
    int minute = 0;
    for (const int m : {0x0000, 0x0001, 0x2000, 0x3FFF, 0xD000})
        entries.emplace_back(quint8(4), at(minute++), quint16(m));
    for (int k = 1; k <= 3; ++k)
        for (const int c : {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x0B, 0x0D, 0x20, 0x31, 0x80, 0xA6, 0x3FFF})
            entries.emplace_back(quint8(4), at(minute += 97), quint16(k << 14 | c));
    for (const auto &[bus, m] : std::initializer_list<std::pair<int, int>>{
             {5, 1}, {6, 0}, {7, 0x1234}, {10, 0x1E}, {10, 1}, {12, 0x4}, {8, 5}, {9, 0xABCD}, {14, 1}})
        entries.emplace_back(quint8(bus), at(minute += 131), quint16(m));
    entries.emplace_back(quint8(4), 62u << 21 | 777, quint16(0x4000));
    entries.emplace_back(quint8(6), 63u << 21, quint16(1));
    entries.emplace_back(quint8(4), 63u << 21, quint16(0x8001));
    entries.emplace_back(quint8(10), at(minute + 900), quint16(0x12));
    const int n = int(entries.size());
    // The window holds two more rows than were read: rows without a date are not written.
    Open(n + 2);
    QByteArray answer;
    for (const auto &[bus, clock, m] : entries)
        answer += ZKEntry(bus, clock, m);
    ASSERT_TRUE(Decode(ZKAnswer(0, n + 2, answer)));
    // A row asked for again waits for its answer with "*" as its time.
    Values.Of<TZKLogValues>().CountCode = 0;
    J.ZKLogSelectCell(0, 7);
    Press(TSenderId::ButZKLogRD);
    ASSERT_EQ(Cell(1, 7), TimeAsked.toString());

    const QString path = Dir.filePath(QStringLiteral("journal.log"));
    J.SaveGridText(path);
    ASSERT_TRUE(Viewer.LoadJournal(path));
    const std::vector<QStringList> rows = WrittenRows();
    ASSERT_EQ(rows.size(), std::size_t(n));
    const std::vector<MsgLine> &lines = Viewer.MsgLines();
    ASSERT_EQ(lines.size(), rows.size());

    // The same fields; a date or time that is no date or time is taken as the loader takes it.
    const QDate today = Clock.Now().date();
    TDateTimeMs lastTime = 0;
    int dated = 0, undated = 0, untimed = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        const MsgLine &l = lines[i];
        const QDate date = QDate::fromString(row[0], QStringLiteral("dd.MM.yyyy"));
        const QTime time = QTime::fromString(row[1], QStringLiteral("hh:mm:ss"));
        if (date.isValid()) {
            ++dated;
        } else {
            EXPECT_TRUE(row[0] == DateClockFailed || row[0] == DateClockNotSet) << row[0].toStdString();
            ++undated;
        }
        if (!time.isValid()) {
            EXPECT_TRUE(row[1] == TimeNoClock || row[1] == TimeAsked) << row[1].toStdString();
            ++untimed;
        }
        EXPECT_EQ(DateOf(l.date), date.isValid() ? date : today) << "line " << i;
        EXPECT_EQ(l.time, time.isValid() ? time.msecsSinceStartOfDay() : lastTime) << "line " << i;
        EXPECT_EQ(l.datetime, l.date + l.time);
        EXPECT_EQ(l.brd, row[2]) << "line " << i;
        EXPECT_EQ(l.sch, row[3]) << "line " << i;
        EXPECT_EQ(l.msg, row[4]) << "line " << i;
        lastTime = l.time;
    }
    EXPECT_GT(dated, 30);
    EXPECT_EQ(undated, 3);
    EXPECT_EQ(untimed, 4);

    // The lists: every board of the file, and every channel the monitor writes among the
    // viewer's fixed channel items.
    QStringList boards{QStringLiteral("Все")};
    std::set<QString> channels;
    for (const QStringList &row : rows) {
        if (!boards.contains(row[2])) boards.append(row[2]);
        channels.insert(row[3]);
    }
    EXPECT_EQ(ViewerView.Boards, boards);
    EXPECT_EQ(channels.size(), 4u);
    for (const QString &ch : channels)
        EXPECT_TRUE(ViewerView.Channels.mid(1).contains(ch)) << ch.toStdString();

    // The whole range the load set, then each filter: the rows the viewer shows are the
    // monitor's rows of that text.
    const TFilterValues all = ViewerView.F;
    EXPECT_EQ(all.StartDate, first.date());
    EXPECT_EQ(all.EndDate, today);
    const auto rowsWhere = [&](const std::function<bool(const QStringList &)> &Pred) {
        std::vector<QStringList> r;
        for (const QStringList &row : rows)
            if (Pred(row)) r.push_back(row);
        return r;
    };
    const auto asRows = [](const std::vector<MsgLine> &L) {
        std::vector<QStringList> r;
        for (const MsgLine &l : L)
            r.push_back({l.brd, l.sch, l.msg});
        return r;
    };
    const auto tail = [](std::vector<QStringList> R) {
        for (QStringList &row : R)
            row = row.mid(2);
        return R;
    };
    EXPECT_EQ(asRows(Shown(all)), tail(rows));

    TFilterValues activation = all;
    activation.MsgIndex = 1;
    activation.MsgText = ViewerView.Messages.value(1);
    const auto active =
        rowsWhere([](const QStringList &R) { return R[4] == MsgActivated || R[4] == MsgNotActivated; });
    EXPECT_EQ(active.size(), 8u);
    EXPECT_EQ(asRows(Shown(activation)), tail(active));

    for (int k = 1; k <= 4; ++k) {
        TFilterValues f = all;
        f.ChIndex = k;
        f.ChItem = ViewerView.Channels.value(k);
        const auto want = rowsWhere([&](const QStringList &R) { return R[3] == f.ChItem; });
        EXPECT_FALSE(want.empty()) << k;
        EXPECT_EQ(asRows(Shown(f)), tail(want)) << k;
    }

    // The unavailability counts: the monitor's "receiver not activated" rows of each channel.
    std::array<int, 3> counts{};
    for (const QStringList &row : rows)
        for (std::size_t k = 0; k < ChannelNames.size(); ++k)
            if (row[4] == MsgNotActivated && row[3] == ChannelNames[k]) ++counts[k];
    EXPECT_EQ(counts, (std::array<int, 3>{2, 1, 1}));
    Shown(all);
    EXPECT_EQ(ViewerView.Ready, ReadinessText(counts, (Viewer.TimeTo - Viewer.TimeFrom) / 1000));
}
