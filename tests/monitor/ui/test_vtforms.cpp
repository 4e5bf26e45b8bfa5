// The termination board dialog and the flash dialog on the window: the form by the board's
// version and modules, three fresh module columns at every show, the handlers' rules on the
// controls, a read block shown in the controls and collected back, and the flash dialog's stop.
// With VEMRAK_RENDER_DIR set the dialog in its analog configuration is kept there as a picture.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "uColor.h"

namespace {
// Opens the root device once per test; D is a pointer into the window's termination board dialog
// held by W, so it stays valid only while W lives.
class VTForms : public MainTest {
protected:
    TFVT *D = nullptr;
    void SetUp() override {
        StartWithRootOpen();
        D = W->FVT.get();
    }
    // Returns the board by reference from device 1 in the core's list, so each write here goes
    // into the state that the selection and the dialog read. Slot defaults to 1, the slot that
    // Prepare selects.
    TBRDS &Brd(int Slot = 1) { return TCoreAccess::Devs(F->Core).Dev(1).Brds[std::size_t(Slot)]; }
    // The board in slot 1 at version Major.Minor with its modules, selected; then the dialog's
    // preparation as a show makes it.
    void Prepare(int Major, int Minor, std::array<quint8, 3> Mods = {13, 9, 7}, qint32 PoE = 1,
                 quint8 Mode = 0) {
        // The board's fields are all written before its button is pressed, so the selection
        // handler already finds the version, PoE value and modules.
        Brd().InfoRead = 1;
        Brd().VerMajor = quint8(Major);
        Brd().VerMinor = quint8(Minor);
        // Info[3] is the PoE value: in TheFormByVersion, 2 leaves ChPoEen hidden and 3 shows it.
        Brd().Info[3] = PoE;
        // The modules are kept at indices 1 to 3, as are the dialog's column arrays, so Mods[k -
        // 1] maps the 0-based argument onto them.
        for (std::size_t k = 1; k <= 3; ++k)
            Brd().Mods[k].ModType = Mods[k - 1];
        // The button is set down before its click handler runs, as a press by the operator would
        // leave it.
        F->DevPanel->BrdButtons[1]->SetDown(true);
        F->DevPanel->ButBrdClick(F->DevPanel->BrdButtons[1]);
        // The mode is set after the selection and before the preparation, so PrepareVTForm reads
        // this value.
        F->Core.VT().FVTMode = Mode;
        // Each call builds the module columns again; two calls in a row still leave one set (see
        // ThreeFreshModuleColumnsAtEveryShow).
        D->PrepareVTForm();
    }
    // Counts only direct children of ModPan1. Taken before any Prepare, it gives the template
    // count, so any later difference is the clones.
    int Clones() const {
        return int(D->ModPan1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size());
    }
};
} // namespace

// The rows mark each threshold: the data streams from 1.8, the voice limit from 1.9, the module
// locks from 1.16, transparent Ethernet from 2.6, the FO mode from 2.8 and the new stream list
// from 2.10.
TEST_F(VTForms, TheFormByVersion) {
    const struct {
        int Major, Minor;
        bool Dats, Lim, L2Eth, Lock, New, FOMode;
    } cases[] = {
        {0, 0, false, false, false, false, false, false}, {1, 7, false, false, false, false, false, false},
        {1, 8, true, false, false, false, false, false},  {1, 9, true, true, false, false, false, false},
        {1, 15, true, true, false, false, false, false},  {1, 16, true, true, false, true, false, false},
        {2, 0, true, true, false, true, false, false},    {2, 5, true, true, false, true, false, false},
        {2, 6, true, true, true, true, false, false},     {2, 7, true, true, true, true, false, false},
        {2, 8, true, true, true, true, false, true},      {2, 9, true, true, true, true, false, true},
        {2, 10, true, true, true, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Major << '.' << c.Minor);
        Prepare(c.Major, c.Minor);
        EXPECT_EQ(D->PanelDats->Visible(), c.Dats);
        EXPECT_EQ(D->chVoiceLimEn->Visible(), c.Lim);
        EXPECT_EQ(D->ChL2Eth->Visible(), c.L2Eth);
        for (std::size_t k = 1; k <= 3; ++k)
            EXPECT_EQ(D->ModLock[k]->Enabled(), c.Lock) << k;
        EXPECT_EQ(F->Core.VT().RsStreamNew, c.New);
        // RS mode 0 is set and its handler is called directly; the stream list's width then
        // follows New, 121 against 73.
        D->cbRSMode->SetItemIndex(0);
        D->cbRSModeChange(D->cbRSMode);
        EXPECT_EQ(D->cbRsStream->Visible(), c.Dats);
        EXPECT_EQ(D->cbRsStream->Width(), c.New ? 121 : 73);
        EXPECT_EQ(D->cbRsStreamSZB->Visible(), c.Dats && !c.New);
        // K9P2, FS, FO: the FO module's mode from 2.8 on.
        EXPECT_TRUE(D->ModMode[1]->Visible());
        EXPECT_FALSE(D->ModMode[2]->Visible());
        EXPECT_EQ(D->ModMode[3]->Visible(), c.FOMode);
        EXPECT_TRUE(D->ModRx[1]->Visible());
        EXPECT_FALSE(D->ModRx[2]->Visible());
        EXPECT_TRUE(D->ModTx[2]->Visible() && D->ModEcho[2]->Visible() && D->ModLock[2]->Visible());
        // Position 5 of the band split is the full band from 1.12 on.
        D->TrackFilt->SetPosition(5);
        D->TrackFiltChange(D->TrackFilt);
        // For example 1.9 gives the split caption, while 1.15 and 2.0 give the full band.
        EXPECT_EQ(D->LabFilter->Caption(), c.Major >= 2 || c.Minor >= 12
                                               ? QStringLiteral("[300..3400]         [---]")
                                               : QStringLiteral("[300..3000]         [3200..3400] Гц"));
        // Frees the columns, so the next row's Prepare starts from the templates alone.
        D->FreeModControls();
    }
    // The PoE box with the PoE bits; an empty place shows its caption alone.
    Prepare(2, 10, {0, 13, 13}, 2);
    EXPECT_FALSE(D->ChPoEen->Visible());
    EXPECT_EQ(D->ModLabel[1]->Caption(), QStringLiteral("  [1]  Нет  "));
    EXPECT_TRUE(D->ModLabel[1]->Visible());
    for (TControl *c : std::initializer_list<TControl *>{D->ModTx[1], D->ModRx[1], D->ModMode[1],
                                                         D->ModEcho[1], D->ModLock[1]})
        EXPECT_FALSE(c->Visible());
    EXPECT_EQ(D->ModLabel[2]->Color(), BgrColor(0xD0D0D0));
    Prepare(2, 10, {13, 9, 7}, 3);
    EXPECT_TRUE(D->ChPoEen->Visible());
}

// Three module columns add 18 clones to ModPan1, and FreeModControls removes them all again.
TEST_F(VTForms, ThreeFreshModuleColumnsAtEveryShow) {
    const int templates = Clones();
    Prepare(2, 10);
    EXPECT_EQ(Clones(), templates + 18);
    D->FreeModControls();
    EXPECT_EQ(Clones(), templates);
    // A second Prepare without a free still leaves only 18 clones, so the earlier columns are
    // replaced rather than added to.
    Prepare(2, 10);
    Prepare(2, 10);
    EXPECT_EQ(Clones(), templates + 18);
    ASSERT_NE(D->ModTx[1], nullptr);
    // The columns step by LabMod1Width from LabMod1Left + 8, so column 3 lies two widths to the
    // right of column 1.
    EXPECT_EQ(D->ModTx[1]->Left(), LabMod1Left + 8);
    EXPECT_EQ(D->ModTx[3]->Left(), LabMod1Left + 2 * LabMod1Width + 8);
    EXPECT_EQ(D->ModTx[1]->Items().size(), 16);
    EXPECT_EQ(D->ModTx[1]->ItemIndex(), 0);
    // The Tx list starts at its first of 16 entries, while the mode list starts with nothing
    // selected.
    EXPECT_EQ(D->ModMode[1]->ItemIndex(), -1);
}

TEST_F(VTForms, HandlerRulesOnTheControls) {
    Prepare(2, 10);
    // The rate list across the mode switch.
    const struct {
        int From;
        QString Sync, Back;
    } rates[] = {{9, QString(), QString()}, {1, QStringLiteral("200"), QStringLiteral("57600")}};
    for (const auto &c : rates) {
        D->cbRSMode->SetItemIndex(0);
        D->cbRSModeChange(D->cbRSMode);
        D->cbRSRate->SetItemIndex(c.From);
        D->cbRSMode->SetItemIndex(1);
        D->cbRSModeChange(D->cbRSMode);
        // A cleared selection (index below 0) is compared as an empty string, so that it matches
        // the empty case.
        EXPECT_EQ(D->cbRSRate->ItemIndex() < 0 ? QString() : D->cbRSRate->Text(), c.Sync) << c.From;
        EXPECT_FALSE(D->cbRSPar->Visible());
        D->cbRSMode->SetItemIndex(0);
        D->cbRSModeChange(D->cbRSMode);
        EXPECT_EQ(D->cbRSRate->ItemIndex() < 0 ? QString() : D->cbRSRate->Text(), c.Back) << c.From;
    }

    // The Ethernet lock excludes transparent Ethernet and PoE; either keeps the addresses.
    D->ChPoEen->SetChecked(true);
    D->ChL2Eth->SetChecked(true);
    EXPECT_FALSE(D->EditIP->Enabled());
    D->ChL2Eth->SetChecked(false);
    EXPECT_TRUE(D->EditIP->Enabled() && D->LabGW->Enabled());
    D->ChL2Eth->SetChecked(true);
    D->ChLockEth->SetChecked(true);
    EXPECT_FALSE(D->ChL2Eth->Checked() || D->ChL2Eth->Enabled());
    EXPECT_FALSE(D->ChPoEen->Checked() || D->ChPoEen->Enabled());
    EXPECT_FALSE(D->EditMask->Enabled());
    D->ChLockEth->SetChecked(false);
    EXPECT_TRUE(D->ChL2Eth->Enabled() && D->ChPoEen->Enabled() && D->EditMask->Enabled());

    // The service channel on a multiple of 100 when the edit is left.
    for (const auto &[typed, shown] : {std::pair{250, 200}, {6450, 6400}}) {
        // The value is rounded down when the edit is left: 250 gives 200 and 6450 gives 6400.
        D->EditHDLC_W->SetCaption(QString::number(typed));
        D->EditHDLC_WExit(D->EditHDLC_W);
        EXPECT_EQ(D->EditHDLC_W->Value(), shown) << typed;
    }

    // The signalling channels show with the unit alarm and are cleared with the far end.
    D->cbSKmode->SetItemIndex(1);
    D->cbSKmodeChange(D->cbSKmode);
    EXPECT_TRUE(D->ChSK1->Visible() && D->LabSK->Visible());
    D->ChSK2->SetChecked(true);
    D->cbSKmode->SetItemIndex(0);
    D->cbSKmodeChange(D->cbSKmode);
    EXPECT_FALSE(D->ChSK2->Checked() || D->ChSK2->Visible());

    // Packets take the first stream size and lock the list.
    D->cbRsStreamSZB->SetItemIndex(7);
    D->cbRsStream->SetItemIndex(0);
    D->cbRsStreamChange(D->cbRsStream);
    EXPECT_EQ(D->cbRsStreamSZB->ItemIndex(), 0);
    EXPECT_FALSE(D->cbRsStreamSZB->Enabled());

    // A module's lock disables its column's other controls.
    D->ModLock[2]->SetChecked(true);
    EXPECT_FALSE(D->ModTx[2]->Enabled() || D->ModEcho[2]->Enabled());
    EXPECT_TRUE(D->ModTx[1]->Enabled());
    D->ModLock[2]->SetChecked(false);
    EXPECT_TRUE(D->ModTx[2]->Enabled());

    // The modes' groups.
    D->cbModeVT->SetItemIndex(1);
    D->cbModeVTChange(D->cbModeVT);
    EXPECT_TRUE(D->PanAnal->Visible());
    EXPECT_FALSE(D->PanelHF->Visible() || D->PanelIP->Visible() || D->PanelRS->Visible());
    // The analog group takes the HF group's place, at the same left edge.
    EXPECT_EQ(D->PanAnal->Left(), D->PanelHF->Left());
    D->cbModeVT->SetItemIndex(0);
    D->cbModeVTChange(D->cbModeVT);
    EXPECT_TRUE(D->PanelHF->Visible() && !D->PanAnal->Visible());
}

TEST_F(VTForms, ABlockShownInTheControlsAndCollectedBack) {
    Prepare(2, 10);
    // A board never configured: every byte $FF.
    TFlashEngine &frw = F->Core.VT().Frw();
    // The whole block, VTCfgSize bytes from VT_CFG_ADDR, is set in the flash engine's data before
    // it is parsed.
    for (quint32 i = 0; i < VTCfgSize; ++i)
        frw.SetData(VT_CFG_ADDR + i, 0xFF);
    // The context carries the modules of places 1 to 3, taken from the board as Prepare set them.
    TVTBlockContext ctx;
    for (std::size_t k = 1; k <= 3; ++k)
        ctx.ModTypes[k] = Brd().Mods[k].ModType;
    // The settings collected from the controls as they are now go in as the second argument.
    const TVTSettings s = ParseVTSettings(frw, D->CollectSettings(), ctx);
    D->ApplySettings(s);
    EXPECT_EQ(D->cbModeVT->Text(), QStringLiteral("Аналоговый"));
    EXPECT_TRUE(D->PanAnal->Visible());
    EXPECT_EQ(D->cbSKmode->Text(), QStringLiteral("Авария блока:"));
    EXPECT_TRUE(D->ChSK1->Checked() && D->ChSK3->Visible());
    EXPECT_EQ(D->EditHDLC_W->Value(), 200);
    EXPECT_EQ(D->cbRSRate->Text(), QStringLiteral("100"));
    EXPECT_EQ(D->ModRx[1]->Text(), QStringLiteral(" +6"));
    EXPECT_EQ(D->ModMode[1]->Text(), QStringLiteral("ЖЕВЛИ"));
    EXPECT_EQ(D->ModTx[3]->Text(), QStringLiteral("  -7"));
    EXPECT_EQ(D->ModMode[3]->Text(), QStringLiteral("Тональный"));
    EXPECT_EQ(D->TrackFilt->Position(), 5);
    EXPECT_EQ(D->LabFilter->Caption(), QStringLiteral("[300..3400]         [---]"));
    EXPECT_EQ(D->EditIP->Text(), QStringLiteral("192.168.1.254"));
    EXPECT_FALSE(D->ChPoEen->Checked());
    // The round trip compares the mode, serial, filter and module fields; the address and PoE
    // values are checked only as shown above.
    const TVTSettings back = D->CollectSettings();
    EXPECT_EQ(back.ModeVT, s.ModeVT);
    EXPECT_EQ(back.SK, s.SK);
    EXPECT_EQ(back.RSMode, s.RSMode);
    EXPECT_EQ(back.RSRate, s.RSRate);
    EXPECT_EQ(back.RsStreamSZB, s.RsStreamSZB);
    EXPECT_EQ(back.NumCH, s.NumCH);
    EXPECT_EQ(back.TrackFilt, s.TrackFilt);
    for (std::size_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(back.Mods[k].Tx, s.Mods[k].Tx) << k;
        EXPECT_EQ(back.Mods[k].Rx, s.Mods[k].Rx) << k;
        EXPECT_EQ(back.Mods[k].Mode, s.Mods[k].Mode) << k;
        EXPECT_EQ(back.Mods[k].Echo, s.Mods[k].Echo) << k;
    }
    // The picture without a show, which would read the block again.
    const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
    const QImage img = D->grab().toImage();
    // The image is measured in device pixels, so an 800x600 dialog at ratio 2 gives 1600x1200.
    EXPECT_EQ(img.size(), D->size() * D->devicePixelRatio());
    if (!dir.isEmpty())
        img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("vt_dialog_analog.png")));
}

// Three versions times two modes times two RS modes make 12 cases, and the size list is visible in
// exactly one of them.
TEST_F(VTForms, AStreamSizeWithoutAnEntryStopsTheWriterWhereItShows) {
    int shown = 0;
    for (const auto &[major, minor] : {std::pair{1, 7}, {1, 9}, {2, 10}})
        for (int mode = 0; mode < 2; ++mode)
            for (int rs = 0; rs < 2; ++rs) {
                SCOPED_TRACE(testing::Message() << major << '.' << minor << " mode " << mode << " rs " << rs);
                Prepare(major, minor);
                Brd().CfgRead = 1;
                D->cbModeVT->SetItemIndex(mode);
                D->cbModeVTChange(D->cbModeVT);
                D->cbRSMode->SetItemIndex(rs);
                D->cbRSModeChange(D->cbRSMode);
                // Index -1 leaves no stream size selected.
                D->cbRsStreamSZB->SetItemIndex(-1);
                // isVisibleTo(D) also takes hidden parent panels into account while the dialog
                // itself is not shown.
                const bool visible = D->cbRsStreamSZB->isVisibleTo(D);
                shown += visible ? 1 : 0;
                bool stopped = false;
                try {
                    // A call with no stream size has to throw ERangeError in exactly the case
                    // where the operator can see the empty list, and in no other.
                    F->Core.VT().ButRDClick(false, D->CollectSettings(), [] {});
                } catch (const ERangeError &) {
                    stopped = true;
                }
                EXPECT_EQ(stopped, visible);
                D->FreeModControls();
            }
    EXPECT_EQ(shown, 1);
}

TEST_F(VTForms, TheFlashDialogStopsOnShiftCtrl) {
    TFRW *frw = W->FRW.get();
    TFlashEngine &e = F->Core.VT().Frw();
    Prepare(2, 10);
    // The engine is reset before the job is set up: a read in blocks of 16 over the configuration
    // block.
    e.FrwReset();
    e.SetMode(FrwModeRead);
    e.SetBlockSize(16);
    e.SetEnable(true);
    e.MarkReq(VT_CFG_ADDR, VTCfgSize);
    frw->show();
    EXPECT_EQ(frw->windowTitle(), QStringLiteral("Чтение flash"));
    EXPECT_FALSE(frw->Memo1->Visible());
    EXPECT_EQ(frw->height(), 200);
    e.FrwTick();
    EXPECT_EQ(frw->LabStatus->Caption(), QStringLiteral("Запрос  0x0E0000"));
    // The progress shows 0/32, so the block is read as two requests of 16 bytes.
    EXPECT_EQ(frw->LabProgress->Caption(), QStringLiteral("Байт: 0/32"));
    // The first block's answer goes into the log.
    QByteArray a = QByteArray::fromHex("100e0000") + QByteArray(16, char(0x5A));
    a += char(FlashCrc8(a, 1));
    e.GetInfFRW(1, TCoreAccess::Devs(F->Core).Dev(1), a, 1);
    // Only the first block is done; the job is still running when the presses below are made.
    ASSERT_TRUE(e.Done(VT_CFG_ADDR));
    // A plain press does nothing; Shift+Ctrl stops the job and shows its log, and the release of
    // that click leaves the dialog open (also when the mouse left the button first).
    QTest::mousePress(frw->ButClose, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(e.TimerActive());
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    // The stop comes on the press, not the release: the timer is off and the mode is stopped
    // before the mouse is released.
    QTest::mousePress(frw->ButClose, Qt::LeftButton, both);
    EXPECT_FALSE(e.TimerActive());
    EXPECT_EQ(e.Mode(), FrwModeStopped);
    QTest::mouseRelease(frw->ButClose, Qt::LeftButton, both);
    ASSERT_TRUE(frw->isVisible());
    EXPECT_TRUE(frw->Memo1->Visible());
    EXPECT_TRUE(frw->Memo1->Text().contains(QStringLiteral(" CMD Flash READ ADDR=0x0E0000")));
    // Showing the log makes the dialog taller, from 200 to 700.
    EXPECT_EQ(frw->height(), 700);
    EXPECT_FALSE(e.TimerActive());
    EXPECT_EQ(e.Mode(), FrwModeStopped);
    QTest::mousePress(frw->ButClose, Qt::LeftButton, both);
    // The release at (-5, -5) falls outside the button, and the full click that follows also keeps
    // Shift+Ctrl; neither one closes the dialog.
    QTest::mouseRelease(frw->ButClose, Qt::LeftButton, both, QPoint(-5, -5));
    QTest::mouseClick(frw->ButClose, Qt::LeftButton, both);
    EXPECT_TRUE(frw->isVisible());
    const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
    if (!dir.isEmpty())
        frw->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("frw_stopped.png")));
    // The operator's next click closes it.
    QTest::mouseClick(frw->ButClose, Qt::LeftButton);
    EXPECT_FALSE(frw->isVisible());
}
