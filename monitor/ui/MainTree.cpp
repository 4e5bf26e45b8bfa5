// The device tree: building it from the device table, selecting a device or a channel, the open
// request and the channel probe, the context menu, and the drawing of the selected node.
#include "main.h"

#include "DevTree.h"
#include "uColor.h"

#include <QGuiApplication>

namespace {
// Turns a node reference kept in the device table back into the tree's node type; a null reference
// stays null, which the callers test for.
TTreeNode *Node(TTreeNodeRef R) {
    return static_cast<TTreeNode *>(R);
}
} // namespace

// The device table forgets its nodes right after the widget drops them, so no DevNode or ChNode
// keeps naming an item the clear removed.
void TFmain::ClearDevTree() {
    DevTree->Clear();
    ForgetNodes(Core.Devs);
}

// OnlyDev 0 clears the tree and builds every device from 1 to MaxDevs; any other value adds only
// that device, without clearing. For OnlyDev 5, both passes run from 5 to 5. An invalid index
// returns after MarkShownDevs, having added nothing.
void TFmain::BuildDevTree(int OnlyDev) {
    TDevModel &devs = Core.Devs;
    if (OnlyDev == 0) ClearDevTree();
    MarkShownDevs(devs);
    const int from = OnlyDev == 0 ? 1 : OnlyDev;
    const int to = OnlyDev == 0 ? MaxDevs : OnlyDev;
    if (!TDevModel::ValidIndex(from) || !TDevModel::ValidIndex(to)) return;
    for (int d = from; d <= to; ++d) {
        TStructDev &dev = devs.Dev(d);
        // An unused device, or one not marked for the tree, gets no node, and so no channel nodes
        // either.
        if (dev.Used == 0 || dev.ShowInTree != 1) continue;
        TTreeNode *n = DevTree->AddChild(nullptr, dev.Name);
        dev.DevNode = n;
        // UpConn 0 to 3 picks its icon from ConnIcons; a value above 3 takes image 4.
        DevTree->SetImageIndex(n, dev.UpConn <= 3 ? ConnIcons[dev.UpConn] : 4);
        // Only channels 1 to 3 can have nodes, each only while its ChShown is 1.
        for (quint8 p = 1; p <= 3; ++p) {
            if (dev.Chans[p].ChShown != 1) continue;
            TTreeNode *c = DevTree->AddChild(n, QStringLiteral("Канал ") + QString::number(p));
            DevTree->SetImageIndex(c, 5);
            dev.Chans[p].ChNode = c;
        }
    }
    // Hanging runs as a second pass, after every node exists, because a device's master may have a
    // higher number than the device. It starts at 2, so device 1 always stays on top.
    for (int d = qMax(2, from); d <= to; ++d) {
        const TStructDev &dev = devs.Dev(d);
        if (dev.Used == 0 || dev.ShowInTree != 1 || !dev.DevNode) continue;
        const TTreeHang h = HangOf(devs, d);
        // Master 0 means the device hangs under no channel.
        if (h.Master == 0) continue;
        TTreeNode *target = Node(devs.Dev(h.Master).Chans[h.Channel].ChNode);
        // A master without that channel's node (or a damaged table) leaves the device on top.
        if (target) DevTree->MoveTo(Node(dev.DevNode), target, h.First);
    }
    // Only the first top-level node is expanded in full.
    if (DevTree->topLevelItemCount() > 0) DevTree->FullExpand(DevTree->topLevelItem(0));
    // The current device is selected again if it still has a node after the rebuild.
    if (St.CurDev > 0 && TDevModel::ValidIndex(St.CurDev)) {
        const TStructDev &cur = devs.Dev(St.CurDev);
        if (cur.Used != 0 && cur.ShowInTree == 1 && cur.DevNode) DevTree->SetSelected(Node(cur.DevNode));
    }
}

// The choice is reset first, so a click that leaves nothing selected chooses no device. A device
// node sends its open request at once through ButExplorClick; a channel node only relabels the
// button, and its probe waits for a press.
void TFmain::DevTreeClick(QObject *) {
    St.CurDev = 0;
    St.CurCh = 0;
    if (TTreeNode *sel = DevTree->Selected()) {
        const TNodeMatch m = MatchNode(Core.Devs, sel);
        St.CurDev = m.Dev;
        St.CurCh = m.Ch;
        const QString text = m.Dev > 0 ? TTreeView::Text(Node(Core.Devs.Dev(m.Dev).DevNode)) : QString();
        Core.SetStatusPanel(0, DevicePanelText(Core.Devs, m.Dev, text));
        EditRoute->SetText(DeviceTestRoute(Core.Devs, m.Dev));
    }
    PanDevPar->SetVisible(false);
    PanButsRW->SetVisible(false);
    // The block button is shown pressed and its handler is run, as if the operator had pressed it.
    ButBlock->SetDown(true);
    ButBrdClick(ButBlock);
    if (St.CurDev > 0) PanelDEV->SetCaption(DevPanelCaption(Core.Devs, St.CurDev, St.CurCh));
    ButExplor->SetVisible(St.CurDev > 0);
    if (St.CurDev == 0) return;
    if (St.CurCh > 0) {
        ButExplor->SetCaption(QStringLiteral("Обновить"));
    } else {
        ButExplor->SetCaption(QStringLiteral("Открыть блок ") + Core.Devs.Dev(St.CurDev).Name);
        ButExplorClick(ButExplor);
    }
}

// A device records the open request as pending (command, direction and device), which the reply is
// matched against; a channel probe leaves no pending state.
void TFmain::ExplorChClick(QObject *) {
    if (St.CurDev == 0 || !TDevModel::ValidIndex(St.CurDev)) return;
    const TStructDev &d = Core.Devs.Dev(St.CurDev);
    if (St.CurCh == 0) {
        Core.SendPacketCS(OpenRequest(Core.Devs, St.CurDev));
        St.PendCmd = 1;
        St.PendDir = 1;
        St.PendDev = quint16(St.CurDev);
        PanelDEV->SetCaption(OpenSentCaption(St.TimeTag, d.Name));
        TabsBlock->SetActivePage(TabAttr);
        St.DevPage = TDevPage::TabAttr;
        Core.UpdateStatusBar();
    } else {
        Core.SendPacketCS(ChannelProbe(Core.Devs, St.CurDev, St.CurCh));
        PanelDEV->SetCaption(ProbeSentCaption(St.TimeTag, St.CurCh, d.Name));
    }
}

// The button and the context menu item share one path.
void TFmain::ButExplorClick(QObject *) {
    ExplorChClick(ExplorCh);
}

// Handled is set on every path, the early returns included, so the tree's own menu never appears.
void TFmain::DevTreeContextPopup(QObject *, QPoint MousePos, bool &Handled) {
    // The context menu shows only here, for a node under the mouse.
    Handled = true;
    if (MousePos.x() < 0 || MousePos.y() < 0) return;
    // A right click arrives in the coordinates of the tree's client area (its viewport).
    TTreeNode *n = DevTree->GetNodeAt(MousePos.x(), MousePos.y());
    if (!n) return;
    DevTree->SetSelected(n);
    // The click sets CurDev and CurCh, which the items below depend on; on a device node it also
    // sends the open request.
    DevTreeClick(DevTree);
    const bool device = St.CurCh == 0;
    for (std::size_t p = 1; p <= 3; ++p)
        MenuShowCh[p]->SetVisible(device);
    MenuDelDev->SetVisible(device);
    // A node that matches no device gets no menu.
    if (St.CurDev == 0) return;
    if (!device) {
        ExplorCh->SetCaption(QStringLiteral("Обновить"));
    } else {
        ExplorCh->SetCaption(QStringLiteral("Открыть блок ") + QString::number(St.CurDev));
        const TStructDev &d = Core.Devs.Dev(St.CurDev);
        for (quint8 p = 1; p <= 3; ++p) {
            MenuShowCh[p]->SetCaption(ChannelMenuCaption(d, p));
            MenuShowCh[p]->SetEnabled(ChannelMenuEnabled(d, p));
        }
    }
    ContMenu->Popup(DevTree->viewport()->mapToGlobal(MousePos) + QPoint(8, 8));
}

// One handler serves the three channel items: the Sender picks the channel, and an unknown sender
// falls to channel 1. ChShown flips between 1 and 0, and the whole tree is rebuilt.
void TFmain::MenuShowCh1Click(QObject *Sender) {
    if (St.CurDev == 0) return;
    std::size_t p = 1;
    for (std::size_t i = 1; i <= 3; ++i)
        if (MenuShowCh[i] == Sender) p = i;
    TDevChan &c = Core.Devs.Dev(St.CurDev).Chans[p];
    c.ChShown = quint8(1 - c.ChShown);
    BuildDevTree(0);
}

// The pending device is cleared before the question, so it is cleared even when the operator
// cancels; the devices behind are freed as well.
void TFmain::MenuDelDevClick(QObject *) {
    if (St.CurDev == 0) return;
    St.PendDev = 0;
    const TDevListN behind = DevicesBehind(Core.Devs, St.CurDev);
    if (Dlg.MessageDlg(DeleteQuestion(Core.Devs, St.CurDev, behind), TMsgKind::Warning, mbOK | mbCancel) !=
        mbOK)
        return;
    for (quint16 i = 0; i < behind.Count; ++i)
        Core.Devs.FreeDev(behind.List[i]);
    Core.Devs.FreeDev(St.CurDev);
    St.CurDev = 0;
    BuildDevTree(0);
    // Nothing is selected now: the panels of the deleted device go as well.
    DevTreeClick(DevTree);
}

// Only the selected node changes: a bold font and colours of its own; the others draw as they are.
void TFmain::DevTreeCustomDrawItem(QObject *, TTreeNode *, TTreeDrawItem &Item) {
    if (!Item.Selected) return;
    Item.Font.Face.setBold(true);
    Item.Font.Color = BgrColor(0xFF0000);
    Item.Brush = BgrColor(0xC0C0C0);
}

// Collapsing is always refused, so the tree stays expanded.
void TFmain::DevTreeCollapsing(QObject *, TTreeNode *, bool &Allow) {
    Allow = false;
}
