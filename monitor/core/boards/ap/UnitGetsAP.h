// UnitGets, the transmitter amplifiers (GL-46, slots 6 and 8, bus addresses 10 and 12) and the
// power supply (QJ64, slot 10, bus address 14): their request builders, the amplifier's decoder
// and the picture of the amplifier panel. The power supply's answer has no decoder; it only
// completes the request.
#pragma once

#include "APValues.h"
#include "BoardKind.h"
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

// The amplifier panel as the core's amplifier kind sees it.
class IAPView {
public:
    virtual ~IAPView() = default;
    virtual void ShowAPPanel(const TAPPanelView &View) = 0;
    // The values the panel shows for writing.
    virtual TAPValues CollectAPValues() const = 0;
};

// The amplifier kind (slots 6 and 8). The core owns it; its panel registers itself with SetView.
class TAPBoards : public IBoardKind {
public:
    explicit TAPBoards(TMonitorCore &C) : Core(C) {}
    void SetView(IAPView *V) { View = V; }

    TBoardPayloads MakeReq(const TBoardRequest &R) override { return MakeReqAP(R); }
    bool Decode(quint16 DevN, TStructDev &Dev, const QByteArray &Payload, quint8 Slot) override {
        return GetInfAP(Core, DevN, Dev, Payload, Slot);
    }
    void CollectValues(TBoardValues &V) override {
        if (View) V.Of<TAPValues>() = View->CollectAPValues();
    }
    void ShowPanel(int DevN, quint8 Slot) override;

private:
    TMonitorCore &Core;
    IAPView *View = nullptr;
};

// The power supply (slot 10): its poll, and no decoder (its answer only completes the request).
class TPowerBoard : public IBoardKind {
public:
    TBoardPayloads MakeReq(const TBoardRequest &R) override { return MakeReqPower(R); }
    bool Decode(quint16, TStructDev &, const QByteArray &, quint8) override { return true; }
};
