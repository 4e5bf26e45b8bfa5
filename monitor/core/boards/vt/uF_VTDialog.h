// uF_VT, the termination board dialog without its widgets: the firmware version gates, the plan of
// the form at each showing (size, caption, the groups shown, the three module columns) and the
// rules of its handlers that compute something (the RS-232 rate list, the band split caption, the
// service channel rounding).
#pragma once

#include "CoreErrors.h"
#include "uF_VTFirmware.h"

#include <QString>
#include <QStringList>
#include <array>

// The tests on the board's firmware version (and its PoE bits) that show or enable parts of the
// form. MinorN: minor N or later, or major 2 or later; VxN: version x.N or later.
struct TVTGates {
    bool Minor8 = false;
    bool Minor9 = false;
    bool Minor12 = false;
    bool Minor16 = false;
    bool V26 = false;
    bool V28 = false;
    bool V210 = false;
    bool PoE = false;
};
TVTGates VTGates(quint8 Major, quint8 Minor, qint32 PoEBits);

// The colours of the module columns' caption, echo and lock boxes.
inline constexpr std::array<quint32, 3> ModLabelColors = {0xC0C0C0, 0xD0D0D0, 0xC0C0C0};

// One module column, cloned from the templates at each showing. Left is the caption's left; the
// other five controls stand at Left + 8. The echo and lock boxes show with the transmit level.
struct TVTModuleColumn {
    QString Caption;
    QStringList TxItems, RxItems, ModeItems;
    bool TxVisible = false;
    bool RxVisible = false;
    bool ModeVisible = false;
    bool LockEnabled = false;
    quint32 Color = 0;
    int Left = 0;
};
// Column K (1..3) for a module of type Type; TemplateLeft and TemplateWidth are those of the
// caption template.
TVTModuleColumn VTModuleColumn(int K, quint8 Type, const TVTGates &G, int TemplateLeft, int TemplateWidth);

// The form at a showing.
struct TVTFormPlan {
    quint8 Mode = 0; // 0 configuration, 1 firmware update
    int Height = 590;
    int Width = 750;
    QString Caption;
    QString FwPath;
    TVTFwVerdict Fw;
    TVTGates Gates;
    bool RsStreamNew = false;
    // The signalling contacts group, the limiter box, the PoE box, the transparent Ethernet box.
    bool PanelDats = false;
    bool VoiceLim = false;
    bool PoE = false;
    bool L2Eth = false;
    TArray1<TVTModuleColumn, 3> Mods;
    QStringList StreamSizes; // cbRsStreamSZB, with its second item selected
};

// The module caption template's place, by which the columns are laid out.
inline constexpr int LabMod1Left = 112;
inline constexpr int LabMod1Width = 97;

// "---" and k x 0.8 with one decimal for k = 1..128.
QStringList VTStreamSizes();

// cbRSModeChange: the rate list of mode RSMode with the entry Remembered selected again (-1 when
// the list has none), and what shows beside it.
struct TVTRateList {
    QStringList Items;
    int Index = -1;
    bool ParVisible = true;
    bool StreamVisible = false;
    int StreamWidth = 73;
    bool SZBVisible = false;
};
TVTRateList VTRateList(int RSMode, int Remembered, bool Minor8, bool RsStreamNew);

// TrackFiltChange: the band split of position Pos (0..5).
QString VTFilterCaption(int Pos, bool Minor12);

// EditHDLC_WExit: the spin edit's value on a multiple of 100 within 100..6400.
int VTHdlcRound(int Value);
