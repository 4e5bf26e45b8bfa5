// The device-level commands: attribute and network requests, the network answer, and the SNMP
// community kept out of the log.
#include "CoreAccess.h"
#include "CoreFixture.h"

// Device 1 (root ID 3) and device 2 behind its channel 2 are registered, and device 1 is selected
// at device level.
class DevCmdTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TwoLevels();
        Select(1);
    }
    // Valid network fields. The IP, mask and gateway encode as 0a000005, ffffff00 and 0a000001 in
    // the write tests below.
    TDevPageValues Net() {
        TDevPageValues v;
        v.MAC = QStringLiteral("12AB");
        v.VLAN = QStringLiteral("100");
        v.IP = QStringLiteral("10.0.0.5");
        v.Mask = QStringLiteral("255.255.255.0");
        v.GW = QStringLiteral("10.0.0.1");
        return v;
    }
};

TEST_F(DevCmdTest, AttributeRequests) {
    TDevPageValues v;
    v.Name = QStringLiteral("AB");
    v.IdIndex = 4;
    QString err;
    // Direction 2 builds a write: 00, route 03, then 05 and the name's bytes ("AB" is 4142).
    St.PendDir = 2;
    EXPECT_EQ(Core.BuildDevCmd(TDevPage::TabAttr, v, err).toHex(), "0003"
                                                                   "054142");
    EXPECT_EQ(St.PendCmd, 2);
    EXPECT_EQ(St.PendDev, 1);
    // The Cyrillic name takes one byte per letter, four letters giving four bytes.
    v.Name = QStringLiteral("Блок");
    EXPECT_EQ(Core.BuildDevCmd(TDevPage::TabAttr, v, err).toHex(), "0003"
                                                                   "05c1ebeeea");
    // A read sends only the route and clears the name field, as checked next.
    St.PendDir = 1;
    EXPECT_EQ(Core.BuildDevCmd(TDevPage::TabAttr, v, err).toHex(), "0003");
    EXPECT_TRUE(v.Name.isEmpty());
    // Device 2's request carries its longer route with the same empty body, and no error text is
    // set.
    Select(2);
    EXPECT_EQ(Core.BuildDevCmd(TDevPage::TabAttr, v, err).toHex(), "00235000"); // route 3,2,0,5,0
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(DevCmdTest, NetworkRead) {
    TDevPageValues v = Net();
    QString err;
    // A read of command 0x11 clears the page's fields, as the check on IP shows, and sets command
    // 0x11 pending.
    St.PendDir = 1;
    const QByteArray d = Core.BuildDevCmd(TDevPage::TabETH, v, err);
    EXPECT_EQ(WithCS(d).toHex(), "000311eb");
    EXPECT_EQ(St.PendCmd, 0x11);
    EXPECT_TRUE(v.IP.isEmpty());
}

// MAC and VLAN texts with the errors they raise and the bytes they give. The MAC is hex, padded on
// the left to whole bytes: 123 gives 0123. The VLAN is two bytes, low byte first: 100 gives 6400
// and 4095 gives ff0f. A VLAN of 4096 or -1 is an error even though its bytes are still written.
// "$10" and "0x1F" are read as hex, "12abc" as 12, and an empty VLAN as 0.
TEST_F(DevCmdTest, NetworkWriteFieldsAndErrors) {
    const struct {
        const char *MAC, *VLAN, *IP;
        const char *Errors;
        const char *MacVlan; // hex of the MAC and VLAN bytes
    } cases[] = {
        {"12AB", "100", "10.0.0.5", "",
         "12ab"
         "6400"},
        {"123", "4095", "10.0.0.5", "",
         "0123"
         "ff0f"},
        {"12345", "4096", "10.0.0.5", "МАС-адрес\rVLAN ID\r",
         "012345"
         "0010"},
        {"12AB", "$10", "10.0.0.5", "",
         "12ab"
         "1000"},
        {"12AB", "0x1F", "10.0.0.5", "",
         "12ab"
         "1f00"},
        {"12AB", "12abc", "10.0.0.5", "",
         "12ab"
         "0c00"},
        {"12AB", "", "10.0.0.5", "",
         "12ab"
         "0000"},
        {"12AB", "-1", "10.0.0.5", "VLAN ID\r",
         "12ab"
         "ffff"},
        {"", "99999999999999", "10.0.0", "МАС-адрес\rVLAN ID\rIP адрес\r",
         ""
         "0000"},
        {"12AB", "7", "010.000.000.005", "",
         "12ab"
         "0700"},
    };
    for (const auto &c : cases) {
        TDevPageValues v = Net();
        v.MAC = QString::fromUtf8(c.MAC);
        v.VLAN = QString::fromUtf8(c.VLAN);
        v.IP = QString::fromUtf8(c.IP);
        QString err;
        St.PendDir = 2;
        const QByteArray d = Core.BuildDevCmd(TDevPage::TabETH, v, err);
        EXPECT_EQ(err, QString::fromUtf8(c.Errors)) << c.MAC << " " << c.VLAN << " " << c.IP;
        // Route 0003 and command 11 come first, then the MAC and VLAN bytes.
        EXPECT_TRUE(d.startsWith(Bytes("000311") + Bytes(c.MacVlan))) << d.toHex().constData();
        // Without errors the request is 3 header bytes, 2 MAC, 2 VLAN and three four-byte
        // addresses. Byte 7 onward holds the IP, mask and gateway.
        if (!*c.Errors) {
            EXPECT_EQ(d.size(), 3 + 2 + 2 + 12);
            EXPECT_EQ(d.mid(7).toHex(), "0a000005"
                                        "ffffff00"
                                        "0a000001");
        }
    }
}

TEST_F(DevCmdTest, NetworkWriteWithSnmp) {
    TDevPageValues v = Net();
    v.SnmpShown = true;
    v.SnmpEnabled = false;
    v.SnmpIP = QStringLiteral("10.0.0.9");
    v.SnmpComm = QStringLiteral("public");
    QString err;
    St.PendDir = 2;
    QByteArray d = Core.BuildDevCmd(TDevPage::TabETH, v, err);
    EXPECT_EQ(v.SnmpIP, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(d.mid(19).toHex(), "00000000"
                                 "7075626c6963");

    // Enabled: the IP is sent, and a longer community is cut to its first eight characters,
    // "secret-c".
    v.SnmpEnabled = true;
    v.SnmpIP = QStringLiteral("10.0.0.9");
    v.SnmpComm = QStringLiteral("secret-community");
    d = Core.BuildDevCmd(TDevPage::TabETH, v, err);
    EXPECT_EQ(d.mid(19).toHex(), "0a000009"
                                 "7365637265742d63"); // eight characters at most
    EXPECT_TRUE(err.isEmpty());

    // The request's log line masks the community, and only that.
    Core.SendPacketCS(d);
    const QString line = View.Lines().last();
    EXPECT_FALSE(line.contains(QStringLiteral("7365637265742D63")));
    EXPECT_EQ(line, QStringLiteral(" >> ") + QString::fromLatin1(d.left(19).toHex().toUpper()) +
                        QStringLiteral("0A000009") + QString(16, u'*') +
                        QString::fromLatin1(QByteArray(1, char(CalcCS(d))).toHex().toUpper()));
    // Other datagrams are logged in full.
    Core.SendPacketCS(d.left(19));
    EXPECT_FALSE(View.Lines().last().contains(u'*'));
}

TEST_F(DevCmdTest, NetworkAnswerWithAndWithoutSnmp) {
    // Debug mode is on so that every log line, checked below for the community's bytes, is
    // produced.
    St.DebugMode = true;
    const QByteArray head = Bytes("8003"
                                  "11"
                                  "12ab"
                                  "6400"
                                  "0a000005"
                                  "ffffff00"
                                  "0a000001");
    const struct {
        QByteArray Tail;
        bool HasSnmp, Enabled;
        const char *SnmpIP, *Comm;
    } cases[] = {
        {QByteArray(), false, false, "", ""},
        {Bytes("0a0000"), false, false, "", ""},
        {Bytes("00000000"), true, false, "0.0.0.0", ""},
        {Bytes("0a000009") + QByteArray("pub\0lic", 7), true, true, "10.0.0.9", "public"},
        {Bytes("0a000009") + QByteArray(6, '\xFF'), true, true, "10.0.0.9", ""},
    };
    for (const auto &c : cases) {
        // A pending read of 0x11 from device 1 is staged before each case, because the answer
        // clears it.
        St.PendCmd = 0x11;
        St.PendDev = 1;
        St.PendDir = 1;
        View.Nets.clear();
        View.Log.clear();
        Core.ParseAnswer(WithCS(head + c.Tail));
        ASSERT_EQ(View.Nets.size(), 1) << c.Tail.toHex().constData();
        const TDevNetView &n = View.Nets[0];
        EXPECT_EQ(n.MAC, QStringLiteral("12AB"));
        EXPECT_EQ(n.VLAN, QStringLiteral("100"));
        EXPECT_EQ(n.IP, QStringLiteral("10.0.0.5"));
        EXPECT_EQ(n.Mask, QStringLiteral("255.255.255.0"));
        EXPECT_EQ(n.GW, QStringLiteral("10.0.0.1"));
        EXPECT_EQ(n.HasSnmp, c.HasSnmp);
        EXPECT_EQ(n.SnmpEnabled, c.Enabled);
        EXPECT_EQ(n.SnmpIP, QString::fromLatin1(c.SnmpIP));
        EXPECT_EQ(n.SnmpComm, QString::fromLatin1(c.Comm));
        EXPECT_EQ(St.PendCmd, 0);
        EXPECT_EQ(View.Status.last().first, QStringLiteral("[10:20:30] Команда чтения исполнена"));
        // No line, the answer text included, shows the community's bytes.
        if (*c.Comm) {
            // 707562 and 6C6963 are the upper-case hex of "pub" and "lic".
            const QStringList all = View.Lines() << View.LabAns;
            for (const QString &l : all)
                EXPECT_FALSE(l.contains(QStringLiteral("707562")) || l.contains(QStringLiteral("6C6963")))
                    << l.toStdString();
        }
    }
}

TEST_F(DevCmdTest, TheCommunityIsMaskedAlsoInAnswersThatAreRejected) {
    const QByteArray body = Bytes("11"
                                  "12ab"
                                  "6400"
                                  "0a000005"
                                  "ffffff00"
                                  "0a000001"
                                  "0a000009") +
                            "public";
    // XOR with 0x5A changes the checksum byte so that it no longer matches.
    const auto badCS = [](QByteArray d) {
        d = WithCS(d);
        d.back() = char(d.back() ^ 0x5A);
        return d;
    };
    // From and To are byte offsets in the datagram. For "good": 2 route bytes, the command, 2+2+12
    // field bytes and the 4-byte IP put the community at 23..29, with the checksum at 29 left
    // visible.
    const struct {
        const char *Name;
        QByteArray Data;
        int From; // the first byte masked, to the end; -1 for none
        int To;
    } cases[] = {
        // A good answer: the community, not its checksum.
        {"good", WithCS(Bytes("8003") + body), 23, 29},
        // Without a good checksum the last byte may be text too.
        {"bad checksum", badCS(Bytes("8003") + body), 23, 30},
        {"bad checksum, behind a channel", badCS(Bytes("80235000") + body), 25, 32},
        {"wrong start byte", WithCS(Bytes("8103") + body), 23, 30},
        {"cut short", Bytes("8003") + body.chopped(4), 23, 25},
        // Answers that carry no community are shown whole.
        {"identification", badCS(Bytes("8003") + "\x00\x01" + "public-public-public-public"), -1, -1},
        {"board answer", badCS(Bytes("8043") + body), -1, -1},
    };
    for (const auto &c : cases) {
        for (const bool debug : {false, true}) {
            St.DebugMode = debug;
            St.PendCmd = 0x11;
            St.PendDev = 1;
            St.PendDir = 1;
            View.Log.clear();
            Core.ParseAnswer(c.Data);
            QString hex = QString::fromLatin1(c.Data.toHex().toUpper());
            if (c.From >= 0)
                hex = hex.left(2 * c.From) + QString(2 * (c.To - c.From), u'*') + hex.mid(2 * c.To);
            const QStringList lines = View.Lines();
            // In both debug modes the first line shows the datagram's length and its masked hex,
            // and the answer label repeats that hex.
            EXPECT_EQ(lines.value(0), QStringLiteral("<< GET inf [") + QString::number(c.Data.size()) +
                                          QStringLiteral("] ") + hex)
                << c.Name;
            EXPECT_TRUE(
                View.LabAns.startsWith(QStringLiteral("Ответ: [10:20:30] ") + hex + QStringLiteral("  R:")))
                << c.Name;
            if (c.From < 0) continue;
            const QStringList shown = QStringList(lines) << View.LabAns;
            for (const QString &l : shown)
                EXPECT_FALSE(l.contains(QStringLiteral("707562")) || l.contains(QStringLiteral("6C6963")))
                    << c.Name << ": " << l.toStdString();
        }
    }
}

// An answer is shown only when its device and command match the pending ones. Otherwise it is
// refused with an error code: 1 for an unknown device, 2 for a wrong command, 3 for another
// device.
TEST_F(DevCmdTest, NetworkAnswerIsTakenOnlyFromThePendingDevice) {
    St.DebugMode = true;
    const QByteArray body = Bytes("11"
                                  "12ab"
                                  "6400"
                                  "0a000005"
                                  "ffffff00"
                                  "0a000001");
    const struct {
        int PendCmd, PendDev;
        const char *Route;
        int Err; // 0: taken
    } cases[] = {
        {0x11, 1, "8003", 0},
        {0x11, 1,
         "802350"
         "00",
         3}, // a late answer of device 2 while device 1 is pending
        {0x02, 1, "8003", 2},
        {0x11, 1, "8009", 1}, // unknown device
    };
    for (const auto &c : cases) {
        St.PendCmd = quint8(c.PendCmd);
        St.PendDev = quint16(c.PendDev);
        View.Nets.clear();
        View.Status.clear();
        View.Log.clear();
        Core.ParseAnswer(WithCS(Bytes(c.Route) + body));
        // A refused answer fills no network view and sets no status.
        EXPECT_EQ(View.Nets.size(), c.Err ? 0 : 1) << c.Route;
        EXPECT_EQ(View.Status.size(), c.Err ? 0 : 1) << c.Route;
        if (c.Err) {
            EXPECT_EQ(View.Lines().last(), QStringLiteral("  Err:") + QString::number(c.Err));
        }
    }
    // A short network answer completes the request but fills nothing.
    St.PendCmd = 0x11;
    View.Status.clear();
    Core.ParseAnswer(WithCS(Bytes("8003"
                                  "11"
                                  "12ab")));
    EXPECT_EQ(View.Status.size(), 1);
    EXPECT_TRUE(View.Nets.isEmpty());
    EXPECT_EQ(View.Lines().last(), QStringLiteral("  Err:2"));
}
