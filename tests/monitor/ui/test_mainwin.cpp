// The monitor's start and stop: the windows, the controls built at start with their places, the
// settings applied and written back, the status line, the diagnostic log, the debug switch with
// its test panel and buttons, and the splitters.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "icons/Icons.h"
#include "test_locale.h"
#include "uStrUtils.h"

#include <QToolTip>

namespace {
class Startup : public MainTest {};

TEST_F(Startup, WindowsCaptionsAndStartState) {
    Start(Ini(QStringLiteral("127.000.000.009")));
    EXPECT_EQ(F->windowTitle(), QStringLiteral("KX19-Vemrak Monitor (Конфигуратор) v.1.43 211222"));
    EXPECT_EQ(W->FLog->windowTitle(), QStringLiteral("Запрос"));
    EXPECT_FALSE(W->FLog->isVisible());
    // The typed address of the file is used in its canonical form.
    EXPECT_EQ(TCoreAccess::St(F->Core).CurIP, QStringLiteral("127.0.0.9"));
    EXPECT_EQ(F->TopBar->ButIP->Caption(), QStringLiteral("127.0.0.9"));
    // Start leaves the UDP link active. Status panel 2 reads "UDP:", then the core's server port,
    // then "->12348". For example, a server port of 5000 would read "UDP:5000->12348".
    EXPECT_TRUE(F->Core.UdpActive());
    EXPECT_EQ(F->StatusPan->Panel(2).Text, QStringLiteral("UDP:") +
                                               QString::number(TCoreAccess::St(F->Core).SrvPort) +
                                               QStringLiteral("->12348"));
    // The clock panel shows the fixture's fixed time, with three spaces between date and time. The
    // same 10:20:30 stamp opens the log lines in the Debug tests.
    EXPECT_EQ(F->StatusPan->Panel(3).Text, QStringLiteral("05.03.2024   10:20:30"));
    EXPECT_EQ(TCoreAccess::St(F->Core).AppDir, Dir.path());
    // Flog.IniFileName is the fixture's ini path, the same file IniBytes reads back after the
    // window closes.
    EXPECT_EQ(F->Flog.IniFileName, IniPath());
    // The design items of the tree are gone; nothing is selected or shown.
    EXPECT_EQ(F->DevTree->Count(), 0);
    EXPECT_EQ(TCoreAccess::St(F->Core).CurDev, 0);
    EXPECT_FALSE(F->DevPanel->PanDevPar->Visible());
    EXPECT_FALSE(F->TopBar->PanButsRW->Visible());
    EXPECT_FALSE(TCoreAccess::St(F->Core).DebugMode);
    // Outside debug mode the log memo is squeezed to a height of 1. The Debug tests show it
    // growing to 200 when debug is switched on and returning to 1 when it is switched off.
    EXPECT_EQ(F->Memolog->Height(), 1);
    EXPECT_EQ(F->Memolog->MaxLines(), MaxLogLines);
    EXPECT_EQ(F->ZKPanel->TabsZK->ActivePage(), F->ZKPanel->TabZKcfgCH);
    EXPECT_EQ(TCoreAccess::St(F->Core).ZKPage, TZKPage::TabZKcfgCH);
    // The dump tab is kept out of the tab row until debug mode shows it.
    EXPECT_FALSE(F->ZKPanel->TabZKdump->TabVisible());
    // The ID combo holds the strings "1" to "14", with the first one selected.
    ASSERT_EQ(F->DevPanel->cbID->Items().size(), 14);
    EXPECT_EQ(F->DevPanel->cbID->Items().front(), QStringLiteral("1"));
    EXPECT_EQ(F->DevPanel->cbID->Items().back(), QStringLiteral("14"));
    EXPECT_EQ(F->DevPanel->cbID->ItemIndex(), 0);
    // Each of these panels must keep alClient alignment. The failure message names the control
    // that lost it.
    for (TControl *c :
         std::initializer_list<TControl *>{F->DevPanel->PanParBlock, F->VTPanel, F->ZKPanel, F->APPanel,
                                           F->VTPanel->PanVT_dig, F->VTPanel->PanVT_An})
        EXPECT_EQ(c->Align(), alClient) << c->Name().toStdString();
}

// Ini's second argument adds raw sections after the address. [Size] gives the window's size and
// position. [FW Update] gives the firmware paths: CPU goes to the ZK firmware page's file edit, VT
// to the core's VT state.
TEST_F(Startup, SettingsGiveTheWindowItsPlaceAndTheFirmwarePath) {
    Start(Ini(QStringLiteral("127.0.0.9"),
              QStringLiteral("[Size]\nWidth=900\nHeight=700\nLeft=30\nTop=40\n"
                             "[FW Update]\nCPU=/opt/fw/zk.cbi\nVT=/opt/fw/vt.qrb\n")));
    EXPECT_EQ(F->size(), QSize(900, 700));
    EXPECT_EQ(F->pos(), QPoint(30, 40));
    EXPECT_EQ(F->ZKPanel->TabZK_FW->EditFileNameZK->Text(), QStringLiteral("/opt/fw/zk.cbi"));
    EXPECT_EQ(F->Core.VT().FwVTPath, QStringLiteral("/opt/fw/vt.qrb"));
}

// A size no screen can show starts as large as the screen, one too small as the window's own (less
// the 5 pixels that the width over the screen takes off both), and the save at exit writes what the
// window has.
TEST_F(Startup, AWindowSizeTheScreenCannotShowIsLimitedAndSavedSo) {
    // Width 16777215 is beyond any screen and Height 0 is far too small. The expected 1920x730
    // therefore means the screen here is 1920 wide and the height falls back to the window's own,
    // less 5.
    Start(Ini(QStringLiteral("127.0.0.9"),
              QStringLiteral("[Size]\nWidth=16777215\nHeight=0\nLeft=0\nTop=0\n")));
    EXPECT_EQ(F->size(), QSize(1920, 730));
    // Reading these values logs IniAccessError exactly twice and nothing else.
    EXPECT_EQ(LogLines(), QStringList(2, QString::fromUtf16(IniAccessError)));
    // Closing writes back the size the window actually took, with CRLF line ends, not the values
    // that were in the file.
    F->close();
    const QByteArray ini = IniBytes();
    EXPECT_TRUE(ini.contains("Width=1920\r\nHeight=730\r\n")) << ini.toStdString();
}

TEST_F(Startup, BoardButtonsAreClonesInOneGroupWithTheDeviceButton) {
    Start();
    const TSpeedButton *tpl = F->DevPanel->ButBrd;
    EXPECT_FALSE(tpl->Visible());
    // Slot 0 of BrdButtons is the device button itself, so the board clones fill indices 1 to
    // NumSlots.
    EXPECT_EQ(F->DevPanel->BrdButtons[0], F->DevPanel->ButBlock);
    for (int i = 1; i <= NumSlots; ++i) {
        const TSpeedButton *b = F->DevPanel->BrdButtons[std::size_t(i)];
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(i);
        EXPECT_EQ(b->Caption(), BoardShortName(i));
        EXPECT_EQ(b->Parent(), F->DevPanel->PanBoards);
        EXPECT_EQ(b->Left(), tpl->Left());
        // Clones stack downward and overlap by one pixel: each Top is the template's Top plus (i -
        // 1) * (Height - 1). With a 22-pixel template, the third clone sits 42 pixels below it.
        EXPECT_EQ(b->Top(), tpl->Top() + (i - 1) * (tpl->Height() - 1));
        EXPECT_TRUE(b->Visible());
        EXPECT_FALSE(b->Font().Face.bold());
        // Sharing ButBlock's GroupIndex makes the board buttons and the device button exclusive.
        // The SetDown checks after the loop show that pressing one releases the other.
        EXPECT_EQ(b->GroupIndex(), F->DevPanel->ButBlock->GroupIndex());
        // The filters cannot be selected.
        EXPECT_EQ(b->Enabled(), i != 5 && i != 7 && i != 9);
    }
    F->DevPanel->BrdButtons[4]->SetDown(true);
    EXPECT_FALSE(F->DevPanel->ButBlock->Down());
    F->DevPanel->ButBlock->SetDown(true);
    EXPECT_FALSE(F->DevPanel->BrdButtons[4]->Down());
}

TEST_F(Startup, ChannelGridAndItsClones) {
    Start();
    const QStringList rows = {QStringLiteral("Включение канала"),
                              QStringLiteral("Средняя частота полосы передатчика, кГц"),
                              QStringLiteral("Средняя частота полосы приёмника, кГц"),
                              QStringLiteral("Режим"),
                              QStringLiteral("  запас по шуму, дБ"),
                              QStringLiteral("  мин. скорость приёмника, кбит/с"),
                              QStringLiteral("  макс. скорость приёмника, кбит/с"),
                              QStringLiteral("  мониторинг через служебный канал (EOC)")};
    for (int r = 0; r < rows.size(); ++r)
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->SG1->Cells(0, r), rows[r]);
    const int w = F->ZKPanel->TabZKcfgCH->PanSetsCh1->Width();
    // The caption column is fixed at 274. Each channel column is the PanSetsCh1 template's width
    // less 2, and the grid adds 7 more. With w = 100 the grid is 274 + 3 * 98 + 7 = 575 wide.
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->SG1->ColWidths(0), 274);
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->SG1->ColWidths(1), w - 2);
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->PanSetsCh1->Left(), 274 + F->ZKPanel->TabZKcfgCH->SG1->Left() + 2);
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->SG1->Width(), 274 + 3 * (w - 2) + 7);
    for (std::size_t ch = 1; ch <= 3; ++ch) {
        SCOPED_TRACE(ch);
        // Channel panels step by w - 1 from the template's Left, overlapping by one pixel. Each
        // channel's enable checkbox sits 4 pixels right of its panel.
        const int x = F->ZKPanel->TabZKcfgCH->PanSetsCh1->Left() + int(ch - 1) * (w - 1);
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->ChTXen[ch]->Left(), x + 4);
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->ChTXen[ch]->Top(), F->ZKPanel->TabZKcfgCH->ChTXen1->Top());
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->ChTXen[ch]->Caption(),
                  QStringLiteral("Канал ") + QString::number(ch));
        EXPECT_TRUE(F->ZKPanel->TabZKcfgCH->ChTXen[ch]->Visible());
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->PanSetsCh[ch]->Left(), x);
        // Channel panels start hidden while their enable checkboxes show. The render test makes a
        // channel visible by checking ChTXen and showing PanSetsCh and PanDigMode.
        EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->PanSetsCh[ch]->Visible());
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditFTX[ch]->Parent(), F->ZKPanel->TabZKcfgCH->PanSetsCh[ch]);
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->cbMode[ch]->Parent(), F->ZKPanel->TabZKcfgCH->PanSetsCh[ch]);
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->PanDigMode[ch]->Parent(), F->ZKPanel->TabZKcfgCH->PanSetsCh[ch]);
        EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->PanDigMode[ch]->Visible());
        // The digital-mode edits are children of PanDigMode, so showing or hiding that one panel
        // carries all four with it.
        for (const TControl *c : std::initializer_list<const TControl *>{
                 F->ZKPanel->TabZKcfgCH->EditNoise[ch], F->ZKPanel->TabZKcfgCH->edRXrate[ch],
                 F->ZKPanel->TabZKcfgCH->edRXrateMax[ch], F->ZKPanel->TabZKcfgCH->chMonEoc[ch]})
            EXPECT_EQ(c->Parent(), F->ZKPanel->TabZKcfgCH->PanDigMode[ch]);
    }
    // The templates stay hidden.
    for (const TControl *c : std::initializer_list<const TControl *>{
             F->ZKPanel->TabZKcfgCH->ChTXen1, F->ZKPanel->TabZKcfgCH->PanSetsCh1,
             F->ZKPanel->TabZKStateCH->LabStateCh1, F->ZKPanel->TabZKStateCH->ShStCh1})
        EXPECT_FALSE(c->Visible());
}

TEST_F(Startup, ChannelStateTableLiesWhereItsRowsAndColumnsBelong) {
    Start();
    const int top = F->ZKPanel->TabZKStateCH->LabStateCh1->Top();
    for (std::size_t k = 1; k <= 12; ++k) {
        EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabStateCap[k]->Left(),
                  F->ZKPanel->TabZKStateCH->LabStateCh1->Left());
        // Caption rows step 18 pixels from the LabStateCh1 template's Top, so row 12 lies 198
        // pixels below it.
        EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabStateCap[k]->Top(), top + 18 * int(k - 1));
    }
    // Index 0 is unused. Channels 1 to 3 start at x 226, 386 and 546, which are 160 apart.
    const int lefts[] = {0, 226, 386, 546};
    for (std::size_t ch = 1; ch <= 3; ++ch) {
        SCOPED_TRACE(ch);
        for (std::size_t k = 1; k <= 12; ++k) {
            EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[ch][k]->Left(), lefts[ch]);
            EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[ch][k]->Top(), top + 18 * int(k - 1));
            EXPECT_TRUE(F->ZKPanel->TabZKStateCH->LabState[ch][k]->Visible());
        }
        EXPECT_EQ(F->ZKPanel->TabZKStateCH->chShowCHst[ch]->Left(), lefts[ch]);
        // Each channel has two state shapes the size of the ShStCh1 template, 8 pixels left of its
        // column. One is level with row 1 and the other with row 6.
        EXPECT_EQ(F->ZKPanel->TabZKStateCH->ShState[ch][1]->geometry(),
                  QRect(lefts[ch] - 8, F->ZKPanel->TabZKStateCH->LabState[ch][1]->Top(),
                        F->ZKPanel->TabZKStateCH->ShStCh1->Width(),
                        F->ZKPanel->TabZKStateCH->ShStCh1->Height()));
        EXPECT_EQ(F->ZKPanel->TabZKStateCH->ShState[ch][2]->geometry(),
                  QRect(lefts[ch] - 8, F->ZKPanel->TabZKStateCH->LabState[ch][6]->Top(),
                        F->ZKPanel->TabZKStateCH->ShStCh1->Width(),
                        F->ZKPanel->TabZKStateCH->ShStCh1->Height()));
        // A channel's CRC button sits 48 pixels into its column, on row 10.
        EXPECT_EQ(F->ZKPanel->TabZKStateCH->ButCRCs[ch]->pos(),
                  QPoint(lefts[ch] + 48, F->ZKPanel->TabZKStateCH->LabState[ch][10]->Top()));
    }
    // The loop button takes caption row 12's place. The all-CRC button sits 150 pixels right of
    // caption row 10.
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->ButLoop->pos(), F->ZKPanel->TabZKStateCH->LabStateCap[12]->pos());
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->ButCRCall->pos(),
              QPoint(F->ZKPanel->TabZKStateCH->LabStateCap[10]->Left() + 150,
                     F->ZKPanel->TabZKStateCH->LabStateCap[10]->Top()));
    // The shapes lie behind the value labels, which let them show through.
    const QObjectList kids = F->ZKPanel->TabZKStateCH->children();
    // Child order is paint order here. The shape comes earlier than the label, so it is drawn
    // first, and the label's transparency lets it show through.
    EXPECT_LT(kids.indexOf(F->ZKPanel->TabZKStateCH->ShState[1][1]),
              kids.indexOf(F->ZKPanel->TabZKStateCH->LabState[1][1]));
    EXPECT_TRUE(F->ZKPanel->TabZKStateCH->LabState[1][1]->Transparent());
}

TEST_F(Startup, HintsOfTheFractionalEdits) {
    // The comma locale makes the ranges print with decimal commas. Each hint uses "\r" as its line
    // break and ends with the shared colour legend.
    ScopedLocale comma(ScopedLocale::Comma());
    Start();
    const QString legend =
        QStringLiteral("•Красный - выход за пределы;\r•Тёмно-красный - не удалось распознать "
                       "число;\r•Желтый - число не в сетке.");
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditTXlvl->Hint(),
              QStringLiteral("Допустимые значения:\r-25,2..0,0 шаг 0,4\r") + legend);
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditRXlvl->Hint(),
              QStringLiteral("Допустимые значения:\r-25,4..0,0 шаг 0,2\r") + legend);
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditARUlvl->Hint(),
              QStringLiteral("Допустимые значения:\r-51,0..0,0 шаг 0,2\r") + legend);
    // The first "c" of the rate hint is the Latin letter, the last "с" the Cyrillic one.
    const QString rate = QStringLiteral("Допустимые значения:\r0,0..25,4 ") + QChar(u'c') +
                         QStringLiteral(" шагом 0,1 (ZK71 версии 1..8)\r0,0..12,7 ") + QChar(u'c') +
                         QStringLiteral(" шагом 0,1 и 12,8..38,2 ") + QChar(u'\u0441') +
                         QStringLiteral(" шагом 0,2 (ZK71 версии выше 9)\r\r") + legend;
    for (std::size_t ch = 1; ch <= 3; ++ch) {
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->edRXrate[ch]->Hint(), rate);
        // Only edRXrate carries a fully spelled-out hint. edRXrateMax clones are only required to
        // match their template's hint, whatever that is.
        EXPECT_EQ(F->ZKPanel->TabZKcfgCH->edRXrateMax[ch]->Hint(),
                  F->ZKPanel->TabZKcfgCH->edRXrateMax1->Hint());
    }
}

TEST_F(Startup, ModeFollowsTheStoredPassword) {
    struct Case {
        const char *Psw;
        bool Admin;
    } cases[] = {{nullptr, true}, {"", true}, {"A1B2C3", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Psw ? c.Psw : "(no key)");
        // W.reset() drops the previous case's windows, so each case starts from its own ini file.
        W.reset();
        Start(Ini(QStringLiteral("127.0.0.9"),
                  c.Psw ? QStringLiteral("[COMMON]\nPSW=") + QLatin1String(c.Psw) + u'\n' : QString()));
        EXPECT_EQ(TCoreAccess::St(F->Core).AdminMode, c.Admin ? 1 : 0);
        EXPECT_EQ(F->TopBar->ButUSR->Glyph().toImage(), UserGlyph(c.Admin).toImage());
        // Every control of the list, on the main window and on the termination board dialog.
        const QList<TControl *> admin = F->AdminControls();
        // AdminControls returns 15 controls, including the FVT dialog's write and reset buttons.
        // Every one of them must be enabled in admin mode and disabled otherwise.
        ASSERT_EQ(admin.size(), 15);
        EXPECT_TRUE(admin.contains(W->FVT->ButWR));
        EXPECT_TRUE(admin.contains(W->FVT->ButRST));
        for (const TControl *k : admin)
            EXPECT_EQ(k->Enabled(), c.Admin) << k->Name().toStdString();
    }
}

TEST_F(Startup, ClosingStopsTheLinkAndWritesTheSettings) {
    // AUTOFIND=7 is read at start and must come back unchanged when the settings are written at
    // close.
    Start(Ini(QStringLiteral("127.0.0.9"), QStringLiteral("[COMMON]\nAUTOFIND=7\n")));
    F->move(50, 60);
    F->resize(950, 720);
    // Close stops the UDP link and writes the settings file. The file gets the position and size
    // set just above, the address with NumIPs=1, and the AUTOFIND value read at start.
    F->close();
    EXPECT_FALSE(F->Core.UdpActive());
    EXPECT_EQ(F->StatusPan->Panel(2).Text, QStringLiteral("UDP сервер остановлен"));
    const QByteArray ini = IniBytes();
    for (const char *line : {"IP=127.0.0.9\r\n", "NumIPs=1\r\n", "Width=950\r\n", "Height=720\r\n",
                             "Left=50\r\n", "Top=60\r\n", "AUTOFIND=7\r\n"})
        EXPECT_TRUE(ini.contains(line)) << line << "\n" << ini.toStdString();
}

// ---- status line, log and debug mode

class Debug : public MainTest {
protected:
    void Press(Qt::MouseButton B, Qt::KeyboardModifiers M) {
        // Press and release are sent separately at (10,10). The address popup menu is hidden
        // afterwards because the click still opens it, as
        // TheClickAfterTheSwitchStillOpensTheAddressMenu shows.
        QTest::mousePress(F->TopBar->ButIP, B, M, QPoint(10, 10));
        QTest::mouseRelease(F->TopBar->ButIP, B, M, QPoint(10, 10));
        F->PopMenuIP->hide();
    }
    // These controls are the ones expected to show only in debug mode.
    QList<TControl *> DebugControls() const {
        return {F->TestPanel,         F->TopBar->ButTestadd,   F->TopBar->ButADD,
                F->DevPanel->ButTest, F->TopBar->ButStartStop, F->VTPanel->ButVTloop};
    }
};

TEST_F(Debug, ShiftCtrlLeftPressSwitchesItOnAndOff) {
    Start();
    Press(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(TCoreAccess::St(F->Core).DebugMode);
    // Switching on appends a timestamped "Debug on" line. Switching off appends nothing, which the
    // line count check after the second press confirms.
    EXPECT_EQ(F->Memolog->Line(F->Memolog->LineCount() - 1), QStringLiteral("[10:20:30] Debug on"));
    for (const TControl *c : DebugControls())
        EXPECT_TRUE(c->Visible()) << c->Name().toStdString();
    EXPECT_TRUE(F->ZKPanel->TabZKdump->TabVisible());
    EXPECT_EQ(F->Memolog->Height(), 200);
    // The bottom controls keep their order: splitter, memo, status bar.
    EXPECT_LT(F->SplitterBot->Top(), F->Memolog->Top());
    // The memo's bottom meets the status bar's top, and the status bar's bottom meets the window's
    // bottom.
    EXPECT_EQ(F->Memolog->Top() + F->Memolog->Height(), F->StatusPan->Top());
    EXPECT_EQ(F->StatusPan->Top() + F->StatusPan->Height(), F->height());
    const int lines = F->Memolog->LineCount();

    Press(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(TCoreAccess::St(F->Core).DebugMode);
    EXPECT_EQ(F->Memolog->LineCount(), lines);
    for (const TControl *c : DebugControls())
        EXPECT_FALSE(c->Visible()) << c->Name().toStdString();
    EXPECT_FALSE(F->ZKPanel->TabZKdump->TabVisible());
    EXPECT_EQ(F->Memolog->Height(), 1);
}

TEST_F(Debug, TheLogOpensAtItsNewestLineAndFollowsIt) {
    Start();
    F->show();
    // 300 forced lines overflow the memo's view. After debug mode shows the memo and events run,
    // the bottom visible line must be the newest, and one more line must keep the view at the end.
    for (int i = 0; i < 300; ++i)
        F->Core.AddLog(QStringLiteral("   cs err %1").arg(i), true);
    Press(Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    QCoreApplication::processEvents();
    TMemo *m = F->Memolog;
    const auto bottom = [m] { return m->BottomLine(); };
    EXPECT_EQ(m->Line(bottom()), QStringLiteral("[10:20:30] Debug on"));
    F->Core.AddLog(QStringLiteral("next"), true);
    EXPECT_EQ(bottom(), m->LineCount() - 1);
    Picture("debug_log.png");
}

TEST_F(Debug, TheAnswerLabelShowsTheNewestAnswerOnceItShows) {
    // The test panel shows in debug mode with a device open; until then the answers wait.
    Start();
    F->show();
    TwoLevels();
    OpenDevice(1, "8003"
                  "0101"
                  "41");
    // An answer that arrives before debug mode is on is recorded in the core's LabAns but leaves
    // the label at "Ответ:". Switching debug on copies LabAns into the label.
    Answer("80030001414242");
    QCoreApplication::processEvents();
    EXPECT_EQ(F->TestPanel->LabAns->Caption(), QStringLiteral("Ответ:"));
    F->SetDebugMode(true);
    EXPECT_EQ(F->TestPanel->LabAns->Caption(), TCoreAccess::St(F->Core).LabAns);
    EXPECT_TRUE(F->TestPanel->LabAns->Caption().startsWith(QStringLiteral("Ответ: [10:20:30] 800300014142")));
    // Shown: of the answers of one turn of the event loop, the last.
    Answer("8003000141");
    Answer("800300014143");
    QCoreApplication::processEvents();
    EXPECT_EQ(F->TestPanel->LabAns->Caption(), TCoreAccess::St(F->Core).LabAns);
    EXPECT_TRUE(F->TestPanel->LabAns->Caption().contains(QStringLiteral(" 800300014143")));
}

TEST_F(Debug, OtherPressesLeaveItAlone) {
    Start();
    // None of these presses is the left button with both Shift and Ctrl, so none of them switches
    // debug mode on.
    const std::pair<Qt::MouseButton, Qt::KeyboardModifiers> presses[] = {
        {Qt::LeftButton, Qt::ShiftModifier},
        {Qt::LeftButton, Qt::ControlModifier},
        {Qt::LeftButton, Qt::NoModifier},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier},
    };
    for (const auto &[b, m] : presses)
        Press(b, m);
    EXPECT_FALSE(TCoreAccess::St(F->Core).DebugMode);
    EXPECT_FALSE(F->TestPanel->Visible());
    // Without debug mode only forced lines reach the log.
    F->Core.AddLog(QStringLiteral("quiet"));
    EXPECT_FALSE(LogLines().contains(QStringLiteral("quiet")));
    F->Core.AddLog(QStringLiteral("loud"), true);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("loud")));
}

TEST_F(Debug, TheClickAfterTheSwitchStillOpensTheAddressMenu) {
    Start();
    // One full click with both modifiers switches debug mode on and still opens the address menu.
    QTest::mouseClick(F->TopBar->ButIP, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                      QPoint(10, 10));
    EXPECT_TRUE(TCoreAccess::St(F->Core).DebugMode);
    EXPECT_TRUE(F->PopMenuIP->isVisible());
    F->PopMenuIP->hide();
}

TEST_F(Debug, TestPanelChecksumAndSend) {
    Start();
    F->SetDebugMode(true);
    // The default route "000F" with empty data gives the checksum "F0".
    EXPECT_EQ(F->TestPanel->EditRoute->Text(), QStringLiteral("000F"));
    EXPECT_EQ(F->TestPanel->EditCS->Text(), QStringLiteral("F0"));
    EXPECT_EQ(F->TestPanel->LabAns->Caption(), QStringLiteral("Ответ:"));
    // Five digits get a leading zero: the bytes 00 00 F0.
    QTest::keyClicks(F->TestPanel->EditData, QStringLiteral("0"));
    EXPECT_EQ(F->TestPanel->EditCS->Text(), QStringLiteral("0F"));
    // Clearing the data brings back "F0", so the checksum is worked out again on each change of
    // the data text.
    F->TestPanel->EditData->SetText(QString());
    EXPECT_EQ(F->TestPanel->EditCS->Text(), QStringLiteral("F0"));
    // The typed checksum goes out as it stands, and no request becomes pending.
    F->TestPanel->EditCS->SetText(QStringLiteral("AB"));
    // PendCmd is set to 7 first to show that Send leaves it alone. The sent line is " >> "
    // followed by the route and the typed checksum.
    TCoreAccess::St(F->Core).PendCmd = 7;
    QTest::mouseClick(F->TestPanel->ButSend, Qt::LeftButton);
    EXPECT_EQ(Sent().back(), QStringLiteral(" >> 000FAB"));
    EXPECT_EQ(TCoreAccess::St(F->Core).PendCmd, 7);
}

TEST_F(Debug, TestButtons) {
    Start();
    F->SetDebugMode(true);
    QTest::mouseClick(F->TopBar->ButTestadd, Qt::LeftButton);
    // ButTestadd builds two top-level nodes, "123.1" then "123.0". The first has two children,
    // listed as "test 3" then "test 2".
    ASSERT_EQ(F->DevTree->topLevelItemCount(), 2);
    TTreeNode *top = F->DevTree->topLevelItem(0);
    EXPECT_EQ(TTreeView::Text(top), QStringLiteral("123.1"));
    EXPECT_EQ(TTreeView::ImageIndex(top), 35);
    EXPECT_EQ(TTreeView::Text(F->DevTree->topLevelItem(1)), QStringLiteral("123.0"));
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(TTreeView::Text(top->child(0)), QStringLiteral("test 3"));
    EXPECT_EQ(TTreeView::Text(top->child(1)), QStringLiteral("test 2"));
    EXPECT_EQ(TTreeView::ImageIndex(top->child(0)), 7);

    // ButADD replaces the whole tree with one top-level node holding 100 device records. Device 2
    // lies under channel 1 of device 1.
    QTest::mouseClick(F->TopBar->ButADD, Qt::LeftButton);
    // A hundred records: device 1 on top, everything else somewhere below it.
    ASSERT_EQ(F->DevTree->topLevelItemCount(), 1);
    EXPECT_EQ(TTreeView::Text(F->DevTree->topLevelItem(0)), QStringLiteral("Блок ddd1"));
    int devices = 0;
    for (int d = 1; d <= 100; ++d)
        devices += DevNode(d) != nullptr;
    EXPECT_EQ(devices, 100);
    EXPECT_EQ(DevNode(2)->parent(), ChNode(1, 1));

    QTest::mouseClick(F->DevPanel->ButTest, Qt::LeftButton);
    // The period that holds the present began on 1 January 2022.
    EXPECT_EQ(LogLines().back(), QStringLiteral("05.08.2023 08:53:19 "));
}

TEST_F(Debug, SplittersOfTheWindow) {
    Start();
    // The top bar follows the tree's width; its own splitters do not move.
    F->SplitterL->DragBy(40);
    // A drag of 40 gives a tree width of 217, so it started at 177. PanTopButs follows it: tree
    // width plus the board panel's width, less the IP panel's width, plus 8.
    EXPECT_EQ(F->DevTree->Width(), 217);
    EXPECT_EQ(F->TopBar->PanTopButs->Width(),
              217 + F->DevPanel->PanBoards->Width() - F->TopBar->PanTopButIP->Width() + 8);
    F->TopBar->PanButsRW->SetVisible(true);
    // Once shown, PanButsRW sits right after PanTopButs and the SplitTop2 splitter.
    EXPECT_EQ(F->TopBar->PanButsRW->Left(),
              F->TopBar->PanTopButs->Left() + F->TopBar->PanTopButs->Width() + F->TopBar->SplitTop2->Width());
    F->SplitterL->DragBy(-200);
    // Dragging 200 to the left stops at 130 rather than going below it.
    EXPECT_EQ(F->DevTree->Width(), 130);
    const int before = F->TopBar->PanTopButIP->Width();
    F->TopBar->SplitTop1->DragBy(30);
    F->TopBar->SplitTop2->DragBy(30);
    // The top bar's own splitters can be dragged, yet the IP panel keeps its width.
    EXPECT_EQ(F->TopBar->PanTopButIP->Width(), before);
    // The bottom splitter gives the memo its height in either mode.
    F->SplitterBot->DragBy(-150);
    // Dragging the bottom splitter up by 150 grows the memo from 1 to 151. The splitter stays
    // directly above the memo, and the memo directly above the status bar.
    EXPECT_EQ(F->Memolog->Height(), 151);
    EXPECT_EQ(F->Memolog->Top() + F->Memolog->Height(), F->StatusPan->Top());
    EXPECT_EQ(F->SplitterBot->Top() + F->SplitterBot->Height(), F->Memolog->Top());
}

TEST_F(Debug, StatusBarBoardPanelCountsTheSelectedBoard) {
    // StartWithRootOpen opens device 1. Panel 0 names the device, and panel 1 stays empty until a
    // board is chosen.
    StartWithRootOpen();
    EXPECT_EQ(F->StatusPan->Panel(0).Text, QStringLiteral("Устройство: 1 A"));
    EXPECT_EQ(F->StatusPan->Panel(1).Text, QString());
    F->DevPanel->BrdButtons[4]->SetDown(true);
    // SetDown alone only presses the button. ButBrdClick makes the selection and sends the board's
    // first read. UpdateStatusBar is called by hand before each read of the panel.
    F->DevPanel->ButBrdClick(F->DevPanel->BrdButtons[4]);
    F->Core.UpdateStatusBar();
    // Selecting the board sent its first read, the versions request.
    EXPECT_EQ(F->StatusPan->Panel(1).Text, QStringLiteral("ZK71       Запросов:1 Ответов:0"));
    // The answer to that request raises Ответов to 1 while Запросов stays at 1.
    Answer("8043"
           "010B03");
    F->Core.UpdateStatusBar();
    EXPECT_EQ(F->StatusPan->Panel(1).Text, QStringLiteral("ZK71       Запросов:1 Ответов:1"));
}
} // namespace

namespace {
TEST_F(Debug, UdpServerStopsAndStartsAgain) {
    Start();
    // The start/stop button is one of the debug-only controls, so debug mode is switched on before
    // clicking it. Pressed down with the caption "Остановлен" means stopped.
    F->SetDebugMode(true);
    QTest::mouseClick(F->TopBar->ButStartStop, Qt::LeftButton);
    EXPECT_TRUE(F->TopBar->ButStartStop->Down());
    EXPECT_EQ(F->TopBar->ButStartStop->Caption(), QStringLiteral("Остановлен"));
    EXPECT_FALSE(F->Core.UdpActive());
    EXPECT_EQ(F->StatusPan->Panel(2).Text, QStringLiteral("UDP сервер остановлен"));
    // Requests are only logged while it is stopped.
    F->Core.AutoFindStep();
    // While stopped, AutoFindStep still records its request " >> 000FF0". That is the same route
    // and checksum as the test panel's defaults.
    EXPECT_EQ(Sent().back(), QStringLiteral(" >> 000FF0"));
    // The second click releases the button, restores "Активен", restarts the link and puts the
    // current address back on the address button.
    QTest::mouseClick(F->TopBar->ButStartStop, Qt::LeftButton);
    EXPECT_FALSE(F->TopBar->ButStartStop->Down());
    EXPECT_EQ(F->TopBar->ButStartStop->Caption(), QStringLiteral("Активен"));
    EXPECT_TRUE(F->Core.UdpActive());
    EXPECT_EQ(F->TopBar->ButIP->Caption(), TCoreAccess::St(F->Core).CurIP);
}

TEST(Hints, HaveTheirOwnColour) {
    // ApplyHintSettings gives the application's tooltips their own background colour, checked here
    // as the ToolTipBase role of the tooltip palette.
    ApplyHintSettings(*qApp);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xDD, 0xEE, 0xFF));
}
} // namespace
