// Which show events open a form: the show by code, not the window system's restore after a
// minimise nor a show event sent while the form is open; the form opens again after code hid it.
// Where a form opens: a window kept within the free area of its screen.
#include "controls/FormFront.h"
#include "controls/FormOpening.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class TProbeDialog : public QDialog {
public:
    int Shows = 0; // every show event
    int Opened = 0;
    int Closed = 0;

protected:
    void showEvent(QShowEvent *E) override {
        QDialog::showEvent(E);
        ++Shows;
        if (Opening.Opens(E)) ++Opened;
    }
    void hideEvent(QHideEvent *E) override {
        if (Opening.Closes(E)) ++Closed;
        QDialog::hideEvent(E);
    }

private:
    TFormOpening Opening;
};
} // namespace

TEST(FormOpening, OnlyTheShowByCodeOpensTheForm) {
    TProbeDialog d;
    const auto again = [&d] {
        // The window system's shows and hides, and a show event sent while the form is open.
        d.showMinimized();
        d.showNormal();
        d.setWindowState(Qt::WindowMinimized);
        d.setWindowState(Qt::WindowNoState);
        QShowEvent e;
        QApplication::sendEvent(&d, &e);
        QApplication::processEvents();
    };
    d.show();
    EXPECT_EQ(d.Opened, 1);
    again();
    EXPECT_GE(d.Shows, 4);
    EXPECT_EQ(d.Opened, 1);
    EXPECT_EQ(d.Closed, 0);
    EXPECT_TRUE(d.isVisible());
    // Closed while minimised, then shown again: a new opening.
    d.showMinimized();
    d.close();
    EXPECT_EQ(d.Closed, 1);
    d.show();
    EXPECT_EQ(d.Opened, 2);
    d.hide();
    EXPECT_EQ(d.Closed, 2);
    // Modal, as the dialogs run: restored while it runs, opened once; done() ends the opening.
    QTimer::singleShot(0, &d, [&] {
        again();
        d.accept();
    });
    d.exec();
    EXPECT_EQ(d.Opened, 3);
    EXPECT_EQ(d.Closed, 3);
    // A hide event sent while it is closed ends nothing.
    QHideEvent h;
    QApplication::sendEvent(&d, &h);
    EXPECT_EQ(d.Closed, 3);
}

// A window, frame and all, kept within the free area of its screen: moved, and cut only where its
// frame is larger than the area.
TEST(FormFront, FitFramedInArea) {
    const QRect area(0, 0, 1280, 1000);
    const QMargins frame(1, 20, 1, 5);
    const struct {
        QRect Client, Fit;
    } cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},  // inside: unchanged
        {{6, 25, 1275, 1019}, {4, 20, 1275, 975}},     // too tall: cut, at the top
        {{300, 700, 420, 700}, {300, 295, 420, 700}},  // grown past the bottom: moved up
        {{-50, -10, 420, 200}, {1, 20, 420, 200}},     // off the left and top: moved in
        {{1200, 100, 420, 200}, {859, 100, 420, 200}}, // off the right
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitFramedInArea(c.Client, frame, area), c.Fit) << c.Client.x() << "," << c.Client.y();
    EXPECT_EQ(FitFramedInArea({5, 5, 2000, 2000}, frame, QRect()), QRect(5, 5, 2000, 2000));
}

// Installed before the first show, the fit runs once the window is exposed.
TEST(FormFront, AWindowIsFittedOnceFramed) {
    QWidget w;
    const QRect area = w.screen()->availableGeometry();
    w.move(area.left() + 40, area.top() + 40);
    w.resize(area.width() + 100, area.height() / 2);
    TFitWhenFramed::Install(&w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(area.contains(w.frameGeometry()));
    EXPECT_EQ(w.width(), area.width() - (w.frameGeometry().width() - w.width()));
    EXPECT_EQ(w.y(), area.top() + 40);
    // Once only: a later size is the operator's.
    w.resize(area.width() + 100, w.height());
    QApplication::processEvents();
    EXPECT_EQ(w.width(), area.width() + 100);
}
