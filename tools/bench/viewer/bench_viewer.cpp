// Figures of the log viewer: loading a journal of 15000 and of 20000 lines (the loader keeps the
// first 15000) into the window, a plain read of the same file (read, Windows-1251 decode and line
// split with Qt alone: the floor of a load), and one rebuild of the grid by a filter change. The
// ratio of a load to its floor is taken with loads and plain reads in turns (--warm-ratio), and
// for the first load of a fresh program (--first-load, --first-plain). Peak memory comes from
// scripts/bench-viewer.sh, which runs this program under /usr/bin/time -v.
#include "BenchKit.h"
#include "LogViewer.h"
#include "uAnsi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {
const char *const Boards[] = {"ZK71      ", "VT53 (к.1)", "VT53 (к.2)", "GL-46 (1) "};
const char *const Messages[] = {"Приёмник не активирован",   "Приёмник активирован",
                                "Транзитный сигнал есть",    "Коэффициент ошибок 3,20•10^-4",
                                "Уровень вх. сигнала -12дБ", "Скорость приёмника 24 кбит/с"};

// A journal in the monitor's format: Windows-1251, CR LF, five TAB-terminated fields.
bool WriteJournalFile(const QString &Path, int Lines) {
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QDateTime start(QDate(2024, 3, 1), QTime(0, 0));
    QByteArray out;
    for (int i = 0; i < Lines; ++i) {
        const QDateTime at = start.addSecs(qint64(i) * 97);
        const int k = i % 4;
        const QString line = at.toString("dd.MM.yyyy") + '\t' + at.toString("hh:mm:ss") + '\t' +
                             QString::fromUtf8(Boards[k]) + '\t' +
                             (k == 0 ? QString("Канал %1").arg(i % 3 + 1) : QString("-")) + '\t' +
                             QString::fromUtf8(Messages[i % 6]) + '\t';
        out += ToAnsi(line) + "\r\n";
    }
    return f.write(out) == out.size();
}

QString WriteJournal(const QTemporaryDir &Dir, int Lines) {
    const QString path = Dir.filePath(QString("journal-%1.log").arg(Lines));
    return WriteJournalFile(path, Lines) ? path : QString();
}

class TQuietDialogs : public TScriptedDialogs {
public:
    void ShowError(const QString &Text) override { qWarning("%s", qPrintable(Text)); }
};

void BM_LoadJournal(benchmark::State &State) {
    QTemporaryDir dir;
    const QString path = WriteJournal(dir, int(State.range(0)));
    TQuietDialogs dialogs;
    const TClock clock;
    TLogViewerForm form(dialogs, clock);
    form.show();
    for (auto _ : State) {
        if (!form.Core().LoadJournal(path)) State.SkipWithError("load failed");
        benchmark::DoNotOptimize(form.Core().MsgLines().size());
    }
    State.counters["records"] = double(form.Core().MsgLines().size());
    State.SetLabel("no goal (the warm ratio below has one)");
}
BENCHMARK(BM_LoadJournal)->Arg(15000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The yardstick of a load: the whole file read, decoded from Windows-1251 by Qt and split into a
// list of lines, with nothing of the viewer's own.
qsizetype PlainRead(const QString &Path) {
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    QStringDecoder decoder("windows-1251");
    const QString text = decoder.decode(f.readAll());
    QStringList lines;
    for (const QStringView line : QStringTokenizer(text, u'\n', Qt::SkipEmptyParts))
        lines.append(line.endsWith(u'\r') ? line.chopped(1).toString() : line.toString());
    return lines.size();
}

void BM_PlainRead(benchmark::State &State) {
    QTemporaryDir dir;
    const QString path = WriteJournal(dir, int(State.range(0)));
    for (auto _ : State) {
        const qsizetype n = PlainRead(path);
        if (n < 0) State.SkipWithError("open failed");
        benchmark::DoNotOptimize(n);
    }
    State.SetLabel("the floor of a load, no goal");
}
BENCHMARK(BM_PlainRead)->Arg(15000)->Unit(benchmark::kMillisecond);

// One filter change over every record; the first rebuild after a load measures the texts, later
// ones reuse those widths, so both are shown.
void BM_FilterRebuild(benchmark::State &State) {
    QTemporaryDir dir;
    const QString path = WriteJournal(dir, 15000);
    TQuietDialogs dialogs;
    const TClock clock;
    TLogViewerForm form(dialogs, clock);
    form.show();
    if (!form.Core().LoadJournal(path)) State.SkipWithError("load failed");
    const bool board = State.range(0) != 0;
    for (auto _ : State) {
        // A board filter shows a quarter of the records, "Все" all of them.
        form.cbBRD->SetItemIndex(board ? 1 : 0);
        form.cbStartTimeChange();
        benchmark::DoNotOptimize(form.Core().Grid().RowCount());
    }
    State.counters["rows"] = double(form.Core().Grid().RowCount() - 1);
    State.SetLabel("no goal");
}
BENCHMARK(BM_FilterRebuild)->ArgName("board")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The warm figure with its goal: in one program, with the window up, loads of FILE and plain
// reads of it take turns, so each pair meets the machine in the same state; the median of the
// pairs' ratios is printed with the medians of both times. Fails past the goal.
constexpr double WarmGoal = 3.0;

double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    const size_t n = V.size();
    return n == 0 ? 0 : n % 2 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

int WarmRatio(const QString &Path, int Pairs) {
    TQuietDialogs dialogs;
    const TClock clock;
    TLogViewerForm form(dialogs, clock);
    form.show();
    QCoreApplication::processEvents();
    std::vector<double> loads, plains, ratios;
    QElapsedTimer t;
    // The first rounds warm the caches and are not counted.
    constexpr int WarmUp = 3;
    for (int i = 0; i < WarmUp + Pairs; ++i) {
        double plain = 0, load = 0;
        qsizetype lines = 0;
        bool ok = false;
        const auto timePlain = [&] {
            t.start();
            lines = PlainRead(Path);
            plain = double(t.nsecsElapsed()) / 1e6;
        };
        const auto timeLoad = [&] {
            t.start();
            ok = form.Core().LoadJournal(Path);
            load = double(t.nsecsElapsed()) / 1e6;
        };
        // Each goes first in every other pair.
        if (i % 2) {
            timeLoad();
            timePlain();
        } else {
            timePlain();
            timeLoad();
        }
        if (lines < 0 || !ok) return 2;
        // The window paints the new grid between loads, as it would for the operator; untimed.
        QCoreApplication::processEvents();
        if (i < WarmUp) continue;
        plains.push_back(plain);
        loads.push_back(load);
        ratios.push_back(load / plain);
    }
    const double ratio = Median(ratios);
    std::printf("Warm load of %zu lines against a warm plain read (read, Windows-1251 decode, line split), "
                "interleaved, median of %d pairs: %.2f times (%.2f ms against %.2f ms); goal at most %.0f "
                "times: %s\n",
                form.Core().MsgLines().size(), Pairs, ratio, Median(loads), Median(plains), WarmGoal,
                ratio <= WarmGoal ? "met" : "MISSED");
    return ratio <= WarmGoal ? 0 : 1;
}

// The first load of a freshly started program, as the operator meets it: the window is up, then
// one load (or one plain read) of FILE runs and its milliseconds are printed. The program's own
// start is not in the figure; what the first load warms (code pages, fonts) is.
int FirstRun(const QString &Mode, const QString &Path) {
    QElapsedTimer t;
    if (Mode == "--first-plain") {
        t.start();
        const qsizetype n = PlainRead(Path);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (n < 0) return 1;
        std::printf("%.3f\n", ms);
        return 0;
    }
    TQuietDialogs dialogs;
    const TClock clock;
    TLogViewerForm form(dialogs, clock);
    form.show();
    QCoreApplication::processEvents();
    t.start();
    const bool ok = form.Core().LoadJournal(Path);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!ok) return 1;
    std::printf("%.3f\n", ms);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{
        "bench_viewer", "[Google Benchmark flags] | --write-journal FILE LINES (1..1000000) | "
                        "--first-load FILE | --first-plain FILE | --warm-ratio FILE PAIRS (1..10000)"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) {
        BenchKit::ForwardHelp(argv[0], [](int *N, char **A) { benchmark::Initialize(N, A); });
        return 0;
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    const auto arity = [&](int Want) {
        if (argc == Want) return true;
        std::fprintf(stderr, "bench_viewer: %s takes %d argument%s\n", mode.c_str(), Want - 2,
                     Want == 3 ? "" : "s");
        usage.Print(stderr);
        return false;
    };
    std::optional<long long> count;
    if (mode == "--write-journal" || mode == "--warm-ratio") {
        if (!arity(4)) return 2;
        count = mode == "--write-journal"
                    ? BenchKit::NumberArg(argc, argv, 3, "the journal's lines", 1, 1000000, 0, usage)
                    : BenchKit::NumberArg(argc, argv, 3, "the pairs", 1, 10000, 0, usage);
        if (!count) return 2;
    } else if ((mode == "--first-load" || mode == "--first-plain") && !arity(3)) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (mode == "--write-journal") return WriteJournalFile(args[2], int(*count)) ? 0 : 1;
    if (mode == "--warm-ratio") return WarmRatio(args[2], int(*count));
    if (mode == "--first-load" || mode == "--first-plain") return FirstRun(args[1], args[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        usage.Print(stderr);
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
