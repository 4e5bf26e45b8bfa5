// UnitGets, the transmitter amplifiers (GL-46, slots 6 and 8, bus addresses 10 and 12) and the
// power supply (QJ64, slot 10, bus address 14): their request builders, the amplifier's decoder
// and the picture of the amplifier panel. The power supply's answer has no decoder; it only
// completes the request.
#pragma once

#include "Dispatch.h"
#include "MainCore.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>

// AlarmNames[k], k = 1..4: the amplifier alarm texts by alarm bit (index 0 unused). The journal's
// amplifier events use them too.
inline constexpr std::array<QStringView, 5> AlarmNames = {
    u"", u"Обрыв линии (A1)", u"-", u"Нет сигнала на входе GL (A3)", u"Высокая температура (A4)"};

// The amplifier's request: $01, with the settings byte for a write.
TBoardPayloads MakeReqAP(const TBoardRequest &R);
// The power supply's poll: $01, and $01 $00 for a write.
TBoardPayloads MakeReqPower(const TBoardRequest &R);
// The amplifier's decoder: false when the answer is empty, too short or from another slot.
bool GetInfAP(TMonitorCore &Core, quint16 DevN, TStructDev &Dev, const QByteArray &Data, quint8 Slot);
// The alarm lines of an alarm byte: " Аварии: " and a line per alarm, or "Аварии: нет".
QString APAlarmText(quint8 Alarms);

// The amplifier panel's picture.
struct TAPPanelView {
    bool ParamsShown = false; // the board has answered
    QString Text;             // version, alarms, level and temperature, one to a line
    bool Two = false;         // two amplifiers in the unit
    bool MaskShown = false;   // version 7 or later: the alarm mask
    // A ticked mask box shows an alarm that is reported (its mask bit clear).
    bool MaskA1 = false;
    bool MaskA3 = false;
    bool MaskA4 = false;
};
// ShowAP: the picture of amplifier Slot of Dev.
TAPPanelView ShowAP(TMonitorCore &Core, const TStructDev &Dev, quint8 Slot);

// Plugs the amplifier and power supply builders into the dispatcher and the amplifier's decoder
// into the core.
void AttachAP(TMonitorCore &Core, TDispatcher &Dispatcher);
