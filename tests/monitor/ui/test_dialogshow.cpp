// The dialogs that start their work when they are shown (the modem firmware write, the flash
// transfer, the journal read, the termination board's read): the window system's restore after a
// minimise, or a show event sent while the dialog is open, starts nothing again; the next show by
// code does.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "ZKLog.h"
#include "uF_VTSettings.h"

#include <QShowEvent>
#include <QTimer>
#include <functional>

namespace {
class DialogShow : public MainTest {
protected:
    void SetUp() override {
        SelectRootModem();
        ZK("010b03");
    }
    // Minimised and restored twice, then a show event sent as a plain event.
    static void Again(QDialog *D) {
        D->showMinimized();
        D->showNormal();
        D->setWindowState(Qt::WindowMinimized);
        D->setWindowState(Qt::WindowNoState);
        QShowEvent e;
        QCoreApplication::sendEvent(D, &e);
        QCoreApplication::processEvents();
    }
};

// Counts the openings of a dialog that its owner runs modally, and closes each at once.
class TOpenCounter : public QObject {
public:
    int Opened = 0;
    bool eventFilter(QObject *O, QEvent *E) override {
        if (E->type() == QEvent::Show && !E->spontaneous()) {
            ++Opened;
            QTimer::singleShot(0, O, [O] { static_cast<QWidget *>(O)->close(); });
        }
        return false;
    }
};
} // namespace

TEST_F(DialogShow, ARestoreOrARepeatedShowStartsNothing) {
    const QString fw = Dir.filePath(QStringLiteral("fw.cbi"));
    {
        QFile f(fw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'f'));
    }
    TFlashEngine &flash = F->Core.VT().Frw();
    TZKLogReader &reader = F->Core.ZKJournal().Reader();
    const struct {
        const char *Name;
        QDialog *Dialog;
        std::function<void()> Before; // what the window does before it shows the dialog
        std::function<void()> Step;   // the first step of the work
        std::function<QString()> Shown;
    } cases[] = {
        {"firmware write", W->FrwZK.get(), [&] { ASSERT_TRUE(F->Core.FwZK().ButZKFwStartClick(false, fw)); },
         [&] { F->Core.FwZK().TimerRWTimer(); }, [&] { return W->FrwZK->LabProgress->Caption(); }},
        {"flash read", W->FRW.get(),
         [&] {
             flash.FrwReset();
             flash.SetMode(FrwModeRead);
             flash.SetBlockSize(16);
             flash.SetEnable(true);
             flash.MarkReq(VT_CFG_ADDR, VTCfgSize);
         },
         [&] { flash.FrwTick(); }, [&] { return W->FRW->LabStatus->Caption(); }},
        {"journal read", W->FZKlog.get(),
         [&] {
             F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_Log);
             ZK("09ffcf12"); // the journal open, 300 entries
         },
         [&] { reader.TimerTimer(); }, [&] { return W->FZKlog->LabProgress->Caption(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Before();
        c.Dialog->show();
        const QString fresh = c.Shown();
        c.Step();
        const QString stepped = c.Shown();
        ASSERT_NE(stepped, fresh);
        const QStringList sent = Sent();
        Again(c.Dialog);
        EXPECT_TRUE(c.Dialog->isVisible());
        EXPECT_EQ(c.Shown(), stepped);
        EXPECT_EQ(Sent(), sent);
        // Closed and shown again by code, it starts afresh.
        c.Dialog->close();
        c.Before();
        c.Dialog->show();
        EXPECT_EQ(c.Shown(), fresh);
        c.Dialog->close();
    }

    // The termination board dialog reads its board at each opening, through the flash dialog.
    TCoreAccess::Devs(F->Core).Dev(1).Brds[1].InfoRead = 1;
    F->DevPanel->BrdButtons[1]->SetDown(true);
    F->DevPanel->ButBrdClick(F->DevPanel->BrdButtons[1]);
    TOpenCounter reads;
    W->FRW->installEventFilter(&reads);
    TFVT *vt = W->FVT.get();
    vt->show();
    EXPECT_EQ(reads.Opened, 1);
    Again(vt);
    EXPECT_EQ(reads.Opened, 1);
    vt->close();
    vt->show();
    EXPECT_EQ(reads.Opened, 2);
    vt->close();
}
