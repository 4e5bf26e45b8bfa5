// A session with the modem board and an amplifier of a simulated device over loopback, as the
// window drives the core: open the board, read its versions, read and write its settings, watch
// the channel states with automatic reading, set its clock; read an amplifier.
#include "CoreRig.h"
#include "DevSim.h"
#include "SimPump.h"
#include "test_locale.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
class ZKSession : public ::testing::Test {
protected:
    ScopedLocale Locale{ScopedLocale::Comma()};
    TRecView View;
    TRecZKView ZKView;
    TCoreRig Rig{View, &ZKView};
    TFixedClock &Clock = Rig.Clock;
    TMonitorCore &Core = Rig.Core;
    TMonitorState &St = Rig.St;
    TDevModel &Devs = Rig.Devs;
    TZKBoard &ZK = Rig.ZK;
    TDevSim Sim{Chain(), QHostAddress(QStringLiteral("127.0.10.2"))};
    int Parsed = 0;

    static TSimChain Chain() {
        TSimChain c = TSimChain::Preset(1);
        c.Devices[0].ZK.ZK->Clock = TSimZK::NeverSet;
        return c;
    }
    void SetUp() override {
        // The window's automatic read presses the read button; the core shows the modem panel.
        View.OnAutoRead = [this] { Click(TSenderId::ButRD); };
        Sim.LocalNow = [this] { return LocalUnixTime(Clock.Now()); };
        ASSERT_TRUE(Sim.Start());
        St.SrvPort = 0;
        Core.UpdateStatusBar();
        Core.SetCurIP(QStringLiteral("127.0.10.2"));
        Core.StartUdpServer();
        ASSERT_TRUE(Core.UdpActive());
    }
    void Pump() { PumpAnswers(Core, Sim, View.Sent, Parsed); }
    TDispatcher::TResult Click(TSenderId Sender, const TBoardValues &V = {}) {
        const TDispatcher::TResult r = Rig.Press(Sender, V);
        Pump();
        return r;
    }
    // A board button or a page of the modem panel, as the window's page change does it.
    void Board(quint8 Slot) {
        Core.SelectBoard(Slot);
        Core.ShowBoardPanel(St.CurDev, Slot);
        Click(TSenderId::ButRD);
    }
    void Page(TZKPage P) {
        Core.SetZKPage(P);
        Core.ShowBoardPanel(St.CurDev, St.CurBrd);
        if (P != TZKPage::TabZKdump) Click(TSenderId::ButRD);
    }
    const TZKPanelView &Panel() {
        ZK.ShowZK(St.CurDev, SlotZK);
        return ZKView.Panels.last();
    }
};
} // namespace

TEST_F(ZKSession, TheModemBoardAndAnAmplifierOfASimulatedDevice) {
    for (int s = 0; s < 5 && Devs.Dev(1).Used == 0; ++s) {
        for (int i = 0; i < 10; ++i)
            Core.TimerCommonTimer();
        Pump();
    }
    ASSERT_EQ(Devs.Dev(1).Used, 1);
    Core.SelectNode(1, 0);
    Core.OpenDevice();
    Pump();
    const TStructDev &d = Core.Dev(1);

    // The modem board opens on its versions.
    Board(SlotZK);
    EXPECT_EQ(St.ZKPage, TZKPage::TabZK_FW);
    EXPECT_EQ(d.Brds[SlotZK].VerMajor, 11);
    EXPECT_TRUE(Panel().PagesShown);
    EXPECT_EQ(Panel().VersionText, QStringLiteral("Версия программы MCU:11  FPGA:2"));

    // Its settings, read and written back with other values.
    Page(TZKPage::TabZKcfgCH);
    EXPECT_EQ(St.RWStatusText, QStringLiteral("[10:20:30] Команда чтения исполнена"));
    const TZKPanelView cfg = ZKView.Controls;
    EXPECT_NEAR(cfg.TxLevel, -8.4, 1e-9);
    ASSERT_TRUE(cfg.Ch[1].Load && cfg.Ch[2].Load && cfg.Ch[3].Load);
    EXPECT_TRUE(cfg.Ch[1].LoadRateMax);
    EXPECT_EQ(cfg.Ch[1].Mode, 2);
    EXPECT_NEAR(cfg.Ch[1].Rate, 20.0, 1e-9);
    TBoardValues v;
    v.Of<TZKValues>().TxLevel = -12.0;
    v.Of<TZKValues>().RxLevel = cfg.RxLevel;
    v.Of<TZKValues>().AgcLevel = cfg.AgcLevel;
    v.Of<TZKValues>().AggrMode = 3;
    for (std::size_t c = 1; c <= 3; ++c) {
        const TZKChannelSettingsView &s = cfg.Ch[c];
        v.Of<TZKValues>().Ch[c] = {s.TxEn, s.TxFreq, s.RxFreq, s.Mode, s.MonEoc, s.Noise, s.Rate, s.RateMax};
    }
    v.Of<TZKValues>().Ch[1].TxFreq = 700;
    v.Of<TZKValues>().Ch[1].Rate = 30.0;
    v.Of<TZKValues>().Ch[1].RateMax = 38.2;
    v.Of<TZKValues>().Ch[2].TxEn = false;
    Click(TSenderId::ButWR, v);
    EXPECT_EQ(St.RWStatusText, QStringLiteral("[10:20:30] Команда записи исполнена"));
    const TZKPanelView &after = ZKView.Controls;
    EXPECT_NEAR(after.TxLevel, -12.0, 1e-9);
    EXPECT_EQ(after.AggrMode, 3);
    EXPECT_EQ(after.Ch[1].TxFreq, 700);
    EXPECT_NEAR(after.Ch[1].Rate, 30.0, 1e-9);
    EXPECT_FALSE(after.Ch[2].TxEn);
    EXPECT_EQ(Sim.Chain.Devices[0].ZK.ZK->Ch[0].TxWord, 0x8000 | 700);

    // The channel states, refreshed every second by the automatic read.
    Page(TZKPage::TabZKStateCH);
    ASSERT_TRUE(Core.AutoReadAllowed());
    Core.SetAutoReadPeriod(QStringLiteral("1"), 1, true);
    const TZKPanelView &st = Panel();
    EXPECT_EQ(st.State[1].Rows[1], QStringLiteral("приём данных"));
    EXPECT_EQ(st.State[1].Rows[3], QStringLiteral("цифр.ведущий"));
    EXPECT_EQ(st.State[1].Rows[4], QStringLiteral("698-702 кГц"));
    EXPECT_EQ(st.State[2].Rows[3], QStringLiteral("аналоговый"));
    EXPECT_EQ(st.State[3].Rows[3], QStringLiteral("транзит"));
    EXPECT_TRUE(st.State[3].TransitShown);
    EXPECT_TRUE(st.State[1].ResetShown);
    const int errors = d.Brds[SlotZK].Mods[1].ModVal[10];
    for (int i = 0; i < 10; ++i)
        Core.TimerCommonTimer();
    EXPECT_EQ(View.AutoReads, 1);
    EXPECT_GT(d.Brds[SlotZK].Mods[1].ModVal[10], errors);
    // A counter reset and the loop of channel 2.
    Click(TSenderId::ButCRC1);
    Click(TSenderId::MenuDFset2);
    Click(TSenderId::ButRD);
    EXPECT_LT(d.Brds[SlotZK].Mods[1].ModVal[10], 10);
    EXPECT_EQ(d.Brds[SlotZK].Mods[2].ModStr[12], QStringLiteral("есть"));
    EXPECT_EQ(d.Brds[SlotZK].Mods[1].ModStr[12], QStringLiteral("нет"));

    // The clock: never set, then set from the PC and read again a minute later.
    Page(TZKPage::TabZK_Log);
    EXPECT_EQ(St.AutoReadSec, 0);
    // The first visit opened the journal; the read button now reads the clock.
    EXPECT_TRUE(Panel().JournalOpen);
    Click(TSenderId::ButRD);
    EXPECT_EQ(Panel().ClockText, QStringLiteral("Время не установлено"));
    EXPECT_EQ(Panel().CorrText, QStringLiteral("Коррекция хода: 5,6ppm"));
    Click(TSenderId::ButTimeSyncZK);
    EXPECT_EQ(Panel().ClockText, QStringLiteral("05.03.2024 10:20:30"));
    Clock.Set(QDateTime(QDate(2024, 3, 5), QTime(10, 21, 30)));
    Click(TSenderId::ButTimeRefrZK);
    EXPECT_EQ(Panel().ClockText, QStringLiteral("05.03.2024 10:21:30"));
    ZK.UpDownZKtimeClick(false);
    Click(TSenderId::ButTimeSpeedZK);
    EXPECT_EQ(Sim.Chain.Devices[0].ZK.ZK->Corr, 0x89);

    // The first amplifier opens on its read.
    Board(SlotAP1);
    EXPECT_EQ(d.Brds[SlotAP1].InfoRead, 1);
    const TAPPanelView ap = ShowAP(Core, Core.Dev(1), SlotAP1);
    EXPECT_TRUE(ap.ParamsShown);
    EXPECT_TRUE(ap.MaskShown);
    EXPECT_TRUE(
        ap.Text.startsWith(QStringLiteral("Версия ПО: 7\r Аварии: \r    -Нет сигнала на входе GL (A3)")));
    EXPECT_TRUE(St.RWStatusText.endsWith(QStringLiteral(" Команда чтения исполнена")));
}
