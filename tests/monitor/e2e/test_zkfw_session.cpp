// Firmware writes through the windows as an operator clicks them, against a simulated device on
// loopback with the real timers: the modem board's button, the program and its file chosen on the
// firmware page, the start confirmed, the dialog running the session to its end. The image in the
// simulated board equals the file. With VEMRAK_RENDER_DIR set the page and the dialog, during a
// write and at its end, are kept there.
#include "CoreAccess.h"
#include "DevSim.h"
#include "MainFixture.h"
#include "SimPump.h"

#include <QElapsedTimer>
#include <QShowEvent>
#include <QTimer>

namespace {
class ZKFwSession : public MainTest {
protected:
    // Each case has a device address of its own, so that the cases can run side by side.
    static QString Address() {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return name == "AnImageWrittenThroughTheDialogEqualsItsFile" ? QStringLiteral("127.0.11.3")
                                                                     : QStringLiteral("127.0.11.5");
    }
    const QString Addr = Address();
    TDevSim Sim{TSimChain::Preset(1), QHostAddress(Addr)};
    int Parsed = 0;

    void SetUp() override {
        ASSERT_TRUE(Sim.Start());
        Start(Ini(Addr));
        F->resize(1008, 735);
    }
    void Pump() { PumpAnswers(F->Core, Sim, int(Sent().size()), Parsed); }
    TSimFwZK &Board() { return Sim.Chain.Devices[0].ZK.ZK->Fw; }
    QString File(const QString &Name, qsizetype Size) {
        QByteArray b(Size, '\0');
        for (qsizetype i = 0; i < Size; ++i)
            b[i] = char((i * 7 + i / 251) & 0xFF);
        const QString p = Dir.filePath(Name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return p;
    }
    static QByteArray Content(const QString &Path) {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Keep(QWidget *W, const char *Name) {
        const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
        if (!dir.isEmpty())
            W->grab().toImage().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(Name)));
    }
    // The device opened and its modem board's button pressed: the board opens on the firmware page.
    void OpenModem() {
        for (int s = 0; s < 10 && F->Core.Dev(1).Used == 0; ++s) {
            for (int i = 0; i < 10; ++i)
                F->Core.TimerCommonTimer();
            Pump();
        }
        ASSERT_EQ(F->Core.Dev(1).Used, 1);
        ClickNode(DevNode(1));
        Pump();
        QTest::mouseClick(F->DevPanel->BrdButtons[SlotZK], Qt::LeftButton);
        Pump();
        ASSERT_EQ(F->ZKPanel->TabsZK->ActivePage(), F->ZKPanel->TabZK_FW);
    }
    void ChooseFile(int Item, const QString &Path) {
        F->ZKPanel->TabZK_FW->cbFwCpuFpga->setCurrentIndex(Item);
        emit F->ZKPanel->TabZK_FW->cbFwCpuFpga->activated(Item);
        Dlg.Files = {Path};
        QTest::mouseClick(F->ZKPanel->TabZK_FW->ButOpenFileZK, Qt::LeftButton);
        ASSERT_EQ(F->ZKPanel->TabZK_FW->EditFileNameZK->Text(), Path);
    }
    // Starts the write with the window's timers running and returns once the dialog has closed;
    // During runs once the dialog shows a block written, AtEnd once it shows its end (and closes
    // it, when debug mode keeps it open).
    void Write(const std::function<void(TFrwZK *)> &During, const std::function<void(TFrwZK *)> &AtEnd) {
        TFrwZK *d = W->FrwZK.get();
        bool during = false, end = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, d, [&] {
            if (!d->isVisible()) return;
            const QString p = d->LabProgress->Caption();
            if (!during && p.startsWith(QStringLiteral("Запись блока")) && d->Progress->Progress() >= 30) {
                during = true;
                if (During) During(d);
            }
            if (!end && (p == QStringLiteral("Завершено.") || p.startsWith(QStringLiteral("Ошибка")))) {
                end = true;
                if (AtEnd) AtEnd(d);
            }
        });
        watch.start(10);
        QTimer::singleShot(60000, d, [d] { d->close(); }); // never left open by a failing test
        F->Core.StartTimers();
        QTest::mouseClick(F->ZKPanel->TabZK_FW->ButZKFwStart, Qt::LeftButton);
        F->Core.StopTimers();
        watch.stop();
    }
};
} // namespace

TEST_F(ZKFwSession, AnImageWrittenThroughTheDialogEqualsItsFile) {
    OpenModem();
    // A tenth of the acknowledgements lost; with this seed not the first one, which would cost the
    // first block's wait of 72 s.
    Board().DropAcks = 0.1;
    Board().Seed = 4;
    const QString lbi = File(QStringLiteral("fpga.lbi"), 9000);
    ChooseFile(1, lbi);
    Picture("zkfw_page.png");
    QString during;
    Write(
        [&](TFrwZK *d) {
            during = d->LabProgress->Caption() + u'|' + d->LabTime->Caption() + u'|' + d->ButClose->Caption();
            Keep(d, "zkfw_during.png");
        },
        {});
    // Not in debug mode, the dialog closed by itself at the end.
    EXPECT_FALSE(W->FrwZK->isVisible());
    EXPECT_TRUE(F->Core.FwZK().Finished());
    EXPECT_EQ(Board().Image[1], Content(lbi));
    EXPECT_TRUE(Board().Complete[1]);
    EXPECT_GT(Board().Dropped, 0);
    EXPECT_TRUE(during.contains(QStringLiteral(". Записано блоков: ")) &&
                during.contains(QStringLiteral("/36|")))
        << during.toStdString();
    EXPECT_TRUE(during.contains(QStringLiteral("|Ожидание ответа 0 сек"))) << during.toStdString();
    EXPECT_TRUE(during.endsWith(QStringLiteral("|Отмена"))) << during.toStdString();

    // In debug mode the dialog stays at its end until it is closed; an MCU image this time.
    F->SetDebugMode(true);
    const QString cbi = File(QStringLiteral("mcu.cbi"), 2 * 256);
    ChooseFile(0, cbi);
    QString end;
    Write({}, [&](TFrwZK *d) {
        end = d->windowTitle() + u'|' + d->LabProgress->Caption() + u'|' + d->ButClose->Caption() + u'|' +
              QString::number(d->Progress->Progress());
        Keep(d, "zkfw_done.png");
        QTimer::singleShot(200, d, [d] { QTest::mouseClick(d->ButClose, Qt::LeftButton); });
    });
    EXPECT_EQ(end, QStringLiteral("Запись программы MCU|Завершено.|Закрыть|100"));
    EXPECT_EQ(Board().Image[0], Content(cbi));
    EXPECT_EQ(Board().Image[1], Content(lbi));

    // A board that reports a broken sequence: the dialog shows the error and waits to be closed.
    F->SetDebugMode(false);
    Board().DropAcks = 0;
    Board().ViolateAt = 1;
    Write({}, [&](TFrwZK *d) {
        end = d->LabProgress->Caption() + u'|' + d->ButClose->Caption();
        Keep(d, "zkfw_error.png");
        QTimer::singleShot(200, d, [d] { QTest::mouseClick(d->ButClose, Qt::LeftButton); });
    });
    EXPECT_EQ(end, QStringLiteral("Ошибка: нарушена последовательность блоков.\nОстановлено.|Закрыть"));
}

// Minimised and restored while the write runs, and shown again by a plain show event: the dialog
// keeps its session, and the board holds the whole file.
TEST_F(ZKFwSession, ARestoreDuringTheWriteKeepsItsSession) {
    OpenModem();
    const QString cbi = File(QStringLiteral("mcu.cbi"), 40 * 256 + 9);
    ChooseFile(0, cbi);
    int blocksBefore = -1;
    Write(
        [&](TFrwZK *d) {
            blocksBefore = Board().Stored;
            d->showMinimized();
            d->showNormal();
            QShowEvent e;
            QCoreApplication::sendEvent(d, &e);
            Keep(d, "zkfw_restored.png");
        },
        {});
    EXPECT_GT(blocksBefore, 0);
    EXPECT_FALSE(W->FrwZK->isVisible());
    EXPECT_TRUE(F->Core.FwZK().Finished());
    EXPECT_EQ(Board().Sessions, 1);
    EXPECT_EQ(Board().Stored, 41);
    EXPECT_EQ(Board().Image[0], Content(cbi));
    EXPECT_TRUE(Board().Complete[0]);
}
