#include "LogViewerCore.h"

#include "JournalFile.h"
#include "StorageMemo.h"
#include "uStrUtils.h"

#include <QLocale>
#include <QSet>
#include <cstdlib>
#include <cstring>

namespace {
constexpr qint64 JulianDay18991230 = 2415019;

qint64 FloorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The position of the first C in S from From on, -1 when there is none. Date and time fields are
// a few characters long: a plain walk beats a library search's set-up.
qsizetype Find(QStringView S, char16_t C, qsizetype From = 0) {
    for (qsizetype i = From; i < S.size(); ++i)
        if (S[i] == C) return i;
    return -1;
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
    const qsizetype p1 = Find(S, u'.');
    const qsizetype p2 = p1 < 0 ? -1 : Find(S, u'.', p1 + 1);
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
    // "hh:nn:ss", as the monitor writes every time, without a search.
    if (S.size() == 8 && S[2] == u':' && S[5] == u':') {
        int v[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const char16_t a = S[3 * k].unicode(), b = S[3 * k + 1].unicode();
            if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return false;
            v[k] = (a - u'0') * 10 + (b - u'0');
        }
        if (v[0] > 23 || v[1] > 59 || v[2] > 59) return false;
        T = QTime(v[0], v[1], v[2]);
        return true;
    }
    const qsizetype p1 = Find(S, u':');
    const qsizetype p2 = p1 < 0 ? -1 : Find(S, u':', p1 + 1);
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

QString TimeText(TDateTimeMs V) {
    const std::array<char16_t, 8> text = TimeChars(V);
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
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
    // Most fields are short: their first characters tell most texts apart without a full compare.
    const auto same = [S](const QString &T) {
        if (T.size() != S.size()) return false;
        if (S.size() >= 4) {
            quint64 a, b;
            std::memcpy(&a, T.constData(), sizeof a);
            std::memcpy(&b, S.data(), sizeof b);
            if (a != b) return false;
        }
        return T == S;
    };
    // The text shared last is the likeliest one.
    if (same(Texts[Last])) return Texts[Last];
    for (size_t i = 0; i < Texts.size(); ++i) {
        if (same(Texts[i])) {
            Last = i;
            return Texts[i];
        }
    }
    QString t = CutField(S);
    // Only whole texts are shared: a cut one would not equal the field the next time.
    if (t.size() == S.size()) {
        Texts[Next] = t;
        Last = Next;
        Next = (Next + 1) % Texts.size();
    }
    return t;
}

MsgLine TJournalLineParser::Parse(QStringView S) {
    // The fields are cut as views of the line; only the texts kept are copied.
    return Parse(JournalFields(S));
}

MsgLine TJournalLineParser::Parse(const TJournalFields &Fields) {
    MsgLine r;
    TDateTimeMs v = 0;
    bool hasDate = false;

    const QStringView f1 = Fields[0];
    if (!DateKnown || f1 != DateField) {
        // Only a date counts for the date field; a time alone there is no date.
        DateValue = JournalDateTime(f1, v, hasDate) && hasDate ? v : Today;
        DateField = f1.toString();
        DateKnown = true;
    }
    r.date = DateValue;
    const QStringView f2 = Fields[1];
    // The time field gives a time of day; a date with it would put the line centuries away. The
    // monitor's time is tried first: no text that holds it is a date as well.
    QTime t;
    if (MonitorTime(f2.trimmed(), t))
        LastTime = t.msecsSinceStartOfDay();
    else if (JournalDateTime(f2, v, hasDate))
        LastTime = TimeOfDayMs(v);
    r.time = LastTime;
    const QStringView board = Fields[2];
    QStringView channel = Fields[3];
    QStringView message = Fields[4];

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
            channel = NoChannel;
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

QString ReadProgressText(qint64 Done, qint64 Total) {
    const int percent = Total > 0 ? int(100.0 * double(qBound<qint64>(0, Done, Total)) / double(Total)) : 100;
    return QStringLiteral("Чтение файла: ") + QString::number(percent) + u'%';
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
    TJournalRead how;
    how.MaxLines = MaxJournalLines;
    how.BlockSize = ReadBlockSize;
    how.KeepGoing = [this](qint64 read, qint64 size) { return View.ReadProgress(read, size); };
    if (!ReadJournalLines(FileName, how, text, error)) {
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
        fresh.push_back(parser.Parse(text.Fields(i)));
        if (!View.LoadProgress(i + 1, n)) return false;
    }
    text = {};
    Lines.swap(fresh);
    fresh.clear();
    ++FGeneration;

    QStringList boards{QStringLiteral("Все")};
    QStringList messages{QStringLiteral("Все"), QStringLiteral("Активация/деактивация")};
    const QStringList channels{QStringLiteral("Все"), ChannelNames[0].toString(), ChannelNames[1].toString(),
                               ChannelNames[2].toString(), NoChannel.toString()};
    // The sets answer what InStrings would of the lists, without a walk of each list per record;
    // a text in a storage met before has been answered already.
    QSet<QString> seenBoards(boards.cbegin(), boards.cend()),
        seenMessages(messages.cbegin(), messages.cend());
    TStorageMemo<bool> metBoards, metMessages;
    const auto collect = [](const QString &S, QSet<QString> &Seen, TStorageMemo<bool> &Met,
                            QStringList &List) {
        if (Met.Find(S)) return;
        Met.Put(S, true);
        if (Seen.contains(S)) return;
        Seen.insert(S);
        List.append(S);
    };
    TDateTimeMs from = now, to = now;
    for (const MsgLine &r : Lines) {
        collect(r.brd, seenBoards, metBoards, boards);
        collect(r.msg, seenMessages, metMessages, messages);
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
    // Whether a message is "not activated", by the storage the records share.
    TStorageMemo<bool> notActivated;
    FGrid.Rows.reserve(Lines.size());
    for (size_t i = 0; i < Lines.size(); ++i) {
        const MsgLine &r = Lines[i];
        if (!RecordPasses(r, TimeFrom, TimeTo, f)) continue;
        FGrid.Rows.push_back(int(i));
        const bool *known = notActivated.Find(r.msg);
        const bool notReady = known ? *known : r.msg.contains(MsgNotActivated);
        if (!known) notActivated.Put(r.msg, notReady);
        if (notReady) {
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
