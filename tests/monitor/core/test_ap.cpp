// The amplifiers and the power supply: their requests, the amplifier's answer and panel, and the
// power supply's answer that only completes its request.
#include "ZKFixture.h"

#include <random>

namespace {
class APTest : public ZKTest {
protected:
    // Runs the modem fixture's setup (root ID 3 registered, its modem board selected, read
    // direction pending) and then moves the selection to the first amplifier of the same device.
    void SetUp() override {
        ZKTest::SetUp();
        Select(1, SlotAP1);
    }
    // The board record of Slot in device 1's table; tests read the decoded answer from it.
    TBRDS &Amp(quint8 Slot = SlotAP1) { return Dev().Brds[Slot]; }
    // Hides the modem fixture's Click: no modem page is set, and the device-page values are left
    // empty because only the board values matter here.
    TDispatcher::TResult Click(TSenderId Sender, const TBoardValues &V = {}) {
        TDevPageValues dv;
        bool used = false;
        return Disp.ButRDClick(Sender, dv, used, V);
    }
};
} // namespace

TEST_F(APTest, RequestsOfTheAmplifierAndThePowerSupply) {
    // A read sends payload 01 and leaves command 1 pending.
    Click(TSenderId::ButRD);
    EXPECT_EQ(St.PendCmd, 1);
    // Each row gives the boxes and the write payload they must produce. From the rows, the second
    // byte sets 0x01 for two amplifiers and 0x02, 0x08 and 0x10 for A1, A3 and A4 left unchecked.
    // For example, two amplifiers with all three unchecked gives 0x01+0x02+0x08+0x10 = 0x1B.
    const struct {
        bool Two, A1, A3, A4;
        const char *Payload;
    } writes[] = {
        {false, true, true, true, "0100"},  {true, true, true, true, "0101"},
        {false, false, true, true, "0102"}, {false, true, false, true, "0108"},
        {false, true, true, false, "0110"}, {true, false, false, false, "011B"},
    };
    // The read request's payload comes first, as it was sent first.
    QStringList want = {"01"};
    for (const auto &w : writes) {
        TBoardValues v;
        v.Of<TAPValues>() = {w.Two, w.A1, w.A3, w.A4};
        Click(TSenderId::ButWR, v);
        want.append(QString::fromLatin1(w.Payload));
    }
    // The amplifier's route: the root's ID 3 and bus address 10.
    QStringList sent;
    // Drops " >> " and the route 00A3 (eight characters) from the front and the checksum's two hex
    // digits from the end.
    for (const QString &l : View.Lines().filter(QStringLiteral(" >> 00A3")))
        sent.append(l.mid(8, l.size() - 10));
    EXPECT_EQ(sent, want);

    Select(1, SlotPower);
    // Cleared so that the check below shows the power supply's requests set command 1 again.
    St.PendCmd = 0;
    Click(TSenderId::ButRD);
    Click(TSenderId::ButWR);
    EXPECT_EQ(St.PendCmd, 1);
    // Both the read and the write go out on the power supply's route E3, as payload 01 and 0100.
    EXPECT_EQ(View.Lines().filter(QStringLiteral(" >> 00E3")).size(), 2);
    EXPECT_TRUE(
        View.Lines().filter(QStringLiteral(" >> 00E3")).first().startsWith(QStringLiteral(" >> 00E301")));
    EXPECT_TRUE(
        View.Lines().filter(QStringLiteral(" >> 00E3")).last().startsWith(QStringLiteral(" >> 00E30100")));
    // Its answer has no decoder: it completes the request and is logged as unknown.
    St.PendDir = DirRead;
    BoardAnswer(AddrPower, "0100");
    EXPECT_EQ(St.RWStatusText, QStringLiteral("[10:20:30] Команда чтения исполнена"));
    EXPECT_TRUE(Logged(QStringLiteral(" Unknown brd")));
    EXPECT_EQ(Dev().Brds[SlotPower].InfoRead, 0);
}

TEST_F(APTest, AnswersFillTheRecordAndThePanel) {
    // A command is pending, so the answer completes it and sets the read status.
    St.PendCmd = 1;
    // Version 7, level 0x28 shown as 40, temperature 0x23 shown as 35, and the sixth byte 0x1A
    // kept in Info[4] as the mask. 0x1A carries the write bits of A1, A3 and A4, so all three
    // boxes come out unchecked.
    BoardAnswer(AddrAP1, "01074028231A");
    EXPECT_EQ(St.RWStatusText, QStringLiteral("[10:20:30] Команда чтения исполнена"));
    EXPECT_EQ(Amp().InfoRead, 1);
    EXPECT_EQ(Amp().VerMajor, 7);
    EXPECT_EQ(Amp().Info[4], 0x1A);
    EXPECT_EQ(Amp().InfoStr[1], QStringLiteral("Версия ПО: 7"));
    EXPECT_EQ(Amp().InfoStr[2], QStringLiteral("Аварии: нет"));
    EXPECT_EQ(Amp().InfoStr[3], QStringLiteral("Уровень передачи: 40 дБм(среднеквадратичное)"));
    EXPECT_EQ(Amp().InfoStr[4], QStringLiteral("Температура: 35°C"));
    TAPPanelView v = ShowAP(Core, Dev(), SlotAP1);
    EXPECT_TRUE(v.ParamsShown);
    EXPECT_EQ(v.Text,
              QStringLiteral("Версия ПО: 7\rАварии: нет\rУровень передачи: 40 дБм(среднеквадратичное)\r"
                             "Температура: 35°C"));
    EXPECT_TRUE(v.Two);
    EXPECT_TRUE(v.MaskShown);
    EXPECT_FALSE(v.MaskA1);
    EXPECT_FALSE(v.MaskA3);
    EXPECT_FALSE(v.MaskA4);

    // Five bytes keep the mask received before; version 6 hides it.
    BoardAnswer(AddrAP1, "01061EFF00");
    EXPECT_EQ(Amp().Info[4], 0x1A);
    EXPECT_EQ(Amp().InfoStr[2],
              QStringLiteral(" Аварии: \r    -Обрыв линии (A1)\r    --\r"
                             "    -Нет сигнала на входе GL (A3)\r    -Высокая температура (A4)"));
    EXPECT_EQ(Amp().InfoStr[3], QStringLiteral("Уровень передачи: 255 дБм(среднеквадратичное)"));
    v = ShowAP(Core, Dev(), SlotAP1);
    EXPECT_FALSE(v.Two);
    EXPECT_FALSE(v.MaskShown);
    // A single bit gives a single alarm line.
    EXPECT_EQ(APAlarmText(0x08), QStringLiteral(" Аварии: \r    -Нет сигнала на входе GL (A3)"));

    // A later write sends the boxes as shown: two amplifiers, masks as received.
    BoardAnswer(AddrAP1, "010740282300");
    TBoardValues w;
    v = ShowAP(Core, Dev(), SlotAP1);
    w.Of<TAPValues>() = {v.Two, v.MaskA1, v.MaskA3, v.MaskA4};
    Click(TSenderId::ButWR, w);
    EXPECT_TRUE(View.Lines().last().startsWith(QStringLiteral(" >> 00A30101")));

    // Another command only refreshes; the second amplifier has its own record.
    const int panels = int(View.Panels2.size());
    // Command 2 adds one panel picture without an error status.
    BoardAnswer(AddrAP1, "0200");
    EXPECT_EQ(View.Panels2.size(), panels + 1);
    EXPECT_FALSE(St.RWStatusText.endsWith(QStringLiteral(" с ошибкой")));
    // Five bytes on the second amplifier: its own Info[4] stays 0, so its A1 box shows checked.
    BoardAnswer(AddrAP2, "0105002A1E");
    EXPECT_EQ(Amp(SlotAP2).VerMajor, 5);
    EXPECT_EQ(Amp(SlotAP2).Info[4], 0);
    EXPECT_TRUE(ShowAP(Core, Dev(), SlotAP2).MaskA1);
}

TEST_F(APTest, EveryLengthEndsInItsStageOrIsTaken) {
    // A fixed seed gives the same random payloads on every run.
    std::mt19937 rng(3);
    for (const quint8 slot : {SlotAP1, SlotAP2, SlotZK}) {
        for (const quint8 code : {quint8(1), quint8(2), quint8(0xFF)}) {
            for (int len = 0; len <= 300; ++len) {
                QByteArray p(len, '\0');
                for (char &b : p)
                    b = char(rng() & 0xFF);
                if (len > 0) p[0] = char(code);
                View.Log.clear();
                const bool ok = GetInfAP(Core, 1, Dev(), p, slot);
                // Expected failure stage: 0 for an empty payload, 1 for the modem slot, and 2 for
                // command 1 shorter than 5 bytes; -1 means the payload is taken. For example, slot
                // AP1, code 1, length 4 gives 2, while length 5 gives -1.
                const int stage = len == 0 ? 0 : slot == SlotZK ? 1 : code == 1 && len < 5 ? 2 : -1;
                ASSERT_EQ(ok, stage < 0) << int(slot) << ' ' << int(code) << ' ' << len;
                // Every call logs its entry line with the slot number, whether or not it fails.
                ASSERT_TRUE(Logged(QStringLiteral("    GetInfAP ") + QString::number(slot)));
                // A failure logs exactly one error line naming its stage; a taken payload logs
                // none.
                const QStringList errs = View.Lines().filter(QStringLiteral("  GetInfAP err"));
                ASSERT_EQ(errs, stage < 0
                                    ? QStringList{}
                                    : QStringList{QStringLiteral("  GetInfAP err") + QString::number(stage)});
            }
        }
    }
}
