// What the windows share of the desktop: the colour helper, the file dialogs' filters and
// starting places, and Qt's own texts in Russian.
#include "QtDialogs.h"
#include "QtTranslations.h"
#include "uColor.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(Colour, PlatformValuesHaveTheRedInTheLowByte) {
    // BgrColor reads the integer as 0xBBGGRR: in 0xFFEEDD, red is 0xDD, green 0xEE and blue 0xFF.
    EXPECT_EQ(BgrColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(BgrColor(0x008000), QColor(0, 128, 0));
    EXPECT_EQ(BgrColor(0xFFEEDD), QColor(0xDD, 0xEE, 0xFF));
}

// The filters use "|" between each description and its pattern. They become "description
// (pattern)" entries joined by ";;", and ";" between patterns becomes a space.
TEST(FileDialogs, FiltersAndStartingPlaces) {
    const struct {
        const char *filter, *qt;
    } filters[] = {
        {"Файлы логов|*.log", "Файлы логов (*.log)"},
        {"Журнал ZK71|*.log|*|*", "Журнал ZK71 (*.log);;* (*)"},
        {"Прошивки|*.cbi;*.lbi", "Прошивки (*.cbi *.lbi)"},
    };
    for (const auto &f : filters)
        EXPECT_EQ(QtFileFilter(QString::fromUtf8(f.filter)), QString::fromUtf8(f.qt)) << f.filter;

    const struct {
        const char *dir, *name, *start;
    } starts[] = {
        {"", "fw/a.cbi", "fw/a.cbi"},
        {"/logs", "", "/logs"},
        {"/logs", "j.log", "/logs/j.log"},
        {"/logs", "/other/j.log", "/other/j.log"},
    };
    for (const auto &s : starts)
        EXPECT_EQ(
            FileDlgStart(TFileDlg(QString(), QString(), QString::fromUtf8(s.dir)), QString::fromUtf8(s.name)),
            QString::fromUtf8(s.start))
            << s.dir << " " << s.name;
}

TEST(QtTranslations, StandardButtonsSpeakRussianAndAMissingFileChangesNothing) {
    const auto cancelText = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    };
    const QString english = cancelText();
    QTemporaryDir empty;
    // A folder holding no translation file makes the call return nullptr, and the button text
    // stays English.
    EXPECT_EQ(InstallQtTranslations(*qApp, empty.path()), nullptr);
    EXPECT_EQ(cancelText(), english);

    QTranslator *t = InstallQtTranslations(*qApp);
    ASSERT_NE(t, nullptr) << "Qt's translations (qt6-translations-l10n) are not installed";
    EXPECT_EQ(cancelText(), QStringLiteral("Отмена"));
    // The translator is removed and deleted so that the tests that follow see the application's
    // texts unchanged.
    QCoreApplication::removeTranslator(t);
    delete t;
}
