// uF_VT, the settings block: the 32 bytes at board address $E0000 that hold a termination board's
// settings, written from the termination board dialog's controls into the flash image and read
// back into them. The controls travel as a plain record (TVTSettings); the window collects it and
// applies it.
#pragma once

#include "CoreErrors.h"

#include <QString>
#include <QStringList>
#include <array>

class TFlashEngine;

inline constexpr quint32 VT_CFG_ADDR = 0xE0000;
inline constexpr quint32 VTCfgSize = 32;

// The module type codes of a termination board.
inline constexpr quint8 ModNone = 0;
inline constexpr quint8 ModFO = 7;
inline constexpr quint8 ModFS = 9;
inline constexpr quint8 ModK9P2 = 13;

// The item lists of the dialog.
inline const QStringList TxLevels = {
    QStringLiteral("-17"), QStringLiteral("-15"), QStringLiteral("-13"), QStringLiteral("-11"),
    QStringLiteral(" -9"), QStringLiteral(" -7"), QStringLiteral(" -5"), QStringLiteral(" -3"),
    QStringLiteral(" -1"), QStringLiteral("  0"), QStringLiteral(" +1"), QStringLiteral(" +2"),
    QStringLiteral(" +3"), QStringLiteral(" +4"), QStringLiteral(" +5"), QStringLiteral(" +6")};
inline const QStringList RxLevels = {
    QStringLiteral("-17"), QStringLiteral("-15"), QStringLiteral("-13"), QStringLiteral("-12"),
    QStringLiteral("-10"), QStringLiteral(" -8"), QStringLiteral(" -7"), QStringLiteral(" -6"),
    QStringLiteral(" -5"), QStringLiteral(" -3"), QStringLiteral(" -1"), QStringLiteral("  0"),
    QStringLiteral(" +2"), QStringLiteral(" +4"), QStringLiteral(" +5"), QStringLiteral(" +6")};
// The transmit and receive levels of the FS and of the FO module.
inline const QStringList FxLevels = {QStringLiteral("-3,5"), QStringLiteral("  -7")};
inline const QStringList AsyncRates = {
    QStringLiteral("115200"), QStringLiteral("57600"), QStringLiteral("38400"), QStringLiteral("19200"),
    QStringLiteral("9600"),   QStringLiteral("4800"),  QStringLiteral("2400"),  QStringLiteral("1200"),
    QStringLiteral("600"),    QStringLiteral("300"),   QStringLiteral("200")};
inline const QStringList SyncRates = {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300")};
inline constexpr int StreamSizes = 128; // cbRsStreamSZB: "---" and k x 0.8 for k = 1..128

// One voice module's controls (ModTx, ModRx, ModMode entry indexes, -1 none; ModEcho, ModLock).
struct TVTModuleSettings {
    int Tx = 0;
    int Rx = 0;
    int Mode = -1;
    bool Echo = false;
    bool Lock = false;
};

// The dialog's controls that the block carries: list entry indexes (-1 none), check states, the
// service channel spin edit's value and the three address texts.
struct TVTSettings {
    int ModeVT = 0; // cbModeVT: 0 digital, 1 analog
    int HdlcW = 200;
    int G729Rate = 0;
    int NumCH = 0;
    bool LockEth = false;
    bool L2Eth = false;
    bool PoEen = false;
    QString IP, Mask, GW;
    int RSMode = 0; // cbRSMode: 0 asynchronous, 1 code-independent
    int RSRate = 0;
    int RSPar = 0;
    int RsStream = 0;    // 0 packets, 1 stream
    int RsStreamSZB = 1; // "---" and the stream sizes
    int SKmode = 0;      // 0 far end, 1 unit alarm
    std::array<bool, 3> SK{};
    int TrackFilt = 0;
    bool VoiceLimEn = false;
    TArray1<TVTModuleSettings, 3> Mods;
};

// What else the writer and the reader go by: whether the block was read in this showing of the
// dialog, whether the signalling contacts group shows, the board's slot, whether the firmware has
// the RS-232 stream controls and how it takes their byte, and the module types the board reported.
struct TVTBlockContext {
    bool CfgRead = false;
    bool PanelDatsShown = false;
    quint8 Slot = 1;
    bool StreamGate = false;
    bool RsStreamNew = false;
    TArray1<quint8, 3> ModTypes;
};

// Whether the dialog shows the stream size list: its RS-232 group shows in the digital mode, the
// stream controls in the asynchronous mode on a firmware that has them, and the size list only
// where the firmware still takes the size in its byte.
bool VTStreamSizeShown(int ModeVT, int RSMode, bool StreamGate, bool RsStreamNew);

// Fills the block in the image (every other byte but the last becomes $1F) and returns the
// complaints: empty when it may be written. A list without an entry where the block stores its
// index, or a value that does not fit its byte, is a range error; only the stream size list,
// where the dialog hides it, goes as its first entry instead (a board never configured holds a
// byte that the list does not have).
QString BuildVTSettings(TFlashEngine &Frw, const TVTSettings &S, const TVTBlockContext &C);
// The controls after a read of the block: Current with every control that the block carries set
// from it (Current keeps the others).
TVTSettings ParseVTSettings(const TFlashEngine &Frw, TVTSettings Current, const TVTBlockContext &C);
