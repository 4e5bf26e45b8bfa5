// The viewer's window at its design size with a journal that holds the longest event of all, its
// filter panel closed and open and the filters on their longest entries: no control lies over
// another, no text is cut or hidden, no tool tip breaks a line of its own. With VEMRAK_RENDER_DIR
// set every state checked is kept there as a picture.
#include "LogViewer.h"
#include "QtDialogs.h"
#include "controls/TextControls.h"
#include "test_locale.h"
#include "uAnsi.h"
#include "widgets/LayoutCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
void SelectLongest(TComboBox *C) {
    int longest = 0;
    for (int i = 1; i < C->count(); ++i)
        if (C->itemText(i).size() > C->itemText(longest).size()) longest = i;
    C->SetItemIndex(longest);
}
} // namespace

TEST(ViewerLayout, EveryStateWithTheLongestTexts) {
    ScopedLocale comma(ScopedLocale::Comma());
    const TFixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.log"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VIEWER_SAMPLE), path));
    QFile f(path);
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) && f.open(QIODevice::Append));
    f.write(
        ToAnsi(QStringLiteral("12.03.2024\t23:59:59\tGL-46 (1) \t-\tАварии: Обрыв линии (A1),-,Нет сигнала "
                              "на входе GL (A3),Высокая температура (A4)\t\r\n")));
    f.close();

    TScriptedDialogs dialogs;
    TLogViewerForm w(dialogs, clock);
    w.FormCreate({"VemrakLogViewer", path});
    w.show();
    QStringList faults;
    const auto check = [&](const char *Where) {
        QCoreApplication::processEvents();
        faults += PageFaults(QString::fromLatin1(Where), &w);
        const QByteArray out = qgetenv("VEMRAK_RENDER_DIR");
        if (!out.isEmpty())
            w.grab().save(QDir(QString::fromLocal8Bit(out))
                              .filePath(QStringLiteral("layout_") +
                                        QString::fromLatin1(Where).replace(u' ', u'_') +
                                        QStringLiteral(".png")));
    };
    check("viewer");
    QTest::mouseClick(w.ButOpenPan, Qt::LeftButton);
    check("viewer panel open");
    for (TComboBox *c : {w.cbBRD, w.cbCh, w.cbMsg})
        SelectLongest(c);
    check("viewer longest filters");
    EXPECT_EQ(faults.join(u'\n'), QString());
}
