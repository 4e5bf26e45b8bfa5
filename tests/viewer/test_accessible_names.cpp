// The viewer's window as a screen reader names its controls, with its top panel closed and open.
#include "LogViewer.h"
#include "QtDialogs.h"
#include "widgets/AccessibilityOn.h"
#include "widgets/NameCheck.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(ViewerNames, EveryControlHasANameOfItsOwn) {
    // Where the platform offers no accessibility support, the test is skipped rather than failed.
    if (!TAccessibilityOn::Available()) GTEST_SKIP() << "the platform has no accessibility";
    TAccessibilityOn on;
    TScriptedDialogs dialogs;
    const TFixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    TLogViewerForm form(dialogs, clock);
    // The list is read like a command line: the program name, then the VIEWER_SAMPLE file to open.
    form.FormCreate({QStringLiteral("VemrakLogViewer"), QStringLiteral(VIEWER_SAMPLE)});
    form.show();
    QCoreApplication::processEvents();
    QStringList faults = AccessibleNameFaults(QStringLiteral("viewer"), &form);
    // Opening the panel shows more controls, so their names are checked a second time.
    form.ButOpenPanClick();
    QCoreApplication::processEvents();
    faults += AccessibleNameFaults(QStringLiteral("viewer, its panel open"), &form);
    // Joining all faults into one string shows every fault in a single failure; an empty string
    // means there are none.
    EXPECT_EQ(faults.join(u'\n'), QString());
}
