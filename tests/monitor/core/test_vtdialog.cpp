// The termination board dialog without its widgets: the version gates, the module columns, the
// rules of its handlers, its preparation at a show and the steps of its read and write button.
#include "CoreFixture.h"
#include "Dispatch.h"
#include "VTBoards.h"
#include "test_locale.h"

TEST(VTDialog, VersionGates) {
    const struct {
        int Major, Minor;
        bool M8, M9, M12, M16, V26, V28, V210;
    } cases[] = {
        {0, 0, false, false, false, false, false, false, false},
        {1, 7, false, false, false, false, false, false, false},
        {1, 8, true, false, false, false, false, false, false},
        {1, 9, true, true, false, false, false, false, false},
        {1, 12, true, true, true, false, false, false, false},
        {1, 15, true, true, true, false, false, false, false},
        {1, 16, true, true, true, true, false, false, false},
        {2, 0, true, true, true, true, false, false, false},
        {2, 5, true, true, true, true, false, false, false},
        {2, 6, true, true, true, true, true, false, false},
        {2, 7, true, true, true, true, true, false, false},
        {2, 8, true, true, true, true, true, true, false},
        {2, 9, true, true, true, true, true, true, false},
        {2, 10, true, true, true, true, true, true, true},
        {3, 0, true, true, true, true, true, true, true},
    };
    for (const auto &c : cases) {
        // Tags any failing expectation with the version it came from, such as "1.16".
        SCOPED_TRACE(testing::Message() << c.Major << '.' << c.Minor);
        // The third argument is held at 0 here; the PoE loop below tests it on its own.
        const TVTGates g = VTGates(quint8(c.Major), quint8(c.Minor), 0);
        EXPECT_EQ(g.Minor8, c.M8);
        EXPECT_EQ(g.Minor9, c.M9);
        EXPECT_EQ(g.Minor12, c.M12);
        EXPECT_EQ(g.Minor16, c.M16);
        EXPECT_EQ(g.V26, c.V26);
        EXPECT_EQ(g.V28, c.V28);
        EXPECT_EQ(g.V210, c.V210);
    }
    // Of the PoE values 0 to 3, only 1 and 3, the two with the low bit set, open the PoE gate.
    for (int poe = 0; poe < 4; ++poe)
        EXPECT_EQ(VTGates(2, 10, poe).PoE, poe == 1 || poe == 3) << poe;
}

// Each row is one module column: its position K, its module type and its gates, with the caption,
// the item count of each list and which lists are shown. Types 0, 9, 7 and 13 are captioned "Нет",
// FS, FO and K9P2, each padded to the same width.
TEST(VTDialog, ModuleColumns) {
    // Versions 2.7 and 2.8 differ only in V28, and that gate alone decides whether the FO mode
    // list is shown.
    const TVTGates v27 = VTGates(2, 7, 0), v28 = VTGates(2, 8, 0);
    const struct {
        const char *What;
        int K;
        quint8 Type;
        TVTGates G;
        QString Caption;
        int Tx, Rx, Mode; // item counts
        bool TxShown, RxShown, ModeShown;
    } cases[] = {
        {"none", 1, 0, v28, QStringLiteral("  [1]  Нет  "), 0, 0, 0, false, false, false},
        {"FS", 2, 9, v28, QStringLiteral("  [2]  FS   "), 2, 2, 0, true, false, false},
        {"FO before 2.8", 3, 7, v27, QStringLiteral("  [3]  FO   "), 2, 2, 2, true, false, false},
        {"FO", 3, 7, v28, QStringLiteral("  [3]  FO   "), 2, 2, 2, true, false, true},
        {"K9P2", 1, 13, VTGates(0, 0, 0), QStringLiteral("  [1]  K9P2 "), 16, 16, 2, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // LabMod1Left and LabMod1Width are the first column's left edge and the width of one
        // column.
        const TVTModuleColumn m = VTModuleColumn(c.K, c.Type, c.G, LabMod1Left, LabMod1Width);
        EXPECT_EQ(m.Caption, c.Caption);
        EXPECT_EQ(m.TxItems.size(), c.Tx);
        EXPECT_EQ(m.RxItems.size(), c.Rx);
        EXPECT_EQ(m.ModeItems.size(), c.Mode);
        EXPECT_EQ(m.TxVisible, c.TxShown);
        EXPECT_EQ(m.RxVisible, c.RxShown);
        EXPECT_EQ(m.ModeVisible, c.ModeShown);
        // Columns are laid out by position: K = 3 sits at LabMod1Left + 2 * LabMod1Width, and its
        // colour is ModLabelColors[2].
        EXPECT_EQ(m.Left, LabMod1Left + (c.K - 1) * LabMod1Width);
        EXPECT_EQ(m.Color, ModLabelColors[std::size_t(c.K - 1)]);
    }
    // The mode list's entries depend on the module type. K9P2 offers transparent and ЖЕВЛИ, and FO
    // offers pulse and tone.
    EXPECT_EQ(VTModuleColumn(1, 13, v28, 0, 0).ModeItems,
              (QStringList{QStringLiteral("Прозрач."), QStringLiteral("ЖЕВЛИ")}));
    EXPECT_EQ(VTModuleColumn(1, 7, v28, 0, 0).ModeItems,
              (QStringList{QStringLiteral("Импульсный"), QStringLiteral("Тональный")}));
    // The lock checkbox follows the Minor16 gate: it is closed at 1.15 and open at 1.16.
    EXPECT_FALSE(VTModuleColumn(1, 13, VTGates(1, 15, 0), 0, 0).LockEnabled);
    EXPECT_TRUE(VTModuleColumn(1, 13, VTGates(1, 16, 0), 0, 0).LockEnabled);
    // There are three module columns, so position 4 throws ERangeError.
    EXPECT_THROW(VTModuleColumn(4, 13, v28, 0, 0), ERangeError);
}

TEST(VTDialog, HandlerRules) {
    // The rate list keeps the entry selected across a mode switch when the other list has it.
    const struct {
        int From;
        int Sync, Back;
    } rates[] = {{9, -1, -1}, {1, 1, 1}, {-1, -1, -1}, {2, 2, 2}};
    // The first argument picks the list, 1 for the second list and 0 for the first. Entry 9 has no
    // counterpart in the list of mode 1, so the selection drops to -1, and switching back cannot
    // bring it back.
    for (const auto &c : rates) {
        const TVTRateList s = VTRateList(1, c.From, true, false);
        EXPECT_EQ(s.Index, c.Sync) << c.From;
        EXPECT_EQ(VTRateList(0, s.Index, true, false).Index, c.Back) << c.From;
    }
    // Index 1 survives the switch, but it names a different rate in each list: 200 in one, 57600
    // in the other.
    EXPECT_EQ(VTRateList(1, 1, true, false).Items.value(1), QStringLiteral("200"));
    EXPECT_EQ(VTRateList(0, 1, true, false).Items.value(1), QStringLiteral("57600"));
    // Only the list of mode 0 shows parity, stream and SZB. The third argument hides the stream
    // control. The fourth widens the stream control from 73 to 121 and hides SZB.
    const TVTRateList async = VTRateList(0, 0, true, false), sync = VTRateList(1, 0, true, false);
    EXPECT_TRUE(async.ParVisible && async.StreamVisible && async.SZBVisible);
    EXPECT_EQ(async.StreamWidth, 73);
    EXPECT_FALSE(sync.ParVisible || sync.StreamVisible || sync.SZBVisible);
    EXPECT_FALSE(VTRateList(0, 0, false, false).StreamVisible);
    const TVTRateList fresh = VTRateList(0, 0, true, true);
    EXPECT_EQ(fresh.StreamWidth, 121);
    EXPECT_FALSE(fresh.SZBVisible);

    // The caption depends on both the filter index and the flag: index 5 shows a split band when
    // the flag is false and a single band when it is true.
    EXPECT_EQ(VTFilterCaption(0, true), QStringLiteral("[300..2000]         [2200..3400] Гц"));
    EXPECT_EQ(VTFilterCaption(5, false), QStringLiteral("[300..3000]         [3200..3400] Гц"));
    EXPECT_EQ(VTFilterCaption(5, true), QStringLiteral("[300..3400]         [---]"));

    // Rounds down to a whole hundred and lifts anything under 100 to 100. For example, 250 becomes
    // 200 and 6399 becomes 6300, not 6400.
    const std::pair<int, int> hdlc[] = {{250, 200}, {6450, 6400}, {50, 100}, {200, 200}, {6399, 6300}};
    for (const auto &[in, out] : hdlc)
        EXPECT_EQ(VTHdlcRound(in), out) << in;

    // The sizes are formatted with the locale's decimal separator, so a comma locale pins the
    // expected "0,8".
    ScopedLocale comma(ScopedLocale::Comma());
    const QStringList sizes = VTStreamSizes();
    // There are 128 sizes in steps of 0.8, from 0.8 up to 128 × 0.8 = 102.4, after the "---" entry
    // at index 0.
    ASSERT_EQ(sizes.size(), 129);
    EXPECT_EQ(sizes[0], QStringLiteral("---"));
    EXPECT_EQ(sizes[1], QStringLiteral("0,8"));
    EXPECT_EQ(sizes[128], QStringLiteral("102,4"));
}

namespace {
// Each test works on board 2 of device 1. The board is read at version 2.6, with a K9P2 in
// position 1, an FO in position 2 and no module in position 3.
class VTDialogTest : public CoreTest {
protected:
    TDispatcher Dispatcher{Core, Dlg};
    TVTBoards &VT = Core.VT();
    int Shows = 0;
    void SetUp() override {
        CoreTest::SetUp();
        TwoLevels();
        Select(1, 2);
        TBRDS &b = Devs.Dev(1).Brds[2];
        b.InfoRead = 1;
        b.VerMajor = 2;
        b.VerMinor = 6;
        b.Info[3] = 1;
        b.Mods[1].ModType = 13;
        b.Mods[2].ModType = 7;
        // The configuration is marked read, so the show can be seen clearing the mark.
        b.CfgRead = 1;
    }
    // Counts the log lines carrying " >> "; a refused click must leave this at zero.
    int Sent() const { return int(View.Lines().filter(QStringLiteral(" >> ")).size()); }
};
} // namespace

// Version 2.6 opens the panel, voice limit, PoE and L2 Ethernet gates. It leaves V28 closed, which
// hides the FO mode list, and V210 closed, which keeps RsStreamNew off. With no file chosen, the
// firmware part reports no access and cannot start.
TEST_F(VTDialogTest, PreparationAtEachShow) {
    VT.FVTMode = 0;
    TVTFormPlan p = VT.PrepareVTForm();
    EXPECT_TRUE(VT.DialogShown());
    EXPECT_EQ(Devs.Dev(1).Brds[2].CfgRead, 0);
    EXPECT_EQ(p.Caption, QStringLiteral("Конфигурация VT53"));
    EXPECT_EQ(p.Height, 590);
    EXPECT_EQ(p.Width, 750);
    EXPECT_TRUE(p.PanelDats && p.VoiceLim && p.PoE && p.L2Eth);
    EXPECT_FALSE(p.RsStreamNew);
    EXPECT_EQ(p.Mods[1].Caption, QStringLiteral("  [1]  K9P2 "));
    EXPECT_FALSE(p.Mods[2].ModeVisible); // FO before 2.8
    EXPECT_EQ(p.Mods[3].Caption, QStringLiteral("  [3]  Нет  "));
    EXPECT_EQ(p.StreamSizes.size(), 129);
    EXPECT_EQ(p.Fw.Status, QStringLiteral("Нет доступа к файлу."));
    EXPECT_FALSE(p.Fw.StartEnabled);
    EXPECT_EQ(VT.FwHwSuffix, QStringLiteral("01"));

    // Hiding the dialog and showing it in mode 1 switches it to the firmware update layout, which
    // is smaller.
    VT.FreeModControls();
    EXPECT_FALSE(VT.DialogShown());
    VT.FVTMode = 1;
    p = VT.PrepareVTForm();
    EXPECT_EQ(p.Caption, QStringLiteral("Обновление ПО VT53"));
    EXPECT_EQ(p.Height, 380);
    EXPECT_EQ(p.Width, 510);

    // A board never read: every gate closed.
    Devs.Dev(1).Brds[2] = {};
    // A zeroed board reads as version 0.0, so every gate is closed, including Minor16, which
    // disables the lock.
    p = VT.PrepareVTForm();
    EXPECT_FALSE(p.PanelDats || p.VoiceLim || p.PoE || p.L2Eth || p.RsStreamNew);
    EXPECT_FALSE(p.Mods[1].LockEnabled);
    EXPECT_FALSE(p.Gates.Minor12);
}

// The callback stands in for the modal flash dialog. It starts and stops the transfer with no
// answers, so the automatic read ends incomplete. The write that follows is refused before any
// dialog is shown or anything is sent.
TEST_F(VTDialogTest, AWriteAfterAnUnfinishedReadIsRefused) {
    VT.FVTMode = 0;
    VT.PrepareVTForm();
    // The automatic read's transfer is closed before it ends.
    TVTRdResult r = VT.ButRDClick(true, TVTSettings(), [&] {
        ++Shows;
        EXPECT_EQ(VT.Frw().Mode(), FrwModeRead);
        EXPECT_EQ(VT.Frw().BlockSize(), 16);
        // The read uses blocks of 16 and marks exactly the 32 bytes from VT_CFG_ADDR to
        // VT_CFG_ADDR + 31.
        EXPECT_TRUE(VT.Frw().Req(VT_CFG_ADDR) && VT.Frw().Req(VT_CFG_ADDR + 31));
        EXPECT_FALSE(VT.Frw().Req(VT_CFG_ADDR + 32));
        VT.Frw().FrwStart();
        VT.Frw().FrwStop();
    });
    EXPECT_EQ(r.Kind, TVTRdResult::ReadIncomplete);
    EXPECT_EQ(Shows, 1);
    // Cleared so that Sent() counts only what the write attempt sends.
    View.Log.clear();
    TVTSettings s;
    // Every address is well formed, so the warning holds only the unread complaint.
    s.IP = s.Mask = s.GW = QStringLiteral("10.0.0.1");
    r = VT.ButRDClick(false, s, [&] { ++Shows; });
    EXPECT_EQ(r.Kind, TVTRdResult::Refused);
    EXPECT_EQ(Shows, 1);
    EXPECT_EQ(Sent(), 0);
    ASSERT_EQ(Dlg.Messages.size(), 1);
    EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Ошибка:\rСначала считайте конфигурацию.\r"));
    EXPECT_EQ(Dlg.Messages[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(Dlg.Messages[0].Buttons, TMsgButtons(mbOK));
}

// In firmware mode the read click only clears the request marks and sets blocks of 512. With no
// file chosen, the write click is refused with the no-access text; neither click shows the dialog
// or sends anything.
TEST_F(VTDialogTest, FirmwareModeReadAndARefusedFile) {
    VT.FVTMode = 1;
    VT.PrepareVTForm();
    // Marks 4096 bytes first, so the clearing can be seen.
    VT.Frw().MarkReq(0, 4096);
    TVTRdResult r = VT.ButRDClick(true, TVTSettings(), [&] { ++Shows; });
    EXPECT_EQ(r.Kind, TVTRdResult::MarksCleared);
    EXPECT_FALSE(VT.Frw().Req(0));
    EXPECT_EQ(VT.Frw().BlockSize(), 512);
    r = VT.ButRDClick(false, TVTSettings(), [&] { ++Shows; });
    EXPECT_EQ(r.Kind, TVTRdResult::FirmwareRefused);
    EXPECT_EQ(r.Fw.Result, QStringLiteral("Нет доступа к файлу."));
    EXPECT_EQ(Shows, 0);
    EXPECT_EQ(Sent(), 0);
}
