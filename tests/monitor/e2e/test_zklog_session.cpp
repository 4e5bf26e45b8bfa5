// A journal session as an operator clicks it, the monitor's windows and timers against a simulated
// device whose modem board writes new events while it is read: the journal page opens the
// journal, "Прочитать все" reads every row with its dialog, "Сохранить" writes the file, and
// "Фильтровать" writes sys/tmp_log.log and starts the viewer on it; the log viewer shows the same
// rows. With VEMRAK_RENDER_DIR set the windows' pictures are kept there.
#include "CoreAccess.h"
#include "DevSim.h"
#include "LogViewer.h"
#include "MainFixture.h"
#include "SimPump.h"
#include "SimZKLogTexts.h"
#include "ZKLog.h"
#include "test_locale.h"
#include "uTimes.h"

#include "controls/Gauge.h"
#include <QElapsedTimer>
#include <QTableView>
#include <QThread>
#include <QTimer>

namespace {
class ZKLogSession : public MainTest {
protected:
    // Each fixture has its device at an address of its own, so that its tests can run beside
    // each other.
    explicit ZKLogSession(const char *Address = "127.0.11.2") : Addr(QString::fromLatin1(Address)) {}

    ScopedLocale Locale{ScopedLocale::Comma()};
    const QString Addr;
    TDevSim Sim{Chain(), QHostAddress(Addr)};
    TSimZKLog &Log() { return Sim.Chain.Devices[0].ZK.ZK->Journal; }

    TSimChain Chain() {
        TSimChain c = TSimChain::Preset(1);
        const qint64 now = LocalUnixTime(Clock.Now());
        c.Devices[0].ZK.ZK->Journal = TSimZKLog::Sample(650, now, 11);
        c.Devices[0].ZK.ZK->Journal.GrowPerRead = 1;
        return c;
    }
    void SetUp() override {
        Sim.LocalNow = [this] { return LocalUnixTime(Clock.Now()); };
        ASSERT_TRUE(Sim.Start());
        Start(Ini(Addr));
        F->resize(1008, 735);
        F->Core.StartTimers();
    }
    QImage Keep(QWidget *Win, const char *Name) {
        Win->show();
        QCoreApplication::processEvents();
        const QImage img = Win->grab().toImage();
        const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
        if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(Name)));
        return img;
    }
    // The modem board of the first device, on its journal page, which opens the journal.
    void OpenJournalPage() {
        ASSERT_TRUE(RunUntil([&] { return F->Core.Dev(1).Used != 0; }, 5000));
        ClickNode(DevNode(1));
        ASSERT_TRUE(RunUntil([&] { return F->DevPanel->PanDevPar->Visible(); }, 5000));
        QTest::mouseClick(F->DevPanel->BrdButtons[SlotZK], Qt::LeftButton);
        ASSERT_TRUE(RunUntil([&] { return F->ZKPanel->TabsZK->Visible(); }, 5000));
        F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_Log);
        ASSERT_TRUE(RunUntil([&] { return F->ZKPanel->TabZK_Log->ZKLog->Visible(); }, 5000));
    }
    // The texts of a journal entry as the grid and the file give them.
    QStringList Texts(int RingIndex) { return SimEntryTexts(Log(), RingIndex, Clock); }
};

class ZKLogFullSession : public ZKLogSession {
protected:
    ZKLogFullSession() : ZKLogSession("127.0.11.4") {}
};
} // namespace

TEST_F(ZKLogSession, OpenReadAllSaveAndView) {
    // The journal page's first visit opens the journal: 650 rows, none read yet.
    OpenJournalPage();
    const TZKJournal &j = F->Core.ZKJournal();
    EXPECT_EQ(j.Indexes().ZkLogNum, 650);
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->RowCount(), 651);
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(0, 1), QString());

    // "Прочитать все": the dialog reads the rows 32 at a time, the board writing an event after
    // every answer, and closes by itself.
    TFZKlog &d = *W->FZKlog;
    QString midway;
    QTimer::singleShot(600, &d, [&] {
        midway = d.LabProgress->Caption();
        Keep(&d, "zklog_session_dialog.png");
    });
    QTimer::singleShot(60000, &d, [&d] { d.close(); }); // a read that hangs fails below
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKLogALL, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(midway.startsWith(QStringLiteral("Прочитано: "))) << midway.toStdString();
    const int num = j.Indexes().ZkLogNum;
    EXPECT_GT(num, 650);
    EXPECT_EQ(d.LabProgress->Caption(), QStringLiteral("Прочитано: %1/%1").arg(num));
    EXPECT_EQ(d.Progress->Progress(), 100);
    ASSERT_EQ(F->ZKPanel->TabZK_Log->ZKLog->RowCount(), num + 1);
    for (int r = 1; r <= num; ++r) {
        const QStringList want = Texts(r - 1);
        for (int c = 0; c < ZKLogCols; ++c)
            ASSERT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(c, r), want[c]) << "row " << r << " col " << c;
    }
    // The rows of one board in bold.
    F->ZKPanel->TabZK_Log->ZKLog->SetTopRow(1);
    QCoreApplication::processEvents();
    const QRect cell = F->ZKPanel->TabZK_Log->ZKLog->CellRect(2, 5);
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ZKLog->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(F->ZKPanel->TabZK_Log->ZKLog->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(j.LogSelText(), F->ZKPanel->TabZK_Log->ZKLog->Cells(2, 5));
    Picture("zklog_session_page.png");

    // "Сохранить" under a name without its extension.
    Dlg.Files = {Dir.filePath(QStringLiteral("journal"))};
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKLogSave, Qt::LeftButton);
    QFile saved(Dir.filePath(QStringLiteral("journal.log")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QStringList lines = FromAnsi(saved.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), num + 1);
    for (int r = 1; r <= num; ++r)
        ASSERT_EQ(lines[r - 1], Texts(r - 1).join(u'\t') + u'\t') << "line " << r;

    // "Фильтровать": the file for the viewer, and the viewer started on it, its path one
    // argument.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("sys")));
    const QString viewer = Dir.filePath(QStringLiteral("sys/VemrakLogViewer"));
    QFile v(viewer);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.args\"\n");
    v.close();
    v.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButLogView, Qt::LeftButton);
    const QString journal = Dir.filePath(QStringLiteral("sys/tmp_log.log"));
    QFile args(viewer + QStringLiteral(".args"));
    QElapsedTimer t;
    t.start();
    while (!args.exists() && t.elapsed() < 10000)
        QThread::msleep(20);
    QThread::msleep(50);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), QStringLiteral("1|") + journal);
    QFile tmp(journal);
    ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
    saved.seek(0);
    EXPECT_EQ(tmp.readAll(), saved.readAll());

    // The log viewer on that file: the same rows, in the same order.
    TLogViewerForm view(Dlg, Clock);
    view.resize(1000, 700);
    view.show();
    view.FormCreate({QStringLiteral("VemrakLogViewer"), journal});
    const TLogViewer &core = view.Core();
    ASSERT_EQ(core.Grid().RowCount(), num + 1);
    for (int r = 1; r <= num; ++r) {
        const QStringList want = Texts(r - 1);
        ASSERT_EQ(core.Cell(2, r), want[2]) << "row " << r;
        ASSERT_EQ(core.Cell(3, r), want[3]) << "row " << r;
        ASSERT_EQ(core.Cell(4, r), want[4]) << "row " << r;
    }
    Keep(&view, "zklog_session_viewer.png");
}

TEST_F(ZKLogFullSession, ReadAllWhileTheBoardWritesAhead) {
    // A board in service: its ring has wrapped, and for its first dozen answers it writes 40
    // events after each, more than one request of 32 asks for.
    Log() = TSimZKLog::Sample(5000, LocalUnixTime(Clock.Now()), 12);
    Log().GrowPerRead = 40;
    Log().GrowAnswers = 12;
    OpenJournalPage();
    const TZKJournal &j = F->Core.ZKJournal();
    ASSERT_EQ(j.Indexes().ZkLogNum, ZKLogWindow);

    TFZKlog &d = *W->FZKlog;
    QTimer::singleShot(60000, &d, [&d] { d.close(); }); // a read that hangs fails below
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKLogALL, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.LabProgress->Caption(), QStringLiteral("Прочитано: 1023/1023"));
    EXPECT_EQ(d.Progress->Progress(), 100);
    const QImage img = d.grab().toImage();
    const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
    if (!dir.isEmpty())
        img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("zklog_full_dialog.png")));
    // Every row of the window the board holds now.
    ASSERT_EQ(j.Indexes().ZkLogAfterLast, Log().LastN());
    const int first = j.Indexes().ZkLog_FInd;
    ASSERT_EQ(first, (Log().LastN() - ZKLogWindow + ZKLogRing) % ZKLogRing);
    ASSERT_EQ(F->ZKPanel->TabZK_Log->ZKLog->RowCount(), ZKLogWindow + 1);
    for (int r = 1; r <= ZKLogWindow; ++r) {
        const QStringList want = Texts((first + r - 1) % ZKLogRing);
        for (int c = 0; c < ZKLogCols; ++c)
            ASSERT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(c, r), want[c]) << "row " << r << " col " << c;
    }
}
