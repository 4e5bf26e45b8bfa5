/*
 * Computes the tree's view of the device table: which records are hidden behind hidden channels,
 * where each node hangs, and the captions, questions and request bytes for a selection. Only
 * MarkShownDevs writes to the table, and it writes only ShowInTree; the others read records by
 * index and return values.
 */
#include "DevTree.h"

#include "MonitorLink.h"
#include "uStrUtils.h"

#include <array>

void MarkShownDevs(TDevModel &Devs) {
    // Every record starts shown; the walk below only clears marks.
    for (TStructDev &d : Devs.DevTable)
        d.ShowInTree = 1;
    // A walk down from each hidden channel; a device already marked is not walked again, so a
    // table damaged into a loop of masters ends as well.
    std::array<bool, MaxDevs + 1> hidden{};
    // Each device is hidden once and then pushes its three channels, so pushes stay near MaxDevs *
    // 3, and the push also stops at the stack's end.
    std::array<std::pair<quint16, quint8>, MaxDevs * 3> stack{};
    for (int d = 1; d <= MaxDevs; ++d) {
        const TStructDev &dev = Devs.Dev(d);
        if (dev.Used == 0) continue;
        for (quint8 p = 1; p <= 3; ++p) {
            // Only a channel with ChShown 0 starts a walk.
            if (dev.Chans[p].ChShown != 0) continue;
            std::size_t top = 0;
            stack[top++] = {quint16(d), p};
            while (top > 0) {
                const auto [m, c] = stack[--top];
                // Starts at 2, so device 1 is never hidden.
                for (int n = 2; n <= MaxDevs; ++n) {
                    TStructDev &x = Devs.Dev(n);
                    // The hidden flag keeps a device from being pushed twice, even when two hidden
                    // channels lead to it.
                    if (x.Used == 0 || x.RootN != m || x.RootPort != c || hidden[std::size_t(n)]) continue;
                    hidden[std::size_t(n)] = true;
                    x.ShowInTree = 0;
                    for (quint8 q = 1; q <= 3 && top < stack.size(); ++q)
                        stack[top++] = {quint16(n), q};
                }
            }
        }
    }
}

TTreeHang HangOf(const TDevModel &Devs, int Dev) {
    TTreeHang h;
    // Device 1 and indexes outside 1..MaxDevs stay at the top level (Master 0).
    if (Dev < 2 || !TDevModel::ValidIndex(Dev)) return h;
    const TStructDev &d = Devs.Dev(Dev);
    const int m = d.RootN;
    // A master of 0, the device itself, an out-of-range index or an unused record also leaves the
    // node at the top level, as does a RootPort outside 1..3.
    if (m == 0 || m == Dev || !TDevModel::ValidIndex(m) || Devs.Dev(m).Used == 0) return h;
    if (d.RootPort < 1 || d.RootPort > 3) return h;
    h.Master = quint16(m);
    h.Channel = d.RootPort;
    // A device that hangs by one of its own HF channels goes first, one on Ethernet last.
    h.First = d.UpConn != 0;
    return h;
}

QString DevicePanelText(const TDevModel &, int Dev, const QString &NodeText) {
    if (Dev <= 0) return QStringLiteral("Устройство: -");
    return QStringLiteral("Устройство: ") + QString::number(Dev) + u' ' + NodeText;
}

QString DeviceTestRoute(const TDevModel &Devs, int Dev) {
    // An invalid index gives the bare prefix.
    if (!TDevModel::ValidIndex(Dev)) return QStringLiteral("00");
    TRoute r = Devs.Dev(Dev).IdRoute;
    // A zero element ends the route before packing. For example, IdRoute 1, 2 becomes 1, 2, 0 and
    // packs into the bytes 0x21, 0x00.
    r.append('\0');
    QByteArray hex;
    StrToHex(PackRoute(r), hex);
    return QStringLiteral("00") + QString::fromLatin1(hex);
}

QString DevPanelCaption(const TDevModel &Devs, int Dev, quint8 Ch) {
    QString t = QStringLiteral("Блок ") + Devs.DevPath(Dev);
    if (Ch > 0) t += QStringLiteral(" канал ") + QString::number(Ch);
    return t;
}

QByteArray OpenRequest(const TDevModel &Devs, int Dev) {
    return DevRequest(Devs.Dev(Dev).IdRoute);
}

QByteArray ChannelProbe(const TDevModel &Devs, int Dev, quint8 Ch) {
    TRoute prefix = Devs.Dev(Dev).FwdRoute;
    // The probe target is the forward route, then the channel, then a zero element. For example,
    // forward route 3 with channel 2 gives 3, 2, 0.
    prefix.append(char(Ch));
    prefix.append('\0');
    return ProbeRequest(prefix);
}

QString OpenSentCaption(const QString &TimeTag, const QString &Name) {
    return TimeTag + QStringLiteral(" Команда открытия блока \"") + Name + QStringLiteral("\" отправлена");
}

QString ProbeSentCaption(const QString &TimeTag, quint8 Ch, const QString &Name) {
    return TimeTag + QStringLiteral(" Команда в канал ") + QString::number(Ch) + QStringLiteral(" блока \"") +
           Name + QStringLiteral("\" отправлена");
}

QString ChannelMenuCaption(const TStructDev &Dev, quint8 P) {
    // The item offers to hide a channel whose ChShown is 1 and to show it otherwise.
    return (Dev.Chans[P].ChShown == 1 ? QStringLiteral("Скрыть ") : QStringLiteral("Показать ")) +
           QStringLiteral("канал ") + QString::number(P);
}

bool ChannelMenuEnabled(const TStructDev &Dev, quint8 P) {
    // For a device on Ethernet, UpConn is 0, so all three channels are enabled.
    return P != Dev.UpConn;
}

TDevListN DevicesBehind(const TDevModel &Devs, int Dev) {
    TDevListN r;
    // Count carries across the three calls, so channel 2's devices follow all of channel 1's.
    for (quint8 p = 1; p <= 3; ++p)
        Devs.CollectChildren(quint16(Dev), p, r.List, r.Count);
    return r;
}

QString DeleteQuestion(const TDevModel &Devs, int Dev, const TDevListN &Behind) {
    QString t = QStringLiteral("Удалить устройство ") + Devs.Dev(Dev).Name + u'?' + u'\r';
    // The heading appears only when something is behind the device; each name then takes its own
    // \r-separated line.
    if (Behind.Count > 0) t += QStringLiteral("К этому устройству подключены:");
    for (quint16 i = 0; i < Behind.Count; ++i)
        t += u'\r' + Devs.Dev(Behind.List[i]).Name;
    return t;
}
