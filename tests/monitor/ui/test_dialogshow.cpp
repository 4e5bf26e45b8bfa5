// The dialogs that start their work when they are shown (the modem firmware write, the flash
// transfer, the journal read, the termination board's read): the window system's restore after a
// minimise, or a show event sent while the dialog is open, starts nothing again; the next show by
// code does, and shows the dialog in its normal state in front of the main window, also after a
// job that ended while the dialog was minimised.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "ScreenAs.h"
#include "ZKLog.h"
#include "uF_VTSettings.h"

#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <functional>
#include <vector>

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

    // The three dialogs that run a job: what the window does before it shows each, the first step
    // of its work, what it shows, and the end of its job as the engine ends it.
    struct TJobDialog {
        const char *Name;
        QDialog *Dialog;
        std::function<void()> Before;
        std::function<void()> Step;
        std::function<QString()> Shown;
        std::function<void()> End;
    };
    std::vector<TJobDialog> JobDialogs() {
        const QString fw = Dir.filePath(QStringLiteral("fw.cbi"));
        {
            QFile f(fw);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(3000, 'f'));
        }
        TFlashEngine &flash = F->Core.VT().Frw();
        TZKLogReader &reader = F->Core.ZKJournal().Reader();
        return {
            {"firmware write", W->FrwZK.get(),
             [this, fw] { ASSERT_TRUE(F->Core.FwZK().ButZKFwStartClick(false, fw)); },
             [this] { F->Core.FwZK().TimerRWTimer(); }, [this] { return W->FrwZK->LabProgress->Caption(); },
             [this] { W->FrwZK->FwCloseDialog(); }},
            {"flash read", W->FRW.get(),
             [&flash] {
                 flash.FrwReset();
                 flash.SetMode(FrwModeRead);
                 flash.SetBlockSize(16);
                 flash.SetEnable(true);
                 flash.MarkReq(VT_CFG_ADDR, VTCfgSize);
             },
             [&flash] { flash.FrwTick(); }, [this] { return W->FRW->LabStatus->Caption(); },
             [this] { W->FRW->FrwClose(); }},
            {"journal read", W->FZKlog.get(),
             [this] {
                 F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_Log);
                 ZK("09ffcf12"); // the journal open, 300 entries
             },
             [&reader] { reader.TimerTimer(); }, [this] { return W->FZKlog->LabProgress->Caption(); },
             [this] { W->FZKlog->CloseDialog(); }},
        };
    }
};

// Notes whether the window system had been asked to show a dialog when its state changed.
class TStateChanges : public QObject {
public:
    QList<bool> Shown;
    bool eventFilter(QObject *O, QEvent *E) override {
        if (E->type() == QEvent::WindowStateChange)
            Shown.append(static_cast<QWidget *>(O)->windowHandle()->isVisible());
        return false;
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
    for (const TJobDialog &c : JobDialogs()) {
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

// Minimised while its job runs, the window manager minimising the main window with it, and closed
// by the job's end: the next opening shows the dialog normal and in front, and the main window
// out of its minimised state in the state it had (here maximised).
TEST_F(DialogShow, AJobThatEndedWhileMinimisedOpensNormalNextTime) {
    F->showMaximized();
    for (const TJobDialog &c : JobDialogs()) {
        SCOPED_TRACE(c.Name);
        c.Before();
        c.Dialog->show();
        c.Dialog->showMinimized();
        F->setWindowState(F->windowState() | Qt::WindowMinimized);
        c.End();
        ASSERT_FALSE(c.Dialog->isVisible());
        c.Before();
        c.Dialog->show();
        EXPECT_TRUE(c.Dialog->isVisible());
        EXPECT_EQ(c.Dialog->windowState() & Qt::WindowMinimized, Qt::WindowNoState);
        EXPECT_EQ(F->windowState(), Qt::WindowMaximized);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), c.Dialog);
        c.Dialog->close();
    }
}

// The flash dialog that its Shift+Ctrl stop grows to show its log stays within the free area of
// its screen: moved up as far as it grew, its close button in reach.
TEST_F(DialogShow, TheFlashDialogGrownByItsStopStaysOnTheScreen) {
    TFRW *frw = W->FRW.get();
    const TJobDialog flash = JobDialogs()[1];
    flash.Before();
    frw->show();
    const QRect area = frw->screen()->availableGeometry();
    frw->move(area.left() + 30, area.bottom() - 300);
    ASSERT_TRUE(area.contains(frw->frameGeometry()));
    frw->ButCloseMouseDown(frw->ButClose, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 0, 0);
    EXPECT_EQ(frw->height(), qMin(700, area.height() - (frw->frameGeometry().height() - frw->height())));
    EXPECT_TRUE(area.contains(frw->frameGeometry())) << frw->frameGeometry().y() << "+" << frw->height();
    EXPECT_EQ(frw->frameGeometry().left(), area.left() + 30);
    EXPECT_TRUE(frw->Memo1->Visible());
    frw->close();
}

// A job dialog that ended while minimised leaves that state at its next opening only once the
// window system was asked to show it: on X an earlier change shows the window at once, without
// the state hints of its show, and a window manager then no longer knows it as modal.
TEST_F(DialogShow, AJobThatEndedWhileMinimisedKeepsItsModalState) {
    F->show();
    for (const TJobDialog &c : JobDialogs()) {
        SCOPED_TRACE(c.Name);
        c.Before();
        c.Dialog->show();
        c.Dialog->showMinimized();
        c.End();
        ASSERT_FALSE(c.Dialog->isVisible());
        TStateChanges changes;
        c.Dialog->installEventFilter(&changes);
        c.Before();
        c.Dialog->show();
        c.Dialog->removeEventFilter(&changes);
        EXPECT_EQ(c.Dialog->windowState() & Qt::WindowMinimized, Qt::WindowNoState);
        EXPECT_EQ(changes.Shown, QList<bool>({true}));
        c.Dialog->close();
    }
}

// Grown by the Shift+Ctrl stop and closed, the flash dialog opens again centred over the main
// window by the height it opens with, in and out of debug mode.
TEST_F(DialogShow, TheFlashDialogOpensCentredByItsOpeningHeight) {
    const TScreenAs screen(QSize(1280, 1024));
    F->move(242, 110);
    F->show();
    TFRW *frw = W->FRW.get();
    const TJobDialog flash = JobDialogs()[1];
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug mode" : "normal mode");
        F->SetDebugMode(debug);
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE(opening);
            flash.Before();
            frw->show();
            EXPECT_EQ(frw->height(), debug ? 500 : 200);
            EXPECT_NEAR(frw->geometry().center().y(), F->geometry().center().y(), 1);
            EXPECT_NEAR(frw->geometry().center().x(), F->geometry().center().x(), 1);
            if (opening < 3)
                frw->ButCloseMouseDown(frw->ButClose, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                                       0, 0);
            frw->close();
        }
    }
}

// The termination board dialog, frame and all, lies on the screen's free area as it opens, cut
// where the screen is too low for it, its close button in reach; on a large screen it keeps its
// design size.
TEST_F(DialogShow, TheTerminationBoardDialogStaysOnTheScreen) {
    TCoreAccess::Devs(F->Core).Dev(1).Brds[1].InfoRead = 1;
    F->DevPanel->BrdButtons[1]->SetDown(true);
    F->DevPanel->ButBrdClick(F->DevPanel->BrdButtons[1]);
    TOpenCounter reads;
    W->FRW->installEventFilter(&reads);
    TFVT *vt = W->FVT.get();
    const struct {
        QSize Screen;
        int Panel;
    } screens[] = {
        {{800, 600}, 0}, {{800, 600}, 24}, {{1024, 768}, 0}, {{1280, 1024}, 0}, {{1920, 1080}, 40}};
    for (const auto &c : screens) {
        SCOPED_TRACE(testing::Message()
                     << c.Screen.width() << "x" << c.Screen.height() << " panel " << c.Panel);
        const TScreenAs screen(c.Screen, c.Panel);
        F->move(0, 0);
        F->show();
        for (int opening = 1; opening <= 2; ++opening) {
            vt->show();
            const QRect area = vt->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(vt->frameGeometry()))
                << vt->frameGeometry().bottom() << " " << area.bottom();
            EXPECT_EQ(vt->width(), 750);
            EXPECT_EQ(vt->height(), qMin(590, area.height() - (vt->frameGeometry().height() - vt->height())));
            const QRect close(vt->ButClose->Widget()->mapTo(vt, QPoint(0, 0)), vt->ButClose->Size());
            EXPECT_TRUE(vt->rect().contains(close));
            vt->close();
        }
    }
}
