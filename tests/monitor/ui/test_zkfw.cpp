// The firmware page of the modem board panel and the firmware dialog on the window: the file
// chosen per kind and kept in the settings file, the hints, the page change, and the dialog's
// show, texts and Cancel.
#include "CoreAccess.h"
#include "MainFixture.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
class ZKFw : public MainTest {
protected:
    // The root (ID 3) open, its modem board selected with its versions read.
    void StartModem(const QString &Extra = {}) {
        SelectRootModem(Ini(QStringLiteral("127.0.0.9"), Extra));
        Answer("8043010b03");
    }
    // The operator's choice in the program list.
    void Choose(int Item) {
        F->ZKPanel->TabZK_FW->cbFwCpuFpga->setCurrentIndex(Item);
        emit F->ZKPanel->TabZK_FW->cbFwCpuFpga->activated(Item);
    }
    QString File(const QString &Name, const QByteArray &Content) {
        const QString p = Dir.filePath(Name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Content);
        return p;
    }
};
} // namespace

TEST_F(ZKFw, TheFileOfEachProgramIsChosenShownAndKept) {
    StartModem(QStringLiteral("[FW Update]\nCPU=/opt/fw/old.cbi\nFPGA=/opt/fw/old.lbi\n"));
    ASSERT_EQ(F->ZKPanel->TabsZK->ActivePage(), F->ZKPanel->TabZK_FW);
    EXPECT_TRUE(F->ZKPanel->TabZK_FW->EditFileNameZK->ReadOnly());
    EXPECT_EQ(F->ZKPanel->TabZK_FW->EditFileNameZK->Text(), QStringLiteral("/opt/fw/old.cbi"));
    EXPECT_EQ(F->ZKPanel->TabZK_FW->cbFwCpuFpga->Text(), QStringLiteral("MCU"));
    const QString cbi = File(QStringLiteral("новый.cbi"), "x");
    const QString lbi = File(QStringLiteral("new.lbi"), "y");
    const QString gone = Dir.filePath(QStringLiteral("gone.lbi"));
    const struct {
        int Item;
        QStringList Files; // the dialog's answer; empty: cancelled
        const char *Filter;
        QString Shown;
        QString Warning;
    } cases[] = {
        {0, {cbi}, "Файлы программы MCU|*.cbi", cbi, {}},
        {0, {}, "Файлы программы MCU|*.cbi", cbi, {}}, // Cancel keeps the preset: the last file
        {1, {}, "Файлы программы FPGA|*.lbi", QStringLiteral("/opt/fw/old.lbi"), {}},
        {1, {gone}, "Файлы программы FPGA|*.lbi", gone, QStringLiteral("Файл не найден: ") + gone},
        {1, {lbi}, "Файлы программы FPGA|*.lbi", lbi, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Shown.toStdString());
        Choose(c.Item);
        Dlg.Files = c.Files;
        Dlg.Prompts.clear();
        Dlg.Messages.clear();
        QTest::mouseClick(F->ZKPanel->TabZK_FW->ButOpenFileZK, Qt::LeftButton);
        EXPECT_EQ(Dlg.Prompts, QStringList{QString::fromUtf8(c.Filter)});
        EXPECT_EQ(F->ZKPanel->TabZK_FW->EditFileNameZK->Text(), c.Shown);
        EXPECT_EQ(F->ZKPanel->TabZK_FW->EditFileNameZK->Hint(), c.Shown);
        EXPECT_EQ(F->ZKPanel->TabZK_FW->ButOpenFileZK->Hint(), c.Shown);
        EXPECT_EQ(Dlg.Messages.isEmpty() ? QString() : Dlg.Messages[0].Text, c.Warning);
    }
    EXPECT_EQ(F->Flog.FwCpuPath, cbi);
    EXPECT_EQ(F->Flog.FwFpgaPath, lbi);
    // The choice of the program shows its file.
    Choose(0);
    EXPECT_EQ(F->ZKPanel->TabZK_FW->EditFileNameZK->Text(), cbi);
    // So does coming back to the page, for the program chosen.
    F->ZKPanel->TabZK_FW->cbFwCpuFpga->SetItemIndex(1);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKStateCH);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_FW);
    EXPECT_EQ(F->ZKPanel->TabZK_FW->EditFileNameZK->Text(), lbi);
    EXPECT_EQ(F->ZKPanel->TabZK_FW->ButOpenFileZK->Hint(), lbi);
    // Both are written at exit and read at the next start.
    F->close();
    const QString ini = FromAnsi(IniBytes());
    EXPECT_TRUE(
        ini.contains(QStringLiteral("[FW Update]\r\nCPU=") + cbi + QStringLiteral("\r\nFPGA=") + lbi));
}

TEST_F(ZKFw, TheStartAsksFirstAndABadFileOpensNoDialog) {
    StartModem();
    EXPECT_TRUE(F->ZKPanel->TabZK_FW->ButZKFwStart->Enabled());
    const QString empty = File(QStringLiteral("empty.cbi"), {});
    F->Flog.FwCpuPath = empty;
    F->ZKPanel->TabZK_FW->cbFwCpuFpgaChange(F->ZKPanel->TabZK_FW->cbFwCpuFpga);
    const qsizetype sent = Sent().size();
    Dlg.MessageAnswers = {mbCancel, mbOK};
    QTest::mouseClick(F->ZKPanel->TabZK_FW->ButZKFwStart, Qt::LeftButton);
    EXPECT_EQ(Dlg.Messages.last().Text, QStringLiteral("Будет произведена запись ПО в плату. Продолжить?"));
    EXPECT_FALSE(LogLines().contains(QStringLiteral("Размер: 0")));
    QTest::mouseClick(F->ZKPanel->TabZK_FW->ButZKFwStart, Qt::LeftButton);
    // The forced lines show without debug mode; no dialog, nothing sent.
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Размер: 0")));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Файл не найден или нет доступа.")));
    EXPECT_FALSE(W->FrwZK->isVisible());
    EXPECT_EQ(Sent().size(), sent);
}

TEST_F(ZKFw, TheDialogShowsTheSessionAndCancelEndsIt) {
    StartModem();
    F->Flog.FwFpgaPath = File(QStringLiteral("fw.lbi"), QByteArray(1000, 'z'));
    Choose(1);
    TFrwZK *d = W->FrwZK.get();
    QStringList seen;
    // While the dialog runs: the session request goes out at its first tick, then Cancel. The
    // tick is looked for rather than waited for, so that a loaded machine does not miss it.
    QTimer poll;
    QElapsedTimer since;
    since.start();
    QObject::connect(&poll, &QTimer::timeout, d, [&] {
        if (d->LabProgress->Caption().isEmpty() && since.elapsed() < 4000) return;
        poll.stop();
        seen << d->windowTitle() << d->LabProgress->Caption() << d->ButClose->Caption()
             << QString::number(d->Progress->Progress());
        QTest::mouseClick(d->ButClose, Qt::LeftButton);
    });
    poll.start(10);
    QTimer::singleShot(5000, d, [d] { d->close(); }); // never left open by a failing test
    QTest::mouseClick(F->ZKPanel->TabZK_FW->ButZKFwStart, Qt::LeftButton);
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("Запись программы FPGA"), QStringLiteral("Запрос на запись ПО"),
                           QStringLiteral("Отмена"), QStringLiteral("0")}));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(F->Core.FwZK().Mode(), FwModeIdle);
    EXPECT_FALSE(F->Core.FwZK().TimerActive());
    ASSERT_FALSE(Sent().isEmpty());
    EXPECT_EQ(Sent().back().left(10), QStringLiteral(" >> 004303"));
    // An answer after the close changes nothing.
    const quint16 s = F->Core.FwZK().Session();
    Answer(("804303" + QByteArray::number(s & 0xFF, 16).rightJustified(2, '0') +
            QByteArray::number(s >> 8, 16).rightJustified(2, '0'))
               .constData());
    EXPECT_EQ(F->Core.FwZK().State(), FwStOpen);
    EXPECT_FALSE(F->Core.FwZK().TimerActive());

    // The error texts take two lines.
    TFwZKView v;
    v.LabProgress =
        QStringLiteral("Ошибка: ") + TFwZKEngine::FwErrText(3) + u'\r' + QStringLiteral("Остановлено.");
    v.ButClose = QStringLiteral("Закрыть");
    v.Progress = 40;
    d->FwViewChanged(v);
    EXPECT_EQ(d->LabProgress->Caption(),
              QStringLiteral("Ошибка: нарушена последовательность блоков.\nОстановлено."));
    EXPECT_EQ(d->ButClose->Caption(), QStringLiteral("Закрыть"));
    EXPECT_EQ(d->Progress->Progress(), 40);
}
