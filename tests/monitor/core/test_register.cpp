// Identification answers: registration of root and remote devices, the error numbers, names,
// and the attributes shown for the request in flight.
#include "CoreAccess.h"
#include "CoreFixture.h"

// Three answers build a chain: the root, a device behind it, then a device behind that one. Answer
// adds the checksum to the hex it is given, as the error table's Answer field notes. Each record
// is then checked against the want table.
TEST_F(CoreTest, ThreeLevelChainOfTheWorkedRegistration) {
    Answer("8003"
           "0001"
           "41");
    Answer("802350"
           "00"
           "0101"
           "42");
    Answer("802301"
           "07"
           "0202"
           "43"); // ID 7 behind channel 1 of ID 5, upstream port 2: 3,2,1,0,7,0
    // The rows are record numbers 1..3. In each row with a nonzero Hidden, Hidden equals UpConn,
    // so a device hides the channel it was reached through. Row 3 extends row 2: its forward route
    // {3,2} gains channel 1, and its ID route {3,2} gains 1, 0, 7.
    const struct {
        int N;
        TRoute Fwd, Id;
        int RootN, RootPort, UpConn;
        const char *RootName;
        int Hidden; // the channel that leads back to the master, 0 none
    } want[] = {
        {1, R({3}), R({3}), 0, 0, 0, "", 0},
        {2, R({3, 2}), R({3, 2, 0, 5}), 1, 2, 1, "A", 1},
        {3, R({3, 2, 1}), R({3, 2, 1, 0, 7}), 2, 1, 2, "B", 2},
    };
    // Streaming w.N onto each check tags a failure with the record number.
    for (const auto &w : want) {
        const TStructDev &d = Devs.Dev(w.N);
        EXPECT_EQ(d.Used, 1) << w.N;
        EXPECT_EQ(d.FwdRoute, w.Fwd) << w.N;
        EXPECT_EQ(d.IdRoute, w.Id) << w.N;
        EXPECT_EQ(d.RootN, w.RootN) << w.N;
        EXPECT_EQ(d.RootPort, w.RootPort) << w.N;
        EXPECT_EQ(d.UpConn, w.UpConn) << w.N;
        EXPECT_EQ(d.RootName, QString::fromLatin1(w.RootName)) << w.N;
        // Channels 1..3 must all be shown except the one that equals Hidden. Row 1 has Hidden 0,
        // so the root shows all three.
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(d.Chans[std::size_t(c)].ChShown, c == w.Hidden ? 0 : 1) << w.N << " ch " << c;
    }
    // Added gets each new record number in the order of registration.
    EXPECT_EQ(View.Added, (QList<quint16>{1, 2, 3}));
    EXPECT_EQ(Devs.Dev(3).ID, 7);
    // Each device name is shown in brackets. Between two devices come the parent's RootPort and
    // then the child's UpConn. Record 2 has RootPort 2 and UpConn 1, which gives "к.2---к.1".
    // Record 3 has 1 and 2, which gives "к.1---к.2".
    EXPECT_EQ(Devs.DevPath(3), QStringLiteral("[A] к.2---к.1 [B] к.1---к.2 [C]"));

    // A known device keeps its routes and takes a new name and type.
    Answer("802301"
           "07"
           "0209"
           "4444");
    // The repeated route and ID 7 find record 3 again. The record is updated in place: no entry in
    // Added, UpConn still 2, and Renamed ends with 3.
    EXPECT_EQ(Devs.Dev(3).Name, QStringLiteral("DD"));
    EXPECT_EQ(Devs.Dev(3).BType, 9);
    EXPECT_EQ(Devs.Dev(3).UpConn, 2);
    EXPECT_EQ(View.Added.size(), 3);
    EXPECT_EQ(View.Renamed.last(), 3);
}

// The upstream port is 0 here. UpConn is therefore 0 and no channel is hidden. The forward route
// is not cut at the channel as record 2's was in the chain test; it carries the whole ID route
// {3,2,0,9}.
TEST_F(CoreTest, RemoteDeviceOnItsEthernetPortIsAddressedThroughItsIdRoute) {
    Answer("8003"
           "0001"
           "41");
    Answer("802390"
           "00"
           "0001"
           "45"); // ID 9 behind channel 2, upstream port 0
    const TStructDev &d = Devs.Dev(2);
    EXPECT_EQ(d.FwdRoute, R({3, 2, 0, 9}));
    EXPECT_EQ(d.UpConn, 0);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(d.Chans[std::size_t(c)].ChShown, 1);
}

// DebugMode turns on the log lines the cases check. Each case clears every record and registers
// the root when asked. It then marks Fill free records used, counts the used records, clears the
// log and sends the answer. The last log line must be "  Err:N", and the used count must not
// change.
TEST_F(CoreTest, RegistrationErrorNumbers) {
    St.DebugMode = true;
    const struct {
        bool Root;          // register the root device first
        int Fill;           // records to mark used besides
        const char *Answer; // without checksum
        int Err;
        const char *Before; // a line logged before the error, empty for none
    } cases[] = {
        {false, 0,
         "802350"
         "00"
         "0101",
         0, "  MasterDev not found "}, // no root yet: remote path
        {true, 0,
         "8003"
         "00",
         1, "    len<2"},
        {false, 128,
         "8003"
         "0001",
         2, "   New MAIN Root DEV Add"},
        {true, 127,
         "802350"
         "00"
         "0101",
         3, "    New Root ETH/Ch DEV..."},
        {true, 0,
         "80230005"
         "0101",
         4, ""}, // hop 0: an answer through the Ethernet port of a remote device
        {true, 0,
         "8004"
         "0001",
         5, ""}, // the root answering with another ID
        {true, 0,
         "801050"
         "00"
         "0101",
         6, ""}, // ID route 0, 5: too short
    };
    for (const auto &c : cases) {
        Devs.InitAll();
        if (c.Root)
            Answer("8003"
                   "0001"
                   "41");
        // With 128 records, Fill 128 and no root leaves no free record for the root, which gives
        // error 2. With the root in record 1, Fill 127 marks records 2..128, so a new remote
        // device gets error 3. The k bound stops the loop even when fewer free records remain than
        // Fill asks.
        for (int k = 1, n = 0; n < c.Fill && k <= 128; ++k)
            if (Devs.Dev(k).Used == 0) {
                Devs.Dev(k).Used = 1;
                ++n;
            }
        int used = 0;
        for (int k = 1; k <= 128; ++k)
            used += Devs.Dev(k).Used;
        View.Log.clear();
        Answer(c.Answer);
        const QStringList l = View.Lines();
        // Case 0 expects "Err:0" yet must still add no record: with no root, the answer takes the
        // remote path and the master is not found.
        EXPECT_EQ(l.last(), QStringLiteral("  Err:") + QString::number(c.Err)) << c.Answer;
        if (*c.Before) {
            EXPECT_TRUE(l.contains(QString::fromLatin1(c.Before))) << c.Answer;
        }
        int after = 0;
        for (int k = 1; k <= 128; ++k)
            after += Devs.Dev(k).Used;
        EXPECT_EQ(after, used) << "a refused registration adds no record: " << c.Answer;
    }
}

// The first answer makes record 1 the root with ID 1. The second claims another ID and is refused
// with error 5.
TEST_F(CoreTest, RefusedRootLeavesNoGhostToProbe) {
    Answer("8003"
           "0001"
           "41");
    Answer("8004"
           "0001"
           "41"); // error 5
    EXPECT_EQ(Devs.Dev(2).Used, 0);
    // AllocDev returning 2 shows that the refused answer left no half-filled record behind.
    EXPECT_EQ(Devs.AllocDev(), 2);
}

// The answer is built with WithCS and passed straight to ParseAnswer. The name field must follow
// these rules. All 0xFF bytes, all zero bytes or no field give an empty name. A 40-byte field is
// cut to 32 characters. An inner zero byte is dropped. Single-byte Cyrillic is decoded to text.
TEST_F(CoreTest, NameFieldRules) {
    const struct {
        QByteArray Field;
        QString Name;
    } cases[] = {
        {QByteArray(32, '\xFF'), QString()},
        {QByteArray(5, '\0'), QString()},
        {QByteArray(), QString()},
        {QByteArray(40, 'x'), QString(32, u'x')},
        {QByteArray("A\0B", 3), QStringLiteral("AB")},
        {QByteArray("\xC1\xEB\xEE\xEA 1"), QStringLiteral("Блок 1")},
    };
    for (const auto &c : cases) {
        Devs.InitAll();
        Core.ParseAnswer(WithCS(Bytes("8003"
                                      "0001") +
                                c.Field));
        EXPECT_EQ(Devs.Dev(1).Name, c.Name) << c.Field.toHex().constData();
    }
}

TEST_F(CoreTest, RootNameReachesTheAddressButtonAndTheList) {
    // The address button shows the same address as IPList[3]. The root's name then replaces the
    // button caption, fills IPNames[3] and renames record 1.
    St.IPList[3] = QStringLiteral("127.0.0.2");
    St.ButIPCaption = QStringLiteral("127.0.0.2");
    Answer("8003"
           "0001"
           "D1E5F0E2E5F0");
    EXPECT_EQ(View.IPCaption, QStringLiteral("Сервер"));
    EXPECT_EQ(St.IPNames[3], QStringLiteral("Сервер"));
    EXPECT_EQ(View.Renamed, (QList<quint16>{1}));
    // A shown device below a hidden channel gets no node text.
    Devs.Dev(1).ShowInTree = 0;
    Answer("8003"
           "0001"
           "41");
    // With ShowInTree at 0 the second registration does not rename the node, but the button
    // caption still takes the new name "A".
    EXPECT_EQ(View.Renamed.size(), 1);
    EXPECT_EQ(View.IPCaption, QStringLiteral("A"));
}

TEST_F(CoreTest, AttributesShowOnlyForTheRequestInFlight) {
    // TwoLevels gives records 1 and 2, and record 2 is selected.
    TwoLevels();
    Select(2);
    St.PendDev = 1; // the open request went to another device
    St.PendCmd = 1;
    St.PendDir = 1;
    Answer("802350"
           "00"
           "0101"
           "42");
    // The pending request names record 1, so record 2's answer opens no attribute view.
    EXPECT_TRUE(View.Attrs.isEmpty());

    St.PendDev = 2;
    Answer("802350"
           "00"
           "0101"
           "42");
    ASSERT_EQ(View.Attrs.size(), 1);
    EXPECT_EQ(View.Attrs[0].Name, QStringLiteral("B"));
    EXPECT_EQ(View.Attrs[0].IdIndex, 4);
    EXPECT_TRUE(View.Attrs[0].Opened);
    EXPECT_EQ(View.Attrs[0].DevPathText, QStringLiteral("[A] к.2---к.1 [B]"));
    EXPECT_EQ(View.Status.last(),
              (std::pair<QString, quint32>{QStringLiteral("[10:20:30] Атрибуты прочитаны"), 0x008000}));
    // A matching answer clears the pending device and command, so a second copy of the same answer
    // would show nothing.
    EXPECT_EQ(St.PendDev, 0);
    EXPECT_EQ(St.PendCmd, 0);

    // An attribute write answered.
    St.PendDev = 2;
    St.PendCmd = 2;
    St.PendDir = 2;
    // With PendCmd and PendDir at 2, the same answer is taken as the write reply. The attribute
    // view it adds is not Opened, and the status reads "записаны".
    Answer("802350"
           "00"
           "0101"
           "42");
    EXPECT_FALSE(View.Attrs.last().Opened);
    EXPECT_EQ(View.Status.last().first, QStringLiteral("[10:20:30] Атрибуты записаны"));
}
