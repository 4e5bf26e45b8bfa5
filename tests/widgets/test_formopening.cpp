// Which show events open a form: the show by code, not the window system's restore after a
// minimise nor a show event sent while the form is open; the form opens again after code hid it.
#include "controls/FormOpening.h"

#include <QApplication>
#include <QDialog>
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
