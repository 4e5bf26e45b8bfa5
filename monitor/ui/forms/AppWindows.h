// The monitor's seven windows, created in their order: the main window, the flash dialog, the
// termination board dialog, the modem firmware dialog, the about box, the journal dialog and the
// request window, whose creation runs the main window's initialisation. They live together and
// go in the reverse order.
#pragma once

#include "main/main.h"
#include "uFAbout.h"
#include "uFRW.h"
#include "uFRW_ZK.h"
#include "uFZKLog.h"
#include "uF_VT.h"
#include "uFlogWindow.h"

#include <QApplication>
#include <memory>

class TAppWindows {
public:
    TAppWindows(TMonitorPlaces Places, IDialogs &Dlg, const TClock &Clock);
    ~TAppWindows();

    std::unique_ptr<TFmain> Fmain;
    std::unique_ptr<TFRW> FRW;
    std::unique_ptr<TFVT> FVT;
    std::unique_ptr<TFrwZK> FrwZK;
    std::unique_ptr<TFAbout> FAbout;
    std::unique_ptr<TFZKlog> FZKlog;
    std::unique_ptr<TFLog> FLog;
};

// Hints stay this long and have this colour ($00BBGGRR).
inline constexpr int HintHidePause = 10000;
inline constexpr quint32 HintColor = 0xFFEEDD;
// Applies both to every tool tip of the application.
void ApplyHintSettings(QApplication &App);
