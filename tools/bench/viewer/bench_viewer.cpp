// Figures of the log viewer: loading a journal of 15000 and of 20000 lines (the loader keeps the
// first 15000) into the window, and one rebuild of the grid by a filter change. Peak memory comes
// from scripts/bench-viewer.sh, which runs this program under /usr/bin/time -v.
#include "LogViewer.h"
#include "uAnsi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
const char *const Boards[] = {"ZK71      ", "VT53 (к.1)", "VT53 (к.2)", "GL-46 (1) "};
const char *const Messages[] = {"Приёмник не активирован",   "Приёмник активирован",
                                "Транзитный сигнал есть",    "Коэффициент ошибок 3,20•10^-4",
                                "Уровень вх. сигнала -12дБ", "Скорость приёмника 24 кбит/с"};

// A journal in the monitor's format: Windows-1251, CR LF, five TAB-terminated fields.
QString WriteJournal(const QTemporaryDir &Dir, int Lines) {
    const QString path = Dir.filePath(QString("journal-%1.log").arg(Lines));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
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
    f.write(out);
    return path;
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
}
BENCHMARK(BM_LoadJournal)->Arg(15000)->Arg(20000)->Unit(benchmark::kMillisecond);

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
}
BENCHMARK(BM_FilterRebuild)->ArgName("board")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
