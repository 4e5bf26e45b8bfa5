// The log viewer without its window: the journal records, the loader, the filters and the
// unavailability ratio. It fills the window through ILogViewerView and reads the filter controls
// from it, so all of it runs headless in the tests.
#pragma once

#include "JournalText.h"
#include "uClock.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <vector>

// Journal date-times: milliseconds of the local wall clock from 1899-12-30 00:00, with no time
// zone, so that a date and a time of day add up as the file's two fields do and compare exactly to
// the millisecond. A time of day alone is a value of that first day.
using TDateTimeMs = qint64;
inline constexpr qint64 MsPerDay = 86400000;

TDateTimeMs DateTimeMs(const QDate &D, const QTime &T = QTime(0, 0));
TDateTimeMs DateTimeMs(const QDateTime &DT);
// The day of a value (its whole part) and its time of day; both round down, also before 1899.
qint64 DayOf(TDateTimeMs V);
TDateTimeMs TimeOfDayMs(TDateTimeMs V);
QDate DateOf(TDateTimeMs V);
QTime TimeOf(TDateTimeMs V);
// "hh:mm:ss" of the time of day of V, as the grid shows it (QTime's text, without a format).
inline std::array<char16_t, 8> TimeChars(TDateTimeMs V) {
    const qint64 ms = V % MsPerDay;
    const int s = int((ms < 0 ? ms + MsPerDay : ms) / 1000);
    const int h = s / 3600, m = s / 60 % 60, sec = s % 60;
    return {char16_t(u'0' + h / 10),   char16_t(u'0' + h % 10),  u':',
            char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),  u':',
            char16_t(u'0' + sec / 10), char16_t(u'0' + sec % 10)};
}

// A date, a time or a date and a time: the monitor's formats (day.month.year with four digits,
// 24-hour time with seconds) and the default locale's short and long formats. HasDate tells
// whether the text held a date.
bool TryStrToJournalDateTime(const QString &S, TDateTimeMs &V, bool &HasDate);

inline constexpr int MaxJournalLines = 15000;
inline constexpr int MaxFieldChars = 200;
inline constexpr int AutoSizeExtra = 20;
// Each "receiver not activated" message stands for this many seconds of unavailability.
inline constexpr int NotReadySeconds = 33;

// One journal line.
struct MsgLine {
    TDateTimeMs date = 0;
    TDateTimeMs time = 0;
    TDateTimeMs datetime = 0;
    QString brd, sch, msg;
};

// One line of the file to a record. Today is the date of the load (at 00:00:00), taken by a line
// whose date does not parse; LastTime is the time of the line before, kept by a line whose time
// does not parse, and takes this line's time.
MsgLine ParseJournalLine(QStringView S, TDateTimeMs Today, TDateTimeMs &LastTime);

// The same for the lines of one load in turn. Journals repeat their dates, boards, channels and
// messages from line to line: a date text is parsed once while it repeats, and a repeated text
// shares the storage of the record that had it first.
class TJournalLineParser {
public:
    explicit TJournalLineParser(TDateTimeMs today) : Today(today) {}
    MsgLine Parse(QStringView S);
    // The same for the fields of the line (JournalFields).
    MsgLine Parse(const TJournalFields &Fields);
    TDateTimeMs LastTime = 0;

private:
    // The few texts of one field seen last.
    struct TRecent {
        std::array<QString, 8> Texts;
        size_t Next = 0;
        size_t Last = 0;
        QString Share(QStringView S);
    };
    TDateTimeMs Today;
    QString DateField;
    TDateTimeMs DateValue = 0;
    bool DateKnown = false;
    TRecent Boards, Channels, Messages;
};

// The values of the seven filter controls. An index of -1 means that a typed text selects none of
// the list's items; the item texts matter only when an item is selected.
struct TFilterValues {
    QDate StartDate;
    QTime StartTime;
    QDate EndDate;
    QTime EndTime;
    QString MsgText;
    int MsgIndex = -1;
    QString ChItem;
    int ChIndex = -1;
    QString BrdItem;
    int BrdIndex = -1;
};

// Whether a record is shown: inside From..To (both inclusive) and matching message, channel and board.
bool RecordPasses(const MsgLine &R, TDateTimeMs From, TDateTimeMs To, const TFilterValues &F);
// "N мин", "N час" or "N сут" for an interval of S seconds: one unit, the largest that fits.
QString IntervalText(qint64 S);
// The text of LabReadyK for the per-channel counts of "receiver not activated" messages over an
// interval of S whole seconds (lines separated by CR).
QString ReadinessText(const std::array<int, 3> &Counts, qint64 S);
QString ProgressText(int Line, int Count);
// The progress of the file read, in whole percent of its size.
QString ReadProgressText(qint64 Done, qint64 Total);

// The grid as the window shows it: row 0 the header, rows 1.. records of MsgLines
// (-1 an empty row, as before the first load).
struct TJournalGrid {
    int ColCount = 6;
    QStringList Header = QStringList(6, QString());
    std::vector<int> Rows = {-1};
    int RowCount() const { return 1 + int(Rows.size()); }
};

// What the loader and the filter need of the window.
class ILogViewerView {
public:
    virtual ~ILogViewerView() = default;
    // The grid's columns, header or rows are about to change, and have changed.
    virtual void GridAboutToChange() = 0;
    virtual void GridChanged() = 0;
    // Every column gets the width of its content plus Extra.
    virtual void AutoSizeColumns(int Extra) = 0;
    virtual void SetStatusText(int Panel, const QString &Text) = 0;
    virtual void SetReadyText(const QString &Text) = 0;
    // Fills the three lists and selects their first items, without running a change handler.
    virtual void SetFilterLists(const QStringList &Boards, const QStringList &Channels,
                                const QStringList &Messages) = 0;
    // Sets the four pickers without running a change handler.
    virtual void SetRange(const QDate &StartDate, const QTime &StartTime, const QDate &EndDate,
                          const QTime &EndTime) = 0;
    virtual TFilterValues Filters() const = 0;
    virtual void ShowError(const QString &Text) = 0;
    // While a load runs the open command and the filter controls wait.
    virtual void SetLoading(bool On) = 0;
    // After every block of the file read (Done of Total bytes), and after every line of a load
    // (Line of Count): shows the progress and lets pending events run. False stops the load.
    virtual bool ReadProgress(qint64 Done, qint64 Total) = 0;
    virtual bool LoadProgress(int Line, int Count) = 0;
};

class TLogViewer {
public:
    TLogViewer(ILogViewerView &view, const TClock &clock) : View(view), Clock(clock) {}

    // Loads FileName and shows it; false when it could not be read (a message was shown and the
    // previous records and grid stay) or the load was stopped.
    bool LoadJournal(const QString &FileName);
    void ApplyFilters();
    // The change handler of every filter control.
    void cbStartTimeChange();
    void ClearGrid();
    void ClearGridRows();

    bool Loading() const { return Busy; }
    // The bytes read from the file at a time (the read shows its progress after each).
    void SetReadBlockSize(qint64 Bytes) { ReadBlockSize = Bytes; }
    const std::vector<MsgLine> &MsgLines() const { return Lines; }
    const TJournalGrid &Grid() const { return FGrid; }
    // Grows whenever a load replaces the records (for caches of the window).
    int Generation() const { return FGeneration; }
    QString Cell(int ACol, int ARow) const;

    QString LogFileName;
    QString LogDir;
    TDateTimeMs TimeFrom = 0;
    TDateTimeMs TimeTo = 0;

private:
    QString DateText(TDateTimeMs V) const;

    ILogViewerView &View;
    const TClock &Clock;
    std::vector<MsgLine> Lines;
    TJournalGrid FGrid;
    int FGeneration = 0;
    bool Busy = false;
    qint64 ReadBlockSize = 64 * 1024;
    // The date text of the last day shown, in the locale it was made for.
    struct TDateCache {
        bool Valid = false;
        qint64 Day = 0;
        QLocale Locale;
        QString Text;
    };
    mutable TDateCache DateCache;
};
