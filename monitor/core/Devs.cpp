/*
 * Implements the device model: slot lookups by number and bus address, record reset, route packing
 * and text, and the table's allocation, searches and path walk. A record counts as present while
 * Used is nonzero. AllocDev sets it and FreeDev clears and resets it. The searches and child walks
 * skip records with Used 0, and device indexes run 1..MaxDevs with 0 meaning none.
 */
#include "Devs.h"

namespace {
const TBoardSlot &SlotRec(int Slot) {
    // Slots count from 1, so slot 4 reads BoardSlots[3].
    if (Slot < 1 || Slot > NumSlots)
        throw ERangeError(QStringLiteral("Range check error: slot %1 outside 1..%2").arg(Slot).arg(NumSlots));
    return BoardSlots[std::size_t(Slot - 1)];
}

const TRoute &FreeRoute() {
    // A single static route that every free record copies.
    static const TRoute r("\xFF\xFF", 2);
    return r;
}
} // namespace

quint8 BoardAddr(int Slot) {
    return SlotRec(Slot).Addr;
}
QString BoardShortName(int Slot) {
    return SlotRec(Slot).ShortName.toString();
}
QString BoardLongName(int Slot) {
    return SlotRec(Slot).LongName.toString();
}

void InitDev(TStructDev &Dev) {
    Dev.Used = 0;
    for (TDevChan &c : Dev.Chans) {
        c.ChShown = 1;
    }
    Dev.ShowInTree = 1;
    Dev.FwdRoute = FreeRoute();
    Dev.IdRoute = FreeRoute();
    Dev.RootName.clear();
    for (TBRDS &b : Dev.Brds) {
        // The clear runs through every slot and module, so stale readings of a freed device do not
        // show for a new one.
        b.InfoRead = b.VerMajor = b.VerMinor = b.CfgRead = 0;
        b.Serial = 0;
        b.Requests = b.Answers = 0;
        for (T_MODULES &m : b.Mods) {
            m.ModVal.Fill(0);
            m.ModStr.Fill(QString());
        }
        b.InfoStr.Fill(QString());
        b.Info.Fill(0);
    }
    // This comes after the board loop, which has just zeroed Info, so the modem's clock cell reads
    // as not read rather than 0.
    Dev.Brds[SlotZK].Info[1] = ClockNotRead;
    Dev.ZKCfgRead = Dev.ZKAggrPresent = Dev.ZKAggrMode = 0;
    for (TZKChCfg &c : Dev.ZKCh) {
        c.CfgRead = 0;
        c.TxEn = 0;
    }
}

quint8 SlotOfAddr(quint8 Addr) {
    // The first slot with a matching address wins. A result of 0 means no slot, since slots start
    // at 1.
    for (int s = 1; s <= NumSlots; ++s)
        if (BoardSlots[std::size_t(s - 1)].Addr == Addr) return quint8(s);
    return 0;
}

QString BoardNameOfAddr(quint8 Addr) {
    const quint8 s = SlotOfAddr(Addr);
    return s ? BoardShortName(s) : QStringLiteral("Неизв.");
}

quint8 IPListIndex(const TIPList &IPList, const QString &IP) {
    for (int i = 1; i <= int(TIPList::Count); ++i)
        if (IPList[std::size_t(i)] == IP) return quint8(i);
    // 0 when the address is not in the list.
    return 0;
}

QByteArray PackRoute(const TRoute &Route) {
    QByteArray r;
    r.reserve((Route.size() + 1) / 2);
    // Two elements go into each byte, the first in the low nibble, and only the low four bits of
    // each are kept. For example, 1, 2, 3 gives 0x21, 0x03, and an odd last element gets a zero
    // high nibble.
    for (qsizetype i = 0; i < Route.size(); i += 2) {
        const quint8 lo = quint8(Route[i]) & 0x0F;
        const quint8 hi = i + 1 < Route.size() ? quint8(Route[i + 1]) & 0x0F : 0;
        r.append(char(hi << 4 | lo));
    }
    return r;
}

QString RouteToText(const TRoute &Route) {
    QString t;
    t.reserve(Route.size() * 3);
    // Each element becomes '.' plus uppercase hex, so 1, 10 reads ".1.A".
    for (const char e : Route) {
        t += u'.';
        t += QString::number(quint8(e), 16).toUpper();
    }
    return t;
}

QString ModTypeName(quint8 Code) {
    switch (Code) {
    case 0:
        return QStringLiteral("Нет  ");
    case 7:
        return QStringLiteral("FO   ");
    case 9:
        return QStringLiteral("FS   ");
    case 13:
        return QStringLiteral("K9P2 ");
    default:
        return QStringLiteral("неизв.");
    }
}

// Port 0 is Ethernet, 1..3 are HF channels, and anything else is "?".
QString PortName(quint8 Port) {
    if (Port == 0) return QStringLiteral("Eth");
    if (Port <= 3) return QStringLiteral("к.") + QString::number(Port);
    return QStringLiteral("?");
}

TDevModel::TDevModel(std::function<void(const QString &)> log) : Log(std::move(log)) {
    // A new record holds its fields' defaults, which is what InitDev gives them but for the free
    // routes and the modem's clock cell: only those are set, so that a new table (every core
    // a test or a fuzz input makes has one) costs no second pass over its 2 MB.
    for (TStructDev &d : DevTable) {
        // InitDev sets the same three values, so new and freed records agree.
        d.FwdRoute = FreeRoute();
        d.IdRoute = FreeRoute();
        d.Brds[SlotZK].Info[1] = ClockNotRead;
    }
}

void TDevModel::InitAll() {
    for (TStructDev &d : DevTable)
        InitDev(d);
}

quint16 TDevModel::AllocDev() {
    // Takes the lowest free index and marks it used at once. A full table returns 0, which is
    // never a device.
    for (int k = 1; k <= MaxDevs; ++k) {
        TStructDev &d = Dev(k);
        if (d.Used == 0) {
            d.Used = 1;
            return quint16(k);
        }
    }
    if (Log) Log(QStringLiteral("Num_Devs MAX "));
    return 0;
}

void TDevModel::FreeDev(int K) {
    TStructDev &d = Dev(K);
    d.Used = 0;
    InitDev(d);
}

quint8 TDevModel::FindDevByFwdRoute(const TRoute &Route) const {
    for (int k = 1; k <= MaxDevs; ++k) {
        const TStructDev &d = Dev(k);
        // The first used record with an equal route wins. Free records are skipped even though
        // they all hold the same route.
        if (d.Used != 0 && d.FwdRoute == Route) return quint8(k);
    }
    return 0;
}

quint8 TDevModel::FindDevByIdRoute(const TRoute &Route) const {
    for (int k = 1; k <= MaxDevs; ++k) {
        const TStructDev &d = Dev(k);
        if (d.Used != 0 && d.IdRoute == Route) return quint8(k);
    }
    return 0;
}

void TDevModel::CollectChildren(quint16 Parent, quint8 Port, TDevList &List, quint16 &Count) const {
    // Depth first: each child is followed at once by everything behind its channels 1, 2, 3,
    // before its next sibling. Device 1 is never collected.
    for (int n = 2; n <= MaxDevs; ++n) {
        const TStructDev &d = Dev(n);
        if (d.Used == 0 || d.RootN != Parent || d.RootPort != Port) continue;
        // A table damaged into a loop of masters must not run past the list.
        if (Count >= List.size()) return;
        List[Count++] = quint16(n);
        for (quint8 p = 1; p <= 3; ++p)
            CollectChildren(quint16(n), p, List, Count);
    }
}

QString TDevModel::DevPath(int DevN) const {
    std::array<int, MaxDevs> chain{};
    std::size_t len = 0;
    chain[len++] = DevN;
    // The walk climbs RootN until device 1. The length bound stops a loop of masters after MaxDevs
    // entries.
    while (chain[len - 1] != 1 && len < chain.size()) {
        const int m = Dev(chain[len - 1]).RootN;
        // A device whose master index is not a record ends the walk.
        if (!ValidIndex(m)) break;
        chain[len++] = m;
    }
    QString t = u'[' + Dev(1).Name + u']';
    // Prints from the root down. For example, device 5 on device 1's channel 2 by its Ethernet
    // port gives "[root] к.2---Eth [five]".
    for (std::size_t i = len; i-- > 0;) {
        const TStructDev &d = Dev(chain[i]);
        // Device 1 is already in the leading brackets.
        if (chain[i] == 1) continue;
        t += u' ' + PortName(d.RootPort) + QStringLiteral("---") + PortName(d.UpConn) + QStringLiteral(" [") +
             d.Name + u']';
    }
    return t;
}
