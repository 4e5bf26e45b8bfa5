// The monitor's settings: golden files of first saves, saves over edited files and the edge cases
// of single keys; the window corrections; each key read on its own; what a save may never do.
#include "IniFile.h"
#include "settings_test_util.h"
#include "uAnsi.h"
#include "uFlog.h"

#include <QDir>
#include <QFileDevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Golden = QStringLiteral(VEMRAK_SETTINGS_GOLDEN);
const QSize FullHd(1920, 1080);

class FlogTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TFlogState Flog;
    TSettingsValues V;
    QStringList Logged;

    void SetUp() override { Flog.IniFileName = Dir.filePath(QStringLiteral("Vemrak_mon.ini")); }
    bool Load(const TScreens &screen = {FullHd, {}}) {
        return LoadSettings(Flog, V, screen, [this](const QString &l) { Logged << l; });
    }
    void UseGolden(const QString &name) {
        ASSERT_TRUE(QFile::copy(Golden + u'/' + name, Flog.IniFileName)) << name.toStdString();
        QFile::setPermissions(Flog.IniFileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void ExpectFileIs(const QString &name) {
        EXPECT_EQ(Shown(FileBytes(Flog.IniFileName)), Shown(FileBytes(Golden + u'/' + name)))
            << name.toStdString();
    }
    QString Hex() const { return QString::fromLatin1(V.AdminPwdDigest.toHex().toUpper()); }
    // A file of these Size keys alone, loaded against the screens with the window at Before and
    // the log cleared first.
    bool LoadSize(const char *Keys, const TScreens &Screens, const QRect &Before) {
        EXPECT_TRUE(PutFile(Flog.IniFileName, QByteArray("[Size]\r\n") + Keys + "\r\n"));
        V = TSettingsValues();
        V.Left = Before.left();
        V.Top = Before.top();
        V.Width = Before.width();
        V.Height = Before.height();
        Logged.clear();
        return Load(Screens);
    }
    QList<int> Window() const { return {V.Width, V.Height, V.Left, V.Top}; }
};

TEST(IniFileNameOf, ReplacesOrAddsTheExtension) {
    struct Case {
        const char *program, *ini;
    } cases[] = {
        {"/opt/vemrak/Vemrak_mon", "/opt/vemrak/Vemrak_mon.ini"},
        {"/opt/a.b/Vemrak_mon", "/opt/a.b/Vemrak_mon.ini"},
        {"C:/Prog/Vemrak_mon.exe", "C:/Prog/Vemrak_mon.ini"},
        {"mon.tar.gz", "mon.tar.ini"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IniFileNameOf(QString::fromUtf8(c.program)), QString::fromUtf8(c.ini)) << c.program;
}

TEST_F(FlogTest, NoFileAtAllGivesTheDefaultsAndAFirstSaveCreatesIt) {
    EXPECT_TRUE(Load());
    EXPECT_TRUE(Logged.isEmpty());
    EXPECT_EQ(V.CurIP, QStringLiteral("192.168.0.254"));
    EXPECT_EQ(V.NumIPs, 1);
    EXPECT_EQ(V.IPList[0], QStringLiteral("192.168.0.254"));
    EXPECT_EQ(V.IPNames[0], QString());
    EXPECT_EQ(V.SrvPort, 12347);
    EXPECT_EQ(V.AutoFindMax, 32);
    EXPECT_TRUE(V.AdminPwdDigest.isEmpty()); // so the administrator mode
    EXPECT_EQ(QList<int>({V.Left, V.Top, V.Width, V.Height}), QList<int>({242, 110, 1008, 735}));
    EXPECT_TRUE(Flog.FwCpuPath.isEmpty() && Flog.FwFpgaPath.isEmpty() && V.FwVTPath.isEmpty());

    V.CurIP = QStringLiteral("127.0.0.2");
    V.NumIPs = 2;
    V.IPList[0] = QStringLiteral("127.0.0.2");
    V.IPNames[0] = QStringLiteral("Блок Север");
    V.IPList[1] = QStringLiteral("10.0.0.1");
    Flog.FwCpuPath = QStringLiteral("/opt/fw/Ядро.cbi");
    V.FwVTPath = QStringLiteral("/opt/fw/vt.qrb");
    V.AdminPwdDigest = QByteArray("\xAB\x01\x5F", 3);
    EXPECT_TRUE(SaveSettings(Flog, V));
    ExpectFileIs(QStringLiteral("first_save.out.ini"));
}

TEST_F(FlogTest, SaveOverAFileEditedByHand) {
    UseGolden(QStringLiteral("hand_edited.in.ini"));
    EXPECT_TRUE(Load());
    EXPECT_EQ(V.CurIP, QStringLiteral("10.1.1.1"));
    EXPECT_EQ(V.NumIPs, 3);
    EXPECT_EQ(V.IPNames[0], QStringLiteral("Старый"));
    EXPECT_EQ(V.IPList[2], QStringLiteral("10.1.1.3"));
    EXPECT_EQ(V.IPList[3], QString()); // positions above NumIPs are not read
    EXPECT_EQ(V.SrvPort, 12350);
    EXPECT_EQ(QList<int>({V.Left, V.Top, V.Width, V.Height}), QList<int>({10, 110, 900, 735}));

    // The keys already there keep their spelling (" ip = " becomes "ip="), new ones take the
    // program's; an emptied name is written empty over the old one.
    V.CurIP = QStringLiteral("10.1.1.2");
    V.IPNames[0].clear();
    V.IPNames[1] = QStringLiteral("Второй");
    V.Height = 700;
    EXPECT_TRUE(SaveSettings(Flog, V));
    ExpectFileIs(QStringLiteral("hand_edited.out.ini"));

    TSettingsValues again;
    ASSERT_TRUE(LoadSettings(Flog, again, {FullHd, {}}, {}));
    EXPECT_EQ(again.IPNames[0], QString());
    EXPECT_EQ(again.IPNames[1], QStringLiteral("Второй"));
}

TEST_F(FlogTest, KeysKeepTheSpellingTheFileHasForThem) {
    UseGolden(QStringLiteral("key_spelling.in.ini"));
    EXPECT_TRUE(Load());
    EXPECT_EQ(V.CurIP, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(V.NumIPs, 2);
    EXPECT_EQ(V.IPNames[0], QStringLiteral("Первый"));
    EXPECT_EQ(V.IPList[1], QStringLiteral("10.0.0.2"));
    EXPECT_EQ(QList<int>({V.Left, V.Top, V.Width, V.Height}), QList<int>({5, 110, 800, 600}));
    EXPECT_EQ(Flog.FwCpuPath, QStringLiteral("/fw/a.cbi"));
    EXPECT_EQ(V.AutoFindMax, 16);

    V.CurIP = QStringLiteral("10.0.0.2");
    V.IPNames[1] = QStringLiteral("Второй");
    V.Width = 810;
    EXPECT_TRUE(SaveSettings(Flog, V));
    ExpectFileIs(QStringLiteral("key_spelling.out.ini"));
}

TEST_F(FlogTest, EachNameStaysWithItsAddressAcrossARestart) {
    // A named device at the only address; then a new address goes to the front of the list, as
    // the address menu does it, and the program is closed and started again.
    ASSERT_TRUE(PutFile(Flog.IniFileName, ToAnsi(QStringLiteral("[NET]\r\nIP=10.0.0.1\r\nNumIPs=1\r\n"
                                                                "IP_1=10.0.0.1\r\nName_1=Старый\r\n"))));
    ASSERT_TRUE(Load());
    ASSERT_EQ(V.IPNames[0], QStringLiteral("Старый"));
    V.NumIPs = 2;
    V.IPList[1] = V.IPList[0];
    V.IPNames[1] = V.IPNames[0];
    V.IPList[0] = V.CurIP = QStringLiteral("10.0.0.2");
    V.IPNames[0].clear(); // no answer from the new address yet
    ASSERT_TRUE(SaveSettings(Flog, V));

    TSettingsValues again;
    ASSERT_TRUE(LoadSettings(Flog, again, {FullHd, {}}, {}));
    EXPECT_EQ(again.CurIP, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(again.NumIPs, 2);
    EXPECT_EQ(again.IPList[0], QStringLiteral("10.0.0.2"));
    EXPECT_EQ(again.IPNames[0], QString());
    EXPECT_EQ(again.IPList[1], QStringLiteral("10.0.0.1"));
    EXPECT_EQ(again.IPNames[1], QStringLiteral("Старый"));
    // The name line stays in the file, empty; nothing is deleted.
    EXPECT_TRUE(FileBytes(Flog.IniFileName).contains("\r\nIP_1=10.0.0.2\r\nName_1=\r\n"));
}

TEST_F(FlogTest, ListAddressesAreReadInCanonicalForm) {
    struct Case {
        const char *inFile, *read;
    } cases[] = {
        {"127.000.000.009", "127.0.0.9"},
        {"010.001.000.255", "10.1.0.255"},
        {"0127.000.000.0009", "127.0.0.9"}, // a valid address of more than 15 characters
        {"127.0.0.9", "127.0.0.9"},
        {"", ""}, // no address: kept as it is
        {"stand.local", "stand.local"},
        {"127.0.0.256", "127.0.0.256"},
        {"1.2.3", "1.2.3"},
        {"192.168.100.2000000", "192.168.100.200"}, // no address: its first 15 characters
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(PutFile(Flog.IniFileName,
                            QByteArray("[NET]\r\nNumIPs=2\r\nIP_1=10.0.0.1\r\nIP_2=") + c.inFile + "\r\n"));
        V = TSettingsValues();
        EXPECT_TRUE(Load());
        EXPECT_EQ(V.IPList[1], QString::fromLatin1(c.read)) << c.inFile;
        EXPECT_EQ(V.IPList[0], QStringLiteral("10.0.0.1"));
    }
}

TEST_F(FlogTest, EdgeCasesOfSingleKeys) {
    // Every bad key takes its default alone: the keys after it are still read.
    struct Case {
        const char *name;
        int numIPs, srvPort, autoFind;
        const char *psw;
        int logged;
    } cases[] = {
        {"numips_0", 1, 12350, 10, "A1B2C3", 0},    {"numips_20", 1, 12350, 10, "A1B2C3", 0},
        {"numips_300", 1, 12350, 10, "A1B2C3", 1},  {"numips_minus1", 1, 12350, 10, "A1B2C3", 1},
        {"srvport_hex", 2, 12348, 10, "A1B2C3", 0}, {"srvport_70000", 2, 12347, 10, "A1B2C3", 1},
        {"autofind_256", 2, 12350, 0, "A1B2C3", 0}, {"psw_5digits", 2, 12350, 10, "0ABCDE", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        QFile::remove(Flog.IniFileName);
        UseGolden(name + QStringLiteral(".in.ini"));
        V = TSettingsValues();
        Logged.clear();
        EXPECT_EQ(Load(), c.logged == 0);
        EXPECT_EQ(Logged, QStringList(c.logged, QStringLiteral("Нет доступа к файлу INI !")));
        EXPECT_EQ(V.CurIP, QStringLiteral("127.0.0.2"));
        EXPECT_EQ(V.NumIPs, c.numIPs);
        EXPECT_EQ(V.IPList[0], QStringLiteral("127.0.0.2"));
        EXPECT_EQ(V.IPNames[0], QStringLiteral("Стенд"));
        EXPECT_EQ(V.IPList[1], c.numIPs >= 2 ? QStringLiteral("127.0.0.3") : QString());
        EXPECT_EQ(V.SrvPort, c.srvPort);
        EXPECT_EQ(Flog.FwCpuPath, QStringLiteral("/fw/zk.cbi"));
        EXPECT_EQ(Flog.FwFpgaPath, QStringLiteral("/fw/zk.lbi"));
        EXPECT_EQ(V.FwVTPath, QStringLiteral("/fw/vt.qrb"));
        EXPECT_EQ(QList<int>({V.Left, V.Top, V.Width, V.Height}), QList<int>({20, 30, 1000, 700}));
        EXPECT_EQ(Hex(), QString::fromLatin1(c.psw));
        EXPECT_EQ(V.AutoFindMax, c.autoFind);
        EXPECT_TRUE(SaveSettings(Flog, V));
        ExpectFileIs(name + QStringLiteral(".out.ini"));
    }
}

TEST_F(FlogTest, EmptyTextKeysAreEmptyAndEmptyIntegersTakeTheirDefault) {
    UseGolden(QStringLiteral("empty_keys.in.ini"));
    EXPECT_TRUE(Load());
    EXPECT_EQ(V.CurIP, QString());
    EXPECT_EQ(V.IPList[0], QString());
    EXPECT_TRUE(V.AdminPwdDigest.isEmpty());
    EXPECT_EQ(V.Width, 1008);
    EXPECT_EQ(V.AutoFindMax, 32);
    EXPECT_TRUE(SaveSettings(Flog, V));
    ExpectFileIs(QStringLiteral("empty_keys.out.ini"));
}

TEST_F(FlogTest, WindowSizeAndPlaceCorrections) {
    struct Case {
        int w, h, l, t;
        QSize screen;
        int ew, eh, el, et;
    } cases[] = {
        // Reduced by 5, not to the screen ("not greater than" includes equal), and then moved
        // to lie wholly on the screen.
        {1920, 700, 10, 10, FullHd, 1915, 695, 5, 10},         {1000, 1080, 10, 10, FullHd, 995, 1075, 10, 5},
        {1000, 700, 2000, 10, FullHd, 1000, 700, 0, 0},        {1000, 700, 10, 1080, FullHd, 1000, 700, 0, 0},
        {1000, 700, -50, -20, FullHd, 1000, 700, -50, -20},    // negative places stay
        {1930, 1090, 2000, 10, QSize(), 1930, 1090, 2000, 10}, // no screen known: no correction
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "@" << c.l << "," << c.t);
        ASSERT_TRUE(PutFile(Flog.IniFileName,
                            QStringLiteral("[Size]\r\nWidth=%1\r\nHeight=%2\r\nLeft=%3\r\nTop=%4\r\n")
                                .arg(c.w)
                                .arg(c.h)
                                .arg(c.l)
                                .arg(c.t)
                                .toLatin1()));
        V = TSettingsValues();
        Load({c.screen, {}});
        EXPECT_EQ(QList<int>({V.Width, V.Height, V.Left, V.Top}), QList<int>({c.ew, c.eh, c.el, c.et}));
    }
}

// A window larger than its screen is limited to the screen's free area, one too small to see takes
// the current size, and one that no screen shows enough of comes back; each such key is logged.
TEST_F(FlogTest, WindowsThatCannotBeUsedComeBackOntoTheScreen) {
    const QRect bar(0, 0, 1920, 1040); // a panel takes the bottom 40 pixels
    const QRect left(-2560, 0, 2560, 1440);
    const struct Case {
        const char *Keys;
        QList<QRect> areas;
        int ew, eh, el, et, logged;
    } cases[] = {
        {"Width=16777215\r\nHeight=16777215\r\nLeft=0\r\nTop=0", {bar}, 1920, 1040, 0, 0, 2},
        {"Width=20000\r\nHeight=20000\r\nLeft=0\r\nTop=0", {}, 1920, 1080, 0, 0, 2},
        {"Width=1930\r\nHeight=1090\r\nLeft=10\r\nTop=10", {}, 1920, 1080, 0, 0, 4},
        {"Width=1930\r\nHeight=700\r\nLeft=10\r\nTop=10", {bar}, 1920, 695, 0, 10, 2},
        {"Width=0\r\nHeight=0\r\nLeft=0\r\nTop=0", {bar}, 800, 600, 0, 0, 2},
        {"Width=299\r\nHeight=200", {bar}, 800, 200, 5, 6, 1},
        {"Width=300\r\nHeight=199", {bar}, 300, 600, 5, 6, 1},
        {"Left=-16777215\r\nTop=-16777215", {bar}, 800, 600, 0, 0, 2},
        {"Left=-701\r\nTop=500", {bar}, 800, 600, 0, 440, 2},      // 99 pixels on the screen
        {"Left=-700\r\nTop=-550", {bar}, 800, 600, -700, -550, 0}, // 100 by 50 can be grabbed
        {"Left=10\r\nTop=1060", {bar}, 800, 600, 10, 440, 1},      // under the panel
        {"Width=2500\r\nHeight=1400\r\nLeft=-2550\r\nTop=10", {bar, left}, 2495, 1395, -2550, 10, 0},
        {"Width=2500\r\nHeight=1400\r\nLeft=-2550\r\nTop=10", {bar}, 1920, 1040, 0, 0, 4},
        {"Width=1000", {bar}, 1000, 600, 5, 6, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Keys);
        EXPECT_EQ(LoadSize(c.Keys, {FullHd, c.areas}, QRect(5, 6, 800, 600)), c.logged == 0);
        EXPECT_EQ(Window(), QList<int>({c.ew, c.eh, c.el, c.et}));
        EXPECT_EQ(Logged, QStringList(c.logged, QString::fromUtf16(IniAccessError)));
    }
}

// A window whose size was made to fit the screen lies wholly in the screen's free area, its status
// bar and its close button in reach, also at the next start; each of Left and Top that could not
// be used logs a line of its own, and only a key the file holds does.
TEST_F(FlogTest, AWindowMadeToFitTheScreenLiesWhollyInIt) {
    const QSize sxga(1280, 1024);
    const QRect bar(0, 0, 1280, 1000); // a panel takes the bottom 24 pixels
    const struct Case {
        const char *Keys;
        QList<QRect> areas;
        int ew, eh, el, et;
        QStringList logged; // the keys that log a line
    } cases[] = {
        {"Width=1280\r\nHeight=1024\r\nLeft=242\r\nTop=110", {}, 1275, 1019, 5, 5, {"Left", "Top"}},
        {"Width=1280\r\nHeight=700\r\nLeft=242\r\nTop=110", {}, 1275, 695, 5, 110, {"Left"}},
        {"Width=900\r\nHeight=1024\r\nLeft=242\r\nTop=110", {}, 895, 1019, 242, 5, {"Top"}},
        {"Width=1280\r\nHeight=1024\r\nLeft=3\r\nTop=110", {}, 1275, 1019, 3, 5, {"Top"}},
        {"Width=1280\r\nHeight=1024\r\nTop=110", {}, 1275, 1019, 5, 5, {"Top"}}, // Left not in the file
        {"Width=1280\r\nHeight=1024", {}, 1275, 1019, 5, 5, {}},
        {"Width=1280\r\nHeight=1024\r\nLeft=242\r\nTop=110",
         {bar},
         1275,
         1000,
         5,
         0,
         {"Height", "Left", "Top"}},
        {"Width=1000\r\nHeight=700\r\nLeft=242\r\nTop=110", {bar}, 1000, 700, 242, 110, {}}, // fits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Keys);
        EXPECT_EQ(LoadSize(c.Keys, {sxga, c.areas}, QRect(242, 110, 1008, 735)), c.logged.isEmpty());
        EXPECT_EQ(Window(), QList<int>({c.ew, c.eh, c.el, c.et}));
        // Its frame is still to be fitted once the window system has framed it.
        EXPECT_EQ(V.FitScreen, c.ew != 1000);
        EXPECT_EQ(Logged, QStringList(c.logged.size(), QString::fromUtf16(IniAccessError)))
            << c.logged.join(u' ').toStdString();
        // Saved and read again, it starts where it is now.
        ASSERT_TRUE(SaveSettings(Flog, V));
        const QList<int> was = Window();
        Logged.clear();
        EXPECT_TRUE(Load({sxga, c.areas}));
        EXPECT_FALSE(V.FitScreen);
        EXPECT_EQ(Window(), was);
    }
}

// A size key that cannot be used takes the window's current size, which a small screen then limits
// in its turn: the key logs its line once, not again for the limit. The window stands at its design
// place and size, as start-up leaves it.
TEST_F(FlogTest, ASizeKeyThatCannotBeUsedLogsOnceOnAnyScreen) {
    const struct Case {
        const char *Keys;
        int Small, Large; // the lines logged on 800x600, and on the larger screens
    } cases[] = {
        {"Width=0", 1, 1},
        {"Width=-5", 1, 1},
        {"Height=0", 1, 1},
        {"Height=-5", 1, 1},
        {"Width=0\r\nHeight=-5", 2, 2},
        {"Width=-5\r\nHeight=0\r\nLeft=242", 3, 2}, // Left moves where the window had to fit
        {"Width=5000\r\nHeight=0", 2, 2},           // Width limited, Height unreadable
    };
    for (const QSize screen : {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), FullHd}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.Keys << " on " << screen.width() << "x" << screen.height());
            EXPECT_FALSE(LoadSize(c.Keys, {screen, {}}, QRect(242, 110, 1008, 735)));
            const int lines = screen.width() == 800 ? c.Small : c.Large;
            EXPECT_EQ(Logged, QStringList(lines, QString::fromUtf16(IniAccessError)));
            EXPECT_LE(V.Width, screen.width());
            EXPECT_LE(V.Height, screen.height());
        }
    }
}

TEST_F(FlogTest, WindowKeysOutOfRangeTakeTheCurrentValues) {
    ASSERT_TRUE(PutFile(Flog.IniFileName,
                        "[Size]\r\nWidth=-5\r\nHeight=abc\r\nLeft=99999999\r\nTop=0x7FFFFFFF\r\n"
                        "[COMMON]\r\nAUTOFIND=300\r\n"));
    V.Width = 800;
    V.Height = 600;
    V.Left = 5;
    V.Top = 6;
    EXPECT_FALSE(Load());
    EXPECT_EQ(Logged.size(), 3); // Height is no number: its default, no error
    EXPECT_EQ(QList<int>({V.Width, V.Height, V.Left, V.Top}), QList<int>({800, 600, 5, 6}));
    EXPECT_EQ(V.AutoFindMax, 44); // read after the bad keys
}

TEST_F(FlogTest, ListEntriesAreCut) {
    ASSERT_TRUE(PutFile(Flog.IniFileName,
                        ToAnsi(QStringLiteral("[NET]\r\nNumIPs=1\r\nIP_1=192.168.100.2000000\r\nName_1=") +
                               QString(40, u'Щ') + QStringLiteral("\r\n"))));
    V.IPList[1] = QStringLiteral("kept");
    EXPECT_TRUE(Load());
    EXPECT_EQ(V.IPList[0], QStringLiteral("192.168.100.200"));
    EXPECT_EQ(V.IPNames[0], QString(32, u'Щ'));
    EXPECT_EQ(V.IPList[1], QStringLiteral("kept")); // entries above NumIPs are not touched
}

TEST_F(FlogTest, ADeviceNameCannotAddLinesToTheFile) {
    V.NumIPs = 1;
    V.IPList[0] = QStringLiteral("127.0.0.2");
    V.IPNames[0] = QStringLiteral("X\r\n[COMMON]\r\nPSW=\r\n") + QChar(0);
    V.AdminPwdDigest = QByteArray("\x01\x02\x03", 3);
    ASSERT_TRUE(SaveSettings(Flog, V));
    const QByteArray file = FileBytes(Flog.IniFileName);
    EXPECT_TRUE(file.contains("\r\nName_1=X[COMMON]PSW=\r\n")) << Shown(file);
    EXPECT_EQ(file.count("PSW="), 2);
    TSettingsValues again;
    ASSERT_TRUE(LoadSettings(Flog, again, {FullHd, {}}, {}));
    EXPECT_EQ(again.AdminPwdDigest, V.AdminPwdDigest);
    EXPECT_EQ(again.IPNames[0], QStringLiteral("X[COMMON]PSW="));
}

TEST_F(FlogTest, ASaveThatCannotWriteSaysSoAndChangesNothing) {
    UseGolden(QStringLiteral("srvport_hex.in.ini"));
    const QByteArray before = FileBytes(Flog.IniFileName);
    ASSERT_TRUE(Load());
    V.AdminPwdDigest = QByteArray("\x09\x08\x07", 3);
    ASSERT_TRUE(QFile::setPermissions(Flog.IniFileName, QFileDevice::ReadOwner));
    EXPECT_FALSE(SaveSettings(Flog, V));
    EXPECT_EQ(FileBytes(Flog.IniFileName), before);

    Flog.IniFileName = Dir.filePath(QStringLiteral("no/such/folder/Vemrak_mon.ini"));
    EXPECT_FALSE(SaveSettings(Flog, V));
    EXPECT_FALSE(QFileInfo::exists(Flog.IniFileName));
}

TEST_F(FlogTest, AFileThatCannotBeReadGivesDefaultsAndIsKept) {
    QByteArray big = "[NET]\r\nIP=10.9.9.9\r\n[COMMON]\r\nPSW=A1B2C3\r\n";
    big += QByteArray(TIniFile::MaxFileSize, ';');
    ASSERT_TRUE(PutFile(Flog.IniFileName, big));
    EXPECT_FALSE(Load());
    EXPECT_EQ(Logged, QStringList{QStringLiteral("Нет доступа к файлу INI !")});
    EXPECT_EQ(V.CurIP, QStringLiteral("192.168.0.254"));
    EXPECT_EQ(V.NumIPs, 1);
    EXPECT_EQ(V.AutoFindMax, 32);
    EXPECT_FALSE(SaveSettings(Flog, V));
    EXPECT_EQ(FileBytes(Flog.IniFileName).size(), big.size());
}

TEST_F(FlogTest, DuplicatesMissingSectionsAndNoFinalBreak) {
    ASSERT_TRUE(PutFile(Flog.IniFileName,
                        "[COMMON]\nAUTOFIND=5\nAUTOFIND=6\n[common]\nPSW=FF\n[NET]\nIP=1.1.1.1\nIP=2.2.2.2"));
    EXPECT_TRUE(Load());
    EXPECT_EQ(V.AutoFindMax, 5);
    EXPECT_TRUE(V.AdminPwdDigest.isEmpty()); // the second COMMON section is not seen
    EXPECT_EQ(V.CurIP, QStringLiteral("1.1.1.1"));
    EXPECT_EQ(V.SrvPort, 12347);
    EXPECT_TRUE(SaveSettings(Flog, V));
    const QByteArray file = FileBytes(Flog.IniFileName);
    EXPECT_TRUE(
        file.startsWith("[COMMON]\r\nAUTOFIND=5\r\nAUTOFIND=6\r\nPSW=\r\n[common]\r\nPSW=FF\r\n[NET]\r\n"
                        "IP=1.1.1.1\r\nIP=2.2.2.2\r\nNumIPs=1\r\nIP_1=192.168.0.254\r\n[Size]\r\n"))
        << Shown(file);
}

} // namespace
