// The INI reader and writer: lookup and number rules, where writes land, what is kept, and how it
// behaves on files it cannot or must not write.
#include "IniFile.h"
#include "settings_test_util.h"
#include "uAnsi.h"
#include "uFlog.h"

#include <QDir>
#include <QFileDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The bytes of a literal, NULs included.
template <std::size_t N> QByteArray Raw(const char (&S)[N]) {
    // N counts the literal's closing NUL, so N - 1 keeps every byte before it, embedded NULs
    // included. A QByteArray built from a plain char pointer would stop at the first NUL.
    return QByteArray(S, qsizetype(N - 1));
}

// Each test gets a fresh temporary folder, and Path names the one settings file inside it.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path() const { return Dir.filePath(QStringLiteral("t.ini")); }
    // Put writes the text through ToAnsi, so Cyrillic keys reach the file in the reader's code
    // page. A failed ASSERT here ends only Put, not the test.
    void Put(const QString &text) { ASSERT_TRUE(PutFile(Path(), ToAnsi(text))); }
};

// "0xFFFFFFFF" fits in 32 bits and wraps to -1, while "0x123456789" has nine hex digits and is
// refused. "2147483648", one past INT32_MAX, is refused. A sign is taken only on decimals, so
// "-0x10" fails. Leading zeros stay decimal: "007" is 7.
TEST(ParseIniInteger, DecimalAndHexOnly) {
    struct Case {
        const char *text;
        bool ok;
        qint32 value;
    } cases[] = {
        {"12347", true, 12347},
        {"0x303C", true, 12348},
        {"0X1f", true, 31},
        {"-1", true, -1},
        {"+5", true, 5},
        {"007", true, 7},
        {"0xFFFFFFFF", true, -1},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"", false, 0},
        {"12abc", false, 0},
        {"abc", false, 0},
        {"0x", false, 0},
        {"0x1G", false, 0},
        {"0x123456789", false, 0},
        {"2147483648", false, 0},
        {"99999999999", false, 0},
        {"-", false, 0},
        {"1 2", false, 0},
        {"$10", false, 0},
        {"-0x10", false, 0},
    };
    for (const Case &c : cases) {
        // v starts at 77, so a refused text that still wrote to v would fail the second check.
        qint32 v = 77;
        EXPECT_EQ(ParseIniInteger(QString::fromLatin1(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 77) << c.text;
    }
}

TEST_F(IniFileTest, LookupRules) {
    // CR LF and bare LF lines are mixed, and the last line has no break, so each lookup also
    // checks how lines are split.
    Put(QStringLiteral("top=before any section\r\n"
                       "; comment=not a key\r\n"
                       "[ Net ]\r\n"
                       "  Ip  =  10.0.0.1  \r\n"
                       "ip=second copy\r\n"
                       "Path=C:\\a=b\r\n"
                       "Empty=\r\n"
                       "NoEquals\r\n"
                       "=no name\r\n"
                       "Имя=Блок\r\n"
                       "[NET]\r\n"
                       "Late=in a second NET section\r\n"
                       "[Other]\n"
                       "Ip=other section\n"
                       "Tab=\tx\t"));
    const TIniFile ini(Path());
    ASSERT_TRUE(ini.Readable());
    struct Case {
        const char *sec, *key, *want;
    } cases[] = {
        {"NET", "IP", "10.0.0.1"},    // names without regard to case, blanks trimmed
        {"net", "ip", "10.0.0.1"},    // the first of duplicated keys counts
        {"Net", "Path", "C:\\a=b"},   // the value runs from the first '='
        {"Net", "Empty", ""},         // present but empty is empty, not the default
        {"Net", "NoEquals", "<def>"}, // a line without '=' is no key
        {"Net", "", "<def>"},
        {"Net", "Имя", "Блок"},   // Windows-1251 names and values
        {"Net", "Late", "<def>"}, // only the first section of a name is seen
        {"Other", "IP", "other section"},
        {"Other", "Tab", "x"}, // tabs trimmed, last line without a break
        {"", "top", "<def>"},  // keys before any section belong to none
        {"Missing", "Ip", "<def>"},
        {"Net", "comment", "<def>"},
    };
    // The default "<def>" tells an absent key apart from one that is present but empty.
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.sec), QString::fromUtf8(c.key), QStringLiteral("<def>")),
                  QString::fromUtf8(c.want))
            << c.sec << "/" << c.key;
}

TEST_F(IniFileTest, ValuesAreCutAt2047Characters) {
    const QString longValue = QString(3000, u'я');
    Put(QStringLiteral("[S]\r\nK=") + longValue + QStringLiteral("\r\n"));
    const TIniFile ini(Path());
    // Only the first 2047 characters come back. The rest of the 3000-character line is dropped on
    // read, and the names are looked up in lower case.
    EXPECT_EQ(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), QString(2047, u'я'));
}

// Values are trimmed before parsing: " -7 " gives -7 and "0x303C" gives 12348. "12 dB" fails as a
// whole and gives the default, as do an empty value and a missing key.
TEST_F(IniFileTest, IntegersFallBackToTheirDefault) {
    Put(QStringLiteral("[S]\r\nA=0x303C\r\nB=12 dB\r\nC=\r\nD= -7 \r\n"));
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("A"), 1), 12348);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("B"), 1), 1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("C"), 1), 1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("D"), 1), -7);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Absent"), 1), 1);
}

// Output always uses CR LF, even where the old file used bare LF. A rewritten line becomes
// key=value without its old blanks. Control characters, the tab included, are dropped from the
// value. The check mark, which has no byte in the code page, becomes '?'.
TEST_F(IniFileTest, WhereWritesLand) {
    struct Case {
        const char *name, *before, *sec, *key, *value, *after;
    } cases[] = {
        {"new file", nullptr, "NET", "IP", "1.2.3.4", "[NET]\r\nIP=1.2.3.4\r\n"},
        {"replaced in place in the file's spelling, other lines kept as they stand",
         "; c\r\n[net]\r\n  ip = old \r\n  Other = x \r\n", "NET", "IP", "new",
         "; c\r\n[net]\r\nip=new\r\n  Other = x \r\n"},
        {"a key spelt in Windows-1251 keeps its spelling", "[A]\r\n\xc8\xec\xff=1\r\n", "A", "ИМЯ", "2",
         "[A]\r\n\xc8\xec\xff=2\r\n"},
        {"new key at the end of its section, before the blank lines", "[A]\r\nX=1\r\n\r\n\r\n[B]\r\nY=2\r\n",
         "A", "Z", "3", "[A]\r\nX=1\r\nZ=3\r\n\r\n\r\n[B]\r\nY=2\r\n"},
        {"new key in the last section", "[A]\r\nX=1", "a", "Z", "3", "[A]\r\nX=1\r\nZ=3\r\n"},
        {"new key in an empty section", "[A]\r\n[B]\r\n", "A", "Z", "3", "[A]\r\nZ=3\r\n[B]\r\n"},
        {"new section at the end", "[A]\nX=1\n", "B", "Y", "2", "[A]\r\nX=1\r\n[B]\r\nY=2\r\n"},
        {"the first of duplicated keys is written", "[A]\r\nX=1\r\nx=2\r\n", "A", "x", "9",
         "[A]\r\nX=9\r\nx=2\r\n"},
        {"a new key in the writer's spelling", "[a]\r\nip=1\r\n", "A", "NumIPs", "2",
         "[a]\r\nip=1\r\nNumIPs=2\r\n"},
        {"control characters never break a line", "[A]\r\n", "A", "Name_1", "Dev\r\nPSW=\x01\tX\x7f",
         "[A]\r\nName_1=DevPSW=X\r\n"},
        {"Windows-1251 text", "", "NET", "Name_1", "Блок №1",
         "[NET]\r\nName_1=\xc1\xeb\xee\xea \xb9\x31\r\n"},
        {"characters the code page lacks", "", "NET", "Name_1", "A€✓", "[NET]\r\nName_1=A\x88?\r\n"},
    };
    for (const Case &c : cases) {
        // Each case starts from no file. A null before means none is put, so the write must create
        // the file.
        QFile::remove(Path());
        if (c.before) {
            ASSERT_TRUE(PutFile(Path(), QByteArray(c.before)));
        }
        // The object is made after the file is put, so it sees the before contents.
        TIniFile ini(Path());
        EXPECT_TRUE(
            ini.WriteString(QString::fromUtf8(c.sec), QString::fromUtf8(c.key), QString::fromUtf8(c.value)))
            << c.name;
        EXPECT_EQ(Shown(FileBytes(Path())), Shown(QByteArray(c.after))) << c.name;
    }
}

TEST_F(IniFileTest, EveryWriteGoesToTheFileAtOnce) {
    TIniFile ini(Path());
    ASSERT_TRUE(ini.WriteInteger(QStringLiteral("S"), QStringLiteral("A"), -5));
    EXPECT_EQ(FileBytes(Path()), QByteArray("[S]\r\nA=-5\r\n"));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("x")));
    EXPECT_EQ(FileBytes(Path()), QByteArray("[S]\r\nA=-5\r\nB=x\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("B"), QString()), QStringLiteral("x"));
    // A fresh object with lower-case names reads -5, so WriteInteger stored decimal text that the
    // reader parses.
    EXPECT_EQ(TIniFile(Path()).ReadInteger(QStringLiteral("s"), QStringLiteral("a"), 0), -5);
}

TEST_F(IniFileTest, AnUnchangedValueLeavesTheFileAlone) {
    // Also where the key is spelt or spaced otherwise than the writer's.
    const QByteArray before = "[S]\nA=1\n  b = two \nC=\n";
    ASSERT_TRUE(PutFile(Path(), before));
    TIniFile ini(Path());
    // " two " trims to "two" and "C=" is empty, so all three values match and no rewrite happens.
    EXPECT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_TRUE(ini.WriteString(QStringLiteral("s"), QStringLiteral("B"), QStringLiteral("two")));
    EXPECT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("c"), QString()));
    // The bare LF line ends survive. Any rewrite would have turned them into CR LF, as the "new
    // section at the end" case shows.
    EXPECT_EQ(FileBytes(Path()), before);
}

// A key counts as present even when its value is empty. A commented-out line does not count, names
// match without regard to case, and a key in another section is not seen.
TEST_F(IniFileTest, ValueExistsWhateverTheValue) {
    Put(QStringLiteral("[NET]\r\nname_1=\r\nName_2=x\r\n; Name_3=y\r\n[Other]\r\nName_4=z\r\n"));
    const TIniFile ini(Path());
    struct Case {
        const char *sec, *key;
        bool there;
    } cases[] = {
        {"NET", "Name_1", true},  {"net", "NAME_2", true},   {"NET", "Name_3", false},
        {"NET", "Name_4", false}, {"Other", "Name_4", true}, {"None", "Name_1", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.ValueExists(QString::fromLatin1(c.sec), QString::fromLatin1(c.key)), c.there)
            << c.sec << "/" << c.key;
}

TEST_F(IniFileTest, ReadOnlyFileOrFolderIsNeverWritten) {
    const QByteArray before = "[S]\r\nA=1\r\n";
    ASSERT_TRUE(PutFile(Path(), before));
    // Owner write permission is removed. Both replacing A and adding B must then fail.
    ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    {
        TIniFile ini(Path());
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("A"), QString()), QStringLiteral("1"));
        EXPECT_FALSE(ini.WriteString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2")));
        EXPECT_FALSE(ini.WriteString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("2")));
        // A failed write leaves the object as the file is.
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("A"), QString()), QStringLiteral("1"));
    }
    EXPECT_EQ(FileBytes(Path()), before);

    // The file in this folder is still writable, and only the folder is not. The write is refused
    // all the same, and no other file is left behind in the folder.
    QDir(Dir.path()).mkdir(QStringLiteral("ro"));
    const QString roDir = Dir.filePath(QStringLiteral("ro"));
    const QString inRo = roDir + QStringLiteral("/t.ini");
    ASSERT_TRUE(PutFile(inRo, before));
    ASSERT_TRUE(QFile::setPermissions(roDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(TIniFile(inRo).WriteString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2")));
    EXPECT_FALSE(TIniFile(roDir + QStringLiteral("/new.ini"))
                     .WriteString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2")));
    EXPECT_EQ(FileBytes(inRo), before);
    EXPECT_EQ(QDir(roDir).entryList(QDir::Files), QStringList{QStringLiteral("t.ini")});
    // Write permission is given back so QTemporaryDir can remove the folder at the end.
    QFile::setPermissions(roDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // Too large to be a settings file.
    QByteArray big(TIniFile::MaxFileSize + 1, 'x');
    // A valid section is put in front, so the file would parse if its size allowed it. It is
    // refused only for being over MaxFileSize.
    big.prepend("[S]\r\nA=1\r\n");
    ASSERT_TRUE(PutFile(Path(), big));
    TIniFile ini(Path());
    EXPECT_FALSE(ini.Readable());
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_FALSE(ini.WriteString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2")));
    // The size is unchanged, so the refused write did not truncate or rewrite the file.
    EXPECT_EQ(FileBytes(Path()).size(), big.size());

    // A folder where the file should be.
    const QString asDir = Dir.filePath(QStringLiteral("dir.ini"));
    // A folder carries the settings file's name, so it can be neither read nor replaced.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("dir.ini")));
    TIniFile d(asDir);
    EXPECT_FALSE(d.Readable());
    EXPECT_FALSE(d.WriteString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2")));
}

TEST_F(IniFileTest, JunkIsReadWithoutHarmAndKept) {
    // Bytes of every value, NULs, a line of 200000 bytes, no final line break.
    QByteArray junk;
    // A fixed seed makes the junk the same on every run. The top byte of each step is taken, so
    // any byte value, NUL included, can appear.
    quint32 seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk.append(char(seed >> 24));
    }
    junk += "\r\n[NET]\r\nIP=1.2.3.4\r\n";
    junk += QByteArray(200000, 'Z');
    // Raw keeps the NUL inside the brackets. The file ends in a lone "[" with no line break.
    junk += Raw("\r\n[\xff\x00\xfe]\r\n=\r\n[");
    ASSERT_TRUE(PutFile(Path(), junk));
    TIniFile ini(Path());
    ASSERT_TRUE(ini.Readable());
    EXPECT_EQ(ini.ReadString(QStringLiteral("NET"), QStringLiteral("IP"), QString()),
              QStringLiteral("1.2.3.4"));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("NET"), QStringLiteral("IP"), QStringLiteral("5.6.7.8")));
    const QByteArray after = FileBytes(Path());
    // Everything up to the rewritten line is kept byte for byte (line ends, lone CRs among them,
    // become CR LF).
    const qsizetype cut = junk.indexOf("[NET]");
    QByteArray head = junk.left(cut);
    // Each kind of line end is first reduced to LF and then turned into CR LF. That is what the
    // writer does to every break before the rewritten section.
    head.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    EXPECT_TRUE(after.startsWith(head));
    // The 200000-byte line that follows the rewritten IP is written back whole.
    EXPECT_TRUE(after.contains("\r\nIP=5.6.7.8\r\n" + QByteArray(200000, 'Z') + "\r\n"));
    // The final "[" keeps its place and gains a CR LF.
    EXPECT_TRUE(after.endsWith("\r\n[\r\n"));
}

// A value ends at its first NUL, as the profile functions return it, so what follows it is neither
// read nor written back joined to it.
TEST_F(IniFileTest, AValueEndsAtItsFirstNul) {
    // Raw is needed here, because each value has a NUL after which junk follows.
    ASSERT_TRUE(PutFile(Path(), Raw("[NET]\r\nIP=127.0.0.9\0junk\r\nNumIPs= 2 \0 7\r\nName_1=\0x\r\n")));
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("NET"), QStringLiteral("IP"), QString()),
              QStringLiteral("127.0.0.9"));
    // " 2 " before the NUL trims to 2. The " 7" after the NUL is never seen.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("NET"), QStringLiteral("NumIPs"), 1), 2);
    EXPECT_EQ(ini.ReadString(QStringLiteral("NET"), QStringLiteral("Name_1"), QStringLiteral("def")),
              QString());
    // Name_1 has a NUL at once, so it reads as empty, yet the key still exists.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("NET"), QStringLiteral("Name_1")));
    // Writing back what was read leaves the value without its tail; the next read is the same.
    ASSERT_TRUE(ini.WriteString(QStringLiteral("NET"), QStringLiteral("IP"), QStringLiteral("127.0.0.9")));
    // Only the IP line is rewritten. The other lines keep their NUL tails as they were.
    EXPECT_EQ(Shown(FileBytes(Path())),
              Shown(Raw("[NET]\r\nIP=127.0.0.9\r\nNumIPs= 2 \0 7\r\nName_1=\0x\r\n")));
    EXPECT_EQ(TIniFile(Path()).ReadString(QStringLiteral("NET"), QStringLiteral("IP"), QString()),
              QStringLiteral("127.0.0.9"));
}

// Files made by other editors: a UTF-8 mark is read past and kept, a lone CR ends a line, and a
// UTF-16 file, which this reader cannot take, is neither read nor ever written.
TEST_F(IniFileTest, ByteOrderMarksAndLineEnds) {
    // An empty After means the file must stay byte for byte as it was put.
    const struct {
        const char *Name;
        QByteArray File;
        bool Readable;
        QByteArray After; // the file after IP and a new key were written; empty: unchanged
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF[NET]\r\nIP=127.0.0.9\r\nName_1=\xD0\x91\xD0\xBB\xD0\xBE\xD0\xBA\r\n",
         true,
         "\xEF\xBB\xBF[NET]\r\nIP=127.0.0.5\r\nName_1=\xD0\x91\xD0\xBB\xD0\xBE\xD0\xBA\r\nName_2="
         "\xD0\xA6\r\n"},
        {"lone CRs", "[NET]\rIP=127.0.0.9\rName_1=\xC1\xEB\xEE\xEA\r", true,
         "[NET]\r\nIP=127.0.0.5\r\nName_1=\xC1\xEB\xEE\xEA\r\nName_2=\xD6\r\n"},
        {"UTF-16 LE",
         Raw("\xFF\xFE[\0N\0E\0T\0]\0\r\0\n\0I\0P\0=\0"
             "1\0\r\0\n\0"),
         false,
         {}},
        {"UTF-16 BE",
         Raw("\xFE\xFF\0[\0N\0E\0T\0]\0\r\0\n\0I\0P\0=\0"
             "1\0\r\0\n"),
         false,
         {}},
    };
    for (const auto &c : cases) {
        // Each failure is tagged with the case name, since every case shares one file path.
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(PutFile(Path(), c.File));
        TIniFile ini(Path());
        EXPECT_EQ(ini.Readable(), c.Readable);
        EXPECT_EQ(ini.ReadString(QStringLiteral("net"), QStringLiteral("ip"), QStringLiteral("def")),
                  c.Readable ? QStringLiteral("127.0.0.9") : QStringLiteral("def"));
        // Name_1 reads as the same text from the UTF-8 file and from the code-page file. So the
        // encoding follows the mark, not one fixed code page.
        if (c.Readable) {
            EXPECT_EQ(ini.ReadString(QStringLiteral("NET"), QStringLiteral("Name_1"), QString()),
                      QStringLiteral("Блок"));
        }
        // Both writes succeed only on readable files; the UTF-16 files refuse them.
        EXPECT_EQ(ini.WriteString(QStringLiteral("NET"), QStringLiteral("IP"), QStringLiteral("127.0.0.5")),
                  c.Readable);
        EXPECT_EQ(ini.WriteString(QStringLiteral("NET"), QStringLiteral("Name_2"), QStringLiteral("Ц")),
                  c.Readable);
        // In the UTF-8 file the mark stays and Name_2 is written in UTF-8. In the lone-CR file
        // every CR becomes CR LF and Name_2 is written in the code page.
        EXPECT_EQ(Shown(FileBytes(Path())), Shown(c.After.isEmpty() ? c.File : c.After));
    }
}

// The monitor's start with a UTF-16 settings file: logged, every key its default, and the save at
// exit leaves the file as it is (no section of the other encoding appended to it).
TEST_F(IniFileTest, AUtf16SettingsFileIsLoggedAndKept) {
    const QByteArray utf16 = Raw("\xFF\xFE[\0N\0E\0T\0]\0\r\0\n\0I\0P\0=\0"
                                 "1\0.\0"
                                 "2\0.\0"
                                 "3\0.\0"
                                 "4\0\r\0\n\0");
    ASSERT_TRUE(PutFile(Path(), utf16));
    TFlogState flog;
    flog.IniFileName = Path();
    TSettingsValues v;
    QStringList logged;
    // Loading fails and logs exactly one line.
    EXPECT_FALSE(LoadSettings(flog, v, {QSize(1920, 1080), {}}, [&](const QString &l) { logged << l; }));
    EXPECT_EQ(logged, QStringList{QStringLiteral("Нет доступа к файлу INI !")});
    EXPECT_EQ(v.CurIP, QStringLiteral("192.168.0.254"));
    // Saving fails, and the file keeps its exact UTF-16 bytes.
    EXPECT_FALSE(SaveSettings(flog, v));
    EXPECT_EQ(FileBytes(Path()), utf16);
}

TEST_F(IniFileTest, PermissionsOfTheFileSurviveAWrite) {
    ASSERT_TRUE(PutFile(Path(), "[S]\r\n"));
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(Path(), perms));
    ASSERT_TRUE(TIniFile(Path()).WriteString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1")));
    // The mask covers the Owner, Group and Other bits but leaves out Qt's User bits. Those reflect
    // what the running user may do, not the file's own mode.
    const auto modeBits = QFileDevice::Permissions(0x7077); // owner, group, others
    EXPECT_EQ(QFile::permissions(Path()) & modeBits, perms);
}

} // namespace
