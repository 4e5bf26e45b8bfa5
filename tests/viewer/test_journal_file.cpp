/*
 * Tests the journal reader in two layers. TJournalLineSplitter takes pushed text and turns it into
 * compact lines: it ends lines on CR LF, LF or CR, folds runs of TABs, keeps at most five fields,
 * cuts each field to JournalFieldKeep characters and stops after a line cap. ReadJournalLines
 * picks the encoding from the byte order mark and reads the file in blocks, reporting progress
 * after each block. When a read fails or is stopped, it returns false and leaves the caller's list
 * untouched. The helpers below drive each layer on its own.
 */
#include "JournalFile.h"
#include "fake_view.h"
#include "uAnsi.h"
#include "uStrUtils.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {
// Pushes the whole text as one block and calls Finish before Result, so these cases test splitting
// inside a block; splitting across blocks is tested further down.
QStringList Split(const QString &Text, int MaxLines = 15000) {
    TJournalLineSplitter s(MaxLines);
    s.Push(Text);
    s.Finish();
    return s.Result();
}

// The temporary directory lives until the function returns, so the file exists for the whole read.
// Any error text fails the test, even in cases where the caller only checks Ok.
QStringList ReadBytes(const QByteArray &Bytes, bool *Ok = nullptr) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "j.log", Bytes);
    QStringList lines;
    QString error;
    const bool ok = ReadJournalLines(path, TJournalRead{}, lines, error);
    if (Ok) *Ok = ok;
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return lines;
}
} // namespace

// A trailing break adds no empty line, so "a\r\nb\r\n" gives two lines. "a\n\rb" counts LF and
// then CR as two breaks and yields an empty line between them, and "a\r\r\nb" counts a lone CR
// before a CR LF the same way. Empty text gives no lines at all.
TEST(JournalFile, LineEndsAsTheStringListOfThePlatform) {
    struct Case {
        const char *text;
        QStringList want;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    // On failure the input is printed as hex, because CR and LF would not show as plain text.
    for (const auto &c : cases)
        EXPECT_EQ(Split(QString::fromLatin1(c.text)), c.want) << QByteArray(c.text).toHex().constData();
}

TEST(JournalFile, SplitterKeepsWhatCutsIntoTheSameFields) {
    const QString big(100000, u'x');
    struct Case {
        QString text, want;
    } cases[] = {
        // Runs of TABs become one TAB, a leading TAB stays as an empty first field.
        {"a\t\t\tb\tc\t", "a\tb\tc\t"},
        {"\t\t\tb", "\tb"},
        // Nothing after the fifth field is kept.
        {"1\t2\t3\t4\t5\t6\t7", "1\t2\t3\t4\t5"},
        {"\t2\t3\t4\t5\t6", "\t2\t3\t4\t5"},
        // A field keeps its first 256 characters.
        {big + "\tb", QString(JournalFieldKeep, u'x') + "\tb"},
    };
    for (const auto &c : cases) {
        const QStringList lines = Split(c.text);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0], c.want) << c.text.left(40).toStdString();
    }
    // The fields the loader takes from the compact line are those CutToken cuts from the line read.
    const QStringList lines = {"a\t\t\tb\tc\t",
                               "\t\t\tb",
                               "1\t2\t3\t4\t5\t6\t7",
                               "\t",
                               "a\t",
                               "x",
                               "\t\t",
                               big + "\t" + big + "\tc\t\td\t" + big};
    // Each line is pushed with its own CR LF and then checked field by field. The fields the
    // stored text gives for line i must match successive CutToken cuts of the original line, each
    // cut to JournalFieldKeep. Lines made only of TABs, such as "\t" and "\t\t", must still count
    // as lines.
    TJournalLineSplitter s(15000);
    for (const QString &l : lines)
        s.Push(l + "\r\n");
    s.Finish();
    ASSERT_EQ(s.Text().Count(), lines.size());
    for (int i = 0; i < s.Text().Count(); ++i) {
        QStringView rest(lines[i]);
        const TJournalFields fields = s.Text().Fields(i);
        for (const QStringView f : fields)
            EXPECT_EQ(f.toString(), CutToken(rest, u'\t').left(JournalFieldKeep).toString()) << i;
    }
}

// With a cap of 3, a CR at the end of one block and an LF at the start of the next must count as
// one break. If they counted as two, the result would be {"a", "", "b"}, and "c" would fall past
// the cap.
TEST(JournalFile, SplitterStopsAtMaxLinesAcrossPushes) {
    TJournalLineSplitter s(3);
    s.Push(u"a\r");
    s.Push(u"\nb\r"); // the LF of a CR LF split across two blocks
    s.Push(u"\nc\nd\ne");
    s.Finish();
    EXPECT_EQ(s.Result(), QStringList({"a", "b", "c"}));
}

// The same text is written without a mark as ANSI, and with the UTF-8 (EF BB BF), UTF-16LE (FF FE)
// and UTF-16BE (FE FF) marks. Every version must read back to the same two lines.
TEST(JournalFile, ByteOrderMarkSelectsTheEncoding) {
    const QString text = QString::fromUtf8(
        "01.02.2024\t10:20:30\tVT53 (к.1)\tКанал 1\tПриёмник активирован ё\t\r\nвторая\r\n");
    QStringEncoder le(QStringConverter::Utf16LE), be(QStringConverter::Utf16BE);
    const QByteArray utf16le = QByteArray("\xFF\xFE") + QByteArray(le.encode(text));
    const QByteArray utf16be = QByteArray("\xFE\xFF") + QByteArray(be.encode(text));
    // The TAB after the fifth field is not kept.
    const QStringList want = {
        QString::fromUtf8("01.02.2024\t10:20:30\tVT53 (к.1)\tКанал 1\tПриёмник активирован ё"),
        QString::fromUtf8("вторая")};
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"ansi", ToAnsi(text)},
        {"utf-8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16le", utf16le},
        {"utf-16be", utf16be},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadBytes(c.bytes), want) << c.name;
    // UTF-8 without a mark is read as Windows-1251, as the platform did.
    EXPECT_NE(ReadBytes(text.toUtf8()), want);
}

// The junk is 70000 bytes from a fixed multiply-and-mask pattern, which spans more than one read
// block. Every case must read with ok set, and no line may exceed the kept fields plus one
// separator per field.
TEST(JournalFile, JunkLoadsWithoutHarm) {
    QByteArray junk;
    for (int i = 0; i < 70000; ++i)
        junk.append(char((i * 7919 + 13) & 0xFF));
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"binary", junk},
        {"nul bytes", QByteArray("a\0b\tc\0\r\n\0", 9)},
        {"lone cr", "\r"},
        {"megabyte line", QByteArray(3 * 1024 * 1024, 'z') + "\tend"},
        {"utf-16 odd tail", QByteArray("\xFF\xFE"
                                       "a\0\n\0b",
                                       7)},
        {"utf-8 broken", QByteArray("\xEF\xBB\xBF\xC3\x28\xE2\x82\r\n\xF0")},
    };
    for (const auto &c : cases) {
        bool ok = false;
        const QStringList lines = ReadBytes(c.bytes, &ok);
        EXPECT_TRUE(ok) << c.name;
        for (const QString &l : lines)
            EXPECT_LE(l.size(), JournalFieldsKept * (JournalFieldKeep + 1)) << c.name;
    }
    // NUL bytes stay inside the text as characters. The lone NUL after the last CR LF becomes a
    // line of its own.
    EXPECT_EQ(ReadBytes(QByteArray("a\0b\tc\0\r\n\0", 9)),
              QStringList({QString("a") + QChar(0) + "b\tc" + QChar(0), QString(QChar(0))}));
    // The 3 MiB first field is cut to JournalFieldKeep characters, and the field after its TAB is
    // still kept.
    EXPECT_EQ(ReadBytes(QByteArray(3 * 1024 * 1024, 'z') + "\tend"),
              QStringList({QString(JournalFieldKeep, u'z') + "\tend"}));
}

// Each path that cannot be read must return false with a fixed text and leave the list as {"old"}.
// The file is written first and then stripped of all permissions.
TEST(JournalFile, FilesThatCannotBeReadGiveAClearText) {
    QTemporaryDir dir;
    const QString locked = WriteFile(dir, "locked.log", "x\r\n");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    struct Case {
        QString path;
        const char *want;
    } cases[] = {
        {dir.filePath("missing.log"), "Файл не найден."},
        {dir.path(), "Это папка, а не файл."},
        {"/dev/null", "Это не обычный файл."},
        {locked, "Нет доступа к файлу."},
    };
    for (const auto &c : cases) {
        if (c.path == locked && ::geteuid() == 0) continue; // root reads any file
        QStringList lines{"old"};
        QString error;
        EXPECT_FALSE(ReadJournalLines(c.path, TJournalRead{}, lines, error)) << c.path.toStdString();
        EXPECT_EQ(error, QString::fromUtf8(c.want)) << c.path.toStdString();
        EXPECT_EQ(lines, QStringList{"old"});
    }
}

// BlockSize 4096 on 10003 bytes (10000 'a', CR LF, 'b') must report after each block: at 4096, at
// 8192 and at 10003. Each report carries the file size as Total. Progress is therefore reported
// while the first line is still unfinished.
TEST(JournalFile, ReadReportsItsBytesBlockByBlockAndStopsWhenAsked) {
    QTemporaryDir dir;
    // One long line: the progress moves before the first line break is read.
    const QString path = WriteFile(dir, "long.log", QByteArray(10000, 'a') + "\r\nb");
    std::vector<std::pair<qint64, qint64>> steps;
    TJournalRead how;
    how.BlockSize = 4096;
    how.KeepGoing = [&](qint64 Done, qint64 Total) {
        steps.push_back({Done, Total});
        return true;
    };
    QStringList lines;
    QString error;
    ASSERT_TRUE(ReadJournalLines(path, how, lines, error));
    EXPECT_EQ(steps, (std::vector<std::pair<qint64, qint64>>{{4096, 10003}, {8192, 10003}, {10003, 10003}}));
    EXPECT_EQ(lines, QStringList({QString(JournalFieldKeep, u'a'), "b"}));

    // False stops the read at once, without an error text.
    int calls = 0;
    // This callback returns true on its first call and false on its second, so the read stops
    // after the second block. The caller's lines and error text must stay as they were.
    how.KeepGoing = [&](qint64, qint64) { return ++calls < 2; };
    lines = QStringList{"old"};
    EXPECT_FALSE(ReadJournalLines(path, how, lines, error));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(lines, QStringList{"old"});
}
