// Every page of every panel and dialog of the monitor at its design size, filled with the longest
// texts the boards' answers can give: no control lies over another unless it is stacked there on
// purpose (named below), no text is cut or hidden or hardly set off from what lies behind it, and
// no tool tip breaks a line that its hint does not break. With VEMRAK_RENDER_DIR set every page
// checked is kept there as a picture.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "ZKLog.h"
#include "ZKLogBytes.h"
#include "test_locale.h"
#include "uAnsi.h"
#include "widgets/LayoutCheck.h"

namespace {
class Layout : public MainTest {
protected:
    ScopedLocale Locale{ScopedLocale::Comma()};
    QStringList Faults;

    void Check(const char *Where, QWidget *Top, const TLayoutRules &Rules) {
        QCoreApplication::processEvents();
        Faults += PageFaults(QString::fromLatin1(Where), Top, Rules);
        const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
        if (!dir.isEmpty())
            Top->grab().save(QDir(QString::fromLocal8Bit(dir))
                                 .filePath(QStringLiteral("layout_") +
                                           QString::fromLatin1(Where).replace(u' ', u'_') +
                                           QStringLiteral(".png")));
    }

    // The main window as it starts, one device open.
    void StartOpen() {
        StartWithRootOpen();
        F->show();
        F->resize(1008, 735);
    }
    void SelectBoard(int Slot) {
        F->DevPanel->BrdButtons[std::size_t(Slot)]->SetDown(true);
        F->DevPanel->ButBrdClick(F->DevPanel->BrdButtons[std::size_t(Slot)]);
    }

    // What lies over other controls by design in the main window.
    TLayoutRules MainRules() const {
        TLayoutRules r;
        // The board buttons share their edges.
        for (std::size_t i = 1; i < NumSlots; ++i)
            r.Stack(F->DevPanel->BrdButtons[i], F->DevPanel->BrdButtons[i + 1]);
        // The choices sit in the gaps of their captions.
        r.Stack(F->ZKPanel->LabelDump, F->ZKPanel->EditZKaddr);
        r.Stack(F->ZKPanel->TabZK_FW->LabZKfw, F->ZKPanel->TabZK_FW->cbFwCpuFpga);
        // The channels' controls lie over the columns of the settings grid, side by side with
        // shared edges.
        r.Stack(F->ZKPanel->TabZKcfgCH->SG1);
        for (std::size_t c = 1; c < 3; ++c)
            r.Stack(F->ZKPanel->TabZKcfgCH->PanSetsCh[c], F->ZKPanel->TabZKcfgCH->PanSetsCh[c + 1]);
        // The state table's indicators lie behind their values; the loop button stands for its
        // row's caption.
        for (std::size_t c = 1; c <= 3; ++c) {
            r.Stack(F->ZKPanel->TabZKStateCH->ShState[c][1], F->ZKPanel->TabZKStateCH->LabState[c][1]);
            r.Stack(F->ZKPanel->TabZKStateCH->ShState[c][2], F->ZKPanel->TabZKStateCH->LabState[c][6]);
        }
        r.Cover(F->ZKPanel->TabZKStateCH->LabStateCap[12], F->ZKPanel->TabZKStateCH->ButLoop);
        // The line state's bars, edge to edge and the data bars under the voice bars, with their
        // values over them.
        for (const QWidget *w : std::initializer_list<const QWidget *>{
                 F->VTPanel->shOKStx,   F->VTPanel->shOKSrx,   F->VTPanel->shTMtx,     F->VTPanel->shTMrx,
                 F->VTPanel->shVoiceTx, F->VTPanel->shVoiceRx, F->VTPanel->shVoiceTx2, F->VTPanel->shVoiceRx2,
                 F->VTPanel->shPDtx,    F->VTPanel->shPDrx,    F->VTPanel->LabOksTx,   F->VTPanel->LabOksRx,
                 F->VTPanel->LabTMTx,   F->VTPanel->LabTMRx,   F->VTPanel->LabCodTx,   F->VTPanel->LabCodRx,
                 F->VTPanel->LabCodTx2, F->VTPanel->LabCodRx2, F->VTPanel->LabPDTx,    F->VTPanel->LabPDRx})
            r.Stack(w);
        return r;
    }
};
} // namespace

TEST_F(Layout, MainWindowPages) {
    StartOpen();
    const TLayoutRules rules = MainRules();
    Check("device attributes", F, rules);
    F->DevPanel->TabsBlock->SetActivePage(F->DevPanel->TabETH);
    F->DevPanel->PanMaskGW->SetVisible(true);
    F->DevPanel->PanSNMP->SetVisible(true);
    F->DevPanel->chSNMPen->SetChecked(true);
    Check("device network", F, rules);

    // The modem board at the highest versions, every channel on and digital.
    SelectBoard(SlotZK);
    ZK("01FFFF");
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_FW);
    Check("modem firmware", F, rules);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKcfgCH);
    ZK("10FFFFFF03");
    for (const char *c : {"11", "12", "13"})
        ZK(QByteArray(c) + "FF83FF03A0FFFF");
    Check("modem settings", F, rules);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKStateCH);
    ZK("1568FFFFFFFFFFFFFF");
    ZK("1668FFFFFFFFFFFFFF");
    ZK("1763FF");
    Check("modem channel states", F, rules);

    // The journal open with rows of every kind, the current one drawn bold; the clock box with
    // the longest texts of its answer: the clock never set with a low battery, and a correction
    // far beyond the arrows' range.
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_Log);
    ZK(ZKAnswerHex(4095, 12));
    const quint32 unset = 63u << 21,
                  at = quint32(LocalUnixTime(QDateTime(QDate(2024, 12, 28), QTime(23, 58, 58))) % 126230400);
    ZK(ZKAnswerHex(0, 12,
                   {{4, at, 0x4000 | 8},
                    {4, at, 0xC000 | 0x33},
                    {4, unset, 0x8000 | 0xA6},
                    {5, at, 1},
                    {6, at, 0},
                    {7, 62u << 21, 1},
                    {10, at, 0x1E},
                    {12, at, 0},
                    {14, at, 0xFFFF},
                    {4, at, 0xFFFF},
                    {4, at, 0x8000 | 0x3FFF},
                    {6, at, 0x1234}}));
    // Bold: the current row and every row of the date double-clicked.
    F->Core.ZKJournal().ZKLogMouseDown(0, 1);
    F->Core.ZKJournal().ZKLogDblClick();
    F->ZKPanel->TabZK_Log->ZKLog->SetRow(5);
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKClock, Qt::LeftButton);
    ZK("08F6"
       "0000E087");
    Check("modem journal", F, rules);

    // A termination board of the highest version with every module and PoE, and its line state
    // at the modem's highest rate with both voice channels and the largest counters.
    SelectBoard(1);
    Answer("8053"
           "01FFFF0D0D0DFFFF7FFFFFFF0002F000");
    F->VTPanel->TABS_VT->setCurrentWidget(F->VTPanel->TabVT_Info);
    Check("termination board info", F, rules);
    F->VTPanel->TABS_VT->setCurrentWidget(F->VTPanel->TabVT_Stat);
    QByteArray line(43, '\xFF');
    line[0] = 2;
    line[23] = 64;         // service 6.4 kbit/s
    line[24] = char(0x7D); // 8000 bit/s voice from module 3, every state good, digital
    line[33] = 64;         // telemechanics 6.4 kbit/s
    line[34] = 3;          // second voice channel from module 3
    line[35] = 0x01, line[36] = char(0x7E), line[37] = 0x01, line[38] = char(0x7E); // 38.2 kbit/s
    line[39] = 0x3F, line[40] = char(0xFF), line[41] = char(0xBF), line[42] = char(0xFF);
    Answer(("8053" + line.toHex()).constData());
    Check("termination board line state", F, rules);

    // An amplifier with every alarm.
    SelectBoard(6);
    Answer("80A3"
           "01FF5EFFFF1A");
    Check("amplifier", F, rules);

    // Debug mode's own controls: the top bar's, the test panel's, the dump page, the clock's
    // figures, the loop test and the analog line state's dump. The log that debug mode shows
    // leaves the board pages less room, so these are checked where they are.
    F->SetDebugMode(true);
    Check("top bar in debug mode", F->TopBar, rules);
    Check("test panel", F->TestPanel, rules);
    SelectBoard(SlotZK);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKdump);
    Check("modem dump", F->ZKPanel->TabZKdump, rules);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_Log);
    ZK("08F6"
       "0000E087");
    Check("modem clock in debug mode", F->ZKPanel->TabZK_Log->PanZKClock, rules);
    SelectBoard(1);
    F->VTPanel->TABS_VT->setCurrentWidget(F->VTPanel->TabVT_Info);
    Check("termination board loop test", F->VTPanel->ButVTloop, rules);
    F->VTPanel->TABS_VT->setCurrentWidget(F->VTPanel->TabVT_Stat);
    Answer("8053"
           "020001FFFFFF000000000000000000000000000000000000FF");
    Check("termination board analog line state in debug mode", F->VTPanel->PanVT_An, rules);

    EXPECT_EQ(Faults.join(u'\n'), QString());
}

TEST_F(Layout, Dialogs) {
    StartOpen();
    SelectBoard(1);
    TBRDS &b = TCoreAccess::Devs(F->Core).Dev(1).Brds[1];
    b.InfoRead = 1;
    b.Info[3] = 1;
    for (std::size_t k = 1; k <= 3; ++k)
        b.Mods[k].ModType = 13;
    TFVT &vt = *W->FVT;
    const TLayoutRules none;
    // The echo boxes and their caption lie on a strip.
    TLayoutRules strip;
    strip.Stack(vt.Label1);
    // The configuration of a board of the newest firmware, digital and analog; and of a board
    // before the module locks.
    for (const auto &[major, minor] : {std::pair{2, 10}, std::pair{1, 15}}) {
        b.VerMajor = quint8(major);
        b.VerMinor = quint8(minor);
        F->Core.VT().FVTMode = 0;
        vt.PrepareVTForm();
        for (int mode : {0, 1}) {
            vt.cbModeVT->SetItemIndex(mode);
            vt.cbModeVTChange(vt.cbModeVT);
            vt.cbSKmode->SetItemIndex(1);
            vt.cbSKmodeChange(vt.cbSKmode);
            vt.TrackFilt->SetPosition(0);
            vt.TrackFiltChange(vt.TrackFilt);
            Check(major == 2
                      ? (mode ? "termination board dialog analog" : "termination board dialog")
                      : (mode ? "termination board dialog 1.15 analog" : "termination board dialog 1.15"),
                  &vt, strip);
        }
        vt.FreeModControls();
    }
    // The firmware mode with a file for another board.
    QFile fw(Dir.filePath(QStringLiteral("other.qrb")));
    ASSERT_TRUE(fw.open(QIODevice::WriteOnly));
    fw.write(ToAnsi(QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖ")) + QByteArray(64, '\0'));
    fw.close();
    F->Core.VT().FwVTPath = fw.fileName();
    F->Core.VT().FVTMode = 1;
    vt.PrepareVTForm();
    Check("termination board firmware dialog", &vt, none);
    vt.FreeModControls();

    // The flash dialog with its log, the firmware and journal dialogs with their longest texts.
    TFRW &frw = *W->FRW;
    frw.FrwStatus(QStringLiteral("Блок за концом памяти: 0x0FFFFF"));
    frw.FrwProgress(100, QStringLiteral("Байт: 1048576/1048576"));
    Check("flash dialog", &frw, none);
    frw.ButCloseMouseDown(frw.ButClose, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 0, 0);
    frw.FrwMemo(QStringLiteral("WR"));
    Check("flash dialog with its log", &frw, none);
    TFrwZK &zk = *W->FrwZK;
    zk.FwViewChanged({QStringLiteral("Запись программы FPGA"),
                      QStringLiteral("Ошибка: нарушена последовательность блоков.\rОстановлено."), 100,
                      QStringLiteral("Ожидание ответа 65535 мсек(повторный запрос №99)"),
                      QStringLiteral("Закрыть")});
    Check("firmware dialog", &zk, none);
    zk.FwViewChanged({QStringLiteral("Запись программы MCU"),
                      QStringLiteral("Запись блока 16384. Записано блоков: 16383/16384"), 99,
                      QStringLiteral("Ожидание ответа 65 сек(повторный запрос №99)"),
                      QStringLiteral("Отмена")});
    Check("firmware dialog writing", &zk, none);
    TFZKlog &log = *W->FZKlog;
    log.ShowProgress({QStringLiteral("Отмена"), QStringLiteral("Прочитано: 1023/1023"), 100});
    Check("journal read dialog", &log, none);
    Check("about box", W->FAbout.get(), none);
    Check("request window", W->FLog.get(), none);

    EXPECT_EQ(Faults.join(u'\n'), QString());
}
