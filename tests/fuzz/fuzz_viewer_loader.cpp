// libFuzzer target: any file as a journal for the log viewer. The first input byte picks the size
// of the blocks the file is read in, the second the filter values and where a load is stopped; the
// rest is the file. Nothing may crash or reach undefined behaviour, and:
// - the lines and their fields do not depend on the block size (a CR LF, a byte-order mark or a
//   character split across two blocks reads as if whole);
// - the loader's fields of a compact line are those CutToken cuts from it, and the parser of a
//   load gives what each line gives alone;
// - a load keeps at most 15000 records of texts of at most 200 characters, lists each board and
//   message once after the fixed items, sets a range of whole days that holds today, and shows
//   the records of that range in order; a filter change shows records in order; a stopped load
//   keeps the records it had.
#include "FilterView.h"
#include "JournalFile.h"
#include "LogViewerCore.h"
#include "uAnsi.h"
#include "uStrUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// A failed check names itself before the trap, so that a finding reads at once.
#define Check(Ok)                                                                                            \
    do {                                                                                                     \
        if (!(Ok)) {                                                                                         \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #Ok);                            \
            __builtin_trap();                                                                                \
        }                                                                                                    \
    } while (false)

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

namespace {

// The window, as far as the loader and the filters see it: the lists and pickers it was given,
// the filter values the input chose, and a stop after a given read step or line.
class TFuzzView : public TFilterView {
public:
    void ShowError(const QString &) override { ++Errors; }
    bool ReadProgress(qint64 Done, qint64 Total) override {
        Check(Done > 0 && Done <= Total);
        return ++Reads != StopAtRead;
    }
    bool LoadProgress(int Line, int Count) override {
        Check(Line >= 1 && Line <= Count && Count <= MaxJournalLines);
        return Line != StopAtLine;
    }

    int Errors = 0, Reads = 0, StopAtRead = -1, StopAtLine = -1;
};

TJournalText Read(const QByteArray &Bytes, qint64 Block) {
    QBuffer buffer;
    buffer.setData(Bytes);
    Check(buffer.open(QIODevice::ReadOnly));
    TJournalRead how;
    how.BlockSize = Block;
    TJournalText text;
    QString error;
    Check(ReadJournalLines(buffer, Bytes.size(), how, text, error));
    return text;
}

bool Same(const MsgLine &A, const MsgLine &B) {
    return A.date == B.date && A.time == B.time && A.datetime == B.datetime && A.brd == B.brd &&
           A.sch == B.sch && A.msg == B.msg;
}

bool Distinct(const QStringList &L) {
    return QSet<QString>(L.cbegin(), L.cend()).size() == L.size();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    if (Size < 2) return 0;
    static const qint64 Blocks[] = {1, 2, 3, 5, 7, 64, 4096};
    const qint64 block = Blocks[Data[0] % std::size(Blocks)];
    const uint8_t options = Data[1];
    const QByteArray bytes(reinterpret_cast<const char *>(Data + 2), qsizetype(Size - 2));

    // The same lines and fields whatever the blocks.
    const TJournalText text = Read(bytes, 64 * 1024);
    const TJournalText small = Read(bytes, block);
    // Qt's UTF-8 decoder may judge a broken sequence split across two blocks otherwise than a
    // whole one (a replacement character more or less): only whole texts must not depend on the
    // blocks.
    QString whole;
    TTextDecoder decoder;
    decoder.Decode(bytes, whole);
    decoder.Finish(whole);
    const bool broken = whole.contains(QChar::ReplacementCharacter);
    Check(broken || text.Count() == small.Count());
    Check(text.Count() <= MaxJournalLines && small.Count() <= MaxJournalLines);
    const TDateTimeMs today = DateTimeMs(QDate(2024, 3, 15));
    TJournalLineParser parser(today), byLine(today);
    TDateTimeMs last = 0;
    for (int i = 0; i < text.Count(); ++i) {
        const QStringView line = text.Line(i);
        Check((broken || line == small.Line(i)) && line.size() <= JournalFieldsKept * (JournalFieldKeep + 1));
        const TJournalFields fields = text.Fields(i);
        QStringView rest = line;
        for (const QStringView f : fields)
            Check(f == CutToken(rest, u'\t') && f.size() <= JournalFieldKeep);
        Check(rest.isEmpty());
        const MsgLine r = parser.Parse(fields);
        Check(Same(r, byLine.Parse(line)));
        // A line parsed alone is slow on odd dates (the locale's formats): the first lines will do.
        if (i < 64) Check(Same(r, ParseJournalLine(line, today, last)));
        Check(r.brd.size() <= MaxFieldChars && r.sch.size() <= MaxFieldChars &&
              r.msg.size() <= MaxFieldChars);
    }

    // The whole load from a file, then a filter change chosen by the input.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.log"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(bytes);
    }
    static const TFixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    TFuzzView view;
    TLogViewer core(view, clock);
    core.SetReadBlockSize(block);
    Check(core.LoadJournal(path) && view.Errors == 0);
    const std::vector<MsgLine> &lines = core.MsgLines();
    Check(int(lines.size()) == small.Count());
    Check(view.Boards.value(0) == QStringLiteral("Все") && Distinct(view.Boards));
    Check(view.Messages.mid(0, 2) ==
          QStringList({QStringLiteral("Все"), QStringLiteral("Активация/деактивация")}));
    Check(Distinct(view.Messages) && view.Channels.size() == 5);
    Check(DayOf(core.TimeFrom) * MsPerDay == core.TimeFrom && TimeOfDayMs(core.TimeTo) == (86400 - 1) * 1000);
    Check(core.TimeFrom <= today && today < core.TimeTo);
    const auto rowsInOrder = [&core, &lines] {
        int prev = -1;
        for (const int i : core.Grid().Rows) {
            if (i <= prev || size_t(i) >= lines.size()) return false;
            prev = i;
        }
        return true;
    };
    // With every list at "Все" the range alone chooses: a date that carries a time of day can put a
    // record past the last day's end.
    const auto inRange = [&core](const MsgLine &R) {
        return R.datetime >= core.TimeFrom && R.datetime <= core.TimeTo;
    };
    Check(core.Grid().Rows.size() == size_t(std::count_if(lines.cbegin(), lines.cend(), inRange)) &&
          rowsInOrder());

    view.F.BrdIndex = int(options % 4) - 1;
    view.F.BrdItem = view.F.BrdIndex >= 0 ? view.Boards.value(view.F.BrdIndex) : QString();
    view.F.MsgIndex = int(options / 4 % 4) - 1;
    view.F.MsgText = lines.empty() ? QStringLiteral("x") : lines[size_t(options) % lines.size()].msg;
    view.F.EndDate = view.F.StartDate.addDays(int(options / 16 % 4) - 1);
    core.cbStartTimeChange();
    Check(core.Grid().Rows.size() <= lines.size() && rowsInOrder());

    // A load stopped in its read or among its lines keeps the records it had.
    if (!(options & 0xC0)) return 0;
    const int records = int(lines.size());
    view.StopAtRead = options & 0x40 ? 1 : -1;
    view.StopAtLine = options & 0x80 ? 1 : -1;
    const bool stopped =
        (view.StopAtRead == 1 && !bytes.isEmpty()) || (view.StopAtLine == 1 && small.Count() > 0);
    view.Reads = 0;
    Check(core.LoadJournal(path) == !stopped && int(core.MsgLines().size()) == records);
    return 0;
}
