/*
 * Builds the address menu's items from the state's address list and puts a newly used address at
 * position 1, moving the others down.
 */
#include "AddressList.h"

#include "uStrUtils.h"

namespace {
constexpr int IPTextLength = 15;
constexpr int IPCaptionWidth = 20;
} // namespace

QString IPMenuCaption(const TMonitorState &St, int I) {
    return PadStr(St.IPList[std::size_t(I)], IPCaptionWidth, QStringLiteral(" "), false) +
           St.IPNames[std::size_t(I)];
}

bool IPMenuChecked(const TMonitorState &St, int I) {
    return St.IPList[std::size_t(I)] == St.CurIP;
}

bool IPMenuVisible(const TMonitorState &St, int I) {
    return I <= St.NumIPs;
}

void PushIP(TMonitorState &St, const QString &IP) {
    // NumIPs grows by one but stops at Count (16), so a full list keeps 16 entries.
    St.NumIPs = quint8(qMin(int(St.NumIPs) + 1, int(TIPList::Count)));
    // The copy runs from the bottom up so each entry moves before it is overwritten: 16 takes
    // 15's, and so on down to 2 taking 1's, and the old entry 16 is lost.
    for (int n = int(TIPList::Count); n >= 2; --n) {
        St.IPList[std::size_t(n)] = St.IPList[std::size_t(n - 1)];
        St.IPNames[std::size_t(n)] = St.IPNames[std::size_t(n - 1)];
    }
    // The address is cut to its first 15 characters.
    St.IPList[1] = IP.left(IPTextLength);
    St.IPNames[1].clear();
}
