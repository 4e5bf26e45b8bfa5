// Whole sessions with termination boards, as an operator clicks them, with the monitor's own
// timers running against the simulator: a board's info and line state, the termination board
// dialog reading and writing the settings block, and a firmware update from a file. With
// VEMRAK_RENDER_DIR set, the panel and the dialogs are kept there as pictures.
#include "CoreAccess.h"
#include "DevSim.h"
#include "MainFixture.h"
#include "SimPump.h"
#include "UnitGetsVT.h"
#include "uColor.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
// Fixture for the termination board sessions. SetUp starts a simulator with one root device and
// its preset boards, then starts the monitor with its timers running. Cases click controls and
// then wait with RunUntil, because the answers arrive through the monitor's own timers.
class VTSession : public MainTest {
protected:
    // Created in SetUp rather than as a member initialiser, because its address depends on the
    // name of the running case.
    std::unique_ptr<TDevSim> Sim;

    void SetUp() override {
        // Each case has a device address of its own, so that the cases can run side by side.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The last address byte is 10 plus the name's hash modulo 200, so it stays in 10..209; a
        // remainder of 5, for example, gives 127.0.6.15.
        const QString addr = QStringLiteral("127.0.6.%1").arg(10 + int(std::hash<std::string>()(name) % 200));
        TSimChain c;
        c.AddRoot(3, QStringLiteral("Узел связи"));
        // Fills the first device's boards from preset 0; the other cases swap in preset 1 before
        // any board is opened.
        PresetSimVT(0, 3, c.Devices[0].VT);
        Sim = std::make_unique<TDevSim>(c, QHostAddress(addr));
        // The simulator must be listening before the monitor starts, so that the monitor's first
        // polls find a device; a failed start ends the case here.
        ASSERT_TRUE(Sim->Start());
        Start(Ini(addr));
        F->Core.StartTimers();
        // Waits until the core marks device 1 as used, so every case begins with the device
        // already found.
        ASSERT_TRUE(RunUntil([&] { return TCoreAccess::Devs(F->Core).Dev(1).Used != 0; }, 5000));
    }
    void TearDown() override {
        // F is checked first because an assertion in SetUp can fail before Start has created it.
        if (F) F->Core.StopTimers();
    }
    // Dereferences the simulator's board lookup without a check, so Addr must be a board the
    // loaded preset holds.
    TSimVTBoard &Board(quint8 Addr) { return *Sim->Chain.Devices[0].VT.Board(Addr); }
    // The monitor's own record of a slot on device 1, indexed without a range check; the cases use
    // slots 1 to 3.
    const TBRDS &Brd(int Slot) const { return F->Core.Dev(1).Brds[std::size_t(Slot)]; }
    void OpenBoard(int Slot) {
        QTest::mouseClick(F->DevPanel->BrdButtons[std::size_t(Slot)], Qt::LeftButton);
        // InfoRead becoming non-zero is the sign that the board's info answer has been parsed
        // after the click.
        ASSERT_TRUE(RunUntil([&] { return Brd(Slot).InfoRead != 0; }, 3000));
    }
    // The termination board dialog with its automatic read in its controls: the read marks the
    // block read of this show and fills the controls in the same step (the texts that an earlier
    // show left tell nothing).
    bool BlockShown() const { return W->FVT->isVisible() && Brd(1).CfgRead != 0; }
    // The operator's change of page, and the line state's answer on it.
    void StatPage() {
        // Counting the sent requests first means the wait needs a new request after the page
        // change. The caption alone already reads "done" from the earlier read, so it proves
        // nothing by itself.
        const int before = int(Sent().size());
        F->VTPanel->TABS_VT->setCurrentWidget(F->VTPanel->TabVT_Stat);
        ASSERT_TRUE(RunUntil(
            [&] {
                return Sent().size() > before && F->TopBar->LabRWstat->Caption() ==
                                                     QStringLiteral("[10:20:30] Команда чтения исполнена");
            },
            3000));
    }
    // Opens a modal window with Open and, once Ready holds inside its loop, runs Act, which
    // closes it in the end.
    static void RunModal(const std::function<void()> &Open, const std::function<bool()> &Ready,
                         const std::function<void()> &Act) {
        // The timer fires inside the modal loop that Open starts, since Open returns only once the
        // window is closed.
        QTimer poll;
        bool done = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done || !Ready()) return;
            // Act can run nested event loops (a write click, a flash job), so done and the stop
            // keep Act from running a second time on a later tick.
            done = true;
            poll.stop();
            Act();
        });
        poll.start(20);
        Open();
        // Fails when the window closed before Ready ever held, because Act never ran.
        EXPECT_TRUE(done);
    }
    static void Save(QWidget *W, const char *Name) {
        const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
        // The widget is grabbed and checked on every run, so rendering is exercised even when no
        // directory is set; the file is written only when the variable is set.
        const QImage img = W->grab().toImage();
        EXPECT_FALSE(img.isNull());
        if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(Name)));
    }
    QString Qrb(int Blocks) {
        const QString p = Dir.filePath(QStringLiteral("VT53_new.qrb"));
        QFile f(p);
        // Truncate replaces a file left by an earlier call in the same directory.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The simulator builds the update file: Blocks blocks for hardware "01", program version
        // "211"; the firmware test later reads the payload back from this same builder.
        f.write(SimQrbFile(Blocks, "01", "211", 4));
        return p;
    }
};
} // namespace

// Walks the three preset boards: a digital one with its info and line state, the analog one, and
// one with telemechanics and two voice channels. It ends with the loop test of debug mode.
TEST_F(VTSession, APanelOfEachKind) {
    ClickNode(DevNode(1));
    ASSERT_TRUE(RunUntil([&] { return F->DevPanel->PanDevPar->Visible(); }, 3000));
    OpenBoard(1);
    EXPECT_TRUE(F->VTPanel->TABS_VT->Visible());
    EXPECT_EQ(F->VTPanel->LabVerVT->Caption(),
              QStringLiteral("Плата VT   v.2.10    №1A03  Время работы: 3д1ч2м3c"));
    EXPECT_EQ(F->VTPanel->LabModsVT->Caption(), QStringLiteral("[1]   [2]   [3]\nK9P2  FS    Нет   "));
    EXPECT_TRUE(F->VTPanel->VTPanelDats->Visible());
    EXPECT_EQ(F->VTPanel->shDat->Brush().Color, BgrColor(0x00FFFF));
    EXPECT_EQ(F->VTPanel->shREL->Brush().Color, BgrColor(0xC0C0C0));
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда чтения исполнена"));
    Picture("vt_info.png");

    StatPage();
    ASSERT_TRUE(F->VTPanel->PanVT_dig->Visible());
    EXPECT_FALSE(F->VTPanel->PanVT_An->Visible());
    EXPECT_EQ(F->VTPanel->LabHFtx->Caption().left(10), QStringLiteral("Передача: "));
    EXPECT_EQ(F->VTPanel->shPDtx->Width(), RateToWidth(12600));
    // The voice bar starts on the last pixel of the telemechanics bar: with the latter at left 10
    // and width 5, the voice bar's left is 14.
    EXPECT_EQ(F->VTPanel->shVoiceTx->Left(), F->VTPanel->shTMtx->Left() + F->VTPanel->shTMtx->Width() - 1);
    EXPECT_TRUE(F->VTPanel->shVoiceTx->Visible());
    EXPECT_FALSE(F->VTPanel->shVoiceTx2->Visible());
    EXPECT_TRUE(F->VTPanel->LabRateVT->Caption().contains(QStringLiteral("PoE: U=50В  I=200мА")));
    Picture("vt_stat_digital.png");

    // Its counters cleared, after the confirmation.
    ASSERT_TRUE(RunUntil([&] { return Board(AddrVT1).EthTx != 0; }, 3000));
    // Emptied so that entry 0 is the message raised by this click. value(0) returns an empty
    // message rather than failing when nothing was raised.
    Dlg.Messages.clear();
    QTest::mouseClick(F->VTPanel->ButVTClear, Qt::LeftButton);
    EXPECT_EQ(Dlg.Messages.value(0).Text, QStringLiteral("Подтвердите запись"));
    EXPECT_TRUE(RunUntil(
        [&] { return F->VTPanel->LabRateVT->Caption().contains(QStringLiteral("Tx/Rx: 0/0 байт")); }, 3000));

    // The analog board, and one with telemechanics and two voice channels.
    OpenBoard(2);
    StatPage();
    EXPECT_TRUE(F->VTPanel->PanVT_An->Visible());
    EXPECT_FALSE(F->VTPanel->PanVT_dig->Visible());
    EXPECT_EQ(F->VTPanel->LabAnalog->Caption(), QStringLiteral("-"));
    Picture("vt_stat_analog.png");
    OpenBoard(3);
    StatPage();
    // Polled rather than checked once, because the second voice bar is expected to appear only
    // with a line state read.
    ASSERT_TRUE(RunUntil([&] { return F->VTPanel->shVoiceTx2->Visible(); }, 3000));
    EXPECT_GT(F->VTPanel->shTMtx->Width(), 1);
    Picture("vt_stat_two_voices.png");
    // Returns to the info page and waits for its read to finish before debug mode is switched on.
    F->VTPanel->TABS_VT->setCurrentWidget(F->VTPanel->TabVT_Info);
    ASSERT_TRUE(RunUntil(
        [&] { return F->TopBar->LabRWstat->Caption().endsWith(QStringLiteral("исполнена")); }, 3000));

    // The loop test of debug mode.
    F->SetDebugMode(true);
    // The loop button is asserted visible only after debug mode is switched on.
    EXPECT_TRUE(F->VTPanel->ButVTloop->Visible());
    QTest::mouseClick(F->VTPanel->ButVTloop, Qt::LeftButton);
    EXPECT_TRUE(
        RunUntil([&] { return F->VTPanel->ButVTloop->Caption() == QStringLiteral("VTloop=0"); }, 3000));
}

TEST_F(VTSession, SettingsReadAndWrittenThroughTheDialog) {
    ClickNode(DevNode(1));
    ASSERT_TRUE(RunUntil([&] { return F->DevPanel->PanDevPar->Visible(); }, 3000));
    OpenBoard(1);
    // The dialog object outlives each show; the raw pointer stays valid across both RunModal
    // calls.
    TFVT *fvt = W->FVT.get();
    RunModal([&] { QTest::mouseClick(F->VTPanel->ButCFG_VT, Qt::LeftButton); }, [&] { return BlockShown(); },
             [&] {
                 EXPECT_EQ(fvt->windowTitle(), QStringLiteral("Конфигурация VT53"));
                 EXPECT_EQ(fvt->EditIP->Text(), QStringLiteral("192.168.5.13"));
                 EXPECT_EQ(fvt->EditHDLC_W->Value(), 200);
                 EXPECT_EQ(fvt->cbRSRate->Text(), QStringLiteral("9600"));
                 ASSERT_NE(fvt->ModTx[1], nullptr);
                 EXPECT_EQ(fvt->ModTx[1]->Text(), QStringLiteral("  0"));
                 EXPECT_EQ(fvt->ModLabel[2]->Caption(), QStringLiteral("  [2]  FS   "));
                 EXPECT_FALSE(fvt->ModRx[2]->Visible());
                 EXPECT_TRUE(fvt->ChL2Eth->Visible());
                 Save(fvt, "vt_dialog_config.png");

                 fvt->EditIP->SetText(QStringLiteral("10.20.30.40"));
                 // Index 12 is the one the second show expects to read back from the board.
                 fvt->ModTx[1]->SetItemIndex(12);
                 fvt->EditHDLC_W->SetValue(650);
                 // Calls the field's exit handler by hand, as leaving the field would; it brings
                 // 650 to 600 before the write.
                 fvt->EditHDLC_WExit(fvt->EditHDLC_W);
                 EXPECT_EQ(fvt->EditHDLC_W->Value(), 600);
                 QTest::mouseClick(fvt->ButWR, Qt::LeftButton);
                 EXPECT_TRUE(Dlg.Messages.isEmpty());
                 const QByteArray block = Board(AddrVT1).Flash.Read(VT_CFG_ADDR, VTCfgSize);
                 // Bytes 20..23 hold the address in network order: 10, 20, 30 and 40 are 0a, 14,
                 // 1e and 28.
                 EXPECT_EQ(block.mid(20, 4), QByteArray::fromHex("0a141e28"));
                 EXPECT_EQ(quint8(block[4]), 6);
                 EXPECT_EQ(quint8(block[9]), 0x70);
                 fvt->close();
             });
    EXPECT_FALSE(fvt->isVisible());
    // The module controls exist only while the dialog is shown; closing it resets them to null.
    EXPECT_EQ(fvt->ModTx[1], nullptr);

    // Shown again, the dialog reads back what was written, in three fresh module columns.
    RunModal([&] { QTest::mouseClick(F->VTPanel->ButCFG_VT, Qt::LeftButton); }, [&] { return BlockShown(); },
             [&] {
                 EXPECT_EQ(fvt->EditIP->Text(), QStringLiteral("10.20.30.40"));
                 EXPECT_EQ(fvt->ModTx[1]->ItemIndex(), 12);
                 // Twelve combo boxes, as on the first show: the columns are rebuilt, not added to
                 // the old ones.
                 EXPECT_EQ(fvt->ModPan1->findChildren<TComboBox *>().size(), 3 + 3 * 3);
                 fvt->close();
             });
}

// The second device's boards of the simulator's own chain in place of the first's.
TEST_F(VTSession, ThePresetsBoardWithItsPoEBlocked) {
    // Swapped before the node is clicked, so the board reads that follow answer from preset 1.
    Sim->Chain.Devices[0].VT = TSimVTBoards();
    PresetSimVT(1, 3, Sim->Chain.Devices[0].VT);
    ClickNode(DevNode(1));
    ASSERT_TRUE(RunUntil([&] { return F->DevPanel->PanDevPar->Visible(); }, 3000));
    OpenBoard(2);
    EXPECT_EQ(Brd(2).Info[3], 3);
    StatPage();
    EXPECT_TRUE(F->VTPanel->LabRateVT->Caption().contains(QStringLiteral("  PoE: заблокировано")));
    Picture("vt_stat_poe_blocked.png");
}

namespace {
// A board never configured (its settings block erased) at a firmware version, and the block that
// its dialog writes straight after its read.
struct TBlankCase {
    // The firmware version given to the simulated board before it is read.
    quint8 Major, Minor;
    // The expected 64 hex digits of the 32-byte settings block after the dialog's write; the two
    // cases differ only in byte 2.
    const char *Block;
    // The file name for the dialog's picture, kept only when the render directory is set.
    const char *Picture;
};
// Lets gtest print a case as its version, for example "1.7", instead of the struct's raw bytes.
void PrintTo(const TBlankCase &C, std::ostream *Os) {
    *Os << int(C.Major) << '.' << int(C.Minor);
}
// The same fixture, run once for each TBlankCase below.
class VTBlankBoard : public VTSession, public ::testing::WithParamInterface<TBlankCase> {};
} // namespace

TEST_P(VTBlankBoard, WrittenAsTheDialogShowsIt) {
    const TBlankCase &c = GetParam();
    // The simulator's never-configured board: 1.7, a K9P2 module alone, the short info.
    Sim->Chain.Devices[0].VT = TSimVTBoards();
    PresetSimVT(1, 3, Sim->Chain.Devices[0].VT);
    Board(AddrVT1).VerMajor = c.Major;
    Board(AddrVT1).VerMinor = c.Minor;
    // The block must read as 32 bytes of 0xFF (erased) before the dialog's first read.
    ASSERT_EQ(Board(AddrVT1).Flash.Read(VT_CFG_ADDR, VTCfgSize), QByteArray(32, char(0xFF)));
    ClickNode(DevNode(1));
    ASSERT_TRUE(RunUntil([&] { return F->DevPanel->PanDevPar->Visible(); }, 3000));
    OpenBoard(1);
    TFVT *fvt = W->FVT.get();
    // The settings exactly as the dialog showed them before writing. The second show must collect
    // the same settings after reading the block back.
    TVTSettings shown;
    RunModal([&] { QTest::mouseClick(F->VTPanel->ButCFG_VT, Qt::LeftButton); }, [&] { return BlockShown(); },
             [&] {
                 EXPECT_EQ(fvt->cbModeVT->Text(), QStringLiteral("Аналоговый"));
                 ASSERT_NE(fvt->ModMode[1], nullptr);
                 EXPECT_EQ(fvt->ModMode[1]->Text(), QStringLiteral("ЖЕВЛИ"));
                 EXPECT_EQ(fvt->ModTx[1]->Text(), QStringLiteral("-17"));
                 EXPECT_EQ(fvt->ModRx[1]->Text(), QStringLiteral(" +6"));
                 EXPECT_EQ(fvt->EditIP->Text(), QStringLiteral("192.168.1.254"));
                 EXPECT_EQ(fvt->cbRsStreamSZB->ItemIndex(), -1);
                 // isVisibleTo checks the list against the dialog itself, so the result does not
                 // depend on whether the window is on screen.
                 EXPECT_FALSE(fvt->cbRsStreamSZB->isVisibleTo(fvt));
                 Save(fvt, c.Picture);
                 shown = fvt->CollectSettings();
                 QTest::mouseClick(fvt->ButWR, Qt::LeftButton);
                 EXPECT_TRUE(Dlg.Messages.isEmpty()) << Dlg.Messages.value(0).Text.toStdString();
                 // Compared as hex so that a mismatch prints readable digits.
                 EXPECT_EQ(Board(AddrVT1).Flash.Read(VT_CFG_ADDR, VTCfgSize).toHex(), QByteArray(c.Block));
                 fvt->close();
             });
    // Read back, the block shows as before.
    RunModal([&] { QTest::mouseClick(F->VTPanel->ButCFG_VT, Qt::LeftButton); }, [&] { return BlockShown(); },
             [&] {
                 const TVTSettings back = fvt->CollectSettings();
                 EXPECT_EQ(back.ModeVT, shown.ModeVT);
                 EXPECT_EQ(back.SKmode, shown.SKmode);
                 EXPECT_EQ(back.SK, shown.SK);
                 EXPECT_EQ(back.HdlcW, shown.HdlcW);
                 EXPECT_EQ(back.G729Rate, shown.G729Rate);
                 EXPECT_EQ(back.TrackFilt, shown.TrackFilt);
                 EXPECT_EQ(back.VoiceLimEn, shown.VoiceLimEn);
                 // One check covers IP, Mask and GW together.
                 EXPECT_EQ(back.IP + back.Mask + back.GW, shown.IP + shown.Mask + shown.GW);
                 EXPECT_EQ(back.Mods[1].Tx, shown.Mods[1].Tx);
                 EXPECT_EQ(back.Mods[1].Rx, shown.Mods[1].Rx);
                 EXPECT_EQ(back.Mods[1].Mode, shown.Mods[1].Mode);
                 EXPECT_EQ(back.Mods[1].Echo, shown.Mods[1].Echo);
                 fvt->close();
             });
}

// Byte 2: the hidden stream size list as its first entry ("---", packets) before 1.8; from 2.10 on
// the hidden stream list's "Поток".
INSTANTIATE_TEST_SUITE_P(
    VT, VTBlankBoard,
    ::testing::Values(TBlankCase{1, 7, "1f1f000702809f859fb8ff1f1f1fff1f1f1fff1fc0a801feffff0000c0a80001",
                                 "vt_dialog_blank_1_7.png"},
                      TBlankCase{2, 10, "1f1f010702809f859fb8ff1f1f1fff1f1f1fff1fc0a801feffff0000c0a80001",
                                 "vt_dialog_blank_2_10.png"}));

TEST_F(VTSession, FirmwareFromAnUpdateFile) {
    ClickNode(DevNode(1));
    ASSERT_TRUE(RunUntil([&] { return F->DevPanel->PanDevPar->Visible(); }, 3000));
    OpenBoard(1);
    TFVT *fvt = W->FVT.get();
    // Its flash dialog, which the start button is expected to show while the blocks go out.
    TFRW *frw = W->FRW.get();
    const QString file = Qrb(6);
    RunModal([&] { QTest::mouseClick(F->VTPanel->ButVT_FW, Qt::LeftButton); },
             [&] { return fvt->isVisible() && !frw->isVisible(); },
             [&] {
                 EXPECT_EQ(fvt->windowTitle(), QStringLiteral("Обновление ПО VT53"));
                 EXPECT_TRUE(fvt->PanelFW->Visible());
                 EXPECT_FALSE(fvt->PanelSets->Visible());
                 EXPECT_FALSE(fvt->ButWR->Visible());
                 EXPECT_EQ(fvt->LabStatus->Caption(), QStringLiteral("Нет доступа к файлу."));
                 EXPECT_FALSE(fvt->ButFwStart->Enabled());
                 // The answer the file dialog stub gives to the next open; the prompt it was asked
                 // with is checked just after.
                 Dlg.Files = {file};
                 QTest::mouseClick(fvt->ButOpenFileFW, Qt::LeftButton);
                 EXPECT_EQ(Dlg.Prompts.last(), QStringLiteral("Файлы обновления VT|*.qrb"));
                 EXPECT_EQ(fvt->EditFileNameFW->Text(), file);
                 EXPECT_EQ(
                     fvt->LabStatus->Caption(),
                     QStringLiteral(
                         "Файл предназначен для:\nПлата:VT53 HRDW:01 Версия ПО:211\nБлоков:6x512 CRC OK"));
                 EXPECT_TRUE(fvt->ButFwStart->Enabled());
                 Save(fvt, "vt_dialog_fw.png");

                 // The flash dialog while the blocks go out.
                 QTimer shot;
                 bool saved = false;
                 QObject::connect(&shot, &QTimer::timeout, [&] {
                     // Takes a single picture, and only after progress reaches 40, so the shot
                     // shows a write in progress.
                     if (saved || !frw->isVisible() || frw->Progress->Progress() < 40) return;
                     saved = true;
                     EXPECT_EQ(frw->windowTitle(), QStringLiteral("Запись flash"));
                     EXPECT_TRUE(frw->LabProgress->Caption().startsWith(QStringLiteral("Блок: ")));
                     Save(frw, "vt_frw.png");
                 });
                 shot.start(5);
                 // The click returns only after the flash job's modal loop ends, so saved and the
                 // hidden dialog can be checked right after it.
                 QTest::mouseClick(fvt->ButFwStart, Qt::LeftButton);
                 EXPECT_TRUE(saved);
                 EXPECT_FALSE(frw->isVisible());
                 // The payload is taken as the file's bytes from offset 21 on, six blocks of 512.
                 // It must equal the board's flash from address 0.
                 const QByteArray data = SimQrbFile(6, "01", "211", 4).mid(21, 6 * 512);
                 EXPECT_TRUE(Board(AddrVT1).Flash.Read(0, 6 * 512) == data);
                 EXPECT_EQ(Board(AddrVT1).Flash.Read(VTFwDescAddr, 6),
                           QByteArray("211") + QByteArray::fromHex("000006"));
                 fvt->close();
             });
    // The core keeps the chosen path after the dialog is closed.
    EXPECT_EQ(F->Core.VT().FwVTPath, file);

    // In debug mode the flash dialog stays open with its log when the job is done.
    F->SetDebugMode(true);
    // Ready needs the flash dialog shown and the core's job finished, since debug mode keeps the
    // dialog open at its end.
    RunModal([&] { QTest::mouseClick(F->VTPanel->ButCFG_VT, Qt::LeftButton); },
             [&] { return frw->isVisible() && F->Core.VT().Frw().Finished(); },
             [&] {
                 EXPECT_TRUE(frw->Memo1->Visible());
                 EXPECT_EQ(frw->height(), 500);
                 EXPECT_TRUE(frw->Memo1->Text().contains(QStringLiteral("ALL OK. timer off")));
                 EXPECT_EQ(frw->LabStatus->Caption(), QStringLiteral("Завершено."));
                 Save(frw, "vt_frw_debug.png");
                 frw->close();
                 // Then the termination board dialog, once its show is over.
                 QTimer::singleShot(0, fvt, [fvt] { fvt->close(); });
             });
    // The deferred close, posted with fvt as its context, ran after the flash dialog's close
    // returned.
    EXPECT_FALSE(fvt->isVisible());
}
