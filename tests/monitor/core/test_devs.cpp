// The device model: routes, the board slot table, the table routines and the path texts.
#include "CoreFixture.h"

namespace {
// Builds a route from integer elements, one char per element, so the cases below can write routes
// as lists.
TRoute R(std::initializer_list<int> E) {
    TRoute r;
    for (int e : E)
        r.append(char(e));
    return r;
}
} // namespace

// Packing puts two elements in each byte, the first in the low nibble; for example {3, 2, 0, 15,
// 0} gives 0x23, 0xF0, 0x00, and an odd count leaves a zero high nibble, as in {7} giving 07. The
// text form writes a dot before each element in upper-case hex.
TEST(Devs, PackRouteAndText) {
    struct Case {
        TRoute Route;
        const char *Packed;
        const char *Text;
    } cases[] = {
        {R({}), "", ""},
        {R({15, 0}), "0f", ".F.0"},
        {R({7}), "07", ".7"},
        {R({3, 4}), "43", ".3.4"},
        {R({3, 2, 0, 15, 0}), "23f000", ".3.2.0.F.0"},
        {R({3, 1, 0, 5, 0}), "135000", ".3.1.0.5.0"},
        {R({0x13, 0x24}), "43", ".13.24"}, // elements above 15 lose their high bits when packed
    };
    for (const Case &c : cases) {
        // The text is streamed after the packed check so that a failing case names its route.
        EXPECT_EQ(PackRoute(c.Route).toHex(), QByteArray(c.Packed)) << c.Text;
        EXPECT_EQ(RouteToText(c.Route), QString::fromLatin1(c.Text));
    }
}

TEST(Devs, SlotTableAndNames) {
    // Slots 1..10 map to these bus addresses in this order, so slot 4 sits at address 4, and
    // addresses 9 and 15 belong to no slot.
    const quint8 addrs[] = {5, 6, 7, 4, 8, 10, 11, 12, 13, 14};
    for (int s = 1; s <= 10; ++s) {
        EXPECT_EQ(BoardAddr(s), addrs[s - 1]);
        EXPECT_EQ(SlotOfAddr(addrs[s - 1]), s);
        // Short names are padded to ten characters.
        EXPECT_EQ(BoardShortName(s).size(), 10);
    }
    EXPECT_EQ(SlotOfAddr(4), 4);
    EXPECT_EQ(SlotOfAddr(9), 0);
    EXPECT_EQ(SlotOfAddr(15), 0);
    EXPECT_EQ(BoardNameOfAddr(9), QStringLiteral("Неизв."));
    EXPECT_EQ(BoardNameOfAddr(12), QStringLiteral("GL-46 (2) "));
    EXPECT_EQ(BoardNameOfAddr(5), QStringLiteral("VT53 (к.1)"));
    EXPECT_EQ(BoardLongName(10), QStringLiteral("Плата Питания"));
    // Slot numbers outside 1..10 throw rather than give an address.
    EXPECT_THROW(BoardAddr(0), ERangeError);
    EXPECT_THROW(BoardAddr(11), ERangeError);

    // Known module codes give five-character names; every other code gives the same unknown text.
    const std::pair<int, const char16_t *> mods[] = {{0, u"Нет  "},  {7, u"FO   "},  {9, u"FS   "},
                                                     {13, u"K9P2 "}, {1, u"неизв."}, {255, u"неизв."}};
    for (auto [code, name] : mods)
        EXPECT_EQ(ModTypeName(quint8(code)), QString::fromUtf16(name));
    const std::pair<int, const char16_t *> ports[] = {
        {0, u"Eth"}, {1, u"к.1"}, {2, u"к.2"}, {3, u"к.3"}, {4, u"?"}};
    for (auto [port, name] : ports)
        EXPECT_EQ(PortName(quint8(port)), QString::fromUtf16(name));
    EXPECT_EQ(ConnIcons[3], 3);
}

TEST(Devs, InitDevResetsCellsAndKeepsNaming) {
    TStructDev d;
    d.Used = 1;
    d.Name = QStringLiteral("Имя");
    d.ID = 4;
    d.UpConn = 2;
    d.RootN = 7;
    d.Chans[2].ChShown = 0;
    d.Brds[3].Info[5] = 9;
    d.Brds[3].Requests = 8;
    d.Brds[1].Mods[2].ModType = 7;
    d.Brds[1].Mods[2].ModVal[12] = 3;
    d.ZKCh[1].TxEn = 1;
    d.ZKCh[1].TxFreq = 100;
    // InitDev clears the record's state but keeps its name, ID, upstream port and master number.
    InitDev(d);
    // A free record, as every record of a new table is.
    const TDevModel fresh;
    // The reset record is compared with the first and last records of a new table, so a reset and
    // a fresh record must agree.
    for (const TStructDev *f : {static_cast<const TStructDev *>(&d), &fresh.Dev(1), &fresh.Dev(128)}) {
        EXPECT_EQ(f->Used, 0);
        EXPECT_EQ(f->FwdRoute, QByteArray("\xFF\xFF"));
        EXPECT_EQ(f->IdRoute, QByteArray("\xFF\xFF"));
        EXPECT_EQ(f->Chans[2].ChShown, 1);
        EXPECT_EQ(f->ShowInTree, 1);
        for (int b = 1; b <= 10; ++b)
            for (int i = 1; i <= 20; ++i)
                EXPECT_EQ(f->Brds[std::size_t(b)].Info[std::size_t(i)], b == 4 && i == 1 ? 0x7FFFFFFF : 0);
    }
    EXPECT_EQ(d.Brds[3].Requests, 0u);
    EXPECT_EQ(d.Brds[1].Mods[2].ModVal[12], 0);
    EXPECT_EQ(d.Brds[1].Mods[2].ModType, 7); // module kinds survive
    EXPECT_EQ(d.ZKCh[1].TxEn, 0);
    // The transmit flag is cleared while the frequency is kept.
    EXPECT_EQ(d.ZKCh[1].TxFreq, 100);
    EXPECT_EQ(d.Name, QStringLiteral("Имя"));
    EXPECT_EQ(d.ID, 4);
    EXPECT_EQ(d.UpConn, 2);
    EXPECT_EQ(d.RootN, 7);
}

TEST(Devs, AllocFreeAndFind) {
    QStringList log;
    TDevModel m([&](const QString &t) { log.append(t); });
    // Records are handed out in order from 1 to 128.
    for (int k = 1; k <= 128; ++k)
        ASSERT_EQ(m.AllocDev(), k);
    // The 129th allocation returns 0 and logs the full-table text once.
    EXPECT_EQ(m.AllocDev(), 0);
    EXPECT_EQ(log, QStringList{QStringLiteral("Num_Devs MAX ")});
    m.FreeDev(40);
    // Record 40 is the only free one here, so freeing it makes it the next allocation.
    EXPECT_EQ(m.AllocDev(), 40);
    EXPECT_THROW(m.FreeDev(0), ERangeError);
    EXPECT_THROW(m.FreeDev(129), ERangeError);

    TDevModel t;
    t.Dev(3).Used = 1;
    t.Dev(3).FwdRoute = R({3, 2});
    t.Dev(5).Used = 1;
    t.Dev(5).FwdRoute = R({3, 2});
    t.Dev(5).IdRoute = R({3, 2, 0, 5});
    t.Dev(2).FwdRoute = R({3, 2}); // free records never match
    // Records 3 and 5 share this forward route, and record 3 is returned; a longer route does not
    // match a shorter one.
    EXPECT_EQ(t.FindDevByFwdRoute(R({3, 2})), 3);
    EXPECT_EQ(t.FindDevByFwdRoute(R({3, 2, 0})), 0);
    EXPECT_EQ(t.FindDevByIdRoute(R({3, 2, 0, 5})), 5);
    EXPECT_EQ(t.FindDevByIdRoute(R({3, 2, 0, 6})), 0);
}

TEST(Devs, CollectChildrenDepthFirstAndPath) {
    TDevModel m;
    // 1 root "A"; 4 on its channel 2; 3 behind channel 1 of 4; 2 on channel 1 of the root;
    // 5 on channel 2 of 4.
    const struct {
        int N, Root, Port, Up;
        const char16_t *Name;
    } devs[] = {
        {1, 0, 0, 0, u"A"}, {4, 1, 2, 1, u"B"}, {3, 4, 1, 2, u"C"}, {2, 1, 1, 3, u"D"}, {5, 4, 2, 0, u"E"}};
    for (const auto &d : devs) {
        TStructDev &r = m.Dev(d.N);
        r.Used = 1;
        r.RootN = quint16(d.Root);
        r.RootPort = quint8(d.Port);
        r.UpConn = quint8(d.Up);
        r.Name = QString::fromUtf16(d.Name);
    }
    TDevList list{};
    quint16 count = 0;
    // Ports 1..3 of record 1 are collected in turn, and each child's own children follow it, so
    // port 2 yields 4 and then 3 and 5.
    for (quint8 p = 1; p <= 3; ++p)
        m.CollectChildren(1, p, list, count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ((std::vector<quint16>(list.begin(), list.begin() + count)), (std::vector<quint16>{2, 4, 3, 5}));

    EXPECT_EQ(m.DevPath(1), QStringLiteral("[A]"));
    // Each hop shows the master's port, then the device's upstream port, so an upstream port of 0
    // shows as Eth.
    EXPECT_EQ(m.DevPath(4), QStringLiteral("[A] к.2---к.1 [B]"));
    EXPECT_EQ(m.DevPath(3), QStringLiteral("[A] к.2---к.1 [B] к.1---к.2 [C]"));
    EXPECT_EQ(m.DevPath(5), QStringLiteral("[A] к.2---к.1 [B] к.2---Eth [E]"));

    // Masters damaged into a loop: the list stays within its room.
    m.Dev(2).RootN = 3;
    // Records 2 and 3 now name each other as master on port 1.
    m.Dev(3).RootN = 2;
    m.Dev(3).RootPort = 1;
    m.Dev(2).RootPort = 1;
    count = 0;
    m.CollectChildren(2, 1, list, count);
    EXPECT_LE(count, list.size());
}

TEST(Devs, IPListIndexLooksAtAllEntries) {
    TIPList l;
    l[1] = QStringLiteral("127.0.0.2");
    l[16] = QStringLiteral("127.0.0.9");
    // Index 16 is found, so the search reaches the last entry; a missing address gives 0.
    EXPECT_EQ(IPListIndex(l, QStringLiteral("127.0.0.9")), 16);
    EXPECT_EQ(IPListIndex(l, QStringLiteral("127.0.0.2")), 1);
    EXPECT_EQ(IPListIndex(l, QStringLiteral("127.0.0.3")), 0);
}
