// The main window on screens from 800x600 to 1920x1080: every control of every board's pages can
// be reached, by the mouse once the working area's scroll bars bring it into view, and by the
// keyboard, which scrolls the control that takes the focus into view. At the design size and above
// the working area shows its client whole, without scroll bars, as the window itself would.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "ScreenAs.h"
#include "ZKLogBytes.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>
#include <set>
#include <vector>

namespace {
class SmallScreens : public MainTest {
protected:
    QScrollArea *Area = nullptr;

    // The root device open, as the operator opens it, on a screen of this size.
    void StartOn(QSize Screen) {
        ScreenSize = Screen;
        StartWithRootOpen();
        F->show();
        F->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(F));
        QCoreApplication::processEvents();
        Area = F->findChild<QScrollArea *>(QStringLiteral("WorkArea"));
    }
    void SelectBoard(int Slot) {
        F->DevPanel->BrdButtons[std::size_t(Slot)]->SetDown(true);
        F->DevPanel->ButBrdClick(F->DevPanel->BrdButtons[std::size_t(Slot)]);
    }

    // The window's visible part of the working area, in the window's coordinates.
    QRect Visible() const {
        const QWidget *v = Area->viewport();
        return QRect(v->mapTo(F, QPoint(0, 0)), v->size()).intersected(F->rect());
    }
    QRect InWindow(const QWidget *C) const { return QRect(C->mapTo(F, QPoint(0, 0)), C->size()); }
    // In view: wholly where it fits the visible part, else covering as much of it as it can.
    bool InView(const QWidget *C) const {
        const QRect r = InWindow(C), v = Visible();
        if (r.width() <= v.width() && r.height() <= v.height()) return v.contains(r);
        return r.intersected(v).width() == qMin(r.width(), v.width()) &&
               r.intersected(v).height() == qMin(r.height(), v.height());
    }
    static QString Name(const QWidget *C) {
        QString n = C->objectName();
        if (const auto *b = qobject_cast<const QAbstractButton *>(C); b && !b->text().isEmpty())
            n += QStringLiteral(" \"") + b->text() + u'"';
        return n.isEmpty() ? QString::fromLatin1(C->metaObject()->className()) : n;
    }

    // The controls of Page that the operator uses: buttons and whatever takes the focus by Tab.
    std::vector<QWidget *> ControlsOf(QWidget *Page) const {
        std::vector<QWidget *> r;
        for (QWidget *w : Page->findChildren<QWidget *>()) {
            if (!dynamic_cast<TControl *>(w) || !w->isVisibleTo(F) || !w->isEnabled()) continue;
            if (qobject_cast<QAbstractButton *>(w) || (w->focusPolicy() & Qt::TabFocus)) r.push_back(w);
        }
        return r;
    }

    // Every control of Page, brought into view by the scroll bars, lies there and takes the click
    // at its middle; every one that takes the focus by Tab is reached by Tab and shown when it is.
    void ExpectReachable(const char *Where, QWidget *Page) {
        SCOPED_TRACE(Where);
        QCoreApplication::processEvents();
        const std::vector<QWidget *> controls = ControlsOf(Page);
        ASSERT_FALSE(controls.empty());
        for (QWidget *c : controls) {
            Area->ensureWidgetVisible(c, 0, 0);
            EXPECT_TRUE(InView(c)) << Name(c).toStdString() << " at " << InWindow(c).x() << ","
                                   << InWindow(c).y();
            const QRect r = InWindow(c).intersected(Visible());
            const QWidget *hit = F->childAt(r.center());
            EXPECT_TRUE(hit && (hit == c || c->isAncestorOf(hit)))
                << Name(c).toStdString() << " under " << (hit ? Name(hit).toStdString() : "nothing");
        }
        // By Tab from the window's first control, round the whole window.
        std::set<const QWidget *> reached;
        QWidget *first = nullptr;
        F->DevTree->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 600; ++i) {
            QWidget *fw = QApplication::focusWidget();
            if (!fw) break;
            if (fw == first) break;
            if (!first) first = fw;
            if (Page->isAncestorOf(fw)) {
                reached.insert(fw);
                EXPECT_TRUE(InView(fw)) << "by Tab: " << Name(fw).toStdString();
            }
            QTest::keyClick(fw, Qt::Key_Tab);
            // A control that keeps the Tab for itself (a grid's cells) is left as the window leaves it.
            if (QApplication::focusWidget() == fw) fw->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        }
        for (QWidget *c : controls) {
            if (!(c->focusPolicy() & Qt::TabFocus)) continue;
            const bool got = std::any_of(reached.begin(), reached.end(), [c](const QWidget *w) {
                return w == c || c->isAncestorOf(w) || w->focusProxy() == c;
            });
            EXPECT_TRUE(got) << "not reached by Tab: " << Name(c).toStdString();
        }
        // Focused by code, a control comes into view as well.
        for (QWidget *c : controls) {
            if (!(c->focusPolicy() & Qt::TabFocus)) continue;
            c->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            if (QApplication::focusWidget() == c) {
                EXPECT_TRUE(InView(c)) << "focused: " << Name(c).toStdString();
            }
        }
    }
};
} // namespace

TEST_F(SmallScreens, EveryControlOfEveryBoardCanBeReached) {
    for (const QSize screen : {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        const TScreenAs as(screen);
        StartOn(screen);
        ASSERT_NE(Area, nullptr);
        const bool small = screen.width() < 1008;
        // At the design size and above the client is the window above its status bar: the same
        // picture. The status bar stays at the window's foot on every screen.
        EXPECT_EQ(Area->horizontalScrollBar()->isVisible(), small);
        EXPECT_EQ(Area->verticalScrollBar()->isVisible(), small);
        if (!small) {
            EXPECT_EQ(InWindow(Area->widget()), F->rect().adjusted(0, 0, 0, -F->StatusPan->height()));
        }
        EXPECT_EQ(F->StatusPan->geometry(),
                  QRect(0, F->height() - F->StatusPan->height(), F->width(), F->StatusPan->height()));
        EXPECT_TRUE(F->StatusPan->isVisible());
        ExpectReachable("device attributes", F->DevPanel->TabsBlock);
        F->DevPanel->TabsBlock->SetActivePage(F->DevPanel->TabETH);
        ExpectReachable("device network", F->DevPanel->TabsBlock);

        // The modem board at its highest versions, every channel on and digital, the clock box open.
        SelectBoard(SlotZK);
        ZK("01FFFF");
        ZK("10FFFFFF03");
        for (const char *c : {"11", "12", "13"})
            ZK(QByteArray(c) + "FF83FF03A0FFFF");
        for (TTabSheet *page :
             std::initializer_list<TTabSheet *>{F->ZKPanel->TabZKcfgCH, F->ZKPanel->TabZKStateCH,
                                                F->ZKPanel->TabZK_Log, F->ZKPanel->TabZK_FW}) {
            F->ZKPanel->TabsZK->setCurrentWidget(page);
            if (page == F->ZKPanel->TabZK_Log) {
                ZK(ZKAnswerHex(4095, 12));
                F->ZKPanel->TabZK_Log->ButZKClock->click();
                ZK("08F6"
                   "0000E087");
                ASSERT_TRUE(F->ZKPanel->TabZK_Log->PanZKClock->isVisibleTo(F));
            }
            ExpectReachable(page->Caption().toUtf8().constData(), page);
        }

        // A termination board and an amplifier.
        SelectBoard(1);
        Answer("8053"
               "01FFFF0D0D0DFFFF7FFFFFFF0002F000");
        for (TTabSheet *page : {F->VTPanel->TabVT_Info, F->VTPanel->TabVT_Stat}) {
            F->VTPanel->TABS_VT->setCurrentWidget(page);
            ExpectReachable(page->Caption().toUtf8().constData(), F->VTPanel);
        }
        SelectBoard(6);
        Answer("80A3"
               "01FF5EFFFF1A");
        ExpectReachable("amplifier", F->APPanel);
        W.reset();
        F = nullptr;
    }
}

// The focused control going with its board's panel is no step of the operator's: the focus moves
// on, and the view stays where the operator put it.
TEST_F(SmallScreens, AHiddenFocusLeavesTheViewWhereItIs) {
    const TScreenAs as(QSize(800, 600));
    StartOn(QSize(800, 600));
    ASSERT_NE(Area, nullptr);
    SelectBoard(SlotZK);
    ZK("01FFFF");
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_FW);
    F->ZKPanel->TabZK_FW->EditFileNameZK->setFocus(Qt::TabFocusReason);
    for (QScrollBar *bar : {Area->horizontalScrollBar(), Area->verticalScrollBar()})
        bar->setValue(bar->minimum());
    QTest::mouseClick(F->DevPanel->BrdButtons[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_FALSE(F->ZKPanel->isVisibleTo(F));
    EXPECT_EQ(Area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(Area->verticalScrollBar()->value(), 0);
}
