// The modem board panel on the window, with the board's answers given: the pages before and after
// the versions, the settings loaded once per request, the fractional edits' colours and steps,
// the state table's columns, the counter and loop commands, the dump count, the versions and
// restart buttons, and a value that does not fit its field.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "test_locale.h"
#include "uColor.h"

#include <QApplication>

namespace {
class ZKPanel : public MainTest {
protected:
    ScopedLocale Locale{ScopedLocale::Comma()};

    // The root (ID 3) open, its modem board selected and answering its versions with V.
    void StartModem(int Version) {
        SelectRootModem();
        ZK(QByteArray("01") + QByteArray::number(Version, 16).rightJustified(2, '0') + "03");
    }
    // Reads the colour the control itself holds, which the checks compare with BgrColor values.
    QColor ColourOf(TControl *C) const { return C->Color(); }
};
} // namespace

TEST_F(ZKPanel, PagesShowOnceTheVersionsAreRead) {
    SelectRootModem();
    // Selecting the board sends only the versions request, and the pages stay hidden until its
    // answer comes in.
    EXPECT_EQ(Payloads(), QStringList{"01"});
    EXPECT_FALSE(F->ZKPanel->TabsZK->Visible());
    ZK("010903");
    EXPECT_TRUE(F->ZKPanel->TabsZK->Visible());
    EXPECT_EQ(F->ZKPanel->TabZK_FW->LabVerZK->Caption(), QStringLiteral("Версия программы MCU:9  FPGA:3"));
    // The versions button reads them again; the restart asks first.
    QTest::mouseClick(F->ZKPanel->TabZK_FW->ButVerZK, Qt::LeftButton);
    EXPECT_EQ(Payloads(), QStringList{"01"});
    // The answers are taken in order: the first restart click gets mbCancel and sends nothing, and
    // the second gets mbOK and sends "04".
    Dlg.MessageAnswers = {mbCancel, mbOK};
    QTest::mouseClick(F->ZKPanel->TabZK_FW->ButRstZK, Qt::LeftButton);
    EXPECT_TRUE(Payloads().isEmpty());
    QTest::mouseClick(F->ZKPanel->TabZK_FW->ButRstZK, Qt::LeftButton);
    EXPECT_EQ(Payloads(), QStringList{"04"});
    EXPECT_EQ(Dlg.Messages.last().Text, QStringLiteral("Отправить команду перезапуска?"));
}

TEST_F(ZKPanel, SettingsLoadOncePerRequestAndTypedValuesStay) {
    StartModem(9);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKcfgCH);
    // mid(1) skips the versions request that the selection sent; opening the settings page sends
    // the four reads.
    EXPECT_EQ(Payloads().mid(1), (QStringList{"10", "11", "12", "13"}));
    // Before any answer, the read/write shape and channel 1's enable box both show 0x000080.
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->shRW_HFcfg->Brush().Color, BgrColor(0x000080));
    EXPECT_EQ(ColourOf(F->ZKPanel->TabZKcfgCH->ChTXen[1]), BgrColor(0x000080));
    ZK("102A64FF");
    ZK("1164836400407F");
    // Filling the controls sends nothing of its own.
    EXPECT_TRUE(Payloads().isEmpty());
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditTXlvl->Text(), QStringLiteral("-8,4"));
    // No aggregation byte: its controls hide.
    EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->cbZK_aggr->Visible());
    // After the answers, channel 1's box takes the shape's new colour, while channel 2's box keeps
    // the colour it had before.
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->shRW_HFcfg->Brush().Color, BgrColor(0xF0CAA6));
    EXPECT_EQ(ColourOf(F->ZKPanel->TabZKcfgCH->ChTXen[1]), BgrColor(0xF0CAA6));
    EXPECT_EQ(ColourOf(F->ZKPanel->TabZKcfgCH->ChTXen[2]), BgrColor(0x000080));
    EXPECT_TRUE(F->ZKPanel->TabZKcfgCH->PanSetsCh[1]->Visible());
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditFTX[1]->Value(), 868);
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->cbMode[1]->ItemIndex(), 1);
    EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->PanDigMode[1]->Visible());
    // Before version 11 the maximum rate edit stays hidden.
    EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->edRXrateMax[1]->Visible());
    // A typed value, followed by the same answer with a trailing byte but no new read request,
    // must leave the edit and the hidden aggregation list unchanged.
    F->ZKPanel->TabZKcfgCH->EditTXlvl->SetText(QStringLiteral("-10,0"));
    ZK("102A64FF03");
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditTXlvl->Text(), QStringLiteral("-10,0"));
    EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->cbZK_aggr->Visible());
    // The next read loads them again.
    QTest::mouseClick(F->TopBar->ButRD, Qt::LeftButton);
    // After a read request the answer loads again: the typed -10,0 gives way to -8,4, and the
    // aggregation list shows and takes index 3.
    ZK("102A64FF03");
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->EditTXlvl->Text(), QStringLiteral("-8,4"));
    EXPECT_TRUE(F->ZKPanel->TabZKcfgCH->cbZK_aggr->Visible());
    EXPECT_EQ(F->ZKPanel->TabZKcfgCH->cbZK_aggr->ItemIndex(), 3);
}

TEST_F(ZKPanel, AValueThatDoesNotFitStopsTheWrite) {
    StartModem(9);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKcfgCH);
    Payloads();
    // -25,6 is out of the level's range, so the edit turns red.
    F->ZKPanel->TabZKcfgCH->EditTXlvl->SetText(QStringLiteral("-25,6"));
    EXPECT_EQ(ColourOf(F->ZKPanel->TabZKcfgCH->EditTXlvl), BgrColor(0x0000FF));
    // ButRDClick is called directly with the write button as sender, so that EXPECT_THROW sees the
    // ERangeError; nothing is sent.
    EXPECT_THROW(F->ButRDClick(F->TopBar->ButWR), ERangeError);
    EXPECT_TRUE(Payloads().isEmpty());
}

TEST_F(ZKPanel, FractionalEditColoursAndRateSteps) {
    StartModem(9);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKcfgCH);
    // Edits whose text is in range keep the palette's base colour.
    const QColor normal = QApplication::palette().color(QPalette::Base);
    // Each case is a member pointer to an edit, the text typed and the colour expected. The same
    // level edit is reused, so the cases run in order on one page. A text that is not a number
    // ("дБ") gets 0x000080. The same "-0,205" colours the TX and RX edits differently.
    const struct {
        TFloatSpinEdit *TZKCfgPage::*Edit;
        const char *Text;
        QColor Colour;
    } cases[] = {
        {&TZKCfgPage::EditTXlvl, "-0,8", normal},
        {&TZKCfgPage::EditTXlvl, "-0,6", BgrColor(0x00FFFF)},
        {&TZKCfgPage::EditTXlvl, "-0,205", BgrColor(0x00FFFF)},
        {&TZKCfgPage::EditRXlvl, "-0,205", BgrColor(0xBBFFFF)},
        {&TZKCfgPage::EditTXlvl, "0,2", BgrColor(0x0000FF)},
        {&TZKCfgPage::EditTXlvl, "дБ", BgrColor(0x000080)},
        {&TZKCfgPage::EditARUlvl, "-51.0", normal},
    };
    for (const auto &c : cases) {
        TFloatSpinEdit *e = F->ZKPanel->TabZKcfgCH->*c.Edit;
        // fromUtf8 keeps the Cyrillic case text intact.
        e->SetText(QString::fromUtf8(c.Text));
        // The streamed text names the case that failed.
        EXPECT_EQ(ColourOf(e), c.Colour) << c.Text;
    }
    // Version 9: 0.1 up to 12.7, then 0.2.
    TFloatSpinEdit *r = F->ZKPanel->TabZKcfgCH->edRXrate[1];
    r->SetText(QStringLiteral("12,7"));
    // From 12,7 one step up gives 12,8, and the increment is now 0.2, so the next step reaches
    // 13,0.
    r->UpClick();
    EXPECT_EQ(r->Text(), QStringLiteral("12,8"));
    EXPECT_EQ(r->Increment(), 0.2);
    r->UpClick();
    EXPECT_EQ(r->Text(), QStringLiteral("13,0"));
    r->SetText(QStringLiteral("12,8"));
    // Down from 12,8 still steps by 0.2, to 12,6, and only there does the increment fall back to
    // 0.1.
    r->DownClick();
    EXPECT_EQ(r->Text(), QStringLiteral("12,6"));
    EXPECT_EQ(r->Increment(), 0.1);
    r->SetText(QStringLiteral("30,0"));
    // 30,0 lies within version 9's range.
    EXPECT_EQ(ColourOf(r), normal);
    // Version 8: up to 25.4 by 0.1.
    ZK("010803");
    r->SetText(QStringLiteral("25,6"));
    EXPECT_EQ(r->MaxValue(), 25.4);
    EXPECT_EQ(ColourOf(r), BgrColor(0x0000FF));
}

TEST_F(ZKPanel, StateColumnsShownAndHidden) {
    StartModem(9);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKStateCH);
    // Opening the state page sends six reads after the versions request.
    EXPECT_EQ(Payloads().mid(1), (QStringList{"15", "16", "17", "11", "12", "13"}));
    ZK("15623C0000000000");   // transit, no data
    ZK("1660C8C8A408FEFF1E"); // digital
    // Channel 1's state and button checks follow the transit answer, and channel 2's follow the
    // digital answer; only channel 2 gets a reset button.
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[1][6]->Caption(), QStringLiteral("нет"));
    EXPECT_TRUE(F->ZKPanel->TabZKStateCH->ShState[1][2]->Visible());
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->ShState[1][2]->Brush().Color, BgrColor(0x0000FF));
    EXPECT_TRUE(F->ZKPanel->TabZKStateCH->ButCRCs[2]->Visible());
    EXPECT_FALSE(F->ZKPanel->TabZKStateCH->ButCRCs[1]->Visible());
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabState[2][11]->Caption(), QStringLiteral("1,0•10e-3"));
    EXPECT_EQ(F->ZKPanel->TabZKStateCH->LabStateCap[6]->Caption(),
              QStringLiteral("Приём данных от КО(транз.)"));

    // Unchecking channel 2 hides its whole column, its reset button included.
    F->ZKPanel->TabZKStateCH->chShowCHst2->SetChecked(false);
    EXPECT_FALSE(F->ZKPanel->TabZKStateCH->LabState[2][1]->Visible());
    EXPECT_FALSE(F->ZKPanel->TabZKStateCH->ShState[2][1]->Visible());
    EXPECT_FALSE(F->ZKPanel->TabZKStateCH->ButCRCs[2]->Visible());
    QTest::mouseClick(F->TopBar->ButRD, Qt::LeftButton);
    // With channel 2 hidden, the read sends four of the six requests, leaving out "16" and "12".
    EXPECT_EQ(Payloads(), (QStringList{"15", "17", "11", "13"}));
    F->ZKPanel->TabZKStateCH->chShowCHst2->SetChecked(true);
    EXPECT_TRUE(F->ZKPanel->TabZKStateCH->LabState[2][1]->Visible());
    EXPECT_TRUE(F->ZKPanel->TabZKStateCH->ShState[2][1]->Visible());
    // The reset button comes back with the channel's next answer.
    EXPECT_FALSE(F->ZKPanel->TabZKStateCH->ButCRCs[2]->Visible());
    ZK("1660C8C8A408FEFF1E");
    EXPECT_TRUE(F->ZKPanel->TabZKStateCH->ButCRCs[2]->Visible());
}

TEST_F(ZKPanel, CounterAndLoopCommandsPauseTheAutomaticRead) {
    StartModem(9);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKStateCH);
    // Clicking the auto-read box sets the automatic read period to 5.
    QTest::mouseClick(F->TopBar->ChAutoRD, Qt::LeftButton);
    ASSERT_EQ(TCoreAccess::St(F->Core).AutoReadSec, 5);
    Payloads();
    Dlg.Messages.clear();
    // The reset-all button sends one command for each of the three channels and shows a single
    // message; afterwards the period is back at 5.
    QTest::mouseClick(F->ZKPanel->TabZKStateCH->ButCRCall, Qt::LeftButton);
    EXPECT_EQ(Payloads(), (QStringList{"1401", "1402", "1403"}));
    EXPECT_EQ(Dlg.Messages.size(), 1);
    EXPECT_EQ(TCoreAccess::St(F->Core).AutoReadSec, 5);
    // MenuDFclr and MenuDFset2 send "1404" and "1406"; neither leaves a question unanswered, since
    // no answer is queued for them.
    F->ZKPanel->TabZKStateCH->MenuDFclr->Click();
    F->ZKPanel->TabZKStateCH->MenuDFset2->Click();
    EXPECT_EQ(Payloads(), (QStringList{"1404", "1406"}));
    // Cancelling MenuDFset1's question sends nothing and leaves the period at 5.
    Dlg.MessageAnswers = {mbCancel};
    F->ZKPanel->TabZKStateCH->MenuDFset1->Click();
    EXPECT_TRUE(Payloads().isEmpty());
    EXPECT_EQ(TCoreAccess::St(F->Core).AutoReadSec, 5);
    // The loop button offers the menu.
    F->show();
    QTest::mouseClick(F->ZKPanel->TabZKStateCH->ButLoop, Qt::LeftButton);
    EXPECT_TRUE(F->ZKPanel->TabZKStateCH->PopupMenuDF->isVisible());
    F->ZKPanel->TabZKStateCH->PopupMenuDF->hide();
}

TEST_F(ZKPanel, DumpCountAndClockBox) {
    StartModem(9);
    F->SetDebugMode(true);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKdump);
    Payloads();
    // A typed count of FFF sends "000F00FE", and the edit is rewritten to 0FF.
    F->ZKPanel->EditZKlen->SetText(QStringLiteral("FFF"));
    QTest::mouseClick(F->TopBar->ButRD, Qt::LeftButton);
    EXPECT_EQ(Payloads(), QStringList{"000F00FE"});
    EXPECT_EQ(F->ZKPanel->EditZKlen->Text(), QStringLiteral("0FF"));

    // The first visit of the journal page opens the journal.
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_Log);
    EXPECT_EQ(Payloads(), QStringList{"09FF0F"});
    EXPECT_FALSE(F->ZKPanel->TabZK_Log->PanZKClock->Visible());
    // The clock button shows the panel and stays down, and the label says the time is unread until
    // the clock answer comes.
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKClock, Qt::LeftButton);
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->PanZKClock->Visible());
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->ButZKClock->Down());
    EXPECT_EQ(F->ZKPanel->TabZK_Log->PanZKClock->LabTimeZK->Caption(), QStringLiteral("Время не прочитано"));
    ZK("08276e581704");
    EXPECT_EQ(F->ZKPanel->TabZK_Log->PanZKClock->LabTimeZK->Caption(), QStringLiteral("05.03.2024 10:20:30"));
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->PanZKClock->LabZKtimecorr->Caption().startsWith(
        QStringLiteral("Коррекция хода: -15,0ppm")));
    // At its lower limit the down arrow does nothing.
    F->ZKPanel->TabZK_Log->PanZKClock->UpDownZKtimeClick(F->ZKPanel->TabZK_Log->PanZKClock->UpDownZKtime,
                                                         false);
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->PanZKClock->LabZKtimecorr->Caption().startsWith(
        QStringLiteral("Коррекция хода: -15,0ppm")));
    // One step up from -15,0 gives -14,7, so a step is 0.3 ppm.
    F->ZKPanel->TabZK_Log->PanZKClock->UpDownZKtimeClick(F->ZKPanel->TabZK_Log->PanZKClock->UpDownZKtime,
                                                         true);
    EXPECT_TRUE(F->ZKPanel->TabZK_Log->PanZKClock->LabZKtimecorr->Caption().startsWith(
        QStringLiteral("Коррекция хода: -14,7ppm")));
    // The speed button sends "0826", and the refresh button sends the bare "08" read.
    QTest::mouseClick(F->ZKPanel->TabZK_Log->PanZKClock->ButTimeSpeedZK, Qt::LeftButton);
    EXPECT_EQ(Payloads(), QStringList{"0826"});
    QTest::mouseClick(F->ZKPanel->TabZK_Log->PanZKClock->ButTimeRefrZK, Qt::LeftButton);
    EXPECT_EQ(Payloads(), QStringList{"08"});
    // A second click on the clock button hides the panel again.
    QTest::mouseClick(F->ZKPanel->TabZK_Log->ButZKClock, Qt::LeftButton);
    EXPECT_FALSE(F->ZKPanel->TabZK_Log->PanZKClock->Visible());
}
