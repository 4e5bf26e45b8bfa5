// The simulator's own framing, its reading of routes, the device commands it answers and the
// faults it injects.
#include "DevSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {
QByteArray H(const char *Hex) {
    return QByteArray::fromHex(Hex);
}
QByteArray CS(const QByteArray &D) {
    return D + QByteArray(1, char(SimChecksum(D)));
}

// Root 3 "A"; ID 5 "B" behind its channel 2 (upstream 3); ID 7 "C" behind channel 1 of that one
// (upstream 2); ID 9 behind channel 3 of the root on its Ethernet port; ID 6 "E" behind the
// Ethernet port of ID 5.
TSimChain Chain() {
    TSimChain c;
    c.AddRoot(3, QStringLiteral("A"));
    const int b = c.Add(0, 2, 5, 3, QStringLiteral("B"));
    c.Add(b, 1, 7, 2, QStringLiteral("C"));
    c.Add(0, 3, 9, 0, QStringLiteral("Д"));
    const int e = c.Add(b, 0, 6, 0, QStringLiteral("E"));
    c.Devices[0].Boards[4] = H("0100aa");
    c.Devices[b].Boards[5] = H("01");
    c.Devices[e].Boards[4] = H("02");
    c.Devices[0].Net.Community = "public";
    c.Devices[b].Net.HasSnmp = false;
    return c;
}
} // namespace

TEST(DevSim, ChecksumOfTheByteExamples) {
    EXPECT_EQ(SimChecksum(H("000f")), 0xF0);
    EXPECT_EQ(SimChecksum(H("004301")), 0xBB);
    EXPECT_EQ(SimChecksum(H("000311")), 0xEB);
    EXPECT_EQ(SimChecksum(H("800300014142")), 0xF7);
    EXPECT_EQ(SimChecksum({}), 0xFF);
    EXPECT_TRUE(SimChecksumOk(H("800300014142f7")));
    EXPECT_FALSE(SimChecksumOk(H("800300014142f6")));
}

TEST(DevSim, AnswersByRoute) {
    TDevSim sim(Chain(), QHostAddress::LocalHost);
    const struct {
        const char *Request; // without checksum
        const char *Answer;  // without checksum, empty for none
    } cases[] = {
        {"000f", "8003"
                 "000141"}, // root probe
        {"0003", "8003"
                 "000141"}, // open request of the root
        {"0023f000", "802350"
                     "00"
                     "030142"}, // probe into channel 2: ID 5 answers
        {"00235000", "802350"
                     "00"
                     "030142"}, // open request of ID 5
        {"0023010f", "80230107"
                     "0201"
                     "43"}, // probe into channel 1 of ID 5
        {"00230107", "80230107"
                     "0201"
                     "43"}, // ID 7 open request: 3,2,1,0,7,0
        {"0033f000", "803390"
                     "00"
                     "0001c4"}, // probe into channel 3: ID 9 on Ethernet
        {"0043"
         "01",
         "8043"
         "0100aa"}, // root modem board
        {"002305"
         "01",
         "802305"
         "01"}, // board 5 of ID 5 at 3,2,5
        {"0023000f", "80230006"
                     "000145"}, // probe into the Ethernet port of ID 5: 3,2,0,0,15,0
        {"00230006", "80230006"
                     "000145"}, // ID 6 open request: 3,2,0,0,6,0
        {"00230046"
         "01",
         "80230046"
         "02"},               // its modem board at 3,2,0,0,6,4
        {"00230016f000", ""}, // nobody behind channel 1 of ID 6
        {"0013f000", ""},     // nobody behind channel 1 of the root
        {"002301f000", ""},   // nobody behind the Ethernet port of ID 7
        {"0033000f", ""},     // the Ethernet port of ID 9 leads back to the root
        {"0004", ""},         // another first ID
        {"0063"
         "01",
         ""}, // no board at bus address 6
        {"0003"
         "ee",
         ""},         // unknown device command
        {"8003", ""}, // not a request
    };
    for (const auto &c : cases) {
        const QList<QByteArray> a = sim.Answer(CS(H(c.Request)));
        if (!*c.Answer) {
            EXPECT_TRUE(a.isEmpty()) << c.Request;
            continue;
        }
        ASSERT_EQ(a.size(), 1) << c.Request;
        EXPECT_EQ(a[0].toHex(), CS(H(c.Answer)).toHex()) << c.Request;
    }
    EXPECT_TRUE(sim.Answer(H("000ff1")).isEmpty()); // wrong checksum
}

TEST(DevSim, NetworkReadWriteAndNewIds) {
    TDevSim sim(Chain(), QHostAddress::LocalHost);
    EXPECT_EQ(sim.Answer(CS(H("000311")))[0].toHex(), CS(H("8003"
                                                           "11"
                                                           "12ab"
                                                           "0100"
                                                           "0a000005"
                                                           "ffffff00"
                                                           "0a000001"
                                                           "00000000"
                                                           "7075626c6963"))
                                                          .toHex());
    // Without SNMP fields the answer ends after the gateway.
    EXPECT_EQ(sim.Answer(CS(H("00235000"
                              "11")))[0]
                  .size(),
              1 + 3 + 17 + 1);
    // A write is taken and echoed.
    const QByteArray w = H("000311"
                           "3456"
                           "0a00"
                           "0a000006"
                           "ffff0000"
                           "0a0000fe"
                           "0a000009") +
                         "abc";
    EXPECT_EQ(sim.Answer(CS(w))[0].toHex(), CS(H("8003") + w.mid(2)).toHex());
    EXPECT_EQ(sim.Chain.Devices[0].Net.Vlan, 10);
    // A new ID: the device answers from its new route and no longer from the old one.
    EXPECT_EQ(sim.Answer(CS(H("00235000"
                              "08"
                              "4e")))[0]
                  .toHex(),
              CS(H("802380"
                   "00"
                   "0301"
                   "4e"))
                  .toHex());
    EXPECT_TRUE(sim.Answer(CS(H("00235000"))).isEmpty());
    EXPECT_FALSE(sim.Answer(CS(H("00238000"))).isEmpty());
    EXPECT_EQ(sim.Chain.Devices[1].Name, QStringLiteral("N"));
}

TEST(DevSim, WhatCanHangOnAPort) {
    TSimChain c;
    c.AddRoot(3, QStringLiteral("A"));
    const int b = c.Add(0, 2, 5, 1, QStringLiteral("B"));
    const int e = c.Add(0, 3, 9, 0, QStringLiteral("Д"));
    ASSERT_GT(b, 0);
    ASSERT_GT(e, 0);
    const struct {
        const char *Why;
        int Parent, Port, UpPort;
        bool Ok;
    } cases[] = {
        {"the root's Ethernet port leads to the monitor", 0, 0, 0, false},
        {"a channel already taken", 0, 2, 1, false},
        {"the channel that leads back", b, 1, 2, false},
        {"the Ethernet port of a device on Ethernet leads back", e, 0, 0, false},
        {"a channel cannot lead back into an Ethernet port", b, 0, 1, false},
        {"no port 4", b, 4, 0, false},
        {"no upstream port 4", b, 2, 4, false},
        {"no such parent", 7, 1, 1, false},
        {"Ethernet behind Ethernet", b, 0, 0, true},
        {"that port is taken now", b, 0, 0, false},
    };
    for (const auto &k : cases)
        EXPECT_EQ(c.Add(k.Parent, quint8(k.Port), 11, quint8(k.UpPort), QStringLiteral("X")) >= 0, k.Ok)
            << k.Why;
    EXPECT_EQ(c.Devices[b].Child[0], int(c.Devices.size()) - 1);
}

TEST(DevSim, OfflineDevicesAndTheirSubtreesAreSilent) {
    TSimChain c = Chain();
    c.Devices[1].Online = false;
    TDevSim sim(c, QHostAddress::LocalHost);
    EXPECT_TRUE(sim.Answer(CS(H("00235000"))).isEmpty());
    EXPECT_TRUE(sim.Answer(CS(H("00230107"))).isEmpty());
    EXPECT_TRUE(sim.Answer(CS(H("00230006"))).isEmpty()); // behind its Ethernet port
    EXPECT_FALSE(sim.Answer(CS(H("0003"))).isEmpty());
    c = Chain();
    c.Devices.last().Online = false;
    TDevSim sim2(c, QHostAddress::LocalHost);
    EXPECT_TRUE(sim2.Answer(CS(H("0023000f"))).isEmpty());
    EXPECT_FALSE(sim2.Answer(CS(H("00235000"))).isEmpty());
}

TEST(DevSim, PresetAndJsonChains) {
    const TSimChain p = TSimChain::Preset(14);
    ASSERT_EQ(p.Devices.size(), 14);
    int deepest = 0, onEthernet = 0;
    for (int i = 0; i < p.Devices.size(); ++i) {
        EXPECT_EQ(p.Devices[i].ID, i + 1);
        EXPECT_TRUE(p.Devices[i].Name.contains(QStringLiteral("Блок")));
        onEthernet += i > 0 && p.Devices[i].UpPort == 0;
        for (int ch = 1; ch <= 3; ++ch) {
            const int k = p.Devices[i].Child[std::size_t(ch)];
            if (k < 0) continue;
            EXPECT_NE(ch, p.Devices[i].UpPort);
            if (i > 0) deepest = std::max(deepest, 2);
            for (int g : p.Devices[k].Child)
                if (g >= 0) deepest = 3;
        }
    }
    EXPECT_EQ(deepest, 3);
    EXPECT_GT(onEthernet, 0);

    QString err;
    const TSimChain j = TSimChain::FromJson(R"({"id": 3, "name": "Блок А", "boards": {"4": "0102"},
        "children": {"2": {"id": 5, "name": "Б", "up": 1, "snmp": false, "ip": "10.0.0.7"}}})",
                                            err);
    ASSERT_EQ(j.Devices.size(), 2) << err.toStdString();
    EXPECT_EQ(j.Devices[0].Child[2], 1);
    // Port 0 of a device on a channel: the device there leads back through its Ethernet port.
    const TSimChain eth = TSimChain::FromJson(R"({"id": 3, "children": {"2": {"id": 5, "up": 1,
        "children": {"0": {"id": 6, "name": "В"}}}}})",
                                              err);
    ASSERT_EQ(eth.Devices.size(), 3) << err.toStdString();
    EXPECT_EQ(eth.Devices[1].Child[0], 2);
    EXPECT_EQ(eth.Devices[2].UpPort, 0);
    EXPECT_EQ(j.Devices[0].Boards.at(4), H("0102"));
    EXPECT_FALSE(j.Devices[1].Net.HasSnmp);
    EXPECT_EQ(j.Devices[1].Net.IP, H("0a000007"));
    for (const char *bad :
         {R"({"id": 0})", R"({"id": 3, "children": {"2": {"id": 5, "up": 7}}})",
          R"({"id": 3, "boards": {"2": "00"}})", R"({"id": 3, "ip": "x"})", "{",
          R"({"id": 3, "children": {"0": {"id": 5}}})", R"({"id": 3, "children": {"x": {"id": 5}}})",
          R"({"id": 3, "children": {"2": {"id": 5, "children": {"0": {"id": 6, "up": 2}}}}})"}) {
        err.clear();
        EXPECT_TRUE(TSimChain::FromJson(bad, err).Devices.isEmpty()) << bad;
        EXPECT_FALSE(err.isEmpty());
    }
}

namespace {
// A client socket that asks the simulator and collects what comes back within Ms.
QList<QNetworkDatagram> Ask(QUdpSocket &S, const QHostAddress &To, const QByteArray &Req, int Ms, int Want) {
    S.writeDatagram(Req, To, 12348);
    QList<QNetworkDatagram> got;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < Ms && got.size() < Want) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        while (S.hasPendingDatagrams())
            got.append(S.receiveDatagram());
    }
    return got;
}
} // namespace

TEST(DevSim, FaultInjectionOnTheWire) {
    const QHostAddress addr(QStringLiteral("127.0.3.2")), alt(QStringLiteral("127.0.3.3"));
    TDevSim sim(Chain(), addr);
    ASSERT_TRUE(sim.Start(alt));
    QUdpSocket client;
    ASSERT_TRUE(client.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const QByteArray probe = H("000ff0");

    QList<QNetworkDatagram> g = Ask(client, addr, probe, 2000, 1);
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0].senderAddress(), addr);
    EXPECT_EQ(g[0].senderPort(), 12348);
    EXPECT_TRUE(SimChecksumOk(g[0].data()));

    sim.Faults.Drop = 1;
    EXPECT_TRUE(Ask(client, addr, probe, 300, 1).isEmpty());
    sim.Faults.Drop = 0;

    sim.Faults.Duplicate = 1;
    EXPECT_EQ(Ask(client, addr, probe, 2000, 2).size(), 2);
    sim.Faults.Duplicate = 0;

    sim.Faults.BadCS = 1;
    g = Ask(client, addr, probe, 2000, 1);
    ASSERT_EQ(g.size(), 1);
    EXPECT_FALSE(SimChecksumOk(g[0].data()));
    sim.Faults.BadCS = 0;

    sim.Faults.WrongPort = 1;
    g = Ask(client, addr, probe, 2000, 1);
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0].senderPort(), 12349);
    sim.Faults.WrongPort = 0;

    sim.Faults.WrongAddr = 1;
    g = Ask(client, addr, probe, 2000, 1);
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0].senderAddress(), alt);
    sim.Faults.WrongAddr = 0;

    sim.Faults.DelayMs = 200;
    QElapsedTimer t;
    t.start();
    g = Ask(client, addr, probe, 3000, 1);
    ASSERT_EQ(g.size(), 1);
    EXPECT_GE(t.elapsed(), 200);
}

TEST(DevSim, FloodOfLongAnswers) {
    TDevSim sim(Chain(), QHostAddress(QStringLiteral("127.0.3.4")));
    for (const int size : {8192, 100, 4, 1, 9000}) {
        sim.Flood.Size = size;
        const QByteArray d = sim.FloodAnswer();
        EXPECT_EQ(d.size(), qBound(4, size, 8192)) << size;
        EXPECT_TRUE(SimChecksumOk(d)) << size;
        EXPECT_EQ(d.left(3).toHex(), "804300") << size; // the root's modem board, command 0
    }

    // Nothing until a request came; then the stream goes to its sender.
    sim.Flood = {200, 64, 60};
    ASSERT_TRUE(sim.Start());
    QUdpSocket client;
    ASSERT_TRUE(client.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(sim.FloodSent, 0);
    const QList<QNetworkDatagram> g =
        Ask(client, QHostAddress(QStringLiteral("127.0.3.4")), H("000ff0"), 10000, 21);
    ASSERT_GE(g.size(), 21);
    int flood = 0;
    for (const QNetworkDatagram &d : g)
        flood += d.data() == sim.FloodAnswer();
    EXPECT_EQ(flood, g.size() - 1); // and the probe's own answer
}
