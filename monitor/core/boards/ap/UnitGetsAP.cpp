/*
 * Builds the amplifier and power-supply requests and decodes the amplifier's state answer into the
 * slot's board record. ShowAP then turns that record into the panel picture. The written settings
 * byte and the mask byte read back use the same bits, so SettingsByte and ShowAP mirror each
 * other: a ticked box stands for a clear bit.
 */
#include "UnitGetsAP.h"

namespace {
// The settings byte: bit 0 two amplifiers; bits 1, 3, 4 mask alarms A1, A3, A4.
quint8 SettingsByte(const TAPValues &V) {
    quint8 s = 0;
    // Bits are set for unticked boxes: Two with A3 unticked gives 0x01 | 0x08 = 0x09.
    if (V.Two) s |= 0x01;
    if (!V.MaskA1) s |= 0x02;
    if (!V.MaskA3) s |= 0x08;
    if (!V.MaskA4) s |= 0x10;
    return s;
}

bool Fail(TMonitorCore &Core, int Stage) {
    // The stage number tells which check rejected the answer.
    Core.AddLog(QStringLiteral("  GetInfAP err") + QString::number(Stage), true);
    return false;
}
} // namespace

TBoardPayloads MakeReqAP(const TBoardRequest &R) {
    R.PendCmd = CmdAPState;
    TBoardPayloads p;
    p[0] = QByteArray(1, char(CmdAPState));
    // A read sends the command byte alone; a write appends the settings byte.
    if (R.Dir != DirRead) p[0].append(char(SettingsByte(R.Values.Get<TAPValues>())));
    return p;
}

TBoardPayloads MakeReqPower(const TBoardRequest &R) {
    R.PendCmd = CmdPowerPoll;
    TBoardPayloads p;
    p[0] = QByteArray(1, char(CmdPowerPoll));
    if (R.Dir != DirRead) p[0].append('\0');
    return p;
}

QString APAlarmText(quint8 Alarms) {
    QString items;
    for (std::size_t k = 1; k <= 4; ++k)
        if (Alarms & (1u << k)) items += u'\r' + QStringLiteral("    -") + AlarmNames[k].toString();
    return items.isEmpty() ? QStringLiteral("Аварии: нет") : QStringLiteral(" Аварии: ") + items;
}

bool GetInfAP(TMonitorCore &Core, quint16 DevN, TStructDev &Dev, const QByteArray &Data, quint8 Slot) {
    Core.AddLog(QStringLiteral("    GetInfAP ") + QString::number(Slot), true);
    if (Data.isEmpty()) return Fail(Core, 0);
    if (Slot != SlotAP1 && Slot != SlotAP2) return Fail(Core, 1);
    // An answer with another command is not decoded, but it still refreshes the panel and counts
    // as handled.
    if (quint8(Data[0]) != CmdAPState) {
        Core.ShowBoardPanel(DevN, Slot);
        return true;
    }
    if (Data.size() < 5) return Fail(Core, 2);
    TBRDS &b = Dev.Brds[Slot];
    b.InfoRead = 1;
    b.VerMajor = quint8(Data[1]);
    b.Info[1] = quint8(Data[2]);
    b.Info[2] = quint8(Data[3]);
    b.Info[3] = quint8(Data[4]);
    // A five-byte answer leaves Info[4], the mask byte, as an earlier answer set it.
    if (Data.size() >= 6) b.Info[4] = quint8(Data[5]);
    b.InfoStr[1] = QStringLiteral("Версия ПО: ") + QString::number(b.VerMajor);
    b.InfoStr[2] = APAlarmText(quint8(Data[2]));
    b.InfoStr[3] = QStringLiteral("Уровень передачи: ") + QString::number(b.Info[2]) +
                   QStringLiteral(" дБм(среднеквадратичное)");
    b.InfoStr[4] = QStringLiteral("Температура: ") + QString::number(b.Info[3]) + QStringLiteral("°C");
    Core.ShowBoardPanel(DevN, Slot);
    return true;
}

TAPPanelView ShowAP(TMonitorCore &Core, const TStructDev &Dev, quint8 Slot) {
    Core.AddLog(QStringLiteral("    Show AP ") + QString::number(Slot));
    const TBRDS &b = Dev.Brds[Slot];
    TAPPanelView v;
    v.ParamsShown = b.InfoRead != 0;
    v.Text = b.InfoStr[1] + u'\r' + b.InfoStr[2] + u'\r' + b.InfoStr[3] + u'\r' + b.InfoStr[4];
    // Info[1] is the same byte the alarm text came from.
    v.Two = (b.Info[1] >> 6) & 1;
    v.MaskShown = b.VerMajor >= 7;
    v.MaskA1 = !(b.Info[4] & 0x02);
    v.MaskA3 = !(b.Info[4] & 0x08);
    v.MaskA4 = !(b.Info[4] & 0x10);
    return v;
}

void TAPBoards::ShowPanel(int DevN, quint8 Slot) {
    // With no panel registered there is nothing to fill.
    if (!View) return;
    const TAPPanelView v = ShowAP(Core, Core.Dev(DevN), Slot);
    View->ShowAPPanel(v);
}
