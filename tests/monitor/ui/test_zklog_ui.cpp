// The journal page on the window, with the modem board's answers given: the grid that follows the
// journal's rows, its bold rows, the page's buttons and count list, and the read dialog. With
// VEMRAK_RENDER_DIR set the pictures are kept there.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "ZKLog.h"
#include "ZKLogBytes.h"
#include "test_locale.h"

#include "controls/Gauge.h"
#include <QPainter>

namespace {
class ZKLogPage : public MainTest {
protected:
    ScopedLocale Locale{ScopedLocale::Comma()};

    // The root (ID 3) open, its modem board of version 11 selected, its journal page shown: the
    // page's first visit sends the open request.
    void StartJournalPage() {
        SelectRootModem();
        ZK("010b03");
        F->resize(1008, 735);
        F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_Log);
    }
    static quint32 ClockOf(const QDateTime &At) { return quint32(LocalUnixTime(At) % 126230400); }
    const TZKJournal &J() const { return F->Core.ZKJournal(); }
    QImage Grab(QWidget *Win, const char *Name) {
        Win->show();
        QCoreApplication::processEvents();
        const QImage img = Win->grab().toImage();
        const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
        if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(Name)));
        return img;
    }
};
} // namespace

TEST_F(ZKLogPage, GridFollowsTheJournalAndDrawsTheDoubleClickedTextBold) {
    StartJournalPage();
    EXPECT_EQ(Payloads().mid(1), QStringList{"09FF0F"});
    EXPECT_FALSE(F->ZKPanel->TabZK_Log->ZKLog->Visible());
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->ButZKLogALL->Visible());
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->ButLogView->Visible());

    // 40 entries written: the window's rows, the grid scrolled to its end.
    ZK(ZKAnswerHex(4095, 40));
    for (TControl *c : std::initializer_list<TControl *>{
             F->ZKPanel->TabZK_Log->ZKLog, F->ZKPanel->TabZK_Log->ButZKLogRD,
             F->ZKPanel->TabZK_Log->cbNumLogRD, F->ZKPanel->TabZK_Log->ButZKLogCLR,
             F->ZKPanel->TabZK_Log->ButZKLogSave})
        EXPECT_TRUE(c->Visible()) << c->Name().toStdString();
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->RowCount(), 41);
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->FixedRows(), 1);
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Row(), 24);
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(1, 0), QStringLiteral(" Время"));

    // A read of 32 from the current row marks them, the answer fills them.
    F->ZKPanel->TabZK_Log->ZKLog->SetRow(1);
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKLogRD, Qt::LeftButton);
    EXPECT_EQ(Payloads(), QStringList{"090050"});
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(1, 32), QStringLiteral("*"));
    const quint32 at = ClockOf(QDateTime(QDate(2024, 3, 4), QTime(9, 8, 7)));
    QList<std::tuple<int, quint32, int>> e;
    for (int i = 0; i < 32; ++i)
        e.append({i % 4 == 0 ? 10 : 4, at + quint32(60 * i),
                  i % 4 == 0 ? 0x1E : 0x4000 + 0x4000 * (i % 3) + 0x21});
    ZK(ZKAnswerHex(0, 40, e));
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(0, 1), QStringLiteral("04.03.2024"));
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(1, 2), QStringLiteral("09:09:07"));
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(2, 1), QStringLiteral("GL-46 (1) "));
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(3, 2), QStringLiteral("Канал 2"));
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(4, 2), QStringLiteral("Уровень вх. сигнала -3дБ"));
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Cells(1, 33), QString());

    // A double click on a board cell: every row of that board is drawn bold.
    F->show();
    F->ZKPanel->TabZK_Log->ZKLog->SetTopRow(1);
    QCoreApplication::processEvents();
    const QRect cell = F->ZKPanel->TabZK_Log->ZKLog->CellRect(2, 5);
    ASSERT_FALSE(cell.isEmpty());
    // A double click as the mouse makes it: a press and release, then the second press.
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ZKLog->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(F->ZKPanel->TabZK_Log->ZKLog->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(J().LogSelText(), QStringLiteral("GL-46 (1) "));
    EXPECT_EQ(F->ZKPanel->TabZK_Log->ZKLog->Row(), 5);
    // The draw handler's font for a row of that board, of another and of the current row.
    QImage canvas(100, 20, QImage::Format_RGB32);
    const auto drawnBold = [&](int Row) {
        QPainter p(&canvas);
        QFont f = p.font();
        f.setBold(false);
        p.setFont(f);
        F->ZKPanel->TabZK_Log->ZKLogDrawCell(F->ZKPanel->TabZK_Log->ZKLog, 2, Row, QRect(0, 0, 100, 18), {},
                                             p);
        return p.font().bold();
    };
    EXPECT_TRUE(drawnBold(9));
    EXPECT_FALSE(drawnBold(10));
    EXPECT_TRUE(drawnBold(5));
    Picture("zklog_page.png");
}

TEST_F(ZKLogPage, CountListClearAndTheReadDialog) {
    StartJournalPage();
    ZK(ZKAnswerHex(4095, 100));
    Payloads();
    // The count list's item is the count code.
    F->ZKPanel->TabZK_Log->cbNumLogRD->SetItemIndex(7);
    F->ZKPanel->TabZK_Log->ZKLog->SetRow(90);
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKLogRD, Qt::LeftButton);
    EXPECT_EQ(Payloads(), QStringList{"095970"});
    // The clear asks first; the journal's controls go with the answer.
    Dlg.MessageAnswers = {mbOK};
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKLogCLR, Qt::LeftButton);
    EXPECT_EQ(Dlg.Messages.last().Text, QStringLiteral("Подтвердите запись"));
    EXPECT_EQ(Payloads(), QStringList{"09FFFF"});
    ZK(ZKAnswerHex(4095, 0));
    EXPECT_FALSE(F->ZKPanel->TabZK_Log->ZKLog->Visible());
    EXPECT_FALSE(F->ZKPanel->TabZK_Log->ButZKLogRD->Visible());
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->ButZKLogALL->Visible());

    // The read dialog on a closed journal: 0 of 0, and it closes at its first tick.
    TFZKlog &d = *W->FZKlog;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Чтение лога"));
    EXPECT_EQ(d.size(), QSize(282, 144));
    d.show();
    TZKLogReader &r = F->Core.ZKJournal().Reader();
    EXPECT_TRUE(r.Visible());
    EXPECT_TRUE(r.TimerEnabled());
    EXPECT_EQ(d.ButClose->Caption(), QStringLiteral("Отмена"));
    r.TimerTimer();
    EXPECT_EQ(d.LabProgress->Caption(), QStringLiteral("Прочитано: 0/0"));
    EXPECT_EQ(d.Progress->Progress(), 0);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(r.Visible());

    // On an open journal: the first step asks for the first rows; "Отмена" stops it.
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_FW);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_Log);
    ZK(ZKAnswerHex(4095, 300));
    Payloads();
    F->ZKPanel->TabZK_Log->cbNumLogRD->SetItemIndex(5);
    d.show();
    r.TimerTimer();
    EXPECT_EQ(Payloads(), QStringList{"090050"});
    EXPECT_EQ(d.LabProgress->Caption(), QStringLiteral("Прочитано: 0/300"));
    ZK(ZKAnswerHex(0, 300, QList<std::tuple<int, quint32, int>>(32, {4, 1000, 1})));
    r.TimerTimer();
    EXPECT_EQ(Payloads(), QStringList{"092050"});
    EXPECT_EQ(d.LabProgress->Caption(), QStringLiteral("Прочитано: 32/300"));
    EXPECT_EQ(d.Progress->Progress(), 10);
    Grab(&d, "zklog_dialog.png");
    QTest::mouseClick(d.ButClose, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(r.TimerEnabled());
    EXPECT_FALSE(r.Visible());
}

TEST_F(ZKLogPage, SaveAndViewButtons) {
    StartJournalPage();
    ZK(ZKAnswerHex(4095, 2));
    ZK(ZKAnswerHex(0, 2, {{4, 63u << 21, 1}, {5, 62u << 21, 0}}));
    Dlg.Files = {Dir.filePath(QStringLiteral("journal"))};
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKLogSave, Qt::LeftButton);
    EXPECT_EQ(Dlg.FileDlgs.last().Filter, QStringLiteral("Файлы логов|*.log"));
    QFile f(Dir.filePath(QStringLiteral("journal.log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(FromAnsi(f.readAll()), QStringLiteral("Не устан.\t-\tZK71      \t-\tПлата включена\t\r\n"
                                                    "-\t-\tVT53 (к.1)\t-\tПлата выключена\t\r\n"));
    // The viewer missing: the file written all the same, and the warning.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("sys")));
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButLogView, Qt::LeftButton);
    EXPECT_EQ(Dlg.Messages.last().Text, QStringLiteral("Невозможно найти файл:\r") +
                                            Dir.filePath(QStringLiteral("sys/VemrakLogViewer")));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("sys/tmp_log.log"))));
    // A folder that cannot take the file: the error reaches the program's error box.
    Dlg.Files = {Dir.filePath(QStringLiteral("none/journal"))};
    EXPECT_THROW(F->ZKPanel->TabZK_Log->ButZKLogSaveClick(F->ZKPanel->TabZK_Log->ButZKLogSave),
                 EMonitorError);
}
