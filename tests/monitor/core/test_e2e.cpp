// The core against the device simulator over loopback: discovery of a chain, the device
// commands, board answers, the peer filter and the simulator's faults.
#include "CoreFixture.h"
#include "DevSim.h"
#include "SimPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace {
// A core bound to an ephemeral port and a simulator at its own loopback address.
class E2E : public ::testing::Test {
protected:
    TRecView View;
    TCoreRig Rig{View};
    TScriptedDialogs &Dlg = Rig.Dlg;
    TMonitorCore &Core = Rig.Core;
    TMonitorState &St = Rig.St;
    TDevModel &Devs = Rig.Devs;
    int Parsed = 0;

    void StartCore(const QString &DevIP) {
        St.SrvPort = 0;
        Core.UpdateStatusBar();
        Core.SetCurIP(DevIP);
        Core.StartUdpServer();
        ASSERT_TRUE(Core.UdpActive());
    }
    int Sent() const { return int(View.Lines().filter(QStringLiteral(" >> ")).size()); }
    // Lets the datagrams in flight arrive: every request reached the simulator and every answer it
    // sent is queued (at most Ms of waiting), then drains the queue.
    void Pump(const TDevSim &Sim, int Ms = 2000) { PumpAnswers(Core, Sim, Sent(), Parsed, Ms); }
    // One second of the common timer, then the answers.
    void Second(const TDevSim &Sim) {
        for (int i = 0; i < 10; ++i)
            Core.TimerCommonTimer();
        Pump(Sim);
    }
    int UsedDevs() const {
        int n = 0;
        for (int k = 1; k <= MaxDevs; ++k)
            n += Core.Dev(k).Used;
        return n;
    }
    void Open(int Dev) {
        St.CurDev = Dev;
        St.CurDevPtr = quint16(Dev);
        St.CurBrd = 0;
        St.PendCmd = 1;
        St.PendDir = 1;
        St.PendDev = quint16(Dev);
        Core.SendPacketCS(DevRequest(Devs.Dev(Dev).IdRoute));
    }
};
} // namespace

TEST_F(E2E, DiscoversAChainOfFourteenDevices) {
    TDevSim sim(TSimChain::Preset(14), QHostAddress(QStringLiteral("127.0.5.2")));
    ASSERT_TRUE(sim.Start());
    StartCore(QStringLiteral("127.0.5.2"));
    St.AutoFindMax = 255;
    int secs = 0;
    while (UsedDevs() < 14 && secs < 60) {
        Second(sim);
        ++secs;
    }
    ASSERT_EQ(UsedDevs(), 14);
    // Every simulated device is known by its ID route, and the tree was told of each one.
    EXPECT_EQ(View.Added.size(), 14);
    for (const TSimDevice &d : sim.Chain.Devices) {
        bool found = false;
        for (int k = 1; k <= 14; ++k)
            found |= Devs.Dev(k).ID == d.ID && Devs.Dev(k).Name == d.Name;
        EXPECT_TRUE(found) << d.Name.toStdString();
    }
    EXPECT_EQ(View.IPCaption, sim.Chain.Devices[0].Name);
    // The rest of the pairs are probed once each, then discovery is quiet.
    for (int i = 0; i < 50; ++i)
        Second(sim);
    EXPECT_EQ(St.AutoStep, 42);
    EXPECT_EQ(UsedDevs(), 14);
    const int before = sim.Requests;
    Second(sim);
    EXPECT_EQ(sim.Requests, before);
}

TEST_F(E2E, DeviceCommandsAgainstTheSimulator) {
    TSimChain chain;
    chain.AddRoot(3, QStringLiteral("Корень"));
    chain.Add(0, 2, 5, 1, QStringLiteral("Узел"));
    chain.Devices[0].Net.Community = "public";
    chain.Devices[1].Net.HasSnmp = false;
    TDevSim sim(chain, QHostAddress(QStringLiteral("127.0.5.3")));
    ASSERT_TRUE(sim.Start());
    StartCore(QStringLiteral("127.0.5.3"));
    St.AutoFindMax = 3;
    for (int i = 0; i < 4; ++i)
        Second(sim);
    ASSERT_EQ(UsedDevs(), 2);

    Open(2);
    Pump(sim);
    ASSERT_EQ(View.Attrs.size(), 1);
    EXPECT_EQ(View.Attrs[0].Name, QStringLiteral("Узел"));
    EXPECT_TRUE(View.Attrs[0].Opened);
    EXPECT_EQ(View.Attrs[0].DevPathText, QStringLiteral("[Корень] к.2---к.1 [Узел]"));

    // Network read: the device without SNMP fields.
    TDevPageValues v;
    QString err;
    St.PendDir = 1;
    Core.SendPacketCS(Core.BuildDevCmd(TDevPage::TabETH, v, err));
    Pump(sim);
    ASSERT_EQ(View.Nets.size(), 1);
    EXPECT_FALSE(View.Nets[0].HasSnmp);
    EXPECT_EQ(View.Nets[0].IP, QStringLiteral("10.0.0.5"));

    // Network write of the root with SNMP: taken by the device, shown back, community masked.
    Open(1);
    Pump(sim);
    v = {};
    v.MAC = QStringLiteral("BEEF");
    v.VLAN = QStringLiteral("42");
    v.IP = QStringLiteral("10.1.2.3");
    v.Mask = QStringLiteral("255.0.0.0");
    v.GW = QStringLiteral("10.0.0.1");
    v.SnmpShown = v.SnmpEnabled = true;
    v.SnmpIP = QStringLiteral("10.9.9.9");
    v.SnmpComm = QStringLiteral("s3cret");
    St.PendDir = 2;
    Core.SendPacketCS(Core.BuildDevCmd(TDevPage::TabETH, v, err));
    Pump(sim);
    ASSERT_TRUE(err.isEmpty());
    ASSERT_EQ(View.Nets.size(), 2);
    EXPECT_EQ(View.Nets[1].MAC, QStringLiteral("BEEF"));
    EXPECT_EQ(View.Nets[1].VLAN, QStringLiteral("42"));
    EXPECT_EQ(View.Nets[1].SnmpComm, QStringLiteral("s3cret"));
    EXPECT_TRUE(View.Nets[1].SnmpEnabled);
    EXPECT_EQ(View.Status.last().first, QStringLiteral("[10:20:30] Команда записи исполнена"));
    for (const QString &l : View.Log)
        EXPECT_FALSE(l.contains(QStringLiteral("733363726574"))) << l.toStdString();

    // The remote device takes a new ID and is registered again beside its old record.
    Open(2);
    Pump(sim);
    v = {};
    v.IdIndex = 8;
    v.Name = QStringLiteral("Новый");
    St.PendDir = 2;
    Core.SendPacketCS(Core.BuildDevCmd(TDevPage::TabAttr, v, err));
    Pump(sim);
    ASSERT_EQ(UsedDevs(), 3);
    EXPECT_EQ(Devs.Dev(3).ID, 9);
    EXPECT_EQ(Devs.Dev(3).IdRoute, QByteArray("\3\2\0\x09", 4));
    EXPECT_EQ(Devs.Dev(3).Name, QStringLiteral("Новый"));
}

TEST_F(E2E, BoardAnswersReachTheirSlot) {
    TSimChain chain;
    chain.AddRoot(3, QStringLiteral("A"));
    chain.Devices[0].Boards[4] = QByteArray::fromHex("0100");
    chain.Devices[0].Boards[8] = QByteArray::fromHex("0300");
    TDevSim sim(chain, QHostAddress(QStringLiteral("127.0.5.4")));
    ASSERT_TRUE(sim.Start());
    StartCore(QStringLiteral("127.0.5.4"));
    St.AutoFindMax = 0;
    Second(sim);
    ASSERT_EQ(UsedDevs(), 1);
    int decoded = 0;
    Core.SetBoardDecoder(4,
                         [&](quint16, TStructDev &, const QByteArray &, quint8) { return ++decoded, true; });
    St.CurDev = 1;
    St.CurDevPtr = 1;
    St.CurBrd = 4;
    St.CurBrdPtr = 4;
    St.PendDir = 1;
    St.PendCmd = 1;
    Core.SendToBoard(Devs.Dev(1), 4, "\x01");
    Core.SendToBoard(Devs.Dev(1), 5, "\x03"); // the filter board answers too
    Pump(sim);
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(Devs.Dev(1).Brds[4].Requests, 1u);
    EXPECT_EQ(Devs.Dev(1).Brds[4].Answers, 1u);
    EXPECT_EQ(Devs.Dev(1).Brds[5].Answers, 1u);
    EXPECT_TRUE(View.Has(QStringLiteral(" Unknown brd")));
    EXPECT_EQ(View.Status.size(), 1);
    EXPECT_EQ(View.Status[0].second, 0x008000u);
}

TEST_F(E2E, FaultsAndThePeerFilter) {
    TSimChain chain;
    chain.AddRoot(3, QStringLiteral("A"));
    TDevSim sim(chain, QHostAddress(QStringLiteral("127.0.5.5")));
    ASSERT_TRUE(sim.Start(QHostAddress(QStringLiteral("127.0.5.6"))));
    TDevSim other(chain, QHostAddress(QStringLiteral("127.0.5.7")));
    ASSERT_TRUE(other.Start());
    StartCore(QStringLiteral("127.0.5.5"));
    St.AutoFindMax = 0;
    St.DebugMode = true;

    const struct {
        double TSimFaults::*Fault;
        const char *Line;
        int Queued;
    } cases[] = {
        {&TSimFaults::Drop, "", 0},
        {&TSimFaults::WrongPort, "  <<Remote 127.0.5.5:12349", 0},
        {&TSimFaults::WrongAddr, "  <<Remote 127.0.5.6:12348", 0},
        {&TSimFaults::BadCS, "   cs err", 1},
        {&TSimFaults::Duplicate, "", 2},
    };
    for (const auto &c : cases) {
        sim.Faults = {};
        sim.Faults.*c.Fault = 1;
        View.Log.clear();
        Core.SendPacketCS(ProbeRequest({}));
        Pump(sim, c.Queued < (c.Fault == &TSimFaults::Duplicate ? 2 : 1) ? 300 : 2000);
        EXPECT_EQ(View.Lines().filter(QStringLiteral("<< GET inf")).size(), c.Queued) << c.Line;
        if (*c.Line) {
            EXPECT_TRUE(View.Has(QString::fromLatin1(c.Line))) << c.Line;
        }
        EXPECT_EQ(UsedDevs(), c.Fault == &TSimFaults::Duplicate ? 1 : 0);
    }

    // After the switch to another address, the old device's answers are dropped.
    sim.Faults = {};
    Core.SetCurIP(QStringLiteral("127.0.5.7"));
    Devs.InitAll();
    View.Log.clear();
    // The answers counted so far came from the first simulator; the other one has sent none.
    Parsed = 0;
    Core.SendPacketCS(ProbeRequest({}));
    Pump(other);
    EXPECT_EQ(UsedDevs(), 1);
    // A late answer of the old device.
    const QList<QByteArray> late = sim.Answer(QByteArray::fromHex("000ff0"));
    ASSERT_EQ(late.size(), 1);
    sim.Stop();
    QUdpSocket oldDev;
    ASSERT_TRUE(oldDev.bind(QHostAddress(QStringLiteral("127.0.5.5")), 12348));
    oldDev.writeDatagram(late[0], QHostAddress(QStringLiteral("127.0.0.1")), Core.BoundPort());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 500 && !View.Has(QStringLiteral("  <<Remote 127.0.5.5:12348")))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(View.Has(QStringLiteral("  <<Remote 127.0.5.5:12348")));
    EXPECT_EQ(St.RxCount, 0);
}

TEST_F(E2E, TheSimulatorProgramPlaysAChainThatIsDiscovered) {
    QProcess p;
    p.start(QStringLiteral(DEVSIM_PATH), {QStringLiteral("--addr"), QStringLiteral("127.0.5.9"),
                                          QStringLiteral("--preset"), QStringLiteral("4")});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForReadyRead(5000)); // it reports once bound
    StartCore(QStringLiteral("127.0.5.9"));
    St.AutoFindMax = 255;
    for (int s = 0; s < 40 && UsedDevs() < 4; ++s) {
        for (int i = 0; i < 10; ++i)
            Core.TimerCommonTimer();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Core.TimerRecvTimer();
    }
    EXPECT_EQ(UsedDevs(), 4);
    EXPECT_EQ(Devs.Dev(1).Name, QStringLiteral("Блок Центр"));
    p.terminate();
    p.waitForFinished(3000);
}

TEST_F(E2E, DiscoveryProbesTheEthernetPortOfADeviceOnAChannel) {
    // Root 3; ID 5 behind its channel 2 (upstream 1); ID 6 behind the Ethernet port of ID 5; ID 7
    // behind channel 3 of ID 5.
    TSimChain chain;
    chain.AddRoot(3, QStringLiteral("Корень"));
    const int mid = chain.Add(0, 2, 5, 1, QStringLiteral("Узел"));
    ASSERT_GE(chain.Add(mid, 0, 6, 0, QStringLiteral("Сосед")), 0);
    ASSERT_GE(chain.Add(mid, 3, 7, 1, QStringLiteral("Дальний")), 0);
    TDevSim sim(chain, QHostAddress(QStringLiteral("127.0.5.10")));
    ASSERT_TRUE(sim.Start());
    StartCore(QStringLiteral("127.0.5.10"));
    St.AutoFindMax = 255;
    St.DebugMode = true;
    for (int s = 0; s < 12; ++s)
        Second(sim);

    // The pairs of ID 5 (record 2) are its ports 0, 2 and 3; port 0 goes out as 3,2,0,0,15,0 and
    // the device there answers from 3,2,0,0,6,0.
    const QStringList l = View.Lines();
    EXPECT_TRUE(l.contains(QStringLiteral("AutoState=4 Dev=2 ch=0")));
    EXPECT_TRUE(
        l.contains(QStringLiteral(" >> ") +
                   QString::fromLatin1(WithCS(ProbeRequest(QByteArray("\3\2\0\0", 4))).toHex().toUpper())))
        << l.join(u'\n').toStdString();
    qsizetype answer = 0;
    while (answer < l.size() && !l[answer].startsWith(QStringLiteral("<< GET inf [12] 80230006")))
        ++answer;
    ASSERT_LT(answer, l.size()) << l.join(u'\n').toStdString();
    // Registration hangs a device on a hop 1..3 only: the one behind an Ethernet port is refused
    // (hop 0) and takes no record, and discovery goes on with the next ports.
    const QStringList after = l.mid(answer, 8);
    EXPECT_TRUE(after.contains(QStringLiteral("    New Root ETH/Ch DEV...")));
    EXPECT_TRUE(after.contains(QStringLiteral("  Err:4")));
    EXPECT_EQ(UsedDevs(), 3);
    QList<int> ids;
    for (int k = 1; k <= 3; ++k)
        ids.append(Devs.Dev(k).ID);
    EXPECT_EQ(ids, QList<int>({3, 5, 7}));
    EXPECT_EQ(Devs.Dev(3).RootN, 2);
    EXPECT_EQ(Devs.Dev(3).RootPort, 3);
    EXPECT_EQ(View.Added.size(), 3);
}
