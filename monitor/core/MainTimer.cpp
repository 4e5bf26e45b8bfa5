// The common timer: the tick count, the status refresh, discovery and the automatic read.
#include "MainCore.h"

void TMonitorCore::TimerCommonTimer() {
    const quint64 t = quint64(St.TickMs) + quint64(TimerCommon->interval());
    St.TickMs = t >= 0xFFFFF000u ? 0 : quint32(t);
    if (St.TickMs % 1000 == 0) {
        UpdateStatusBar();
        AutoFindStep();
    }
    if (St.AutoReadSec > 0) {
        if (!AutoReadAllowed())
            St.AutoReadSec = 0;
        else if (St.TickMs % (quint32(St.AutoReadSec) * 1000u) == 0)
            View.AutoRead();
    }
}

void TMonitorCore::AutoFindStep() {
    if (Devs.Dev(1).Used == 0) {
        SendPacketCS(ProbeRequest({}));
        return;
    }
    if (St.AutoStep >= St.AutoFindMax) return;
    // The pairs are numbered anew at every step, so devices registered meanwhile join in table order.
    int num = 0;
    for (int d = 1; d <= MaxDevs; ++d) {
        const TStructDev &dev = Devs.Dev(d);
        if (dev.Used == 0) continue;
        for (quint8 p = 0; p <= 3; ++p) {
            if (p == dev.UpConn) continue;
            if (++num != St.AutoStep + 1) continue;
            St.AutoStep = quint8(num);
            AddLog(QStringLiteral("AutoState=") + QString::number(St.AutoStep) + QStringLiteral(" Dev=") +
                   QString::number(d) + QStringLiteral(" ch=") + QString::number(p));
            TRoute prefix = dev.FwdRoute;
            prefix.append(char(p));
            prefix.append('\0');
            SendPacketCS(ProbeRequest(prefix));
            return;
        }
    }
}
