// The modem board panel's picture (ShowZK), the limits of its receiver rate edits and the
// validation colours of the main window's fractional edits.
#include "UnitGetsZK.h"

#include "Header.h"

#include <cmath>

TZKRateLimits ZKRateLimits(quint8 Version, double Value) {
    // Up to version 8 the highest code offered is 254; from 9 the codes above 12.7 kbit/s step
    // by 0.2 kbit/s.
    if (Version <= 8) return {25.4, 0.1};
    return {38.2, Value > 12.7 ? 0.2 : 0.1};
}

TFractionalColour FractionalColour(double V, double Min, double Max, double Step, bool IsNumber) {
    if (!std::isfinite(V) || V > Max || V < Min) return TFractionalColour::Red;
    if (!IsNumber) return TFractionalColour::DarkRed;
    // The grid is checked in hundredths; values too large for that are out of any edit's range.
    const double lim = 2e9;
    if (std::fabs(V * 100) > lim || std::fabs(Min * 100) > lim || std::fabs(Step * 100) > lim)
        return TFractionalColour::Red;
    const qint64 v = qint64(std::nearbyint(V * 100));
    const qint64 mn = qint64(std::nearbyint(Min * 100));
    const qint64 st = qint64(std::nearbyint(Step * 100));
    int f = 0;
    if (double(v) / 100 != V) f = 1;
    if (st != 0) {
        const qint64 q = (v - mn) / st;
        if (q * st + mn != v) f = 2;
    }
    switch (f) {
    case 0:
        return TFractionalColour::Normal;
    case 1:
        return TFractionalColour::PaleYellow;
    default:
        return TFractionalColour::Yellow;
    }
}

quint32 FractionalColourValue(TFractionalColour C) {
    switch (C) {
    case TFractionalColour::Red:
        return 0x0000FF;
    case TFractionalColour::DarkRed:
        return 0x000080;
    case TFractionalColour::PaleYellow:
        return 0xBBFFFF;
    case TFractionalColour::Yellow:
        return 0x00FFFF;
    case TFractionalColour::Normal:
        break;
    }
    return 0;
}

void TZKBoard::ShowZK(int DevN, quint8 Slot) {
    Core.AddLog(QStringLiteral("    Show ZK ") + QString::number(Slot));
    if (!TDevModel::ValidIndex(DevN)) return;
    TStructDev &d = Core.Devs.Dev(DevN);
    const TBRDS &b = d.Brds[Slot];
    TZKPanelView v;
    v.Slot = Slot;
    v.Page = Core.St.ZKPage;
    v.PagesShown = b.InfoRead != 0;
    v.RateVersion = b.VerMajor;

    if (v.Page == TZKPage::TabZK_Log) {
        v.ClockText = b.Info[1] == ClockNotRead ? QStringLiteral("Время не прочитано") : b.InfoStr[1];
        // An unsent change of the arrows gives way to the board's last reported correction.
        Core.St.ClockCorrSteps = ClockCorrStepsOf(b.Info[2]);
        v.CorrText = ZKtimeCorrRefr();
        v.JournalOpen = ZKLogOpen();
    }

    if (v.Page == TZKPage::TabZKcfgCH) {
        // The controls are loaded once per request cycle; what the operator types afterwards
        // stays until the next request.
        v.CommonRead = d.ZKCfgRead != 0;
        if (v.CommonRead && d.ZKCfgShown == 0) {
            d.ZKCfgShown = 1;
            v.LoadCommon = true;
            v.TxLevel = d.ZKTxLevel;
            v.RxLevel = d.ZKRxLevel;
            v.AgcLevel = d.ZKAgcLevel;
            v.AggrShown = d.ZKAggrPresent != 0;
            v.AggrMode = d.ZKAggrMode;
        }
        const bool withMax = d.Brds[SlotZK].VerMajor >= 11;
        for (std::size_t c = 1; c <= 3; ++c) {
            TZKChCfg &r = d.ZKCh[c];
            TZKChannelSettingsView &cv = v.Ch[c];
            cv.Read = r.CfgRead != 0;
            if (!cv.Read || r.CfgShown != 0) continue;
            r.CfgShown = 1;
            cv.Load = true;
            cv.TxEn = r.TxEn != 0;
            cv.TxFreq = r.TxFreq;
            cv.RxFreq = r.RxFreq;
            cv.Mode = r.Mode;
            cv.MonEoc = r.MonEoc != 0;
            cv.Noise = r.Noise;
            cv.Rate = r.Rate;
            cv.LoadRateMax = withMax;
            cv.RateMax = r.Rate2;
        }
    }

    v.VersionText = b.VerMajor == 0 && b.VerMinor == 0
                        ? QStringLiteral("Считайте версию.")
                        : QStringLiteral("Версия программы MCU:") + QString::number(b.VerMajor) +
                              QStringLiteral("  FPGA:") + QString::number(b.VerMinor);

    for (std::size_t c = 1; c <= 3; ++c) {
        const T_MODULES &m = b.Mods[c];
        TZKStateColumnView &col = v.State[c];
        const qint32 s = m.ModVal[1] >= 0 && m.ModVal[1] <= 4 ? m.ModVal[1] : 0;
        col.Rows[1] = ChanStateNames[std::size_t(s)].toString();
        col.StateColour = ChanStateColors[std::size_t(s)];
        const qint32 kind = m.ModVal[3];
        if (kind == 3) {
            const qint32 p = m.ModVal[6] >= 0 && m.ModVal[6] <= 2 ? m.ModVal[6] : 0;
            col.TransitShown = true;
            col.Rows[6] = PresenceNames[std::size_t(p)].toString();
            col.TransitColour = PresenceColors[std::size_t(p)];
        }
        // The error counter reset is offered for digital channels only.
        col.ResetShown = kind == 1;
        // A channel not read since the last state request keeps its last texts.
        if (s != 0)
            for (std::size_t k = 2; k <= 12; ++k)
                col.Rows[k] = m.ModStr[k];
    }
    View->ShowZKPanel(v);
}

void TZKBoard::StateChannelHidden(int Ch) {
    if (Core.St.CurBrd == 0 || Ch < 1 || Ch > 3) return;
    TStructDev *d = Core.CurDevRecW();
    if (!d || Core.St.CurBrdPtr < 1 || Core.St.CurBrdPtr > NumSlots) return;
    d->Brds[Core.St.CurBrdPtr].Mods[std::size_t(Ch)].ModVal[3] = 0;
}
