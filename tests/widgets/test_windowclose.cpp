// The window manager's close of a window: once for each request, through the window's own close
// handling; a window that modal dialogs block closes after them, each dialog through its own
// close and after the code that ran it went on; a dialog that refuses its close keeps the
// window open. Which windows a modal dialog blocks.
#include "controls/WindowClose.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using TSteps = QStringList;

// A window that writes its closes into the steps, and may refuse them.
template <class TBase> class TProbe : public TBase {
public:
    TProbe(TSteps &steps, QString name, QWidget *parent = nullptr)
        : TBase(parent), Steps(steps), Name(std::move(name)) {}
    bool Refuse = false;

protected:
    void closeEvent(QCloseEvent *E) override {
        Steps.append(Name + (Refuse ? QStringLiteral(" refuses") : QStringLiteral(" closes")));
        if (Refuse) {
            E->ignore();
            return;
        }
        TBase::closeEvent(E);
    }

private:
    TSteps &Steps;
    QString Name;
};

using TProbeWindow = TProbe<QWidget>;
using TProbeDialog = TProbe<QDialog>;

void WaitFor(const std::function<bool()> &Done) {
    QElapsedTimer t;
    t.start();
    while (!Done() && t.elapsed() < 5000)
        QTest::qWait(10);
}

} // namespace

TEST(WindowClose, WhichWindowsAModalDialogBlocks) {
    QWidget main;
    QWidget other;
    QDialog dialog(&main);
    QDialog owned(&dialog);
    QDialog windowModal(&main);
    windowModal.setWindowModality(Qt::WindowModal);
    struct TCase {
        const char *What;
        const QWidget *Window;
        const QWidget *Modal;
        bool Blocked;
    };
    const TCase cases[] = {
        {"the window under an application-modal dialog", &main, &dialog, true},
        {"another window of the program", &other, &dialog, true},
        {"the modal dialog itself", &dialog, &dialog, false},
        {"a dialog the modal dialog owns", &owned, &dialog, false},
        {"the window a window-modal dialog lies on", &main, &windowModal, true},
        {"a window beside a window-modal dialog", &other, &windowModal, false},
        {"no modal dialog", &main, nullptr, false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(BlockedByModal(c.Window, c.Modal), c.Blocked) << c.What;
}

TEST(WindowClose, EachRequestClosesTheWindowOnceThroughItsOwnClose) {
    TSteps steps;
    TWindowClose closer(*qApp);
    TProbeWindow main(steps, QStringLiteral("main"));
    main.show();
    // The window manager asked twice before the program came to it.
    closer.Request(&main);
    closer.Request(&main);
    WaitFor([&] { return !main.isVisible(); });
    QTest::qWait(50);
    EXPECT_EQ(steps, TSteps{QStringLiteral("main closes")});
    EXPECT_FALSE(main.isVisible());
    // A window that is closed already is left alone.
    closer.Request(&main);
    QTest::qWait(50);
    EXPECT_EQ(steps.size(), 1);
}

TEST(WindowClose, AWindowUnderModalDialogsClosesAfterThemAndAfterTheCodeThatRanThem) {
    struct TCase {
        const char *What;
        int Depth;         // modal dialogs, each run from the one below
        bool InnerRefuses; // the topmost dialog refuses its close
        TSteps Expected;
    };
    const TCase cases[] = {
        {"one dialog", 1, false, {"dialog1 closes", "after dialog1", "main closes"}},
        {"a dialog run from a dialog",
         2,
         false,
         {"dialog2 closes", "after dialog2", "dialog1 closes", "after dialog1", "main closes"}},
        {"a dialog that refuses its close", 1, true, {"dialog1 refuses"}},
        {"a refusing dialog over another", 2, true, {"dialog2 refuses"}},
    };
    for (const TCase &c : cases) {
        TSteps steps;
        TWindowClose closer(*qApp);
        TProbeWindow main(steps, QStringLiteral("main"));
        main.show();
        std::vector<std::unique_ptr<TProbeDialog>> dialogs;
        QWidget *owner = &main;
        for (int i = 1; i <= c.Depth; ++i) {
            dialogs.push_back(
                std::make_unique<TProbeDialog>(steps, QStringLiteral("dialog%1").arg(i), owner));
            owner = dialogs.back().get();
        }
        dialogs.back()->Refuse = c.InnerRefuses;
        // Dialog k of 1..Depth.
        const auto dialog = [&](int k) { return dialogs[std::size_t(k - 1)].get(); };
        // Each dialog runs the next from its own loop; the topmost asks for the main window's close.
        std::function<void(int)> run = [&](int i) {
            if (i == c.Depth) {
                QTimer::singleShot(50, &main, [&] { closer.Request(&main); });
                // A refusing dialog ends by code once the close was refused.
                if (c.InnerRefuses) QTimer::singleShot(1500, dialog(i), [&, i] { dialog(i)->done(0); });
            } else {
                QTimer::singleShot(0, dialog(i), [&, i] { run(i + 1); });
            }
            dialog(i)->exec();
            steps.append(QStringLiteral("after dialog%1").arg(i));
            if (c.InnerRefuses && i > 1)
                QTimer::singleShot(0, dialog(i - 1), [&, i] { dialog(i - 1)->done(0); });
        };
        QTimer::singleShot(0, dialogs[0].get(), [&] { run(1); });
        WaitFor([&] { return !main.isVisible() || steps.contains(QStringLiteral("after dialog1")); });
        QTest::qWait(100);
        TSteps got = steps;
        if (c.InnerRefuses) {
            // What ran after the refusal was the test's own ending of the dialogs.
            EXPECT_TRUE(main.isVisible()) << c.What;
            got = got.mid(0, c.Expected.size());
        }
        EXPECT_EQ(got, c.Expected) << c.What;
        main.close();
        // Each dialog is owned by the one below it: the topmost goes first.
        while (!dialogs.empty())
            dialogs.pop_back();
    }
}
