// The device tree on the window: building and hanging the nodes, showing and hiding channels,
// selecting devices and channels with their requests, the context menu, deletion, the drawing of
// the selected node and the refused collapse.
#include "CoreAccess.h"
#include "MainFixture.h"
#include "main/DevNodeMap.h"
#include "uColor.h"

#include <QContextMenuEvent>

namespace {
// Match goes by node pointer. A channel node gives both its device and its channel. A null
// pointer, or a node of a device whose ShowInTree is 0, gives Dev 0.
TEST(DevNodeMap, NodesAreMatchedOnlyForShownDevices) {
    TDevModel m;
    for (int d = 1; d <= 2; ++d)
        m.Dev(d).Used = 1;
    m.Dev(2).RootN = 1;
    int a = 0, b = 0, c = 0;
    TDevNodeMapT<int> map;
    map.SetDev(1, &a);
    map.SetDev(2, &b);
    map.SetChan(2, 3, &c);
    EXPECT_EQ(map.Match(m, &a).Dev, 1);
    EXPECT_EQ(map.Match(m, &c).Dev, 2);
    EXPECT_EQ(map.Match(m, &c).Ch, 3);
    EXPECT_EQ(map.Match(m, nullptr).Dev, 0);
    // Hiding device 2 unmatches its channel node as well as its device node. So the ShowInTree
    // check covers channel nodes too, not only device nodes.
    m.Dev(2).ShowInTree = 0;
    EXPECT_EQ(map.Match(m, &b).Dev, 0);
    EXPECT_EQ(map.Match(m, &c).Dev, 0);
    // After Clear, every registered pointer is gone, and both lookups return nullptr.
    map.Clear();
    EXPECT_EQ(map.Dev(1), nullptr);
    EXPECT_EQ(map.Chan(2, 3), nullptr);
}

// The fixture builds a four-device chain, reads the texts of a node's children and delivers
// context-menu events to the tree's viewport.
class Tree : public MainTest {
protected:
    // Root "A" (ID 3); behind its channel 2: "B" (ID 5, up port 1); behind B's channel 2: "C" (ID 7,
    // up port 3); behind C's channel 1: "D" (ID 9, up port 2).
    void FourLevels() {
        // TwoLevels gives A and B, and the two answers below add C and D. A failed ASSERT here
        // returns only from FourLevels, so the calling test goes on.
        TwoLevels();
        Answer("80230207"
               "0301"
               "43"); // 3,2,2,0,7,0: C
        Answer("8023129000"
               "0201"
               "44"); // 3,2,2,1,0,9,0 and a pad: D
        ASSERT_EQ(TCoreAccess::Devs(F->Core).Dev(4).Used, 1);
    }
    // Only direct children are read, in their order. Nodes deeper down are not included.
    QStringList Texts(TTreeNode *N) const {
        QStringList r;
        for (int i = 0; i < N->childCount(); ++i)
            r.append(TTreeView::Text(N->child(i)));
        return r;
    }
    void RightClick(const QPoint &At) {
        // The event carries both the viewport-local point and the matching global point. sendEvent
        // delivers it synchronously, so the menu's state can be checked as soon as the call
        // returns.
        QContextMenuEvent e(QContextMenuEvent::Mouse, At, F->DevTree->viewport()->mapToGlobal(At));
        QCoreApplication::sendEvent(F->DevTree->viewport(), &e);
    }
    // The centre of the node's visual rectangle hits the node only while that node is laid out on
    // the viewport.
    void RightClickNode(TTreeNode *N) { RightClick(F->DevTree->visualItemRect(N).center()); }
};

TEST_F(Tree, ChainHangsUnderTheChannelsOfItsMasters) {
    Start();
    FourLevels();
    ASSERT_EQ(F->DevTree->topLevelItemCount(), 1);
    TTreeNode *a = DevNode(1);
    EXPECT_EQ(TTreeView::Text(a), QStringLiteral("A"));
    EXPECT_EQ(Texts(a),
              QStringList({QStringLiteral("Канал 1"), QStringLiteral("Канал 2"), QStringLiteral("Канал 3")}));
    // Each device hangs under the channel node of its master: B under A's channel 2, C under B's
    // channel 2, and D under C's channel 1.
    EXPECT_EQ(DevNode(2)->parent(), ChNode(1, 2));
    EXPECT_EQ(DevNode(3)->parent(), ChNode(2, 2));
    EXPECT_EQ(DevNode(4)->parent(), ChNode(3, 1));
    // A device's upstream channel has no node: B hangs by its channel 1.
    EXPECT_EQ(Texts(DevNode(2)), QStringList({QStringLiteral("Канал 2"), QStringLiteral("Канал 3")}));
    // Images: the link of each device, 5 for channels.
    const int images[] = {0, 0, 1, 3, 2};
    // Slot 0 of images is unused, so the array index equals the device number.
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(TTreeView::ImageIndex(DevNode(d)), images[d]) << d;
    EXPECT_EQ(TTreeView::ImageIndex(ChNode(1, 1)), 5);
    // Everything is expanded, and nothing collapses.
    EXPECT_TRUE(DevNode(3)->isExpanded());
    // The tree refuses the collapse, so A stays expanded after the call.
    F->DevTree->collapseItem(DevNode(1));
    EXPECT_TRUE(DevNode(1)->isExpanded());
}

TEST_F(Tree, AChannelLinkedDeviceGoesFirstAnEthernetOneLast) {
    Start();
    Answer("8003"
           "0001"
           "41");
    Answer("802360"
           "00"
           "0001"
           "45"); // ID 6 behind channel 2 on Ethernet: its whole ID route forwards
    // The Ethernet-linked device was answered before this one. The expected order below therefore
    // comes from the kind of link, not from the order of arrival.
    Answer("802350"
           "00"
           "0101"
           "42"); // ID 5 behind channel 2 by its own channel 1
    EXPECT_EQ(Texts(ChNode(1, 2)), QStringList({QStringLiteral("B"), QStringLiteral("E")}));
    // A full rebuild gives the same picture.
    F->BuildDevTree(0);
    EXPECT_EQ(Texts(ChNode(1, 2)), QStringList({QStringLiteral("B"), QStringLiteral("E")}));
}

TEST_F(Tree, HidingAChannelTakesEverythingBehindItAndShowingBringsItBack) {
    Start();
    FourLevels();
    // Selecting A first makes the menu item act on A's channel 2.
    ClickNode(DevNode(1));
    F->MenuShowCh2->Click();
    EXPECT_EQ(Texts(DevNode(1)), QStringList({QStringLiteral("Канал 1"), QStringLiteral("Канал 3")}));
    // Three nodes are left: A itself and its channel nodes 1 and 3.
    EXPECT_EQ(F->DevTree->Count(), 3);
    for (int d = 2; d <= 4; ++d) {
        // Hiding marks every device behind the channel as not shown, not just the first one.
        EXPECT_EQ(TCoreAccess::Devs(F->Core).Dev(d).ShowInTree, 0) << d;
        EXPECT_EQ(DevNode(d), nullptr) << d;
    }
    // The selected device keeps its selection through the rebuild.
    EXPECT_EQ(F->DevTree->Selected(), DevNode(1));
    // A channel hidden deeper down stays hidden when the outer one shows again.
    TCoreAccess::Devs(F->Core).Dev(2).Chans[2].ChShown = 0;
    // Channel 2 of A shows again, so B returns. B's channel 2 is still hidden, so C and D stay
    // out.
    F->MenuShowCh2->Click();
    EXPECT_EQ(DevNode(2)->parent(), ChNode(1, 2));
    EXPECT_EQ(DevNode(3), nullptr);
    EXPECT_EQ(DevNode(4), nullptr);
    TCoreAccess::Devs(F->Core).Dev(2).Chans[2].ChShown = 1;
    // With B's channel shown again, a full rebuild hangs D back under C's channel 1.
    F->BuildDevTree(0);
    EXPECT_EQ(DevNode(4)->parent(), ChNode(3, 1));
}

TEST_F(Tree, ADeviceWhoseMasterIsFreeStaysOnTop) {
    Start();
    TwoLevels();
    // Device 2 now names a master whose slot is free, so the rebuild puts B on top beside A,
    // giving two top-level nodes.
    TCoreAccess::Devs(F->Core).Dev(2).RootN = 60;
    F->BuildDevTree(0);
    EXPECT_EQ(DevNode(2)->parent(), nullptr);
    EXPECT_EQ(F->DevTree->topLevelItemCount(), 2);
}

TEST_F(Tree, ClickingADeviceSendsTheOpenRequest) {
    Start();
    TwoLevels();
    ClickNode(DevNode(2));
    EXPECT_EQ(TCoreAccess::St(F->Core).CurDev, 2);
    EXPECT_EQ(TCoreAccess::St(F->Core).CurCh, 0);
    // Clicking leaves a pending request recorded for device 2. The panels below wait for its
    // answer before they fill.
    EXPECT_EQ(TCoreAccess::St(F->Core).PendCmd, 1);
    EXPECT_EQ(TCoreAccess::St(F->Core).PendDir, 1);
    EXPECT_EQ(TCoreAccess::St(F->Core).PendDev, 2);
    // The device level of 3, 2, 0, 5, 0.
    const QByteArray open = QByteArray::fromHex("00235000");
    // A sent line is " >> ", then the route in hex, then its checksum as two upper-case hex digits
    // with a leading zero.
    EXPECT_EQ(Sent().back(), QStringLiteral(" >> 00235000") +
                                 QStringLiteral("%1").arg(CalcCS(open), 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(F->DevPanel->Caption(), QStringLiteral("[10:20:30] Команда открытия блока \"B\" отправлена"));
    EXPECT_EQ(F->StatusPan->Panel(0).Text, QStringLiteral("Устройство: 2 B"));
    EXPECT_EQ(F->TestPanel->EditRoute->Text(), QStringLiteral("00235000"));
    EXPECT_TRUE(F->DevPanel->ButExplor->Visible());
    EXPECT_EQ(F->DevPanel->ButExplor->Caption(), QStringLiteral("Открыть блок B"));
    EXPECT_EQ(F->DevPanel->TabsBlock->ActivePage(), F->DevPanel->TabAttr);
    EXPECT_TRUE(F->DevPanel->ButBlock->Down());
    // The panels wait for the answer.
    EXPECT_FALSE(F->DevPanel->PanDevPar->Visible());
    // Only this answer from B makes the attribute panel and the read/write buttons visible.
    Answer("802350"
           "00"
           "0101"
           "42");
    EXPECT_TRUE(F->DevPanel->PanDevPar->Visible());
    EXPECT_TRUE(F->TopBar->PanButsRW->Visible());
    EXPECT_EQ(F->DevPanel->Caption(), QStringLiteral("[A] к.2---к.1 [B]"));
    EXPECT_EQ(F->DevPanel->EditName->Text(), QStringLiteral("B"));
    // ID 5 from the answer shows as item index 4 of the ID box.
    EXPECT_EQ(F->DevPanel->cbID->ItemIndex(), 4);
    EXPECT_EQ(F->TopBar->LabRWstat->Caption(), QStringLiteral("[10:20:30] Атрибуты прочитаны"));
}

TEST_F(Tree, AChannelNodeSendsNothingUntilItsButtonIsPressed) {
    Start();
    TwoLevels();
    const int before = int(Sent().size());
    // PendCmd is cleared first, so the check at the end shows that the probe leaves it untouched.
    TCoreAccess::St(F->Core).PendCmd = 0;
    ClickNode(ChNode(1, 3));
    EXPECT_EQ(TCoreAccess::St(F->Core).CurDev, 1);
    EXPECT_EQ(TCoreAccess::St(F->Core).CurCh, 3);
    // Selecting a channel node moves CurDev and CurCh but sends nothing. The count of sent lines
    // stays the same.
    EXPECT_EQ(int(Sent().size()), before);
    EXPECT_EQ(F->DevPanel->ButExplor->Caption(), QStringLiteral("Обновить"));
    EXPECT_EQ(F->DevPanel->Caption(), QStringLiteral("Блок [A] канал 3"));
    QTest::mouseClick(F->DevPanel->ButExplor, Qt::LeftButton);
    // 3, 3, 0, 15, 0: the probe into channel 3; the pending request is left alone.
    const QByteArray probe = QByteArray::fromHex("0033F000");
    EXPECT_EQ(Sent().back(), QStringLiteral(" >> 0033F000") +
                                 QStringLiteral("%1").arg(CalcCS(probe), 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(TCoreAccess::St(F->Core).PendCmd, 0);
    EXPECT_EQ(F->DevPanel->Caption(), QStringLiteral("[10:20:30] Команда в канал 3 блока \"A\" отправлена"));
}

TEST_F(Tree, ContextMenuOfADeviceAndOfAChannel) {
    Start();
    TwoLevels();
    RightClickNode(DevNode(2));
    EXPECT_TRUE(F->ContMenu->isVisible());
    // The menu is hidden at once, so the second right click starts with it closed.
    F->ContMenu->hide();
    EXPECT_EQ(TCoreAccess::St(F->Core).CurDev, 2);
    EXPECT_EQ(TCoreAccess::St(F->Core).PendCmd, 1); // the right click opened the device as well
    EXPECT_EQ(F->ExplorCh->Caption(), QStringLiteral("Открыть блок 2"));
    // B's channel 1 leads back to A: it cannot be shown or hidden.
    const char *captions[] = {nullptr, "Показать канал 1", "Скрыть канал 2", "Скрыть канал 3"};
    for (std::size_t p = 1; p <= 3; ++p) {
        EXPECT_EQ(F->MenuShowCh[p]->Caption(), QString::fromUtf8(captions[p]));
        EXPECT_EQ(F->MenuShowCh[p]->Enabled(), p != 1);
        EXPECT_TRUE(F->MenuShowCh[p]->Visible());
    }
    EXPECT_TRUE(F->MenuDelDev->Visible());

    // On a channel node, every show/hide item and the delete item disappear.
    RightClickNode(ChNode(2, 3));
    F->ContMenu->hide();
    EXPECT_EQ(TCoreAccess::St(F->Core).CurCh, 3);
    EXPECT_EQ(F->ExplorCh->Caption(), QStringLiteral("Обновить"));
    for (std::size_t p = 1; p <= 3; ++p)
        EXPECT_FALSE(F->MenuShowCh[p]->Visible());
    EXPECT_FALSE(F->MenuDelDev->Visible());
}

TEST_F(Tree, RightClickOnEmptySpaceShowsNoMenu) {
    Start();
    TwoLevels();
    ClickNode(DevNode(2));
    const int sent = int(Sent().size());
    // The point lies 5 pixels in from the viewport's bottom-right corner, where this two-device
    // tree has no node.
    const QPoint empty(F->DevTree->viewport()->width() - 5, F->DevTree->viewport()->height() - 5);
    // The press and release go through the view's own mouse handling before the context event, so
    // neither step may change the selection.
    QTest::mousePress(F->DevTree->viewport(), Qt::RightButton, {}, empty);
    QTest::mouseRelease(F->DevTree->viewport(), Qt::RightButton, {}, empty);
    RightClick(empty);
    EXPECT_FALSE(F->ContMenu->isVisible());
    EXPECT_EQ(F->DevTree->Selected(), DevNode(2));
    EXPECT_EQ(TCoreAccess::St(F->Core).CurDev, 2);
    EXPECT_EQ(int(Sent().size()), sent);
}

TEST_F(Tree, DeletingADeviceAsksAndFreesEverythingBehindIt) {
    // FreedAfter lists the devices whose Used drops to 0. An empty list stands for the cancelled
    // deletion, which frees nothing.
    struct Case {
        int Dev;
        QString Question;
        TMsgButton Answer;
        QList<int> FreedAfter;
    } cases[] = {
        {4, QStringLiteral("Удалить устройство D?\r"), mbOK, {4}},
        {2, QStringLiteral("Удалить устройство B?\rК этому устройству подключены:\rC\rD"), mbOK, {2, 3, 4}},
        {2, QStringLiteral("Удалить устройство B?\rК этому устройству подключены:\rC\rD"), mbCancel, {}},
        {1,
         QStringLiteral("Удалить устройство A?\rК этому устройству подключены:\rB\rC\rD"),
         mbOK,
         {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Dev);
        // Each case resets W, clears the message log and rebuilds the chain, so one case's
        // deletion cannot reach the next.
        W.reset();
        Dlg.Messages.clear();
        Start();
        FourLevels();
        ClickNode(DevNode(c.Dev));
        // One answer is queued for the single warning that each case expects.
        Dlg.MessageAnswers = {c.Answer};
        F->MenuDelDev->Click();
        ASSERT_EQ(Dlg.Messages.size(), 1);
        EXPECT_EQ(Dlg.Messages[0].Text, c.Question);
        EXPECT_EQ(Dlg.Messages[0].Kind, TMsgKind::Warning);
        EXPECT_EQ(Dlg.Messages[0].Buttons, TMsgButtons(mbOK | mbCancel));
        // The pending device is cleared whether the deletion goes ahead or is cancelled.
        EXPECT_EQ(TCoreAccess::St(F->Core).PendDev, 0);
        for (int d = 1; d <= 4; ++d)
            EXPECT_EQ(TCoreAccess::Devs(F->Core).Dev(d).Used, c.FreedAfter.contains(d) ? 0 : 1) << d;
        // On cancel, the selection stays on the device. After a deletion, CurDev is 0.
        EXPECT_EQ(TCoreAccess::St(F->Core).CurDev, c.FreedAfter.isEmpty() ? c.Dev : 0);
        int nodes = 0;
        for (int d = 1; d <= 4; ++d)
            nodes += DevNode(d) != nullptr;
        // For example, deleting B frees 2, 3 and 4, so 4 - 3 = 1 node remains: A's.
        EXPECT_EQ(nodes, 4 - int(c.FreedAfter.size()));
    }
    // With the root gone, discovery asks for a root device again.
    F->Core.AutoFindStep();
    // The last case freed A, the root, so the next discovery step goes out as a request for a root
    // device.
    EXPECT_EQ(Sent().back(), QStringLiteral(" >> 000FF0"));
}

TEST_F(Tree, TheSelectedNodeIsBoldBlueOnSilver) {
    Start();
    TwoLevels();
    ClickNode(DevNode(1));
    // The handler takes the selected flag, the tree's font and an invalid colour, and writes the
    // font colour and brush it wants.
    TTreeDrawItem sel{true, F->DevTree->Font(), QColor()};
    F->DevTreeCustomDrawItem(F->DevTree, DevNode(1), sel);
    EXPECT_TRUE(sel.Font.Face.bold());
    // BgrColor takes its value in blue-green-red byte order, so 0xFF0000 is the blue of the test's
    // name and 0xC0C0C0 is silver.
    EXPECT_EQ(sel.Font.Color, BgrColor(0xFF0000));
    EXPECT_EQ(sel.Brush, BgrColor(0xC0C0C0));
    TTreeDrawItem other{false, F->DevTree->Font(), QColor()};
    F->DevTreeCustomDrawItem(F->DevTree, DevNode(2), other);
    EXPECT_FALSE(other.Font.Face.bold());
    // For an unselected node, the brush stays invalid and the font is not made bold.
    EXPECT_FALSE(other.Brush.isValid());
    // On screen: silver behind the selected text, blue in it.
    F->show();
    const QImage img = F->DevTree->viewport()->grab().toImage();
    const QRect r = F->DevTree->visualItemRect(DevNode(1));
    bool silver = false, blue = false;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Widget coordinates are scaled to the image's size, so a grab taken at a higher pixel
            // ratio is sampled at the matching point.
            const QColor c = img.pixelColor(x * img.width() / F->DevTree->viewport()->width(),
                                            y * img.height() / F->DevTree->viewport()->height());
            silver |= c == QColor(0xC0, 0xC0, 0xC0);
            // Silver must match exactly. Blue is judged by thresholds, because the text's edges
            // are blended with the background.
            blue |= c.blue() > 180 && c.red() < 90 && c.green() < 90;
        }
    EXPECT_TRUE(silver);
    EXPECT_TRUE(blue);
}
} // namespace
