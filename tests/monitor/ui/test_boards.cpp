// Board selection, the page changes and the dispatcher on the window, the automatic read, the
// channel grid's drawing, the board restart, and the device page with its network settings.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "uColor.h"

#include <QPainter>

namespace {
class Boards : public MainTest {
protected:
    void StartOpen() { StartWithRootOpen(); }
    // Presses the slot's button and calls its click handler directly, without a mouse event.
    void Select(int Slot) {
        F->DevPanel->BrdButtons[std::size_t(Slot)]->SetDown(true);
        F->DevPanel->ButBrdClick(F->DevPanel->BrdButtons[std::size_t(Slot)]);
    }
    // The status label's state is told by its font colour.
    QColor StatusColor() const { return F->TopBar->LabRWstat->Font().Color; }
};

TEST_F(Boards, SelectingABoardShowsItsPanelAndPrompts) {
    StartOpen();
    // A null Panel, as for slot 10, means none of the four panels shows.
    struct Case {
        int Slot;
        TControl *Panel;
        bool Write;
        bool Reads; // the board is read at once
    } cases[] = {
        {0, F->DevPanel->PanParBlock, true, false},
        {1, F->VTPanel, false, true},
        {3, F->VTPanel, false, true},
        {4, F->ZKPanel, false, true},
        {6, F->APPanel, true, true},
        {8, F->APPanel, true, true},
        {10, nullptr, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Slot);
        // Slot 0 stands for the device itself, chosen with the block button.
        if (c.Slot == 0)
            QTest::mouseClick(F->DevPanel->ButBlock, Qt::LeftButton);
        else
            QTest::mouseClick(F->DevPanel->BrdButtons[std::size_t(c.Slot)], Qt::LeftButton);
        EXPECT_EQ(TCoreAccess::St(F->Core).CurBrd, c.Slot);
        EXPECT_EQ(TCoreAccess::St(F->Core).CurDevPtr, 1);
        if (c.Slot > 0) {
            EXPECT_EQ(TCoreAccess::St(F->Core).CurBrdPtr, c.Slot);
        }
        // Exactly one of the four panels, the case's own, is visible.
        for (TControl *p :
             std::initializer_list<TControl *>{F->DevPanel->PanParBlock, F->VTPanel, F->ZKPanel, F->APPanel})
            EXPECT_EQ(p->Visible(), p == c.Panel) << p->Name().toStdString();
        EXPECT_EQ(F->TopBar->ButWR->Visible(), c.Write);
        // A reading selection at once shows "command sent" in 0x0000DD, with the time taken from
        // the test clock. The device level sends nothing and keeps the prompt in 0x000080.
        if (c.Reads) {
            EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда отправлена..."));
            EXPECT_EQ(StatusColor(), BgrColor(0x0000DD));
        } else {
            // Nothing is sent and the prompt stays.
            EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("Считайте параметры"));
            EXPECT_EQ(StatusColor(), BgrColor(0x000080));
        }
    }
}

// Board 4 has not answered its versions, so the read button becomes a wide red "open board"
// button. It is 190 wide and 16 lower than its panel, and the modem panel turns to its firmware
// page.
TEST_F(Boards, ABoardNotYetOpenedOffersToOpenIt) {
    StartOpen();
    Select(4);
    EXPECT_EQ(F->TopBar->ButRD->Caption(), QStringLiteral("Открыть плату "));
    EXPECT_EQ(F->TopBar->ButRD->Width(), 190);
    EXPECT_EQ(F->TopBar->ButRD->Height(), F->TopBar->PanButsRW->Height() - 16);
    EXPECT_EQ(F->TopBar->ButRD->Font().Color, BgrColor(0xFF0000));
    EXPECT_EQ(F->TopBar->ButRD->Font().Size(), 12);
    EXPECT_EQ(F->ZKPanel->TabsZK->ActivePage(), F->ZKPanel->TabZK_FW);
    EXPECT_EQ(TCoreAccess::St(F->Core).ZKPage, TZKPage::TabZK_FW);
    // The write button moves beside it instead of lying under it.
    EXPECT_GE(F->TopBar->ButWR->Left(), F->TopBar->ButRD->Left() + F->TopBar->ButRD->Width());
    // Once the board has answered its versions, the button reads again like the write button.
    TCoreAccess::Devs(F->Core).Dev(1).Brds[4].InfoRead = 1;
    // Selected again so that the buttons are laid out anew now that InfoRead is set.
    Select(4);
    EXPECT_EQ(F->TopBar->ButRD->Caption(), QStringLiteral("Чтение"));
    EXPECT_EQ(F->TopBar->ButRD->size(), F->TopBar->ButWR->size());
    EXPECT_EQ(F->TopBar->ButRD->Font().Color, F->TopBar->ButWR->Font().Color);
    // The device level counts as opened.
    QTest::mouseClick(F->DevPanel->ButBlock, Qt::LeftButton);
    // The device level counts as opened, so its read button stays an ordinary read button.
    EXPECT_EQ(F->TopBar->ButRD->Caption(), QStringLiteral("Чтение"));
}

TEST_F(Boards, BoardBuildersPlugIn) {
    StartOpen();
    QList<TZKPage> pages;
    F->Dispatcher.SetBuilder(TBoardKind::ZK, [&](const TBoardRequest &) {
        pages.append(TCoreAccess::St(F->Core).ZKPage);
        TCoreAccess::St(F->Core).PendCmd = 1;
        return TBoardPayloads{QByteArray("\x01", 1)};
    });
    const int before = int(Sent().size());
    Select(4); // the modem board reads at once: its versions while it is not opened
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], TZKPage::TabZK_FW);
    EXPECT_EQ(int(Sent().size()), before + 1);
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда отправлена..."));
    EXPECT_EQ(StatusColor(), BgrColor(0x0000DD));
    // The answer completes it.
    Answer("8043"
           "010B03");
    // The reply completes the read: the status turns to "done" in green, 0x008000.
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда чтения исполнена"));
    EXPECT_EQ(StatusColor(), BgrColor(0x008000));
    // The dump page reads nothing; the other pages read at once.
    TCoreAccess::Devs(F->Core).Dev(1).Brds[4].InfoRead = 1;
    // Debug mode makes the dump page reachable.
    F->SetDebugMode(true);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKdump);
    // The dump page does not call the builder and hides the write button. The channel page calls
    // it at once and shows the write button.
    EXPECT_EQ(pages.size(), 1);
    EXPECT_FALSE(F->TopBar->ButWR->Visible());
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKcfgCH);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1], TZKPage::TabZKcfgCH);
    EXPECT_TRUE(F->TopBar->ButWR->Visible());
}

TEST_F(Boards, ACancelledWriteLeavesThePendingRequest) {
    StartOpen();
    // A pending write direction is set, then the confirmation is cancelled. PendDir keeps its
    // value, nothing is sent, and the status still shows the earlier attributes read.
    TCoreAccess::St(F->Core).PendDir = 1;
    const int before = int(Sent().size());
    Dlg.MessageAnswers = {mbCancel};
    QTest::mouseClick(F->TopBar->ButWR, Qt::LeftButton);
    ASSERT_FALSE(Dlg.Messages.isEmpty());
    EXPECT_EQ(Dlg.Messages.back().Text, QStringLiteral("Подтвердите запись"));
    EXPECT_EQ(TCoreAccess::St(F->Core).PendDir, 1);
    EXPECT_EQ(int(Sent().size()), before);
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Атрибуты прочитаны"));
}

TEST_F(Boards, TheClockButtonsReachTheDispatcherAsWrites) {
    StartOpen();
    Select(4);
    for (TSpeedButton *b : {F->ZKPanel->TabZK_Log->PanZKClock->ButTimeSyncZK,
                            F->ZKPanel->TabZK_Log->PanZKClock->ButTimeSpeedZK}) {
        Dlg.Messages.clear();
        Dlg.MessageAnswers = {mbCancel};
        b->click();
        ASSERT_EQ(Dlg.Messages.size(), 1) << b->Name().toStdString();
        EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Подтвердите запись"));
    }
    // Controls known to the dispatcher map to their own sender id. Any other control maps to
    // Other.
    EXPECT_EQ(F->SenderIdOf(F->ZKPanel->TabZK_Log->PanZKClock->ButTimeRefrZK), TSenderId::ButTimeRefrZK);
    EXPECT_EQ(F->SenderIdOf(F->ZKPanel->TabZKStateCH->MenuDFset2), TSenderId::MenuDFset2);
    EXPECT_EQ(F->SenderIdOf(F->VTPanel->ButVTClear), TSenderId::ButVTClear);
    EXPECT_EQ(F->SenderIdOf(F->DevPanel->ButExplor), TSenderId::Other);
}

TEST_F(Boards, AutomaticReadOnAPageThatAllowsIt) {
    StartOpen();
    int reads = 0;
    // Counts the builder's calls; the empty payload list means nothing is sent.
    F->Dispatcher.SetBuilder(TBoardKind::ZK, [&](const TBoardRequest &) {
        ++reads;
        return TBoardPayloads{};
    });
    TCoreAccess::Devs(F->Core).Dev(1).Brds[4].InfoRead = 1;
    Select(4);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKStateCH);
    // The auto-read box shows only on pages that allow it. Its period edit appears once the box is
    // checked, with a default of 5 seconds.
    ASSERT_TRUE(F->TopBar->ChAutoRD->Visible());
    EXPECT_FALSE(F->TopBar->EditAutoRefr->Visible());
    QTest::mouseClick(F->TopBar->ChAutoRD, Qt::LeftButton);
    EXPECT_TRUE(F->TopBar->EditAutoRefr->Visible());
    EXPECT_EQ(TCoreAccess::St(F->Core).AutoReadSec, 5);
    // Every 5 seconds of the common timer, counted from the program's start.
    reads = 0;
    // The common timer is called directly, 100 ticks in a row, and exactly two of them trigger a
    // read.
    for (int tick = 0; tick < 100; ++tick)
        F->Core.TimerCommonTimer();
    EXPECT_EQ(reads, 2);
    // Another page ends it: the box is unchecked and hidden, and the period falls to 0.
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZKcfgCH);
    EXPECT_FALSE(F->TopBar->ChAutoRD->Visible());
    EXPECT_FALSE(F->TopBar->ChAutoRD->Checked());
    EXPECT_FALSE(F->TopBar->EditAutoRefr->Visible());
    EXPECT_EQ(TCoreAccess::St(F->Core).AutoReadSec, 0);
}

// Draws a fixed cell straight into a white 200x40 image. The 200x24 cell is filled with the button
// face colour and the rest of the image stays white. Dark text sits between x 4 and 39 and y 4 and
// 21, while column x = 2 stays face-coloured, so the text starts after a margin.
TEST_F(Boards, ChannelGridCellsArePaintedAlike) {
    Start();
    QImage img(200, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(F->ZKPanel->TabZKcfgCH->SG1->font());
    const QRect cell(0, 0, 200, 24);
    F->ZKPanel->TabZKcfgCH->SG1DrawCell(F->ZKPanel->TabZKcfgCH->SG1, 0, 0, cell, gdFixed, p);
    p.end();
    const QColor face = F->palette().color(QPalette::Button);
    EXPECT_EQ(img.pixelColor(1, 1), face);
    EXPECT_EQ(img.pixelColor(199, 23), face);
    EXPECT_EQ(img.pixelColor(100, 30), QColor(Qt::white));
    // Dark text starting 4 pixels in.
    bool text = false;
    for (int x = 4; x < 40; ++x)
        for (int y = 4; y < 22; ++y)
            text |= img.pixelColor(x, y).lightness() < 100;
    EXPECT_TRUE(text);
    for (int y = 0; y < 24; ++y)
        EXPECT_EQ(img.pixelColor(2, y), face);
    bool cancel = true;
    // The grid is disabled at this point, and a selection in it is refused through cancel.
    F->ZKPanel->TabZKcfgCH->SG1SelectCell(F->ZKPanel->TabZKcfgCH->SG1, 1, 1, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(F->ZKPanel->TabZKcfgCH->SG1->Enabled());
}

TEST_F(Boards, BoardRestartOnTheWindow) {
    StartOpen();
    Select(4);
    const int before = int(Sent().size());
    // The first restart is cancelled and sends nothing; the second is confirmed and sends one
    // packet.
    Dlg.MessageAnswers = {mbCancel, mbOK};
    F->SendRestart(TCoreAccess::Devs(F->Core).Dev(1), 4, false);
    EXPECT_EQ(int(Sent().size()), before);
    F->SendRestart(TCoreAccess::Devs(F->Core).Dev(1), 4, false);
    ASSERT_EQ(int(Sent().size()), before + 1);
    EXPECT_TRUE(Sent().back().startsWith(QStringLiteral(" >> 004304")));
    // The versions request of the selection, then the restart.
    EXPECT_EQ(TCoreAccess::Devs(F->Core).Dev(1).Brds[4].Requests, 2u);
}

// ---- the device page

class DevPage : public Boards {
protected:
    // Changing to the network page sends its read by itself.
    void EthPage() { F->DevPanel->TabsBlock->setCurrentWidget(F->DevPanel->TabETH); }
};

TEST_F(DevPage, NetworkReadAndItsAnswer) {
    StartOpen();
    EthPage();
    // The page change reads it: 00 03 11 EB.
    EXPECT_EQ(Sent().back(), QStringLiteral(" >> 000311EB"));
    EXPECT_TRUE(F->DevPanel->EditIP->Text().isEmpty());
    // Three answers: the base fields only, with the SNMP tail of address and community, and with
    // an all-zero tail. A zero tail shows the SNMP group with SNMP switched off.
    struct Case {
        const char *Answer;
        bool Snmp;    // the group is shown
        bool Enabled; // chSNMPen
        const char *Comm;
    } cases[] = {
        {"8003"
         "11"
         "12AB"
         "0100"
         "0A000005"
         "FFFFFF00"
         "0A000001",
         false, false, ""},
        {"8003"
         "11"
         "12AB"
         "0100"
         "0A000005"
         "FFFFFF00"
         "0A000001"
         "0A000009"
         "7075626C6963",
         true, true, "public"},
        {"8003"
         "11"
         "12AB"
         "0100"
         "0A000005"
         "FFFFFF00"
         "0A000001"
         "00000000"
         "0000",
         true, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Answer);
        // Set again before each answer so that every one is taken as the reply to a network read
        // of device 1.
        TCoreAccess::St(F->Core).PendCmd = 0x11;
        TCoreAccess::St(F->Core).PendDev = 1;
        Answer(c.Answer);
        EXPECT_EQ(F->DevPanel->EditMAC->Text(), QStringLiteral("12AB"));
        // VLAN is low byte first: 01 00 reads as 1. Written back, 4095 becomes FF 0F.
        EXPECT_EQ(F->DevPanel->EditVLAN->Text(), QStringLiteral("1"));
        EXPECT_EQ(F->DevPanel->EditIP->Text(), QStringLiteral("10.0.0.5"));
        EXPECT_EQ(F->DevPanel->EditMask->Text(), QStringLiteral("255.255.255.0"));
        EXPECT_EQ(F->DevPanel->EditGW->Text(), QStringLiteral("10.0.0.1"));
        EXPECT_EQ(F->DevPanel->PanSNMP->Visible(), c.Snmp);
        EXPECT_EQ(F->DevPanel->PanMaskGW->Visible(), c.Snmp);
        EXPECT_EQ(F->DevPanel->chSNMPen->Checked(), c.Enabled);
        EXPECT_EQ(F->DevPanel->PanSnmp2->Visible(), c.Enabled);
        if (c.Snmp) {
            EXPECT_EQ(F->DevPanel->EditSnmpComm->Text(), QString::fromLatin1(c.Comm));
        }
        EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда чтения исполнена"));
    }
    // The edit shows the community as it is; only the log lines mask it.
    EXPECT_EQ(F->DevPanel->EditSnmpComm->echoMode(), QLineEdit::Normal);
}

TEST_F(DevPage, NetworkWriteWithSnmpOff) {
    StartOpen();
    EthPage();
    TCoreAccess::St(F->Core).PendCmd = 0x11;
    TCoreAccess::St(F->Core).PendDev = 1;
    Answer("8003"
           "11"
           "12AB"
           "0100"
           "0A000005"
           "FFFFFF00"
           "0A000001"
           "0A000009"
           "7075626C6963");
    QTest::mouseClick(F->DevPanel->chSNMPen, Qt::LeftButton);
    EXPECT_FALSE(F->DevPanel->PanSnmp2->Visible());
    F->DevPanel->EditVLAN->SetText(QStringLiteral("4095"));
    QTest::mouseClick(F->TopBar->ButWR, Qt::LeftButton);
    EXPECT_EQ(F->DevPanel->EditSnmpIP->Text(), QStringLiteral("0.0.0.0"));
    // MAC tail, VLAN FF 0F, address, mask, gateway, four zero bytes, the community.
    EXPECT_TRUE(
        Sent().back().startsWith(QStringLiteral(" >> 00031112ABFF0F0A000005FFFFFF000A00000100000000****")))
        << Sent().back().toStdString();
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Команда отправлена..."));
}

TEST_F(DevPage, BadValuesAreListedAndNothingIsSent) {
    StartOpen();
    EthPage();
    // Each of these is out of range: a 5-character MAC, VLAN 4096 (above 4095), and an address
    // octet of 300.
    F->DevPanel->EditMAC->SetText(QStringLiteral("12345"));
    F->DevPanel->EditVLAN->SetText(QStringLiteral("4096"));
    F->DevPanel->EditIP->SetText(QStringLiteral("300.1.1.1"));
    const int before = int(Sent().size());
    Dlg.MessageAnswers = {mbOK, mbOK};
    QTest::mouseClick(F->TopBar->ButWR, Qt::LeftButton);
    ASSERT_EQ(Dlg.Messages.size(), 2);
    // The second message lists every faulty field, each followed by \r, as a warning.
    EXPECT_EQ(Dlg.Messages[1].Text, QStringLiteral("Ошибка в параметрах:\rМАС-адрес\rVLAN ID\rIP адрес\r"));
    EXPECT_EQ(Dlg.Messages[1].Kind, TMsgKind::Warning);
    EXPECT_EQ(int(Sent().size()), before);
}

TEST_F(DevPage, AttributeWriteRenamesTheDevice) {
    StartOpen();
    // Item 2 selects ID 3, the device's own ID. The name "AB" is sent as the bytes 41 42.
    F->DevPanel->cbID->SetItemIndex(2);
    F->DevPanel->EditName->SetText(QStringLiteral("AB"));
    QTest::mouseClick(F->TopBar->ButWR, Qt::LeftButton);
    // The ID (item 2: ID 3, the device's own) and the name as typed.
    EXPECT_TRUE(Sent().back().startsWith(QStringLiteral(" >> 0003034142"))) << Sent().back().toStdString();
    Answer("8003"
           "0101"
           "4142");
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Атрибуты записаны"));
    // The answer's name renames the device's tree node and the address button.
    EXPECT_EQ(TTreeView::Text(DevNode(1)), QStringLiteral("AB"));
    EXPECT_EQ(F->TopBar->ButIP->Caption(), QStringLiteral("AB"));
    // A read empties the name until the answer fills it.
    F->DevPanel->TabsBlock->setCurrentWidget(F->DevPanel->TabETH);
    F->DevPanel->TabsBlock->setCurrentWidget(F->DevPanel->TabAttr);
    EXPECT_TRUE(F->DevPanel->EditName->Text().isEmpty());
}
} // namespace
