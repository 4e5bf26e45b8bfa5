// The journal's rows leaving the monitor: the save dialog's name rules, the journal file, and the
// log viewer started on it.
#include "ZKLogFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {
QByteArray ReadAll(const QString &Path) {
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
// Replaces the file's contents with Bytes; true only when the open succeeded and every byte was
// written.
bool Put(const QString &Path, const QByteArray &Bytes) {
    QFile f(Path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Bytes) == Bytes.size();
}

// Fixture with the monitor state rooted in a temporary folder, a recording start hook, and a
// three-entry journal in which two rows are filled.
class ZKLogFileTest : public ZKLogTest {
protected:
    QTemporaryDir Dir;
    // Program and arguments of each start the journal asked for, in order; it stays empty when no
    // launch reached the hook.
    QList<std::pair<QString, QStringList>> Started;

    void SetUp() override {
        ZKLogTest::SetUp();
        Core.InitState(Dir.path());
        // Stands in for starting a process: it records the call and reports success, so the tests
        // see what would run without running it.
        J.SetStartProcess([this](const QString &P, const QStringList &A) {
            Started.append({P, A});
            return true;
        });
        // An answer from index 0 that carries two entries fills two of the three rows; the empty
        // third row is why Rows() holds only two lines.
        Open(3);
        ASSERT_TRUE(Decode(ZKAnswer(0, 3, ZKEntry(4, 63u << 21, 1) + ZKEntry(4, 1000, 0x4001))));
    }
    // Absolute path of Name inside the temporary folder.
    QString P(const char *Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
    // The two rows written, the third row empty and left out.
    static QByteArray Rows() {
        // Expected file bytes: each row's cells are joined by tabs, a tab follows the last cell,
        // and CRLF ends the row.
        return "\xCD\xE5 \xF3\xF1\xF2\xE0\xED.\t-\tZK71      \t-\t\xCF\xEB\xE0\xF2\xE0 "
               "\xE2\xEA\xEB\xFE\xF7\xE5\xED\xE0\t\r\n"
               "01.01.2022\t00:16:40\tZK71      \t\xCA\xE0\xED\xE0\xEB 1\t\xCF\xF0\xE8\xB8\xEC\xED\xE8\xEA "
               "\xE0\xEA\xF2\xE8\xE2\xE8\xF0\xEE\xE2\xE0\xED\t\r\n";
    }
    // Creates the sys folder, then writes Script at the viewer path; with Executable false the
    // owner execute bit stays off, so the file exists but cannot run.
    void MakeViewer(const QByteArray &Script, bool Executable = true) {
        QDir(Dir.path()).mkpath(QStringLiteral("sys"));
        ASSERT_TRUE(Put(TZKJournal::ViewerPath(Dir.path()), Script));
        QFile::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (Executable) p |= QFileDevice::ExeOwner;
        QFile::setPermissions(TZKJournal::ViewerPath(Dir.path()), p);
    }
};
} // namespace

// ".log" is added whenever the name does not end with it in that exact case (so caps.LOG gains a
// second suffix); an existing target asks once before replacing it.
TEST_F(ZKLogFileTest, SaveDialogNameRules) {
    ASSERT_TRUE(Put(P("journal.log"), "old"));
    const struct {
        const char *Chosen;
        QList<TMsgButton> Answers; // to the replace question
        bool Closes;
        const char *Saved;
        bool Asked;
    } cases[] = {
        {"new", {}, true, "new.log", false},           {"new.log", {}, true, "new.log", false},
        {"caps.LOG", {}, true, "caps.LOG.log", false}, {"journal", {mbOK}, true, "journal.log", true},
        {"journal.log", {mbCancel}, false, "", true},
    };
    for (const auto &c : cases) {
        Dlg.Messages.clear();
        Dlg.MessageAnswers = c.Answers;
        // LogSaveName changes only when the dialog may close, so after a refused replace it must
        // still hold the earlier name.
        const QString before = J.LogSaveName();
        EXPECT_EQ(J.SaveDlgCanClose(P(c.Chosen)), c.Closes) << c.Chosen;
        EXPECT_EQ(J.LogSaveName(), c.Closes ? P(c.Saved) : before) << c.Chosen;
        ASSERT_EQ(Dlg.Messages.size(), c.Asked ? 1 : 0) << c.Chosen;
        if (c.Asked) {
            EXPECT_EQ(Dlg.Messages[0].Text,
                      QStringLiteral("Заменить существующий файл? \r") + P("journal.log"));
            EXPECT_EQ(Dlg.Messages[0].Kind, TMsgKind::Warning);
            EXPECT_EQ(Dlg.Messages[0].Buttons, mbOK | mbCancel);
        }
    }
}

TEST_F(ZKLogFileTest, SaveWritesTheRowsUnderTheAcceptedName) {
    ASSERT_TRUE(Put(P("journal.log"), "old"));
    // Refusing to replace keeps the dialog open; the next name is taken.
    Dlg.Files = {P("journal"), P("other")};
    Dlg.MessageAnswers = {mbCancel};
    J.ButZKLogSaveClick();
    EXPECT_EQ(Dlg.Prompts, QStringList({"Файлы логов|*.log", "Файлы логов|*.log"}));
    EXPECT_EQ(ReadAll(P("journal.log")), QByteArray("old"));
    EXPECT_EQ(ReadAll(P("other.log")), Rows());
    // Cancelled: nothing written.
    Dlg.Prompts.clear();
    // Both names are used up, so the prompt is shown once and nothing is written.
    J.ButZKLogSaveClick();
    EXPECT_EQ(Dlg.Prompts.size(), 1);
    EXPECT_FALSE(QFile::exists(P("journal")));
    // A folder that is not there: a clear error, and the rows stay.
    Dlg.Files = {P("missing/j")};
    // The write failure leaves the click as an EMonitorError whose message names the path with
    // ".log" added.
    try {
        J.ButZKLogSaveClick();
        ADD_FAILURE() << "no error";
    } catch (const EMonitorError &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(
            QStringLiteral("Невозможно записать файл:\r") + P("missing/j.log")));
    }
    // The failed write leaves the grid untouched; row 2 still holds the second entry's event text.
    EXPECT_EQ(J.Grid().RowCount(), 4);
    EXPECT_EQ(Cell(4, 2), QStringLiteral("Приёмник активирован"));
}

TEST_F(ZKLogFileTest, ViewButtonWritesTheFileAndStartsTheViewerOnIt) {
    const QString journal = Dir.filePath(QStringLiteral("sys/tmp_log.log"));
    // No sys folder: the error, no viewer.
    EXPECT_THROW(J.ButLogViewClick(), EMonitorError);
    EXPECT_TRUE(Started.isEmpty());
    EXPECT_TRUE(Dlg.Messages.isEmpty());
    // No viewer, or one that cannot run: the warning; the file is written all the same.
    QDir(Dir.path()).mkpath(QStringLiteral("sys"));
    // A missing viewer and one that is present but not executable give the same warning, and the
    // journal file is written first in both cases.
    for (bool present : {false, true}) {
        if (present) MakeViewer("#!/bin/sh\n", false);
        Dlg.Messages.clear();
        J.ButLogViewClick();
        ASSERT_EQ(Dlg.Messages.size(), 1);
        EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Невозможно найти файл:\r") +
                                            Dir.filePath(QStringLiteral("sys/VemrakLogViewer")));
        EXPECT_EQ(Dlg.Messages[0].Kind, TMsgKind::Warning);
        EXPECT_EQ(ReadAll(journal), Rows());
        EXPECT_TRUE(Started.isEmpty());
    }
    MakeViewer("#!/bin/sh\n");
    Dlg.Messages.clear();
    J.ButLogViewClick();
    EXPECT_TRUE(Dlg.Messages.isEmpty());
    ASSERT_EQ(Started.size(), 1);
    EXPECT_EQ(Started[0].first, TZKJournal::ViewerPath(Dir.path()));
    EXPECT_EQ(Started[0].second, QStringList({journal}));
    // A viewer that does not start is reported as missing.
    J.SetStartProcess([](const QString &, const QStringList &) { return false; });
    J.ButLogViewClick();
    EXPECT_EQ(Dlg.Messages.size(), 1);
}

TEST_F(ZKLogFileTest, ViewerProcessGetsThePathAsItsOneArgument) {
    // A folder name with a blank and a quote must reach the viewer as it is: no shell in between.
    QTemporaryDir base;
    const QString appDir = base.filePath(QStringLiteral("a dir \"x\" $(true)"));
    ASSERT_TRUE(QDir().mkpath(appDir + QStringLiteral("/sys")));
    Core.InitState(appDir);
    J.SetStartProcess([](const QString &Program, const QStringList &Args) {
        return QProcess::startDetached(Program, Args);
    });
    const QString viewer = TZKJournal::ViewerPath(appDir);
    const QString out = appDir + QStringLiteral("/args");
    // The script records its argument count and first argument in "args" beside sys, which shows
    // exactly what arrived.
    ASSERT_TRUE(Put(viewer, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/../args\"\n"));
    QFile::setPermissions(viewer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    J.ButLogViewClick();
    EXPECT_TRUE(Dlg.Messages.isEmpty());
    QElapsedTimer t;
    t.start();
    // The detached start returns before the script runs, so the test polls up to 10 s for the
    // output and then waits briefly for the write to finish.
    while (!QFile::exists(out) && t.elapsed() < 10000)
        QThread::msleep(20);
    QThread::msleep(50);
    EXPECT_EQ(QString::fromUtf8(ReadAll(out)), QStringLiteral("1|") + TZKJournal::TmpLogPath(appDir));
    EXPECT_EQ(ReadAll(TZKJournal::TmpLogPath(appDir)), Rows());
}
