// The picture of the modem board panel that the core computes from the board's records (ShowZK),
// and the interface through which the panel receives it. The panel only puts these values into
// its controls.
#pragma once

#include "CoreErrors.h"
#include "MonitorView.h"
#include "Protocol.h"
#include "ZKLogGrid.h"
#include "ZKValues.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The read indicators of the settings page ($00BBGGRR): read, and not read since the last request.
inline constexpr quint32 clZKRead = 0xF0CAA6;
inline constexpr quint32 clZKNotRead = 0x000080;

// The row captions of the channel state table, rows 1..12.
inline constexpr std::array<QStringView, 12> ZKStateCaptions = {
    u"Состояние приёмника",  u"Уровень вх. сигнала", u"Режим",
    u"Полоса передатчика",   u"Полоса приёмника",    u"Приём данных от КО(транз.)",
    u"Скорость передатчика", u"Скорость приёмника",  u"Запас по шуму",
    u"Количество ошибок",    u"Коэффициент ошибок",  u"Заворот данных КО"};

// One channel's column of the settings page.
struct TZKChannelSettingsView {
    bool Read = false; // the channel's settings answer came: the switch in the read colour
    // The record is loaded into the controls now, once per request cycle; what the operator typed
    // since stays otherwise.
    bool Load = false;
    bool TxEn = false;
    int TxFreq = 0;
    int RxFreq = 0;
    int Mode = 0;
    bool MonEoc = false;
    int Noise = 0;
    double Rate = 0;
    // Boards of version 11 or later: the maximum rate edit is shown and loaded.
    bool LoadRateMax = false;
    double RateMax = 0;
};

// One channel's column of the state table.
struct TZKStateColumnView {
    quint32 StateColour = 0;   // the indicator behind row 1
    bool TransitShown = false; // the indicator behind row 6, for a transit channel
    quint32 TransitColour = 0;
    bool ResetShown = false; // the error counter reset, for a digital channel
    // The texts of rows 1..12 (index 0 unused); a row without a text keeps the one it shows.
    std::array<std::optional<QString>, 13> Rows;
};

struct TZKPanelView {
    quint8 Slot = SlotZK;
    TZKPage Page = TZKPage::TabZK_FW;
    // The pages show once the board answered the versions request.
    bool PagesShown = false;
    QString VersionText;
    // The version that the receiver rate edits' limits and steps follow.
    quint8 RateVersion = 0;

    // The settings page (Page TabZKcfgCH): the common settings, then the channels.
    bool CommonRead = false;
    bool LoadCommon = false;
    double TxLevel = 0;
    double RxLevel = 0;
    double AgcLevel = 0;
    bool AggrShown = false;
    int AggrMode = 0;
    TArray1<TZKChannelSettingsView, 3> Ch;

    // The journal page (Page TabZK_Log): the clock box and the journal's own controls.
    QString ClockText;
    QString CorrText;
    bool JournalOpen = false;

    // Every page: the channel state table.
    TArray1<TZKStateColumnView, 3> State;
};

// The modem board panel as the core's modem board kind sees it.
class IZKView {
public:
    virtual ~IZKView() = default;
    // ShowZK: the panel of the modem board Slot of the shown device.
    virtual void ShowZKPanel(const TZKPanelView &View) = 0;
    // The dump count edit after a dump request: the count actually asked for.
    virtual void SetZKDumpLen(const QString &Text) = 0;
    // The board's pages stand at Page (an unopened board's start).
    virtual void SetZKPage(TZKPage) {}
    // Another device is shown: the channel values of the previous one go; Opened: the device was
    // just opened, and its optional rows (aggregation, top rates) are unknown until read.
    virtual void ZKDevShown(bool /*Opened*/) {}
    // The values the panel shows for writing, and the journal page's count of entries to read.
    virtual TZKValues CollectZKValues() { return {}; }
    virtual int ZKLogCountCode() { return TZKLogValues{}.CountCode; }
};

// A modem panel that shows nothing and hands over the defaults.
class TNullZKView : public IZKView {
public:
    void ShowZKPanel(const TZKPanelView &) override {}
    void SetZKDumpLen(const QString &) override {}
};
