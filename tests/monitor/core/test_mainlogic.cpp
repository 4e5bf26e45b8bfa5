// The main window's routines that live in the core: the tree's shown and hidden devices, the
// read/write dispatcher and its builder contract, the address list, the modes and the password,
// and the test panel's checksum.
#include "AddressList.h"
#include "CoreAccess.h"
#include "CoreFixture.h"
#include "DevTree.h"
#include "Dispatch.h"
#include "MainDebug.h"
#include "Modes.h"
#include "UnitGetsAP.h"
#include "ZKLogGrid.h"
#include "uAnsi.h"

namespace {

// ---- the tree

// A chain of N devices, each hanging on channel 1 of the one before by its own channel 2.
void Chain(TDevModel &M, int N) {
    // Device 1 becomes the root, with RootN, RootPort and UpConn all 0. Each later device d names
    // d - 1 as its master, hangs on that master's channel 1 (RootPort) and reaches up by its own
    // channel 2 (UpConn).
    for (int d = 1; d <= N; ++d) {
        TStructDev &x = M.Dev(d);
        x.Used = 1;
        x.Name = QStringLiteral("D%1").arg(d);
        x.RootN = quint16(d - 1);
        x.RootPort = d > 1 ? 1 : 0;
        x.UpConn = d > 1 ? 2 : 0;
    }
}

// In a chain every later device lies behind every hidden channel before it. Device 2 alone sits
// behind device 1's channel, and device MaxDevs sits behind MaxDevs - 1 of them. Each must still
// end up with exactly one mark of 0, however many hidden channels lead to it.
TEST(DevTree, EveryDeviceBehindHiddenChannelsIsMarkedOnce) {
    TDevModel m;
    Chain(m, MaxDevs);
    // Every channel 1 hidden: device k lies behind k - 1 hidden channels, far more entries than one
    // list of 128 could hold.
    for (int d = 1; d <= MaxDevs; ++d)
        m.Dev(d).Chans[1].ChShown = 0;
    // The second and third calls on the same model show that MarkShownDevs recomputes ShowInTree
    // from the current links. Device 60 is 0 after this first call and 1 after the next one, so no
    // earlier mark is kept.
    MarkShownDevs(m);
    EXPECT_EQ(m.Dev(1).ShowInTree, 1);
    for (int d = 2; d <= MaxDevs; ++d)
        ASSERT_EQ(m.Dev(d).ShowInTree, 0) << d;
    // Only the inner channel hidden: the devices before it stay.
    for (int d = 1; d <= MaxDevs; ++d)
        m.Dev(d).Chans[1].ChShown = 1;
    // Only device 60's channel 1 is hidden. Device 61 hangs on it, and every device after 61 hangs
    // below 61, so 61 through MaxDevs go hidden while 60 itself stays shown.
    m.Dev(60).Chans[1].ChShown = 0;
    MarkShownDevs(m);
    EXPECT_EQ(m.Dev(60).ShowInTree, 1);
    EXPECT_EQ(m.Dev(61).ShowInTree, 0);
    EXPECT_EQ(m.Dev(MaxDevs).ShowInTree, 0);
    // A free record is shown whatever its old links say.
    m.Dev(70).Used = 0;
    MarkShownDevs(m);
    EXPECT_EQ(m.Dev(70).ShowInTree, 1);
    EXPECT_EQ(m.Dev(71).ShowInTree, 1); // its master is free, so nothing hides it
}

TEST(DevTree, ALoopOfMastersEnds) {
    TDevModel m;
    Chain(m, 4);
    // With RootN of device 2 set to 4 the masters run 2 -> 4 -> 3 -> 2 and never reach the root.
    // Device 3 hangs on 2's hidden channel 1. Device 4 hangs below 3, and device 2 hangs below 4.
    // All three must come out hidden, and the walk up the masters must stop instead of circling.
    m.Dev(2).RootN = 4; // 2 -> 4 -> 3 -> 2
    m.Dev(2).Chans[1].ChShown = 0;
    MarkShownDevs(m);
    EXPECT_EQ(m.Dev(3).ShowInTree, 0);
    EXPECT_EQ(m.Dev(4).ShowInTree, 0);
    EXPECT_EQ(m.Dev(2).ShowInTree, 0);
}

TEST(DevTree, WhereANodeHangs) {
    TDevModel m;
    Chain(m, 3);
    struct Case {
        const char *What;
        std::function<void(TDevModel &)> Set;
        quint16 Master;
        quint8 Channel;
        bool First;
    } cases[] = {
        {"by its own channel: first", [](TDevModel &) {}, 2, 1, true},
        {"on Ethernet: last", [](TDevModel &x) { x.Dev(3).UpConn = 0; }, 2, 1, false},
        {"master free", [](TDevModel &x) { x.Dev(2).Used = 0; }, 0, 0, false},
        {"no master", [](TDevModel &x) { x.Dev(3).RootN = 0; }, 0, 0, false},
        {"itself", [](TDevModel &x) { x.Dev(3).RootN = 3; }, 0, 0, false},
        {"not a record", [](TDevModel &x) { x.Dev(3).RootN = 500; }, 0, 0, false},
        {"no channel", [](TDevModel &x) { x.Dev(3).RootPort = 4; }, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Each case works on its own copy of the chain, so one case's change never leaks into the
        // next.
        TDevModel x = m;
        c.Set(x);
        // Device 3 in the plain chain hangs on channel 1 of device 2 through its own channel 2,
        // and then First is true. With UpConn 0 it hangs on the same channel with First false. A
        // free master, no master, itself as master, an index past the records, or RootPort 4 all
        // give master 0 and channel 0.
        const TTreeHang h = HangOf(x, 3);
        EXPECT_EQ(h.Master, c.Master);
        EXPECT_EQ(h.Channel, c.Channel);
        // First is checked only in the cases that find a master.
        if (c.Master) {
            EXPECT_EQ(h.First, c.First);
        }
    }
    EXPECT_EQ(HangOf(m, 1).Master, 0); // the root never moves
}

// ---- the dispatcher

class DispatchTest : public CoreTest {
protected:
    // The fixture's dispatcher, the page values it reads and fills in, and the flag ButRDClick
    // sets when its builder changed those values. Click always passes the same V and Used.
    TDispatcher D{Core, Dlg};
    TDevPageValues V;
    bool Used = false;

    // Counts the log lines that carry the " >> " marker each logged send has, which is the number
    // of datagrams sent since the log was last cleared.
    int Sent() const { return int(View.Lines().filter(QStringLiteral(" >> ")).size()); }
    TDispatcher::TResult Click(TSenderId S) { return D.ButRDClick(S, V, Used); }
};

TEST_F(DispatchTest, ReadSenders) {
    // Walks every enum value from Other through ButVTClear. Exactly four of them are read senders,
    // and every write or other button must report false.
    for (int i = int(TSenderId::Other); i <= int(TSenderId::ButVTClear); ++i) {
        const auto s = TSenderId(i);
        const bool read = s == TSenderId::ButRD || s == TSenderId::ButZKLog || s == TSenderId::ButZKLogRD ||
                          s == TSenderId::ButTimeRefrZK;
        EXPECT_EQ(IsReadSender(s), read) << i;
    }
}

TEST_F(DispatchTest, AnUnconfirmedWriteChangesNothing) {
    TwoLevels();
    Select(1);
    St.PendDir = 1;
    St.PendCmd = 9;
    // The confirmation is answered Cancel. The click returns Refused and leaves PendDir and
    // PendCmd as they were (1 and 9). It sends nothing and puts up no status.
    Dlg.MessageAnswers = {mbCancel};
    EXPECT_EQ(Click(TSenderId::ButWR), TDispatcher::Refused);
    ASSERT_EQ(Dlg.Messages.size(), 1);
    EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Подтвердите запись"));
    EXPECT_EQ(Dlg.Messages[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(Dlg.Messages[0].Buttons, TMsgButtons(mbOK | mbCancel));
    EXPECT_EQ(St.PendDir, 1);
    EXPECT_EQ(St.PendCmd, 9);
    EXPECT_EQ(Sent(), 0);
    EXPECT_TRUE(View.Status.isEmpty());
    // Nothing selected: nothing asked either.
    Select(0);
    // With no device selected the click returns NoDevice before it asks, so no second message
    // appears.
    EXPECT_EQ(Click(TSenderId::ButWR), TDispatcher::NoDevice);
    EXPECT_EQ(Dlg.Messages.size(), 1);
}

TEST_F(DispatchTest, ParameterErrorsStopADeviceWrite) {
    TwoLevels();
    Select(1);
    St.DevPage = TDevPage::TabETH;
    V.MAC = QStringLiteral("12345");
    V.VLAN = QStringLiteral("4096");
    V.IP = QStringLiteral("10.0.0");
    V.SnmpShown = true;
    // The first OK answers the write confirmation and the second dismisses the error list.
    // Messages[1] names each rejected field on a line ended by \r: the MAC "12345", the VLAN
    // "4096" and the three-part IP.
    Dlg.MessageAnswers = {mbOK, mbOK};
    EXPECT_EQ(Click(TSenderId::ButWR), TDispatcher::ParamErrors);
    ASSERT_EQ(Dlg.Messages.size(), 2);
    EXPECT_EQ(Dlg.Messages[1].Text, QStringLiteral("Ошибка в параметрах:\rМАС-адрес\rVLAN ID\rIP адрес\r"));
    EXPECT_EQ(Dlg.Messages[1].Buttons, TMsgButtons(mbOK));
    EXPECT_EQ(Sent(), 0);
    EXPECT_TRUE(View.Status.isEmpty());
    // The builder still cleared the SNMP address of a switched-off SNMP, for the page to show.
    EXPECT_TRUE(Used);
    EXPECT_EQ(V.SnmpIP, QStringLiteral("0.0.0.0"));
}

TEST_F(DispatchTest, DeviceReadIsSentWithItsChecksumAndReported) {
    TwoLevels();
    Select(1);
    St.DevPage = TDevPage::TabETH;
    V.IP = QStringLiteral("10.0.0.5");
    // A read on the ETH page goes out as route 0003, command 11 and its checksum. 0x00 + 0x03 +
    // 0x11 = 0x14, whose complement is 0xEB.
    EXPECT_EQ(Click(TSenderId::ButRD), TDispatcher::Sent);
    EXPECT_TRUE(View.Has(QStringLiteral(" >> 000311EB")));
    // The read records itself as the pending exchange (direction 1, command 0x11) and empties the
    // page's IP field.
    EXPECT_EQ(St.PendDir, 1);
    EXPECT_EQ(St.PendCmd, 0x11);
    EXPECT_TRUE(V.IP.isEmpty());
    ASSERT_FALSE(View.Status.isEmpty());
    EXPECT_EQ(View.Status.back().first, QStringLiteral("[10:20:30] Команда отправлена..."));
    EXPECT_EQ(View.Status.back().second, 0x0000DDu);
}

TEST_F(DispatchTest, BoardBuildersUnderTheContract) {
    TwoLevels();
    struct Case {
        const char *What;
        int Slot;
        TBoardKind Kind;
        TBoardPayloads Out;
        TDispatcher::TResult Result;
        QStringList Datagrams; // payloads as they go out, in order
    } cases[] = {
        {"termination board, nothing to send", 2, TBoardKind::VT, {}, TDispatcher::NothingSent, {}},
        {"termination board",
         1,
         TBoardKind::VT,
         {QByteArray("\x01", 1), QByteArray("\x02", 1)},
         TDispatcher::Sent,
         {QStringLiteral("01")}},
        {"modem, all empty", 4, TBoardKind::ZK, {}, TDispatcher::Sent, {}},
        {"modem, two of six",
         4,
         TBoardKind::ZK,
         {QByteArray("\x15", 1), {}, QByteArray("\x16\x01", 2)},
         TDispatcher::Sent,
         {QStringLiteral("15"), QStringLiteral("1601")}},
        {"amplifier", 8, TBoardKind::AP, {QByteArray("\x01", 1)}, TDispatcher::Sent, {QStringLiteral("01")}},
        {"power supply",
         10,
         TBoardKind::Power,
         {QByteArray("\x01", 1)},
         TDispatcher::Sent,
         {QStringLiteral("01")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh dispatcher for each case, so the builder set for one board kind in one case is
        // not the one called in another.
        TDispatcher d(Core, Dlg);
        Select(1, c.Slot);
        // PendDev is cleared first, so the builder's check that it is 1 proves the dispatcher set
        // it before calling the builder.
        St.PendDev = 0;
        View.Log.clear();
        View.Status.clear();
        int calls = 0;
        // Each builder returns the payloads to send. The termination board sends only the first of
        // two. The modem sends each non-empty payload in order and skips empty ones, and still
        // reports Sent when every payload is empty. A termination board with no payload reports
        // NothingSent.
        d.SetBuilder(c.Kind, [&](const TBoardRequest &R) {
            ++calls;
            // The builder sees the direction and the device it builds for.
            EXPECT_EQ(St.PendDir, 1);
            EXPECT_EQ(St.PendDev, 1);
            EXPECT_EQ(R.DevN, 1);
            EXPECT_EQ(R.Slot, c.Slot);
            EXPECT_EQ(R.BusAddr, BoardAddr(c.Slot));
            EXPECT_EQ(R.Sender, TSenderId::ButRD);
            return c.Out;
        });
        // The board's request counter must rise by the number of datagrams actually sent, not by
        // the number of payloads returned.
        const quint32 before = Devs.Dev(1).Brds[std::size_t(c.Slot)].Requests;
        EXPECT_EQ(d.ButRDClick(TSenderId::ButRD, V, Used), c.Result);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(Used);
        const QStringList sent = View.Lines().filter(QStringLiteral(" >> "));
        ASSERT_EQ(sent.size(), c.Datagrams.size());
        for (int i = 0; i < sent.size(); ++i) {
            // 00, the route 3 and the bus address, the payload, the checksum.
            const QString head =
                QStringLiteral(" >> 00") +
                QStringLiteral("%1").arg(BoardAddr(c.Slot) << 4 | 3, 2, 16, QLatin1Char('0')).toUpper();
            EXPECT_TRUE(sent[i].startsWith(head + c.Datagrams[i])) << sent[i].toStdString();
        }
        EXPECT_EQ(Devs.Dev(1).Brds[std::size_t(c.Slot)].Requests, before + quint32(sent.size()));
        // One status line appears only when the result is Sent.
        EXPECT_EQ(View.Status.size(), c.Result == TDispatcher::Sent ? 1 : 0);
    }
    // A board kind without a builder has nothing to send.
    D.SetBuilder(TBoardKind::ZK, {});
    Select(1, 4);
    View.Status.clear();
    EXPECT_EQ(Click(TSenderId::ButRD), TDispatcher::NothingSent);
    EXPECT_TRUE(View.Status.isEmpty());
}

TEST_F(DispatchTest, TheBoardKindsTableIsCheckedAndHoldsEveryKind) {
    // Every kind but None is registered once; a value outside the enum raises instead of reading
    // past the table.
    for (std::size_t k = 0; k < BoardKindCount; ++k)
        EXPECT_EQ(Core.Kinds().Find(TBoardKind(k)) != nullptr, TBoardKind(k) != TBoardKind::None) << k;
    // Values past the enum, for both board kinds and bus addresses, raise ERangeError from the
    // lookup and from both setters.
    EXPECT_THROW(Core.Kinds().Find(TBoardKind(BoardKindCount)), ERangeError);
    EXPECT_THROW(D.SetBuilder(TBoardKind(BoardKindCount), {}), ERangeError);
    EXPECT_THROW(Core.SetBoardDecoder(quint8(BusAddrCount), {}), ERangeError);
    // A panel's values record never set reads as its defaults; one set reads back.
    TBoardValues v;
    EXPECT_EQ(v.Get<TZKLogValues>().CountCode, TZKLogValues{}.CountCode);
    v.Of<TZKLogValues>().CountCode = 7;
    v.Of<TAPValues>().Two = true;
    EXPECT_EQ(v.Get<TZKLogValues>().CountCode, 7);
    EXPECT_TRUE(v.Get<TAPValues>().Two);
}

TEST_F(DispatchTest, BoardRestart) {
    TwoLevels();
    Select(1, 4);
    // The first restart is cancelled and sends nothing. The second is confirmed and sends 0043 04
    // with its checksum, adding one request to board 4.
    Dlg.MessageAnswers = {mbCancel, mbOK};
    D.SendRestart(Devs.Dev(1), 4, false);
    EXPECT_EQ(Sent(), 0);
    D.SendRestart(Devs.Dev(1), 4, false);
    ASSERT_EQ(Dlg.Messages.size(), 2);
    EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Отправить команду перезапуска?"));
    EXPECT_EQ(Dlg.Messages[0].Kind, TMsgKind::Confirmation);
    EXPECT_EQ(Sent(), 1);
    // 00, route 3 with bus address 4, $04, the checksum.
    EXPECT_TRUE(View.Lines().filter(QStringLiteral(" >> "))[0].startsWith(QStringLiteral(" >> 004304")));
    EXPECT_EQ(Devs.Dev(1).Brds[4].Requests, 1u);
    // The last argument true skips the confirmation: no new message appears, yet a second datagram
    // goes out.
    D.SendRestart(Devs.Dev(1), 4, true);
    EXPECT_EQ(Dlg.Messages.size(), 2);
    EXPECT_EQ(Sent(), 2);
}

TEST_F(DispatchTest, PageRules) {
    // ReadsTabs: a change of the selected board's own pages reads the new page.
    struct Case {
        quint8 Brd;
        TZKPage Page;
        bool Write;
        bool ReadsTabs;
    } cases[] = {
        {0, TZKPage::TabZKdump, true, true},   {1, TZKPage::TabZKcfgCH, false, true},
        {3, TZKPage::TabZKdump, false, true},  {4, TZKPage::TabZKcfgCH, true, true},
        {4, TZKPage::TabZKdump, false, false}, {4, TZKPage::TabZKStateCH, false, true},
        {4, TZKPage::TabZK_Log, false, true},  {4, TZKPage::TabZK_FW, false, true},
        {6, TZKPage::TabZK_FW, true, true},    {10, TZKPage::TabZKdump, true, true},
    };
    // ReadsTabs is false only for board 4 on its dump page. The tabs block reads on every page
    // change, and the button block reads only while a board is selected (CurBrd > 0).
    for (const Case &c : cases) {
        St.CurBrd = c.Brd;
        St.ZKPage = c.Page;
        EXPECT_EQ(WriteButtonShown(Core), c.Write) << int(c.Brd) << ' ' << int(c.Page);
        EXPECT_EQ(ReadsOnPageChange(Core, TPageSource::BoardTabs), c.ReadsTabs)
            << int(c.Brd) << ' ' << int(c.Page);
        EXPECT_TRUE(ReadsOnPageChange(Core, TPageSource::TabsBlock));
        EXPECT_EQ(ReadsOnPageChange(Core, TPageSource::ButBlock), c.Brd > 0);
    }
}

TEST_F(DispatchTest, AutoReadPeriodFromItsEdit) {
    struct Case {
        quint8 Before;
        const char *Text;
        int Value;
        bool Visible;
        quint8 After;
    } cases[] = {
        {0, "5", 5, true, 5}, {7, "", 1, true, 7},   {7, "", 1, false, 7},    {7, "61", 61, true, 7},
        {7, "0", 0, true, 7}, {7, "9", 9, false, 0}, {0, "60", 60, true, 60},
    };
    // An empty text leaves the period as it was, even with the edit hidden. Otherwise a hidden
    // edit sets the period to 0, and a visible one takes 5 and 60 but ignores 0 and 61.
    for (const Case &c : cases) {
        St.AutoReadSec = c.Before;
        ApplyAutoReadPeriod(TCoreAccess::St(Core), QString::fromLatin1(c.Text), c.Value, c.Visible);
        EXPECT_EQ(St.AutoReadSec, c.After) << c.Text << ' ' << c.Visible;
    }
}

// ---- the address list

class AddressTest : public CoreTest {};

TEST_F(AddressTest, NewAddressesGoFirstAndTheOldestFallsOff) {
    auto &st = TCoreAccess::St(Core);
    st.NumIPs = 0;
    // Each push puts its address at entry 1, and a name set on entry 1 moves down with its
    // address. After 16 pushes, entry 1 holds the newest address and entry 16 the oldest.
    for (int i = 1; i <= 16; ++i) {
        PushIP(st, QStringLiteral("127.0.1.%1").arg(i));
        st.IPNames[1] = QStringLiteral("N%1").arg(i);
    }
    EXPECT_EQ(st.NumIPs, 16);
    EXPECT_EQ(st.IPList[1], QStringLiteral("127.0.1.16"));
    EXPECT_EQ(st.IPList[16], QStringLiteral("127.0.1.1"));
    PushIP(st, QStringLiteral("127.0.1.5"));
    EXPECT_EQ(st.NumIPs, 16);
    EXPECT_EQ(st.IPList[1], QStringLiteral("127.0.1.5"));
    EXPECT_TRUE(st.IPNames[1].isEmpty());
    EXPECT_EQ(st.IPList[16], QStringLiteral("127.0.1.2"));
    EXPECT_EQ(st.IPNames[16], QStringLiteral("N2"));
    // The older entry of the same address stays, and both carry the check mark.
    st.CurIP = QStringLiteral("127.0.1.5");
    EXPECT_TRUE(IPMenuChecked(st, 1));
    EXPECT_TRUE(IPMenuChecked(st, 13));
    EXPECT_FALSE(IPMenuChecked(st, 2));
}

TEST_F(AddressTest, MenuCaptions) {
    auto &st = TCoreAccess::St(Core);
    st.IPList[1] = QStringLiteral("192.168.10.15");
    st.IPNames[1] = QStringLiteral("Блок Центр");
    st.IPList[2] = QStringLiteral("127.0.0.2");
    st.NumIPs = 2;
    EXPECT_EQ(IPMenuCaption(st, 1), QStringLiteral("192.168.10.15       Блок Центр"));
    EXPECT_EQ(IPMenuCaption(st, 2), QStringLiteral("127.0.0.2           "));
    // Entries are visible only up to NumIPs.
    EXPECT_TRUE(IPMenuVisible(st, 2));
    EXPECT_FALSE(IPMenuVisible(st, 3));
}

TEST_F(AddressTest, ChoosingAndTypingAnAddress) {
    auto &st = TCoreAccess::St(Core);
    st.NumIPs = 3;
    st.IPList[1] = QStringLiteral("127.0.0.2");
    st.IPList[2] = QStringLiteral("127.0.0.3");
    st.IPList[3] = QStringLiteral("127.0.0.4");
    st.IPNames[3] = QStringLiteral("C");
    // An entry of the menu: no reordering.
    EXPECT_TRUE(Core.ChooseAddress(3));
    EXPECT_EQ(st.CurIP, QStringLiteral("127.0.0.4"));
    EXPECT_EQ(View.IPCaption, QStringLiteral("127.0.0.4"));
    EXPECT_EQ(st.IPList[1], QStringLiteral("127.0.0.2"));
    EXPECT_EQ(st.NumIPs, 3);
    // Typed: cancelled, refused, accepted in canonical form.
    EXPECT_FALSE(Core.ChooseAddress(0));
    Dlg.Inputs = {QStringLiteral("127.0.0"), QStringLiteral("127.000.000.009")};
    EXPECT_FALSE(Core.ChooseAddress(0));
    ASSERT_EQ(Dlg.Messages.size(), 1);
    EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Адрес введен неверно"));
    EXPECT_EQ(st.CurIP, QStringLiteral("127.0.0.4"));
    EXPECT_EQ(st.NumIPs, 3);
    EXPECT_TRUE(Core.ChooseAddress(0));
    EXPECT_EQ(Dlg.Prompts.back(), QStringLiteral("Ввод IP-адреса|Введите IP-адрес блока"));
    EXPECT_EQ(st.CurIP, QStringLiteral("127.0.0.9"));
    EXPECT_EQ(st.IPList[1], QStringLiteral("127.0.0.9"));
    EXPECT_EQ(st.IPList[2], QStringLiteral("127.0.0.2"));
    EXPECT_EQ(st.IPNames[4], QStringLiteral("C"));
    EXPECT_EQ(st.NumIPs, 4);
    EXPECT_TRUE(IPMenuChecked(st, 1));
}

TEST_F(AddressTest, AnAnswerQueuedFromTheOldAddressCannotBecomeTheNewRoot) {
    auto &st = TCoreAccess::St(Core);
    st.CurIP = QStringLiteral("127.0.0.2");
    // The old root's identification waits in the queue when the address changes.
    Core.UDPsrvUDPRead(WithCS(Bytes("80030001"
                                    "41")),
                       QHostAddress(QStringLiteral("127.0.0.2")), DevPort);
    ASSERT_EQ(st.RxCount, 1);
    st.IPList[1] = QStringLiteral("127.0.0.3");
    st.CurDev = 1;
    st.PendCmd = 2;
    st.AutoStep = 5;
    ASSERT_TRUE(Core.ChooseAddress(1));
    // ForgetNetwork, called after the change, empties the receive queue and zeroes CurDev, PendCmd
    // and AutoStep. The next receive tick then finds nothing: record 1 stays free and the tree
    // gets no node.
    Core.ForgetNetwork();
    EXPECT_EQ(st.RxCount, 0);
    EXPECT_EQ(st.CurDev, 0);
    EXPECT_EQ(st.PendCmd, 0);
    EXPECT_EQ(st.AutoStep, 0);
    Core.TimerRecvTimer();
    EXPECT_EQ(Devs.Dev(1).Used, 0);
    EXPECT_TRUE(View.Added.isEmpty());
}

// ---- the modes

// The digest computed bit by bit, independently of the table steps.
QByteArray BitwiseDigest(const QByteArray &Bytes) {
    // An empty input gives an empty digest, not three bytes.
    if (Bytes.isEmpty()) return {};
    // The 8-bit register starts at 0xFF and runs through every byte. The 16-bit register restarts
    // for each byte from c8 ^ ch, so only the last byte and the final c8 decide its value.
    quint8 c8 = 0xFF;
    quint16 c16 = 0;
    for (const char ch : Bytes) {
        c8 ^= quint8(ch);
        for (int i = 0; i < 8; ++i)
            c8 = (c8 & 1) ? quint8((c8 >> 1) ^ 0x8C) : quint8(c8 >> 1);
        c16 = quint16(c8 ^ quint8(ch));
        for (int i = 0; i < 8; ++i)
            c16 = (c16 & 1) ? quint16((c16 >> 1) ^ 0xA001) : quint16(c16 >> 1);
    }
    // The digest is c8 followed by the high and then the low byte of c16.
    return QByteArray(1, char(c8)) + char(c16 >> 8) + char(c16 & 0xFF);
}

TEST(Modes, PasswordDigest) {
    EXPECT_TRUE(PwdDigest(QString()).isEmpty());
    for (const QString &t : {QStringLiteral("1"), QStringLiteral("admin"), QStringLiteral("Пароль-2024"),
                             QStringLiteral("a much longer password of forty characters")}) {
        const QByteArray d = PwdDigest(t);
        ASSERT_EQ(d.size(), 3);
        // The digest is taken over the ToAnsi bytes of the text, so the non-Latin password is
        // hashed in that encoding.
        EXPECT_EQ(d, BitwiseDigest(ToAnsi(t))) << t.toStdString();
    }
    // The 16-bit part depends only on the last character and the final 8-bit value.
    const QByteArray x = PwdDigest(QStringLiteral("xyz"));
    bool found = false;
    // The loop searches printable ASCII pairs before 'z' for another text whose first digest byte
    // matches that of "xyz". It stops at the first match, and the test requires that one exists.
    for (int a = 32; a < 127 && !found; ++a)
        for (int b = 32; b < 127 && !found; ++b) {
            const QString t = QString(QChar(a)) + QChar(b) + u'z';
            const QByteArray d = PwdDigest(t);
            if (t != QStringLiteral("xyz") && d[0] == x[0]) {
                EXPECT_EQ(d.mid(1), x.mid(1)) << t.toStdString();
                found = true;
            }
        }
    EXPECT_TRUE(found);
}

class ModesTest : public ::testing::Test {
protected:
    TMonitorState St;
    TScriptedDialogs Dlg;
    QList<bool> Entered;
    // Stands in for the mode switch: it records each request and sets AdminMode to match.
    TEnterMode Enter = [this](bool Admin) {
        St.AdminMode = Admin ? 1 : 0;
        Entered.append(Admin);
    };
};

TEST_F(ModesTest, LeavingTheAdministratorModeAsksNothing) {
    St.AdminMode = 1;
    // Leaving the administrator mode never prompts. The message warns about a missing password
    // only while AdminPwdDigest is empty.
    ToggleMode(St, Dlg, Enter);
    EXPECT_EQ(Entered, QList<bool>({false}));
    EXPECT_TRUE(Dlg.Prompts.isEmpty());
    ASSERT_EQ(Dlg.Messages.size(), 1);
    EXPECT_EQ(Dlg.Messages[0].Text,
              QStringLiteral("Активирован режим пользователя.\rВнимание: пароль администратора не задан."));
    EXPECT_EQ(Dlg.Messages[0].Kind, TMsgKind::Information);
    St.AdminPwdDigest = PwdDigest(QStringLiteral("x"));
    St.AdminMode = 1;
    ToggleMode(St, Dlg, Enter);
    EXPECT_EQ(Dlg.Messages[1].Text, QStringLiteral("Активирован режим пользователя."));
}

TEST_F(ModesTest, EnteringTheAdministratorModeNeedsTheRightPassword) {
    struct Case {
        const char *Stored; // nullptr: no password
        QStringList Inputs; // empty: the prompt is cancelled
        bool Admin;
        const char *Message; // nullptr: none
    } cases[] = {
        {nullptr, {QString()}, true, "Активирован режим администратора."},
        {nullptr, {QStringLiteral("x")}, false, "Пароль введён неверно "},
        {"secret", {QStringLiteral("secret")}, true, "Активирован режим администратора."},
        {"secret", {QStringLiteral("Secret")}, false, "Пароль введён неверно "},
        {"secret", {QString()}, false, "Пароль введён неверно "},
        {"secret", {}, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Inputs.isEmpty() ? "cancel" : c.Inputs[0].toStdString());
        St.AdminMode = 0;
        // No stored password is an empty digest, the same value PwdDigest gives for an empty text.
        St.AdminPwdDigest = c.Stored ? PwdDigest(QString::fromUtf8(c.Stored)) : QByteArray();
        Dlg.Messages.clear();
        Dlg.Prompts.clear();
        Dlg.Inputs = c.Inputs;
        ToggleMode(St, Dlg, Enter);
        EXPECT_EQ(St.AdminMode, c.Admin ? 1 : 0);
        // The password prompt appears once in every case, even with no password stored. With no
        // password only an empty answer enters, and a cancelled prompt shows no message.
        EXPECT_EQ(Dlg.Prompts, QStringList({QStringLiteral("Изменение режима|Введите пароль")}));
        ASSERT_EQ(Dlg.Messages.size(), c.Message ? 1 : 0);
        if (c.Message) {
            EXPECT_EQ(Dlg.Messages[0].Text, QString::fromUtf8(c.Message));
        }
    }
}

TEST_F(ModesTest, ChangingThePassword) {
    struct Case {
        const char *What;
        QStringList Inputs;
        bool Saves;        // what the save reports
        const char *After; // the password in use afterwards
        const char *Message;
        int SaveCalls;
    } cases[] = {
        {"changed", {QStringLiteral("old"), QStringLiteral("new")}, true, "new", "Пароль успешно изменен", 1},
        {"removed", {QStringLiteral("old"), QString()}, true, "", "Пароль успешно изменен", 1},
        {"wrong old", {QStringLiteral("bad")}, true, "old", "Старый пароль введён неверно ", 0},
        {"cancelled new", {QStringLiteral("old")}, true, "old", nullptr, 0},
        {"cancelled old", {}, true, "old", nullptr, 0},
        {"not saved",
         {QStringLiteral("old"), QStringLiteral("new")},
         false,
         "old",
         "Пароль не изменен: не удалось записать файл настроек",
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        St.AdminMode = 1;
        St.AdminPwdDigest = PwdDigest(QStringLiteral("old"));
        Dlg.Messages.clear();
        Dlg.Inputs = c.Inputs;
        QList<QByteArray> saved;
        // The save callback records the digest held in St at each call and reports the case's
        // result.
        ChangePassword(St, Dlg, [&] {
            saved.append(St.AdminPwdDigest);
            return c.Saves;
        });
        EXPECT_EQ(St.AdminPwdDigest, PwdDigest(QString::fromUtf8(c.After)));
        ASSERT_EQ(saved.size(), c.SaveCalls);
        if (c.SaveCalls > 0) {
            // The first save already sees the new digest. For a removed password this is the empty
            // one.
            EXPECT_EQ(saved[0], PwdDigest(c.Inputs[1]));
        }
        // A failed save is followed by one that puts the old digest back.
        if (c.SaveCalls > 1) {
            EXPECT_EQ(saved[1], PwdDigest(QStringLiteral("old")));
        }
        ASSERT_EQ(Dlg.Messages.size(), c.Message ? 1 : 0);
        if (c.Message) {
            EXPECT_EQ(Dlg.Messages[0].Text, QString::fromUtf8(c.Message));
        }
    }
}

TEST(MainDebug, TestPanelChecksum) {
    struct Case {
        const char *Route, *Data, *CS;
    } cases[] = {{"000F", "", "F0"}, {"000F", "0", "0F"}, {"0003", "11", "EB"}, {"00zz0F", "", "F0"}};
    // Route and data are hex text. The text "00zz0F" gives the same F0 as "000F", and data "0"
    // changes the result to 0F.
    for (const Case &c : cases)
        EXPECT_EQ(TestChecksumText(QString::fromLatin1(c.Route), QString::fromLatin1(c.Data)),
                  QString::fromLatin1(c.CS))
            << c.Route << c.Data;
    // TestDatagram joins route, data and the checksum text as given, without recomputing, so "AB"
    // goes out instead of F0.
    EXPECT_EQ(TestDatagram(QStringLiteral("000F"), QString(), QStringLiteral("AB")),
              QByteArray::fromHex("000FAB"));
}

} // namespace
