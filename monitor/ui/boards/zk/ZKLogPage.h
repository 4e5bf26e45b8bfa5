// The modem board panel's journal page: its buttons, the journal grid over the core's rows and the
// clock box beside the buttons.
#pragma once

#include "MonitorView.h"
#include "ZKClockBox.h"
#include "boards/BoardPanelHost.h"

#include "controls/PageControl.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"

class QPainter;
class TMonitorCore;
class TZKBoard;

// The page is its tab sheet ("TabZK_Log") itself.
class TZKLogPage : public TTabSheet {
    Q_OBJECT
public:
    TZKLogPage(TPageControl *Pages, TMonitorCore &Core, TZKBoard &ZK, IBoardPanelHost &Host);

    // The fixed rows, the scroll place and the current cell of the journal grid.
    void ShowZKLog(const TZKLogView &V);

    // ButZKLogRD and ButZKLogCLR.
    void ButZKLogClick(QObject *Sender);
    void ButZKLogALLClick(QObject *Sender);
    void ButZKLogSaveClick(QObject *Sender);
    void ButLogViewClick(QObject *Sender);
    void ZKLogMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ZKLogDblClick(QObject *Sender);
    void ZKLogSelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void ZKLogDrawCell(QObject *Sender, int ACol, int ARow, const QRect &Rect, TGridDrawState State,
                       QPainter &Canvas);
    void ButZKClockClick(QObject *Sender);

    TPanel *PanZKLog = nullptr;
    TSpeedButton *ButZKLogRD = nullptr;
    TComboBox *cbNumLogRD = nullptr;
    TSpeedButton *ButZKLogCLR = nullptr;
    TSpeedButton *ButZKLogSave = nullptr;
    TSpeedButton *ButZKLogALL = nullptr;
    TSpeedButton *ButLogView = nullptr;
    TStringGrid *ZKLog = nullptr;
    TSpeedButton *ButZKClock = nullptr;
    TZKClockBox *PanZKClock = nullptr;

private:
    TMonitorCore &Core;
    TZKBoard &ZK;
    IBoardPanelHost &Host;
};
