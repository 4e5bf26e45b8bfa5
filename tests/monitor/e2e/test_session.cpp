// Whole sessions: the monitor's windows and a simulated chain of devices on loopback. The chain
// appears in the tree, a click opens a device and shows its attributes, a write renames it in the
// simulator and in the tree, and a change of address brings another chain.
#include "CoreAccess.h"
#include "DevSim.h"
#include "MainFixture.h"
#include "SimPump.h"

#include <QElapsedTimer>

namespace {
class Session : public MainTest {
protected:
    int Parsed = 0;

    // Lets the datagrams in flight arrive (every request reached the simulator and every answer
    // it sent is queued, at most Ms of waiting), then drains the queue.
    void Pump(const TDevSim &Sim, int Ms = 2000) {
        PumpAnswers(F->Core, Sim, int(Sent().size()), Parsed, Ms);
    }
    void Second(const TDevSim &Sim) {
        for (int i = 0; i < 10; ++i)
            F->Core.TimerCommonTimer();
        Pump(Sim);
    }
    int Used() const {
        int n = 0;
        for (int d = 1; d <= MaxDevs; ++d)
            n += TCoreAccess::Devs(F->Core).Dev(d).Used;
        return n;
    }
    int Find(const TDevSim &Sim, int SimIndex) const {
        const TSimDevice &s = Sim.Chain.Devices[SimIndex];
        for (int d = 1; d <= MaxDevs; ++d)
            if (TCoreAccess::Devs(F->Core).Dev(d).Used && TCoreAccess::Devs(F->Core).Dev(d).Name == s.Name)
                return d;
        return 0;
    }
    void Discover(const TDevSim &Sim, int Count) {
        for (int s = 0; s < 80 && Used() < Count; ++s)
            Second(Sim);
        ASSERT_EQ(Used(), Count);
    }
};

TEST_F(Session, TheChainAppearsAndADeviceIsOpenedAndRenamed) {
    TDevSim sim(TSimChain::Preset(6), QHostAddress(QStringLiteral("127.0.6.2")));
    ASSERT_TRUE(sim.Start());
    Start(Ini(QStringLiteral("127.0.6.2")));
    Discover(sim, 6);

    // Every simulated device has its node under the channel of its master.
    const TSimChain &c = sim.Chain;
    for (int i = 0; i < c.Devices.size(); ++i) {
        const int d = Find(sim, i);
        ASSERT_GT(d, 0) << c.Devices[i].Name.toStdString();
        ASSERT_NE(DevNode(d), nullptr);
        EXPECT_EQ(TTreeView::Text(DevNode(d)), c.Devices[i].Name);
        for (int ch = 1; ch <= 3; ++ch) {
            const int child = c.Devices[i].Child[std::size_t(ch)];
            if (child >= 0) {
                EXPECT_EQ(DevNode(Find(sim, child))->parent(), ChNode(d, ch));
            }
        }
    }
    EXPECT_EQ(DevNode(1)->parent(), nullptr);
    EXPECT_EQ(F->TopBar->ButIP->Caption(), c.Devices[0].Name);
    EXPECT_EQ(TCoreAccess::St(F->Core).IPNames[1], c.Devices[0].Name);

    // A click opens a device behind a channel and shows its attributes.
    const int d = Find(sim, 4);
    ClickNode(DevNode(d));
    Pump(sim);
    ASSERT_TRUE(F->DevPanel->PanDevPar->Visible());
    EXPECT_EQ(F->DevPanel->EditName->Text(), c.Devices[4].Name);
    EXPECT_EQ(F->DevPanel->cbID->ItemIndex(), c.Devices[4].ID - 1);
    EXPECT_EQ(F->DevPanel->Caption(), TCoreAccess::Devs(F->Core).DevPath(d));
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Атрибуты прочитаны"));

    // The network page reads the device's settings.
    F->DevPanel->TabsBlock->setCurrentWidget(F->DevPanel->TabETH);
    Pump(sim);
    EXPECT_EQ(F->DevPanel->EditIP->Text(), QStringLiteral("10.0.0.14"));
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда чтения исполнена"));

    // An attribute write renames it in the simulator and in the tree.
    F->DevPanel->TabsBlock->setCurrentWidget(F->DevPanel->TabAttr);
    Pump(sim);
    F->DevPanel->EditName->SetText(QStringLiteral("Блок Тест"));
    QTest::mouseClick(F->TopBar->ButWR, Qt::LeftButton);
    Pump(sim);
    EXPECT_EQ(sim.Chain.Devices[4].Name, QStringLiteral("Блок Тест"));
    EXPECT_EQ(TTreeView::Text(DevNode(d)), QStringLiteral("Блок Тест"));
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Атрибуты записаны"));
    EXPECT_EQ(TCoreAccess::Devs(F->Core).Dev(d).Name, QStringLiteral("Блок Тест"));
}

TEST_F(Session, AnotherAddressBringsItsOwnChain) {
    TSimChain one;
    one.AddRoot(2, QStringLiteral("Первый"));
    one.Add(0, 1, 4, 2, QStringLiteral("За первым"));
    TSimChain two;
    two.AddRoot(7, QStringLiteral("Второй"));
    TDevSim a(one, QHostAddress(QStringLiteral("127.0.6.3")));
    TDevSim b(two, QHostAddress(QStringLiteral("127.0.6.4")));
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    Start(Ini(QStringLiteral("127.0.6.3")));
    Discover(a, 2);
    Dlg.Inputs = {QStringLiteral("127.0.6.4")};
    F->MenuNewIP->Click();
    EXPECT_EQ(F->DevTree->Count(), 0);
    Parsed = 0;
    for (int s = 0; s < 5 && Used() < 1; ++s) {
        for (int i = 0; i < 10; ++i)
            F->Core.TimerCommonTimer();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        F->Core.TimerRecvTimer();
    }
    ASSERT_EQ(Used(), 1);
    EXPECT_EQ(TCoreAccess::Devs(F->Core).Dev(1).Name, QStringLiteral("Второй"));
    EXPECT_EQ(F->TopBar->ButIP->Caption(), QStringLiteral("Второй"));
    EXPECT_EQ(TCoreAccess::St(F->Core).IPList[1], QStringLiteral("127.0.6.4"));
    EXPECT_EQ(TCoreAccess::St(F->Core).IPNames[1], QStringLiteral("Второй"));
    EXPECT_EQ(TCoreAccess::St(F->Core).IPList[2], QStringLiteral("127.0.6.3"));
    EXPECT_EQ(TCoreAccess::St(F->Core).IPNames[2], QStringLiteral("Первый"));
}

TEST_F(Session, WithItsOwnTimersTheMonitorFindsTheChain) {
    TDevSim sim(TSimChain::Preset(3), QHostAddress(QStringLiteral("127.0.6.5")));
    ASSERT_TRUE(sim.Start());
    WriteIni(Ini(QStringLiteral("127.0.6.5")));
    TMonitorPlaces p;
    p.ProgramPath = ProgramPath();
    p.AppDir = Dir.path();
    p.LocalAddress = QHostAddress(QHostAddress::LocalHost);
    W = std::make_unique<TAppWindows>(p, Dlg, Clock);
    F = W->Fmain.get();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000 && Used() < 3)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Used(), 3);
    EXPECT_EQ(F->DevTree->topLevelItemCount(), 1);
    EXPECT_EQ(TTreeView::Text(F->DevTree->topLevelItem(0)), sim.Chain.Devices[0].Name);
}
} // namespace
