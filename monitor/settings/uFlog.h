// uFlog: the monitor's settings file and the journal text file. LoadSettings reads the settings
// once at start, SaveSettings writes them at exit and after a password change. The module owns the
// file name and the two modem firmware paths; the other values belong to the main window's state
// and travel in TSettingsValues, which the main window fills before a save and applies after a
// load. SaveGridText writes the rows of the modem journal grid as the file the log viewer reads
// (its format is JournalText's).
#pragma once

#include "JournalText.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <functional>

inline constexpr int MaxIPs = 16;
inline constexpr int MaxIPLength = 15;
inline constexpr int MaxIPNameLength = 32;

// The forced log line of a key that could not be read.
inline constexpr char16_t IniAccessError[] = u"Нет доступа к файлу INI !";

// What the module owns.
struct TFlogState {
    QString IniFileName;
    QString FwCpuPath;  // last modem MCU firmware file
    QString FwFpgaPath; // last modem FPGA firmware file
};

// The values of the other modules that the file carries, preset as start-up leaves them.
struct TSettingsValues {
    QString CurIP = QStringLiteral("192.168.0.7");
    quint8 NumIPs = 0;                  // entries of the recent list in use, 1..16 after a load
    std::array<QString, MaxIPs> IPList; // entry n of the list at index n - 1
    std::array<QString, MaxIPs> IPNames;
    quint16 SrvPort = 12347;
    QString FwVTPath;
    // The main window's place: the current values on entry to LoadSettings are the defaults of
    // the Size keys.
    int Left = 242;
    int Top = 110;
    int Width = 1008;
    int Height = 735;
    QByteArray AdminPwdDigest; // empty: no password
    quint8 AutoFindMax = 0;
    // Set by the load when the window's size was corrected or limited to fit the screen: its frame
    // is then to lie wholly in the screen's free area as well, once the window system has framed it.
    bool FitScreen = false;
};

using TSettingsLog = std::function<void(const QString &Line)>;

// The screens the main window may lie on: the primary screen's size, which the size and place
// corrections compare with (empty: no screen known, no correction at all), and the area of every
// screen that panels leave free, the primary screen's first (none given: the primary screen whole).
struct TScreens {
    QSize Primary;
    QList<QRect> Available;
};

// The smallest window the file may ask for: the address, user and about buttons of the top bar
// and the status bar stay in reach.
inline constexpr int MinWindowWidth = 300;
inline constexpr int MinWindowHeight = 200;

// The program's full path with its extension replaced by ".ini" (added when it has none).
QString IniFileNameOf(const QString &ProgramPath);

// Reads every key on its own: a key that cannot be read or is out of range takes its default and
// logs IniAccessError, and the others are still read. A list address is kept in canonical dotted
// form when it is a valid one (otherwise its first 15 characters). A window width or height below the
// minimum takes the current value. After the corrections against the primary screen, a size still
// larger than the free area of the screen the window starts on is limited to it, a window whose
// size was corrected or limited is moved to lie wholly in that area, and a window of which too
// little lies on any screen to grab it is moved onto the primary one; each key so changed logs
// IniAccessError, one line a key. Afterwards the caller enters the administrator mode when
// AdminPwdDigest is empty and the user mode otherwise, and shows FwCpuPath in the modem firmware
// file edit. Returns true when every key was read cleanly.
bool LoadSettings(TFlogState &Flog, TSettingsValues &V, const TScreens &Screens, const TSettingsLog &Log);

// Writes every key but SRVPORT, in order, each to the file at once; the first write that fails
// ends the save (the keys before it stay written). An empty list name is written only where the
// file holds a name at its position. Returns whether every write succeeded.
bool SaveSettings(const TFlogState &Flog, const TSettingsValues &V);

// Creates or replaces FileName with the journal file of Grid (GridTextBytes). False, with the reason in
// Error, when the file cannot be created or written.
bool SaveGridText(const QString &FileName, const TGridText &Grid, QString &Error);
