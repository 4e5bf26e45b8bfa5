#include "LogViewerCore.h"

#include "JournalFile.h"
#include "uStrUtils.h"

#include <QLocale>
#include <QSet>
#include <cstdlib>

namespace {
constexpr qint64 JulianDay18991230 = 2415019;

qint64 FloorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// A run of MinDigits..MaxDigits decimal digits and nothing else.
bool DigitsValue(QStringView S, int MinDigits, int MaxDigits, int &V) {
    if (S.size() < MinDigits || S.size() > MaxDigits) return false;
    int v = 0;
    for (const QChar c : S) {
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    V = v;
    return true;
}

bool MonitorDate(QStringView S, QDate &D) {
    const qsizetype p1 = S.indexOf(u'.');
    const qsizetype p2 = p1 < 0 ? -1 : S.indexOf(u'.', p1 + 1);
    if (p2 < 0) return false;
    int d = 0, m = 0, y = 0;
    if (!DigitsValue(S.first(p1), 1, 2, d) || !DigitsValue(S.sliced(p1 + 1, p2 - p1 - 1), 1, 2, m) ||
        !DigitsValue(S.sliced(p2 + 1), 4, 4, y))
        return false;
    const QDate r(y, m, d);
    if (!r.isValid()) return false;
    D = r;
    return true;
}

bool MonitorTime(QStringView S, QTime &T) {
    const qsizetype p1 = S.indexOf(u':');
    const qsizetype p2 = p1 < 0 ? -1 : S.indexOf(u':', p1 + 1);
    if (p2 < 0) return false;
    int h = 0, m = 0, s = 0;
    if (!DigitsValue(S.first(p1), 1, 2, h) || !DigitsValue(S.sliced(p1 + 1, p2 - p1 - 1), 2, 2, m) ||
        !DigitsValue(S.sliced(p2 + 1), 2, 2, s) || h > 23 || m > 59 || s > 59)
        return false;
    T = QTime(h, m, s);
    return true;
}

// A two-digit year of the locale's format lies within fifty years of the present, as the
// platform's date parsing placed it.
QDate CenturyWindow(const QDate &D, const QString &Format) {
    if (Format.contains(QLatin1String("yyyy")) || !Format.contains(QLatin1String("yy"))) return D;
    const int present = QDate::currentDate().year();
    int year = (present - 50) / 100 * 100 + D.year() % 100;
    if (year < present - 50) year += 100;
    const QDate r(year, D.month(), D.day());
    return r.isValid() ? r : D;
}

bool LocaleDate(QStringView S, QDate &D) {
    const QLocale loc;
    const QString text = S.toString();
    for (const auto kind : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QString format = loc.dateFormat(kind);
        const QDate r = loc.toDate(text, format);
        if (r.isValid()) {
            D = CenturyWindow(r, format);
            return true;
        }
    }
    return false;
}

bool LocaleTime(QStringView S, QTime &T) {
    const QLocale loc;
    const QString text = S.toString();
    for (const auto kind : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QTime r = loc.toTime(text, loc.timeFormat(kind));
        if (r.isValid()) {
            T = r;
            return true;
        }
    }
    return false;
}

bool ParseDate(QStringView S, QDate &D) {
    return MonitorDate(S, D) || LocaleDate(S, D);
}
bool ParseTime(QStringView S, QTime &T) {
    return MonitorTime(S, T) || LocaleTime(S, T);
}

QString CutField(QStringView S) {
    if (S.size() <= MaxFieldChars) return S.toString();
    // Never split a surrogate pair.
    const qsizetype n = S.at(MaxFieldChars - 1).isHighSurrogate() ? MaxFieldChars - 1 : MaxFieldChars;
    return S.first(n).toString();
}

bool JournalDateTime(QStringView S, TDateTimeMs &V, bool &HasDate) {
    const QStringView s = S.trimmed();
    // Dates and times are short; a long field or one without digits is no date.
    if (s.isEmpty() || s.size() > 64) return false;
    bool digit = false;
    for (const QChar c : s)
        digit = digit || (c >= u'0' && c <= u'9');
    if (!digit) return false;
    QDate d;
    QTime t;
    // The monitor's own formats first: they are cheap and hold nearly every field.
    if (MonitorDate(s, d) || (!MonitorTime(s, t) && LocaleDate(s, d))) {
        V = DateTimeMs(d);
        HasDate = true;
        return true;
    }
    if (t.isValid() || ParseTime(s, t)) {
        V = t.msecsSinceStartOfDay();
        HasDate = false;
        return true;
    }
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        if (s.at(i) != u' ') continue;
        const QStringView left = s.first(i).trimmed(), right = s.sliced(i + 1).trimmed();
        if (!left.isEmpty() && !right.isEmpty() && ParseDate(left, d) && ParseTime(right, t)) {
            V = DateTimeMs(d, t);
            HasDate = true;
            return true;
        }
    }
    return false;
}

// "hh:mm:ss" of a time of day, as QTime writes it, without going through a format text.
QString TimeText(TDateTimeMs V) {
    const qint64 s = TimeOfDayMs(V) / 1000;
    const int h = int(s / 3600), m = int(s / 60 % 60), sec = int(s % 60);
    const char16_t text[8] = {char16_t(u'0' + h / 10),   char16_t(u'0' + h % 10),  u':',
                              char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),  u':',
                              char16_t(u'0' + sec / 10), char16_t(u'0' + sec % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 8);
}
} // namespace

TDateTimeMs DateTimeMs(const QDate &D, const QTime &T) {
    const qint64 days = D.isValid() ? D.toJulianDay() - JulianDay18991230 : 0;
    return days * MsPerDay + (T.isValid() ? T.msecsSinceStartOfDay() : 0);
}

TDateTimeMs DateTimeMs(const QDateTime &DT) {
    return DateTimeMs(DT.date(), DT.time());
}

qint64 DayOf(TDateTimeMs V) {
    return FloorDiv(V, MsPerDay);
}
TDateTimeMs TimeOfDayMs(TDateTimeMs V) {
    return V - DayOf(V) * MsPerDay;
}
QDate DateOf(TDateTimeMs V) {
    return QDate::fromJulianDay(DayOf(V) + JulianDay18991230);
}
QTime TimeOf(TDateTimeMs V) {
    return QTime::fromMSecsSinceStartOfDay(int(TimeOfDayMs(V)));
}

bool TryStrToJournalDateTime(const QString &S, TDateTimeMs &V, bool &HasDate) {
    return JournalDateTime(S, V, HasDate);
}

QString TJournalLineParser::TRecent::Share(QStringView S) {
    for (const QString &t : Texts)
        if (t.size() == S.size() && t == S) return t;
    QString t = CutField(S);
    // Only whole texts are shared: a cut one would not equal the field the next time.
    if (t.size() == S.size()) {
        Texts[Next] = t;
        Next = (Next + 1) % Texts.size();
    }
    return t;
}

MsgLine TJournalLineParser::Parse(QStringView S) {
    const QChar tab = u'\t';
    MsgLine r;
    TDateTimeMs v = 0;
    bool hasDate = false;

    // The fields are cut as views of the line; only the texts kept are copied.
    const QStringView f1 = CutToken(S, tab);
    if (!DateKnown || f1 != DateField) {
        // Only a date counts for the date field; a time alone there is no date.
        DateValue = JournalDateTime(f1, v, hasDate) && hasDate ? v : Today;
        DateField = f1.toString();
        DateKnown = true;
    }
    r.date = DateValue;
    const QStringView f2 = CutToken(S, tab);
    // The time field gives a time of day; a date with it would put the line centuries away.
    if (JournalDateTime(f2, v, hasDate)) LastTime = TimeOfDayMs(v);
    r.time = LastTime;
    const QStringView board = CutToken(S, tab);
    QStringView channel = CutToken(S, tab);
    QStringView message = CutToken(S, tab);

    if (message.isEmpty()) {
        for (const QStringView name : ChannelNames) {
            if (channel.startsWith(name) && channel.sliced(name.size()).startsWith(u". ")) {
                message = channel.sliced(9);
                channel = channel.first(7);
                break;
            }
        }
        if (message.isEmpty()) {
            message = channel;
            channel = u"-";
        }
    }
    r.datetime = r.date + r.time;
    r.brd = Boards.Share(board);
    r.sch = Channels.Share(channel);
    r.msg = Messages.Share(message);
    return r;
}

MsgLine ParseJournalLine(QStringView S, TDateTimeMs Today, TDateTimeMs &LastTime) {
    TJournalLineParser p(Today);
    p.LastTime = LastTime;
    const MsgLine r = p.Parse(S);
    LastTime = p.LastTime;
    return r;
}

bool RecordPasses(const MsgLine &R, TDateTimeMs From, TDateTimeMs To, const TFilterValues &F) {
    if (R.datetime < From || R.datetime > To) return false;
    const bool msgPasses =
        F.MsgIndex == 0 ||
        (F.MsgIndex == 1 && (R.msg.contains(MsgActivated) || R.msg.contains(MsgNotActivated))) ||
        R.msg.contains(F.MsgText);
    if (!msgPasses) return false;
    // A typed text that is none of the items selects nothing, and nothing equals no record.
    if (F.ChIndex != 0 && (F.ChIndex < 0 || R.sch != F.ChItem)) return false;
    if (F.BrdIndex != 0 && (F.BrdIndex < 0 || R.brd != F.BrdItem)) return false;
    return true;
}

QString IntervalText(qint64 S) {
    if (S < 3600) return QString::number(S / 60) + QStringLiteral(" мин");
    if (S < 86400) return QString::number(S / 3600) + QStringLiteral(" час");
    return QString::number(S / 86400) + QStringLiteral(" сут");
}

QString ReadinessText(const std::array<int, 3> &Counts, qint64 S) {
    QString r = QStringLiteral("Коэффициент неготовности:");
    for (int k = 1; k <= 3; ++k) {
        const int count = Counts[size_t(k - 1)];
        // Over an interval shorter than a second there is no ratio to show.
        const QString ratio =
            S > 0 ? FloatToStrFix(3, double(count) * NotReadySeconds * 100.0 / double(S)) + u'%'
                  : QStringLiteral("-");
        r += u'\r' + QStringLiteral("Канал ") + QString::number(k) + QStringLiteral(": ") + ratio +
             QStringLiteral("   ") + QString::number(qint64(count) * NotReadySeconds / 60) +
             QStringLiteral(" мин");
    }
    r += QStringLiteral("    Интервал: ") + IntervalText(S);
    return r;
}

QString ProgressText(int Line, int Count) {
    return QStringLiteral("Записей: ") + QString::number(Line) + u'/' + QString::number(Count);
}

void TLogViewer::ClearGrid() {
    FGrid.Header = QStringList(FGrid.ColCount, QString());
    FGrid.Rows.clear();
}

void TLogViewer::ClearGridRows() {
    FGrid.Rows.clear();
}

QString TLogViewer::DateText(TDateTimeMs V) const {
    // Neighbouring records nearly always share their day: its text is formatted once.
    const qint64 day = DayOf(V);
    const QLocale locale;
    if (!DateCache.Valid || DateCache.Day != day || DateCache.Locale != locale) {
        DateCache.Text = locale.toString(DateOf(V), QLocale::ShortFormat);
        DateCache.Day = day;
        DateCache.Locale = locale;
        DateCache.Valid = true;
    }
    return DateCache.Text;
}

QString TLogViewer::Cell(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= FGrid.ColCount || ARow < 0 || ARow >= FGrid.RowCount()) return {};
    if (ARow == 0) return ACol < FGrid.Header.size() ? FGrid.Header.at(ACol) : QString();
    const int i = FGrid.Rows[size_t(ARow - 1)];
    if (i < 0 || size_t(i) >= Lines.size()) return {};
    const MsgLine &r = Lines[size_t(i)];
    switch (ACol) {
    case 0:
        return DateText(r.date);
    case 1:
        return TimeText(r.time);
    case 2:
        return r.brd;
    case 3:
        return r.sch;
    case 4:
        return r.msg;
    default:
        return {};
    }
}

bool TLogViewer::LoadJournal(const QString &FileName) {
    // The open command and the filters wait while a load runs, so nothing re-enters it.
    if (Busy) return false;
    Busy = true;
    View.SetLoading(true);
    struct Done {
        TLogViewer &V;
        ~Done() {
            V.Busy = false;
            V.View.SetLoading(false);
        }
    } done{*this};

    // The file is read before anything is cleared: a file that cannot be read leaves the
    // records, the grid and the lists as they were.
    TJournalText text;
    QString error;
    if (!ReadJournalLines(FileName, MaxJournalLines, text, error,
                          [this] { return View.LoadProgress(0, 0); })) {
        if (!error.isEmpty())
            View.ShowError(QStringLiteral("Не удалось открыть журнал\n") + FileName + u'\n' + error);
        return false;
    }

    View.GridAboutToChange();
    ClearGrid();
    FGrid.ColCount = 5;
    FGrid.Header = {QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Плата"),
                    QStringLiteral("Канал"), QStringLiteral("Сообщение")};
    View.GridChanged();

    const TDateTimeMs now = DateTimeMs(Clock.Now());
    const TDateTimeMs today = DayOf(now) * MsPerDay;
    const int n = text.Count();
    std::vector<MsgLine> fresh;
    fresh.reserve(size_t(n));
    TJournalLineParser parser(today);
    for (int i = 0; i < n; ++i) {
        fresh.push_back(parser.Parse(text.Line(i)));
        if (!View.LoadProgress(i + 1, n)) return false;
    }
    text = {};
    Lines.swap(fresh);
    fresh.clear();
    ++FGeneration;

    QStringList boards{QStringLiteral("Все")};
    QStringList messages{QStringLiteral("Все"), QStringLiteral("Активация/деактивация")};
    const QStringList channels{QStringLiteral("Все"), ChannelNames[0].toString(), ChannelNames[1].toString(),
                               ChannelNames[2].toString(), QStringLiteral("-")};
    // The sets answer what InStrings would of the lists, without a walk of each list per record.
    QSet<QString> seenBoards(boards.cbegin(), boards.cend()),
        seenMessages(messages.cbegin(), messages.cend());
    TDateTimeMs from = now, to = now;
    for (const MsgLine &r : Lines) {
        if (!seenBoards.contains(r.brd)) {
            seenBoards.insert(r.brd);
            boards.append(r.brd);
        }
        if (!seenMessages.contains(r.msg)) {
            seenMessages.insert(r.msg);
            messages.append(r.msg);
        }
        if (DayOf(r.date) < DayOf(from)) from = r.date;
        if (DayOf(r.date) > DayOf(to)) to = r.date;
    }
    TimeFrom = DayOf(from) * MsPerDay;
    TimeTo = DayOf(to) * MsPerDay + QTime(23, 59, 59).msecsSinceStartOfDay();

    View.SetFilterLists(boards, channels, messages);
    View.SetRange(DateOf(TimeFrom), QTime(0, 0, 0), DateOf(TimeTo), QTime(23, 59, 59));
    ApplyFilters();
    return true;
}

void TLogViewer::ApplyFilters() {
    std::array<int, 3> counts{0, 0, 0};
    View.GridAboutToChange();
    ClearGridRows();
    const TFilterValues f = View.Filters();
    for (size_t i = 0; i < Lines.size(); ++i) {
        const MsgLine &r = Lines[i];
        if (!RecordPasses(r, TimeFrom, TimeTo, f)) continue;
        FGrid.Rows.push_back(int(i));
        if (r.msg.contains(MsgNotActivated)) {
            for (size_t k = 0; k < ChannelNames.size(); ++k)
                if (r.sch.contains(ChannelNames[k])) ++counts[k];
        }
    }
    View.GridChanged();
    View.AutoSizeColumns(AutoSizeExtra);
    View.SetStatusText(1, QStringLiteral("Показано строк: ") + QString::number(FGrid.RowCount() - 1) +
                              QStringLiteral(" из ") + QString::number(Lines.size()));
    const qint64 seconds = std::llabs(TimeTo - TimeFrom) / 1000;
    View.SetReadyText(ReadinessText(counts, seconds));
}

void TLogViewer::cbStartTimeChange() {
    if (Busy) return;
    const TFilterValues f = View.Filters();
    TimeFrom = DateTimeMs(f.StartDate, f.StartTime);
    TimeTo = DateTimeMs(f.EndDate, f.EndTime);
    ApplyFilters();
}
