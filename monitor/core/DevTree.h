// The device tree's model side: which devices the tree shows, where each node hangs, and the texts
// of the tree's menu and its deletion question. The window keeps its nodes and their devices
// itself; it only creates, moves and selects the nodes.
#pragma once

#include "Devs.h"

#include <QString>

// ShowInTree of every record: 0 for the used devices that lie behind a hidden channel, however
// deep, 1 for all others. Each device is marked once, so nested hidden channels cost nothing.
void MarkShownDevs(TDevModel &Devs);

// Where the node of a shown device goes: under channel Channel of device Master (first or last of
// its children), or Master 0 to stay at the top level.
struct TTreeHang {
    quint16 Master = 0;
    quint8 Channel = 0;
    bool First = false;
};
TTreeHang HangOf(const TDevModel &Devs, int Dev);

// Status bar panel 0 for the selected device, and the test route of its device level.
QString DevicePanelText(const TDevModel &Devs, int Dev, const QString &NodeText);
QString DeviceTestRoute(const TDevModel &Devs, int Dev);

// The device panel's caption for a selection.
QString DevPanelCaption(const TDevModel &Devs, int Dev, quint8 Ch);

// The open request of a device and the probe into one of its channels, with the captions the
// device panel shows once they are sent.
QByteArray OpenRequest(const TDevModel &Devs, int Dev);
QByteArray ChannelProbe(const TDevModel &Devs, int Dev, quint8 Ch);
QString OpenSentCaption(const QString &TimeTag, const QString &Name);
QString ProbeSentCaption(const QString &TimeTag, quint8 Ch, const QString &Name);

// The channel show/hide item p of the tree's menu for a device: caption and whether it is enabled
// (the channel that leads upstream cannot be shown or hidden).
QString ChannelMenuCaption(const TStructDev &Dev, quint8 P);
bool ChannelMenuEnabled(const TStructDev &Dev, quint8 P);

// Everything behind channels 1, 2, 3 of Dev, in that order, depth first.
struct TDevListN {
    TDevList List{};
    quint16 Count = 0;
};
TDevListN DevicesBehind(const TDevModel &Devs, int Dev);
QString DeleteQuestion(const TDevModel &Devs, int Dev, const TDevListN &Behind);
