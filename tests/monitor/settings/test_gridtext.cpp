// The journal text file: its bytes from the grid's cells, and files that cannot be written.
#include "settings_test_util.h"
#include "uFlog.h"

#include <QDir>
#include <QFileDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Row 0 is the header, which the file never carries.
TGridText Grid(const std::vector<QStringList> &Rows) {
    // Builds a grid whose Cell reads from its own copy of Rows, captured by value, so the lambda
    // still works after Grid returns. QStringList::value gives an empty string for a column past a
    // row's end, so a short row such as {""} reads as blank in every column.
    TGridText g;
    g.RowCount = int(Rows.size());
    // Five columns to match Header; a row with more cells would have its extra cells ignored.
    g.ColCount = 5;
    g.Cell = [Rows](int c, int r) { return Rows[std::size_t(r)].value(c); };
    return g;
}
const QStringList Header = {" Дата", " Время", " Плата", " Канал", " Событие"};
} // namespace

// The row with an empty date is absent from the bytes, while "-" and "Не устан." count as dates.
// Trailing blanks in a cell stay, and each line ends in TAB CR LF.
TEST(GridText, LinesOfTheRowsWithADate) {
    const TGridText g = Grid({
        Header,
        {"05.03.2024", "10:20:30", "ZK71      ", "Канал 1", "Приёмник активирован"},
        {"", "*", "", "", ""},
        {"Не устан.", "-", "VT53 (к.1)", "-", "Плата включена"},
        {"04.03.2024", "*", "Неизв.", "-", "Коэффициент ошибок 8,00•10^-5"},
        {"-", "-", "GL-46 (1) ", "-", "Аварии: -"},
    });
    const QByteArray want =
        // 05.03.2024 TAB 10:20:30 TAB "ZK71" and six blanks TAB "Канал 1" TAB the event TAB CR LF
        "05.03.2024\t10:20:30\tZK71      \t\xCA\xE0\xED\xE0\xEB 1\t"
        "\xCF\xF0\xE8\xB8\xEC\xED\xE8\xEA \xE0\xEA\xF2\xE8\xE2\xE8\xF0\xEE\xE2\xE0\xED\t\r\n"
        "\xCD\xE5 \xF3\xF1\xF2\xE0\xED.\t-\tVT53 (\xEA.1)\t-\t\xCF\xEB\xE0\xF2\xE0 "
        "\xE2\xEA\xEB\xFE\xF7\xE5\xED\xE0\t\r\n"
        "04.03.2024\t*\t\xCD\xE5\xE8\xE7\xE2.\t-\t\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 "
        "\xEE\xF8\xE8\xE1\xEE\xEA 8,00\x95"
        "10^-5\t\r\n"
        "-\t-\tGL-46 (1) \t-\t\xC0\xE2\xE0\xF0\xE8\xE8: -\t\r\n";
    // Compared through Shown, so a failure prints the line ends visibly.
    EXPECT_EQ(Shown(GridTextBytes(g)), Shown(want));
}

// Both a header-only grid and one with only undated rows produce zero bytes, and the save
// truncates the longer old file rather than leaving its tail.
TEST(GridText, NoRowsGiveAnEmptyFileThatReplacesAnOldOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.log"));
    ASSERT_TRUE(PutFile(path, "old contents that are longer\r\n"));
    QString error;
    for (const TGridText &g : {Grid({Header}), Grid({Header, {"", "*"}, {""}})}) {
        ASSERT_TRUE(SaveGridText(path, g, error)) << error.toStdString();
        EXPECT_EQ(FileBytes(path), QByteArray());
    }
    // A later save with one dated row replaces the empty file with exactly one line.
    ASSERT_TRUE(SaveGridText(path, Grid({Header, {"-", "-", "a", "b", "c"}}), error));
    EXPECT_EQ(FileBytes(path), QByteArray("-\t-\ta\tb\tc\t\r\n"));
}

TEST(GridText, FilesThatCannotBeWrittenAreReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(PutFile(dir.filePath(QStringLiteral("plain")), "x"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The parent folder is missing, the parent is a plain file, or the target itself is a folder.
    QStringList paths = {dir.filePath(QStringLiteral("missing/sys/tmp_log.log")),
                         dir.filePath(QStringLiteral("plain/tmp_log.log")),
                         dir.filePath(QStringLiteral("folder"))};
    // Root writes read-only files.
    if (::geteuid() != 0) {
        const QString ro = dir.filePath(QStringLiteral("ro.log"));
        ASSERT_TRUE(PutFile(ro, "keep"));
        QFile::setPermissions(ro, QFileDevice::ReadOwner);
        paths.append(ro);
    }
    for (const QString &p : paths) {
        QString error;
        EXPECT_FALSE(SaveGridText(p, Grid({Header, {"-", "-", "a", "b", "c"}}), error)) << p.toStdString();
        // The message is a fixed text, a lone CR, then the path that failed.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Невозможно записать файл:\r") + p))
            << error.toStdString();
    }
}
