#include "AddressList.h"

#include "DevTree.h"
#include "UnitIP.h"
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
    St.NumIPs = quint8(qMin(int(St.NumIPs) + 1, int(TIPList::Count)));
    for (int n = int(TIPList::Count); n >= 2; --n) {
        St.IPList[std::size_t(n)] = St.IPList[std::size_t(n - 1)];
        St.IPNames[std::size_t(n)] = St.IPNames[std::size_t(n - 1)];
    }
    St.IPList[1] = IP.left(IPTextLength);
    St.IPNames[1].clear();
}

bool ChooseAddress(TMonitorCore &Core, IDialogs &Dlg, int K) {
    TMonitorState &St = Core.St;
    QString a;
    if (K > 0) {
        a = St.IPList[std::size_t(K)];
    } else {
        QString typed = St.CurIP;
        if (!Dlg.InputQuery(QStringLiteral("Ввод IP-адреса"), QStringLiteral("Введите IP-адрес блока"), typed,
                            false))
            return false;
        if (!IsValidIP(typed)) {
            Dlg.MessageDlg(QStringLiteral("Адрес введен неверно"), TMsgKind::Warning, mbOK);
            return false;
        }
        // The list, the menu's check mark and the peer filter all compare this text.
        a = CanonicalIP(typed);
        PushIP(St, a);
    }
    a = Core.SetCurIP(a);
    Core.SetIPButtonCaption(a);
    return true;
}

void ForgetNetwork(TMonitorCore &Core) {
    Core.Devs.InitAll();
    ForgetNodes(Core.Devs);
    TMonitorState &St = Core.St;
    St.CurDev = 0;
    St.CurCh = 0;
    St.PendCmd = 0;
    St.AutoStep = 0;
    St.RxCount = 0;
}
