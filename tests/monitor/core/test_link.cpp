// Framing, the send routines, the UDP endpoint, its peer filter and the receive queue.
#include "CoreAccess.h"
#include "CoreFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>

#include <sys/socket.h>

namespace {
// The largest receive buffer this process can have, tried on a socket of its own.
int SystemGrantsRxBuffer() {
    QUdpSocket s;
    if (!s.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0)) return 0;
    const int fd = int(s.socketDescriptor()), ask = RxBufferBytes / 2;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &ask, sizeof ask);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &ask, sizeof ask);
    int v = 0;
    socklen_t len = sizeof v;
    return getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &v, &len) == 0 ? v : 0;
}
} // namespace

TEST(Framing, CalcCSWorkedValues) {
    const struct {
        const char *Data;
        quint8 CS;
    } cases[] = {
        {"", 0xFF},         {"000f", 0xF0},   {"616263", 0xD8}, {"ffff01", 0xFE},
        {"616263d8", 0x00}, {"004301", 0xBB}, {"000311", 0xEB}, {"8003000141 42", 0xF7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalcCS(QByteArray::fromHex(c.Data)), c.CS) << c.Data;
    // Appending the checksum makes any data with a non-zero sum check to 0.
    for (const char *d : {"01", "fe", "ffffffff", "8003000141"})
        EXPECT_EQ(CalcCS(WithCS(QByteArray::fromHex(d))), 0) << d;
    // A long run carries through every fold.
    EXPECT_EQ(CalcCS(WithCS(QByteArray(70000, '\xFF'))), 0);
}

TEST(Framing, RequestsOfTheWorkedExamples) {
    const TRoute three(1, '\3');
    EXPECT_EQ(WithCS(ProbeRequest({})).toHex(), "000ff0");
    EXPECT_EQ(WithCS(BoardRequest(three, 4, "\x01")).toHex(), "004301bb");
    EXPECT_EQ(WithCS(DevRequest(three, "\x11")).toHex(), "000311eb");
    // An odd route carries a 0 element in the high nibble of its last byte.
    EXPECT_EQ(BoardRequest(TRoute("\3\2", 2), 4, {}).toHex(), "002304");
}

TEST_F(CoreTest, SendsAreAlwaysLoggedEvenWithTheServerStopped) {
    Core.SendPacketCS({});
    Core.SendPacketCS(ProbeRequest({}));
    EXPECT_EQ(View.Lines(), (QStringList{QStringLiteral(" >> FF"), QStringLiteral(" >> 000FF0")}));
    EXPECT_TRUE(View.Log[0].startsWith(QStringLiteral("[10:20:30] ")));
}

TEST_F(CoreTest, SendToBoardCountsOnTheCurrentRecordOnly) {
    TwoLevels();
    View.Log.clear();
    Core.SendToBoard(Devs.Dev(1), 0, "\x01");
    EXPECT_TRUE(View.Log.isEmpty()); // slot 0: nothing sent, logged or counted
    Core.SendToBoard(Devs.Dev(1), 4, "\x01");
    EXPECT_EQ(Devs.Dev(1).Brds[4].Requests, 0u); // no current record yet
    Select(2, 4);
    TStructDev copy = Devs.Dev(2);
    Core.SendToBoard(copy, 4, "\x01");
    EXPECT_EQ(Devs.Dev(2).Brds[4].Requests, 1u);
    EXPECT_EQ(copy.Brds[4].Requests, 0u);
    EXPECT_EQ(View.Lines().last(),
              QStringLiteral(" >> 00230401") + QString::number(CalcCS(Bytes("00230401")), 16).toUpper());
}

TEST_F(CoreTest, PeerFilterComparesAddressesAndFollowsAddressChanges) {
    const QByteArray d = Bytes("800300014142f7");
    const struct {
        const char *CurIP;
        const char *Peer;
        quint16 Port;
        bool Queued;
    } cases[] = {
        {"127.0.0.2", "127.0.0.2", 12348, true},
        {"127.0.0.2", "::ffff:127.0.0.2", 12348, true}, // a dual-stack report of the same address
        {"127.0.0.2", "127.0.0.2", 12349, false},
        {"127.0.0.2", "127.0.0.3", 12348, false},
        {"010.001.000.255", "10.1.0.255", 12348, true},
        {"1.2.3.4.", "1.2.3.4", 12348, true},
        {"127.0.0.3", "127.0.0.2", 12348, false}, // after the switch, the old address is dropped
    };
    for (const bool debug : {true, false}) {
        St.DebugMode = debug;
        for (const auto &c : cases) {
            St.RxCount = 0;
            View.Log.clear();
            Core.SetCurIP(QString::fromLatin1(c.CurIP));
            Core.UDPsrvUDPRead(d, QHostAddress(QString::fromLatin1(c.Peer)), c.Port);
            EXPECT_EQ(St.RxCount, c.Queued ? 1 : 0) << c.CurIP << " " << c.Peer;
            // A dropped datagram leaves only a debug line.
            QStringList expected;
            if (!c.Queued && debug) {
                QHostAddress p(QString::fromLatin1(c.Peer));
                expected.append(QStringLiteral("  <<Remote ") + QHostAddress(p.toIPv4Address()).toString() +
                                u':' + QString::number(c.Port));
            }
            EXPECT_EQ(View.Lines(), expected) << c.CurIP << " " << c.Peer << " " << debug;
        }
    }
    // The address is also taken as it was stored behind the core's back.
    St.CurIP = QStringLiteral("127.0.0.7");
    St.RxCount = 0;
    Core.UDPsrvUDPRead(d, QHostAddress(QStringLiteral("127.0.0.7")), 12348);
    EXPECT_EQ(St.RxCount, 1);
    EXPECT_EQ(Core.SetCurIP(QStringLiteral("010.001.000.255")), QStringLiteral("10.1.0.255"));
}

TEST_F(CoreTest, QueueKeepsSixteenAndLogsTheRest) {
    for (int i = 0; i < 18; ++i)
        Core.UDPsrvUDPRead(WithCS(Bytes("8003") + QByteArray(1, char(i))),
                           QHostAddress(QStringLiteral("127.0.0.2")), 12348);
    EXPECT_EQ(St.RxCount, 16);
    EXPECT_EQ(View.Lines(), (QStringList{QStringLiteral("Udp err ovfl"), QStringLiteral("Udp err ovfl")}));
    View.Log.clear();
    Core.TimerRecvTimer();
    EXPECT_EQ(St.RxCount, 0);
    QStringList got = View.Lines().filter(QStringLiteral("<< GET inf"));
    ASSERT_EQ(got.size(), 16);
    for (int i = 0; i < 16; ++i) // oldest first
        EXPECT_TRUE(got[i].contains(QStringLiteral("8003%1").arg(i, 2, 16, QLatin1Char('0')).toUpper())) << i;
}

// Through the socket: a flood from a stranger is taken a bounded number of datagrams at each turn
// of the event loop, the rest at the turns after, each dropped with its debug line and counted
// nowhere, while the device's answers are queued.
TEST_F(CoreTest, TheSocketIsReadABoundedNumberATurnAndStrangersAreDropped) {
    const QHostAddress device(QStringLiteral("127.0.13.2")), stranger(QStringLiteral("127.0.13.9"));
    Core.SetLocalAddress(QHostAddress(QStringLiteral("127.0.0.1")));
    Core.SetCurIP(device.toString());
    St.SrvPort = 0;
    St.DebugMode = true;
    Core.StartUdpServer();
    ASSERT_TRUE(Core.UdpActive());
    QUdpSocket dev, otherPort, flood;
    ASSERT_TRUE(dev.bind(device, DevPort));
    ASSERT_TRUE(otherPort.bind(device, DevPort + 1));
    ASSERT_TRUE(flood.bind(stranger, DevPort));
    const QHostAddress to(QStringLiteral("127.0.0.1"));
    const quint16 port = Core.BoundPort();
    const int floodCount = 3 * RxReadsPerTurn + 5;
    const QByteArray answer = WithCS(Bytes("8043150000"));
    View.Log.clear();
    for (int i = 0; i < floodCount; ++i)
        ASSERT_EQ(flood.writeDatagram(answer, to, port), answer.size());
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(dev.writeDatagram(WithCS(Bytes("8003") + QByteArray(1, char(i))), to, port), 4);
    ASSERT_EQ(otherPort.writeDatagram(answer, to, port), answer.size());

    const auto taken = [&] { return int(View.Log.size()) + St.RxCount; };
    int most = 0;
    QElapsedTimer t;
    t.start();
    while (taken() < floodCount + 4 && t.elapsed() < 10000) {
        const int before = taken();
        QCoreApplication::processEvents();
        most = qMax(most, taken() - before);
    }
    EXPECT_EQ(taken(), floodCount + 4);
    EXPECT_LE(most, RxReadsPerTurn);
    EXPECT_EQ(St.RxCount, 3);
    EXPECT_EQ(St.RxQueue[3], WithCS(Bytes("800302")));
    const QStringList lines = View.Lines();
    EXPECT_EQ(lines.count(QStringLiteral("  <<Remote 127.0.13.9:12348")), floodCount);
    EXPECT_EQ(lines.count(QStringLiteral("  <<Remote 127.0.13.2:12349")), 1);
    EXPECT_EQ(Devs.Dev(1).Used, 0);
    Core.StopUdpServer();
}

// The device's answers behind a flood that came while the thread was busy are still there: the
// socket's buffer holds far more than the system's default of some 256 small datagrams. Where the
// system grants less than asked for, the start says so in the log.
TEST_F(CoreTest, TheDevicesAnswersOutlastAFloodWhileTheThreadIsBusy) {
    // Addresses of its own: the bounded-read test binds the same port and may run at the same time.
    const QHostAddress device(QStringLiteral("127.0.14.2")), stranger(QStringLiteral("127.0.14.9"));
    Core.SetLocalAddress(QHostAddress(QStringLiteral("127.0.0.1")));
    Core.SetCurIP(device.toString());
    St.SrvPort = 0;
    View.Log.clear();
    Core.StartUdpServer();
    ASSERT_TRUE(Core.UdpActive());
    const int granted = Core.RxBufferSize();
    const QStringList start = View.Lines().filter(QStringLiteral("UDP: буфер приёма"));
    if (granted >= RxBufferBytes) {
        EXPECT_TRUE(start.isEmpty()) << start.join(u'|').toStdString();
    } else {
        ASSERT_EQ(start.size(), 1);
        EXPECT_EQ(start[0],
                  QStringLiteral("UDP: буфер приёма %1 байт из %2").arg(granted).arg(RxBufferBytes));
    }
    // Each small datagram costs the buffer about 832 bytes; a fifth of a second of a flood of
    // 50,000 a second then needs some 8.3 MB, which an unprivileged program may not be granted.
    const int floodCount = 10000;
    if (SystemGrantsRxBuffer() < floodCount * 1024)
        GTEST_SKIP() << "the system grants no receive buffer for " << floodCount << " datagrams";

    QUdpSocket dev, flood;
    ASSERT_TRUE(dev.bind(device, DevPort));
    ASSERT_TRUE(flood.bind(stranger, DevPort));
    const QHostAddress to(QStringLiteral("127.0.0.1"));
    const quint16 port = Core.BoundPort();
    const QByteArray junk = WithCS(Bytes("8043150000"));
    for (int i = 0; i < floodCount; ++i)
        ASSERT_EQ(flood.writeDatagram(junk, to, port), junk.size());
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(dev.writeDatagram(WithCS(Bytes("8003") + QByteArray(1, char(i))), to, port), 4);
    QElapsedTimer t;
    t.start();
    while (St.RxCount < 3 && t.elapsed() < 10000)
        QCoreApplication::processEvents();
    ASSERT_EQ(St.RxCount, 3);
    EXPECT_EQ(St.RxQueue[3], WithCS(Bytes("800302")));
    Core.StopUdpServer();
}

TEST_F(CoreTest, DrainEndsEmptyWhenOneAnswerRaises) {
    TwoLevels();
    Select(1, 4);
    St.PendDir = 1;
    int calls = 0;
    Core.SetBoardDecoder(4, [&](quint16, TStructDev &, const QByteArray &P, quint8) -> bool {
        ++calls;
        if (quint8(P[0]) == 0xEE) throw ERangeError(QStringLiteral("boom"));
        return true;
    });
    const QHostAddress peer(QStringLiteral("127.0.0.2"));
    Core.UDPsrvUDPRead(WithCS(Bytes("8043ee00")), peer, 12348);
    Core.UDPsrvUDPRead(WithCS(Bytes("80430100")), peer, 12348);
    EXPECT_THROW(Core.TimerRecvTimer(), ERangeError);
    EXPECT_EQ(St.RxCount, 0);
    EXPECT_EQ(calls, 2); // the answer behind the failing one is still parsed
    Core.TimerRecvTimer();
    EXPECT_EQ(calls, 2);
}

TEST_F(CoreTest, PortFallBackAndAllTaken) {
    Core.SetLocalAddress(QHostAddress(QStringLiteral("127.0.0.1")));
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const quint16 base = probe.localPort();
    probe.close();

    St.SrvPort = base;
    Core.StartUdpServer();
    EXPECT_TRUE(Core.UdpActive());
    EXPECT_EQ(View.Panels[2], QStringLiteral("UDP:%1->12348").arg(base));
    EXPECT_TRUE(Dlg.Messages.isEmpty());
    EXPECT_EQ(View.IPCaption, QStringLiteral("127.0.0.2"));
    Core.StopUdpServer();
    EXPECT_FALSE(Core.UdpActive());
    EXPECT_EQ(View.Panels[2], QStringLiteral("UDP сервер остановлен"));

    QUdpSocket taken[4];
    ASSERT_TRUE(taken[0].bind(QHostAddress(QStringLiteral("127.0.0.1")), base));
    Core.StartUdpServer();
    EXPECT_EQ(St.SrvPort, base + 1);
    EXPECT_EQ(View.Panels[2], QStringLiteral("UDP:%1->12348").arg(base + 1));
    ASSERT_EQ(Dlg.Messages.size(), 1);
    EXPECT_EQ(Dlg.Messages[0].Text,
              QStringLiteral("Настроенный порт занят, старт программы на порту: %1").arg(base + 1));
    EXPECT_EQ(Dlg.Messages[0].Kind, TMsgKind::Warning);
    Core.StopUdpServer();

    St.SrvPort = base;
    for (int i = 1; i < 4; ++i)
        ASSERT_TRUE(taken[i].bind(QHostAddress(QStringLiteral("127.0.0.1")), quint16(base + i)));
    Dlg.Messages.clear();
    Core.StartUdpServer();
    EXPECT_FALSE(Core.UdpActive());
    EXPECT_EQ(St.SrvPort, base);
    EXPECT_EQ(View.Panels[2], QStringLiteral("UDP:%1 занят").arg(base));
    ASSERT_EQ(Dlg.Messages.size(), 1);
    EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Порты заняты %1..%2").arg(base).arg(base + 3));
    Core.SendPacketCS({}); // an inactive server only logs
    EXPECT_EQ(View.Lines().last(), QStringLiteral(" >> FF"));
}
