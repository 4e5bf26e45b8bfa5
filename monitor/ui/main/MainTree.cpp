// The device tree: building it from the device table, selecting a device or a channel, the open
// request and the channel probe, the context menu, and the drawing of the selected node.
#include "main.h"

#include "DevTree.h"
#include "TestPanel.h"
#include "uColor.h"

#include <QGuiApplication>

void TFmain::ClearDevTree() {
    DevTree->Clear();
    // The node map is cleared with the tree, so it keeps no pointers into removed nodes.
    Nodes.Clear();
}

// OnlyDev 0 rebuilds devices 1 to MaxDevs from an empty tree; any other value adds just that
// device to the existing tree. A first pass creates device and shown-channel nodes, and a second
// hangs each device under its master's channel node, so the masters' channel nodes exist before
// anything moves.
void TFmain::BuildDevTree(int OnlyDev) {
    const TDevModel &devs = Core.Model();
    if (OnlyDev == 0) ClearDevTree();
    Core.MarkShownDevs();
    const int from = OnlyDev == 0 ? 1 : OnlyDev;
    const int to = OnlyDev == 0 ? MaxDevs : OnlyDev;
    // An index outside the model returns after MarkShownDevs has run, leaving a tree that may
    // already be cleared.
    if (!TDevModel::ValidIndex(from) || !TDevModel::ValidIndex(to)) return;
    for (int d = from; d <= to; ++d) {
        const TStructDev &dev = devs.Dev(d);
        if (dev.Used == 0 || dev.ShowInTree != 1) continue;
        // The map's entries for d are dropped before its new nodes are recorded.
        Nodes.ClearDev(d);
        TTreeNode *n = DevTree->AddChild(nullptr, dev.Name);
        Nodes.SetDev(d, n);
        // An UpConn from 0 to MaxChannel picks its icon from ConnIcons; any larger value shows
        // icon 4.
        DevTree->SetImageIndex(n, dev.UpConn <= MaxChannel ? ConnIcons[dev.UpConn] : 4);
        for (quint8 p = 1; p <= MaxChannel; ++p) {
            if (dev.Chans[p].ChShown != 1) continue;
            TTreeNode *c = DevTree->AddChild(n, QStringLiteral("Канал ") + QString::number(p));
            DevTree->SetImageIndex(c, 5);
            Nodes.SetChan(d, p, c);
        }
    }
    // Starts at device 2, so device 1 always stays on top; with OnlyDev 5 both passes cover device
    // 5 alone.
    for (int d = qMax(2, from); d <= to; ++d) {
        const TStructDev &dev = devs.Dev(d);
        if (dev.Used == 0 || dev.ShowInTree != 1 || !Nodes.Dev(d)) continue;
        const TTreeHang h = HangOf(devs, d);
        // Master 0 means the device hangs under nothing.
        if (h.Master == 0) continue;
        TTreeNode *target = Nodes.Chan(h.Master, h.Channel);
        // A master without that channel's node (or a damaged table) leaves the device on top.
        if (target) DevTree->MoveTo(Nodes.Dev(d), target, h.First);
    }
    // Only the first top-level node is fully expanded.
    if (DevTree->topLevelItemCount() > 0) DevTree->FullExpand(DevTree->topLevelItem(0));
    if (St.CurDev > 0 && TDevModel::ValidIndex(St.CurDev)) {
        const TStructDev &cur = devs.Dev(St.CurDev);
        if (cur.Used != 0 && cur.ShowInTree == 1 && Nodes.Dev(St.CurDev))
            DevTree->SetSelected(Nodes.Dev(St.CurDev));
    }
}

void TFmain::DevTreeClick(QObject *) {
    // The selection is reset first, so with no selected node the core keeps no device or channel.
    Core.SelectNode(0, 0);
    if (TTreeNode *sel = DevTree->Selected()) {
        const auto m = Nodes.Match(Core.Model(), sel);
        Core.SelectNode(m.Dev, m.Ch);
        // Even for a matched channel, the status panel gets the text of its device's node.
        const QString text = m.Dev > 0 ? TTreeView::Text(Nodes.Dev(m.Dev)) : QString();
        Core.SetStatusPanel(0, DevicePanelText(Core.Model(), m.Dev, text));
        TestPanel->SetRoute(DeviceTestRoute(Core.Model(), m.Dev));
    }
    DevPanel->PanDevPar->SetVisible(false);
    TopBar->PanButsRW->SetVisible(false);
    DevPanel->ButBlock->SetDown(true);
    DevPanel->ButBrdClick(DevPanel->ButBlock);
    if (St.CurDev > 0) DevPanel->SetCaption(DevPanelCaption(Core.Model(), St.CurDev, St.CurCh));
    DevPanel->ButExplor->SetVisible(St.CurDev > 0);
    if (St.CurDev == 0) return;
    // For a channel the button reads Обновить and waits for a click; for a device the button is
    // clicked at once, opening it.
    if (St.CurCh > 0) {
        DevPanel->ButExplor->SetCaption(QStringLiteral("Обновить"));
    } else {
        DevPanel->ButExplor->SetCaption(QStringLiteral("Открыть блок ") + Core.Dev(St.CurDev).Name);
        DevPanel->ButExplorClick(DevPanel->ButExplor);
    }
}

void TFmain::ExplorChClick(QObject *) {
    if (St.CurDev == 0 || !TDevModel::ValidIndex(St.CurDev)) return;
    // A device is opened and its attribute tab shown, while a channel is probed; either way the
    // caption becomes the text the core returns.
    if (St.CurCh == 0) {
        DevPanel->SetCaption(Core.OpenDevice());
        DevPanel->TabsBlock->SetActivePage(DevPanel->TabAttr);
    } else {
        DevPanel->SetCaption(Core.ProbeChannel());
    }
}

void TFmain::OpenSelected() {
    ExplorChClick(ExplorCh);
}

void TFmain::DevTreeContextPopup(QObject *, QPoint MousePos, bool &Handled) {
    // The context menu shows only here, for a node under the mouse.
    Handled = true;
    // Negative coordinates give no menu.
    if (MousePos.x() < 0 || MousePos.y() < 0) return;
    // A right click arrives in the coordinates of the tree's client area (its viewport).
    TTreeNode *n = DevTree->GetNodeAt(MousePos.x(), MousePos.y());
    if (!n) return;
    DevTree->SetSelected(n);
    DevTreeClick(DevTree);
    // The channel items and the delete item show only for a device node.
    const bool device = St.CurCh == 0;
    for (std::size_t p = 1; p <= 3; ++p)
        MenuShowCh[p]->SetVisible(device);
    MenuDelDev->SetVisible(device);
    if (St.CurDev == 0) return;
    if (!device) {
        ExplorCh->SetCaption(QStringLiteral("Обновить"));
    } else {
        ExplorCh->SetCaption(QStringLiteral("Открыть блок ") + QString::number(St.CurDev));
        const TStructDev &d = Core.Dev(St.CurDev);
        for (quint8 p = 1; p <= MaxChannel; ++p) {
            MenuShowCh[p]->SetCaption(ChannelMenuCaption(d, p));
            MenuShowCh[p]->SetEnabled(ChannelMenuEnabled(d, p));
        }
    }
    // The menu opens 8 px right of and below the click, mapped from viewport to screen
    // coordinates.
    ContMenu->Popup(DevTree->viewport()->mapToGlobal(MousePos) + QPoint(8, 8));
}

void TFmain::MenuShowCh1Click(QObject *Sender) {
    if (St.CurDev == 0) return;
    quint8 p = 1;
    // An unknown sender leaves channel 1.
    for (quint8 i = 1; i <= MaxChannel; ++i)
        if (MenuShowCh[i] == Sender) p = i;
    Core.ToggleChannelShown(St.CurDev, p);
    // The whole tree is rebuilt so the channel's node appears or goes.
    BuildDevTree(0);
}

void TFmain::MenuDelDevClick(QObject *) {
    if (St.CurDev == 0) return;
    // The pending device is forgotten before the question, so even a cancel drops it.
    Core.ForgetPendingDevice();
    const TDevListN behind = DevicesBehind(Core.Model(), St.CurDev);
    if (Dlg.MessageDlg(DeleteQuestion(Core.Model(), St.CurDev, behind), TMsgKind::Warning, mbOK | mbCancel) !=
        mbOK)
        return;
    Core.DeleteDevice(St.CurDev);
    BuildDevTree(0);
    // Nothing is selected now: the panels of the deleted device go as well.
    DevTreeClick(DevTree);
}

void TFmain::DevTreeCustomDrawItem(QObject *, TTreeNode *, TTreeDrawItem &Item) {
    // Only the selected node gets a bold font, its own text colour and a background brush.
    if (!Item.Selected) return;
    Item.Font.Face.setBold(true);
    Item.Font.Color = BgrColor(0xFF0000);
    Item.Brush = BgrColor(0xC0C0C0);
}

void TFmain::DevTreeCollapsing(QObject *, TTreeNode *, bool &Allow) {
    // Collapsing is always refused, so every expanded node stays open.
    Allow = false;
}
