// Every window of the monitor as a screen reader names its controls: the main window on every
// page of every board kind, in normal and debug mode, and every dialog.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "test_locale.h"
#include "widgets/AccessibilityOn.h"
#include "widgets/NameCheck.h"

#include <QTabWidget>
#include <QTimer>
#include <set>

namespace {
// Closes the flash dialog that a dialog's opening runs, once it shows.
class TCloseAtShow : public QObject {
public:
    // Reacts only to a non-spontaneous show, the kind the program itself makes rather than the
    // window system, and queues the close for the next event-loop turn so the dialog is fully
    // shown first. With O as the timer's context, the queued close is dropped if O is destroyed
    // before it runs.
    bool eventFilter(QObject *O, QEvent *E) override {
        if (E->type() == QEvent::Show && !E->spontaneous())
            QTimer::singleShot(0, O, [O] { static_cast<QWidget *>(O)->close(); });
        // Returning false lets the show go on as usual; the filter only watches.
        return false;
    }
};

class MainNames : public MainTest {
protected:
    void SetUp() override {
        if (!TAccessibilityOn::Available()) GTEST_SKIP() << "the platform has no accessibility";
        On = std::make_unique<TAccessibilityOn>();
    }
    void TearDown() override { On.reset(); }

    // Pending events are processed first so that a page switch or a show has taken effect before
    // names are read. Faults pile up instead of failing at once, so a single run lists every
    // unnamed control of every window.
    void Check(const QString &Where, QWidget *Window) {
        QCoreApplication::processEvents();
        Faults += AccessibleNameFaults(Where, Window);
    }
    // Every page of every page control that shows, and of those its pages show.
    void EveryPage(const QString &Where, std::set<QTabWidget *> &Visited) {
        // Every call scans all of F's tab widgets, so nested ones that a new page has just shown
        // are picked up by the recursive call. Visited keeps each widget from being walked twice.
        // The old index is restored afterwards so the outer page stays as it was.
        for (QTabWidget *t : F->findChildren<QTabWidget *>()) {
            if (!t->isVisible() || !Visited.insert(t).second) continue;
            const int was = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i)) continue;
                t->setCurrentIndex(i);
                const QString here = Where + QStringLiteral(" / ") + t->tabText(i);
                // Where grows as a path, for example "debug mode board 4 / Tab / Inner tab", so
                // each fault names the page that showed it.
                Check(here, F);
                EveryPage(here, Visited);
            }
            t->setCurrentIndex(was);
        }
    }

    ScopedLocale Locale{ScopedLocale::Comma()};
    std::unique_ptr<TAccessibilityOn> On;
    QStringList Faults;
};
} // namespace

TEST_F(MainNames, EveryControlOfEveryWindowHasANameOfItsOwn) {
    StartWithRootOpen();
    F->show();
    F->resize(1008, 735);
    // The boards' versions, for their pages to show; every modem channel on and digital.
    const auto answerBoards = [this] {
        ZK("01FFFF");
        ZK("10FFFFFF03");
        for (const char *c : {"11", "12", "13"})
            ZK(QByteArray(c) + "FF83FF03A0FFFF");
    };
    // The whole walk runs once per mode, with a fresh seen set, so every page is checked as each
    // mode lays it out.
    for (const bool debug : {false, true}) {
        F->SetDebugMode(debug);
        const QString mode = debug ? QStringLiteral("debug mode") : QStringLiteral("normal mode");
        std::set<QTabWidget *> seen;
        EveryPage(mode + QStringLiteral(" device"), seen);
        for (int slot = 1; slot <= NumSlots; ++slot) {
            TSpeedButton *b = F->DevPanel->BrdButtons[std::size_t(slot)];
            // A disabled button has no board behind it, so it is skipped.
            if (!b->isEnabled()) continue;
            b->SetDown(true);
            F->DevPanel->ButBrdClick(b);
            // The answers follow the selection because the selection itself sends the requests
            // they reply to.
            if (slot == SlotZK) answerBoards();
            if (slot == 1)
                Answer("8053"
                       "01FFFF0D0D0DFFFF7FFFFFFF0002F000");
            // Cleared for each board, because a board's selection changes which pages show.
            seen.clear();
            Check(mode + QStringLiteral(" board %1").arg(slot), F);
            EveryPage(mode + QStringLiteral(" board %1").arg(slot), seen);
        }
    }

    // The dialogs, each as it shows.
    TBRDS &b = TCoreAccess::Devs(F->Core).Dev(1).Brds[1];
    // Board 1 of device 1 is filled in directly, with its versions read and three modules of type
    // 13, so that the termination board dialog has something to build its module controls from.
    b.InfoRead = 1;
    b.Info[3] = 1;
    b.VerMajor = 2;
    b.VerMinor = 10;
    for (std::size_t k = 1; k <= 3; ++k)
        b.Mods[k].ModType = 13;
    TFVT &vt = *W->FVT;
    TCloseAtShow closer;
    W->FRW->installEventFilter(&closer);
    // Each mode prepares the form again and frees its module controls after the check, so the next
    // mode starts from an empty dialog.
    for (quint8 fvtMode : {quint8(0), quint8(1)}) {
        F->Core.VT().FVTMode = fvtMode;
        vt.PrepareVTForm();
        vt.show();
        Check(fvtMode ? QStringLiteral("termination board firmware dialog")
                      : QStringLiteral("termination board dialog"),
              &vt);
        vt.hide();
        vt.FreeModControls();
    }
    // Removed before the list below, where the flash dialog must stay open long enough to be
    // checked.
    W->FRW->removeEventFilter(&closer);
    for (const auto &[what, w] :
         std::initializer_list<std::pair<const char *, QWidget *>>{{"flash dialog", W->FRW.get()},
                                                                   {"firmware dialog", W->FrwZK.get()},
                                                                   {"journal read dialog", W->FZKlog.get()},
                                                                   {"about box", W->FAbout.get()},
                                                                   {"request window", W->FLog.get()}}) {
        w->show();
        Check(QString::fromLatin1(what), w);
        w->hide();
    }
    // Joined into one string so that a failure prints every fault at once; no faults means an
    // empty string.
    EXPECT_EQ(Faults.join(u'\n'), QString());
}
