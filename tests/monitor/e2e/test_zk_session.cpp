// A session with the modem board and the amplifiers of a simulated device, as an operator clicks
// it: open the device, the modem board's button (its versions), its settings read, changed and
// written, the channel states with automatic reading, the clock set from the PC, an amplifier.
// With VEMRAK_RENDER_DIR set the panels' pictures are kept there.
#include "CoreAccess.h"
#include "DevSim.h"
#include "MainFixture.h"
#include "SimPump.h"
#include "test_locale.h"
#include "uColor.h"

#include <QElapsedTimer>

namespace {
class ZKSession : public MainTest {
protected:
    ScopedLocale Locale{ScopedLocale::Comma()};
    TDevSim Sim{Chain(), QHostAddress(QStringLiteral("127.0.10.3"))};
    int Parsed = 0;

    static TSimChain Chain() {
        TSimChain c = TSimChain::Preset(2);
        c.Devices[0].ZK.ZK->Clock = TSimZK::NeverSet;
        c.Devices[0].ZK.ZK->BatteryLow = true;
        return c;
    }
    void SetUp() override {
        Sim.LocalNow = [this] { return LocalUnixTime(Clock.Now()); };
        ASSERT_TRUE(Sim.Start());
        Start(Ini(QStringLiteral("127.0.10.3")));
        F->resize(1008, 735);
    }
    // Lets the requests reach the simulator and its answers come back, then drains the queue.
    void Pump() { PumpAnswers(F->Core, Sim, int(Sent().size()), Parsed); }
    void Second() {
        for (int i = 0; i < 10; ++i)
            F->Core.TimerCommonTimer();
        Pump();
    }
    void Click(QWidget *Control) {
        QTest::mouseClick(Control, Qt::LeftButton);
        Pump();
    }
    void Tab(TTabSheet *Page) {
        F->ZKPanel->TabsZK->setCurrentWidget(Page);
        Pump();
    }
    const TStructDev &Dev() const { return F->Core.Dev(1); }
};
} // namespace

TEST_F(ZKSession, AnOperatorWorksWithTheModemBoardAndAnAmplifier) {
    for (int s = 0; s < 10 && F->Core.Dev(2).Used == 0; ++s)
        Second();
    ASSERT_EQ(F->Core.Dev(2).Used, 1);
    ClickNode(DevNode(1));
    Pump();
    ASSERT_TRUE(F->DevPanel->PanDevPar->Visible());

    // The modem board's button: the board opens on its versions.
    Click(F->DevPanel->BrdButtons[SlotZK]);
    EXPECT_TRUE(F->ZKPanel->Visible());
    EXPECT_TRUE(F->ZKPanel->TabsZK->Visible());
    EXPECT_EQ(F->ZKPanel->TabsZK->ActivePage(), F->ZKPanel->TabZK_FW);
    EXPECT_EQ(F->ZKPanel->TabZK_FW->LabVerZK->Caption(), QStringLiteral("Версия программы MCU:11  FPGA:2"));
    EXPECT_EQ(F->TopBar->ButRD->Caption(), QStringLiteral("Чтение"));
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда чтения исполнена"));
    Picture("zk_fw.png");

    // The settings page reads the settings into the controls.
    Tab(F->ZKPanel->TabZKcfgCH);
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда чтения исполнена"));
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditTXlvl->Text(), QStringLiteral("-8,4"));
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditARUlvl->Text(), QStringLiteral("-51,0"));
    EXPECT_TRUE(F->ZKPanel->TabZKcfgCH->cbZK_aggr->Visible());
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->shRW_HFcfg->Brush().Color, BgrColor(0xF0CAA6));
    for (std::size_t c = 1; c <= 3; ++c) {
        EXPECT_TRUE(F->ZKPanel->TabZKcfgCH->ChTXen[c]->Checked()) << c;
        EXPECT_TRUE(F->ZKPanel->TabZKcfgCH->PanSetsCh[c]->Visible()) << c;
    }
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->cbMode[1]->ItemIndex(), 2);
    EXPECT_TRUE(F->ZKPanel->TabZKcfgCH->PanDigMode[1]->Visible());
    EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->PanDigMode[2]->Visible());
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditFTX[1]->Value(), 100);
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->edRXrate[1]->Text(), QStringLiteral("20,0"));
    EXPECT_TRUE(F->ZKPanel->TabZKcfgCH->edRXrateMax[1]->Visible());
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->edRXrateMax[1]->MaxValue(), 38.2);
    Picture("zk_cfg.png");

    // Changed and written: the board keeps what it was sent and the controls show its answer.
    F->ZKPanel->TabZKcfgCH->EditFTX[1]->SetValue(700);
    F->ZKPanel->TabZKcfgCH->edRXrate[1]->SetText(QStringLiteral("30,0"));
    F->ZKPanel->TabZKcfgCH->EditTXlvl->SetText(QStringLiteral("-12,0"));
    F->ZKPanel->TabZKcfgCH->ChTXen[2]->SetChecked(false);
    EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->PanSetsCh[2]->Visible());
    Click(F->TopBar->ButWR);
    EXPECT_EQ(Dlg.Messages.last().Text, QStringLiteral("Подтвердите запись"));
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда записи исполнена"));
    const TSimZK &z = *Sim.Chain.Devices[0].ZK.ZK;
    EXPECT_EQ(z.Ch[0].TxWord, 0x8000 | 700);
    EXPECT_EQ(z.Ch[0].RateMin, 214);
    EXPECT_EQ(z.Ch[1].TxWord & 0x8000, 0);
    EXPECT_EQ(z.TxLevel, 60);
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditFTX[1]->Value(), 700);
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->edRXrate[1]->Text(), QStringLiteral("30,0"));
    EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->ChTXen[2]->Checked());

    // The channel states, read every second once the automatic read is on.
    Tab(F->ZKPanel->TabZKStateCH);
    ASSERT_TRUE(F->TopBar->ChAutoRD->Visible());
    QTest::mouseClick(F->TopBar->ChAutoRD, Qt::LeftButton);
    F->TopBar->EditAutoRefr->SetValue(1);
    EXPECT_EQ(TCoreAccess::St(F->Core).AutoReadSec, 1);
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[1][1]->Caption(), QStringLiteral("приём данных"));
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->ShState[1][1]->Brush().Color, BgrColor(0x00FF00));
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[1][3]->Caption(), QStringLiteral("цифр.ведущий"));
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[1][4]->Caption(), QStringLiteral("698-702 кГц"));
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[1][8]->Caption(), QStringLiteral("24,6 кбит/с"));
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[2][3]->Caption(), QStringLiteral("аналоговый"));
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[3][3]->Caption(), QStringLiteral("транзит"));
    EXPECT_TRUE(F->ZKPanel->TabZKStateCH->ShState[3][2]->Visible());
    EXPECT_TRUE(F->ZKPanel->TabZKStateCH->ButCRCs[1]->Visible());
    EXPECT_FALSE(F->ZKPanel->TabZKStateCH->ButCRCs[2]->Visible());
    const QString errors = F->ZKPanel->TabZKStateCH->LabState[1][10]->Caption();
    const int reads = Sim.Requests;
    Second();
    EXPECT_GT(Sim.Requests, reads);
    EXPECT_NE(F->ZKPanel->TabZKStateCH->LabState[1][10]->Caption(), errors);
    Picture("zk_state.png");
    // The counter reset and the loop of channel 2 from its menu.
    Click(F->ZKPanel->TabZKStateCH->ButCRCs[1]);
    F->ZKPanel->TabZKStateCH->MenuDFset2->Click();
    Pump();
    Second();
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[2][12]->Caption(), QStringLiteral("есть"));
    EXPECT_EQ(TCoreAccess::St(F->Core).AutoReadSec, 1);
    EXPECT_LT(F->ZKPanel->TabZKStateCH->LabState[1][10]->Caption().toInt(), 10);

    // The journal page: the clock box, its clock never set, then set from the PC.
    Tab(F->ZKPanel->TabZK_Log);
    EXPECT_FALSE(F->TopBar->ChAutoRD->Visible());
    EXPECT_FALSE(F->ZKPanel->TabZK_Log->PanZKClock->Visible());
    Click(F->ZKPanel->TabZK_Log->ButZKClock);
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->PanZKClock->Visible());
    // Entering the page opened the journal; the clock is read by its own button.
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->ZKLog->Visible());
    Click(F->ZKPanel->TabZK_Log->PanZKClock->ButTimeRefrZK);
    EXPECT_EQ(F->ZKPanel->TabZK_Log->PanZKClock->LabTimeZK->Caption(),
              QStringLiteral("Время не установлено, батарейка разряжена"));
    EXPECT_EQ(F->ZKPanel->TabZK_Log->PanZKClock->LabZKtimecorr->Caption(),
              QStringLiteral("Коррекция хода: 5,6ppm"));
    Click(F->ZKPanel->TabZK_Log->PanZKClock->ButTimeSyncZK);
    EXPECT_EQ(F->ZKPanel->TabZK_Log->PanZKClock->LabTimeZK->Caption(),
              QStringLiteral("05.03.2024 10:20:30, батарейка разряжена"));
    Clock.Set(QDateTime(QDate(2024, 3, 5), QTime(10, 21, 0)));
    Click(F->ZKPanel->TabZK_Log->PanZKClock->ButTimeRefrZK);
    EXPECT_EQ(F->ZKPanel->TabZK_Log->PanZKClock->LabTimeZK->Caption(),
              QStringLiteral("05.03.2024 10:21:00, батарейка разряжена"));
    F->ZKPanel->TabZK_Log->PanZKClock->UpDownZKtimeClick(F->ZKPanel->TabZK_Log->PanZKClock->UpDownZKtime,
                                                         true);
    EXPECT_EQ(F->ZKPanel->TabZK_Log->PanZKClock->LabZKtimecorr->Caption(),
              QStringLiteral("Коррекция хода: 6,2ppm"));
    Click(F->ZKPanel->TabZK_Log->PanZKClock->ButTimeSpeedZK);
    EXPECT_EQ(z.Corr, 0x8B);
    Picture("zk_log.png");

    // The first amplifier: its state, alarm and mask.
    Click(F->DevPanel->BrdButtons[SlotAP1]);
    EXPECT_TRUE(F->APPanel->Visible());
    EXPECT_TRUE(F->APPanel->PanelAPpar->Visible());
    EXPECT_TRUE(F->APPanel->LabAPver->Caption().startsWith(
        QStringLiteral("Версия ПО: 7\n Аварии: \n    -Нет сигнала")));
    EXPECT_TRUE(F->APPanel->PanlAPmask->Visible());
    EXPECT_TRUE(F->APPanel->ChMaskAP1->Checked());
    F->APPanel->ChMaskAP4->SetChecked(false);
    Click(F->TopBar->ButWR);
    EXPECT_EQ(Sim.Chain.Devices[0].ZK.AP1->Mask, 0x10);
    EXPECT_FALSE(F->APPanel->ChMaskAP4->Checked());
    Picture("ap1.png");
    // The second one is older: no mask.
    Click(F->DevPanel->BrdButtons[SlotAP2]);
    EXPECT_FALSE(F->APPanel->PanlAPmask->Visible());
    Picture("ap2.png");
}
