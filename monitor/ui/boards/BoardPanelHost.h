// What a board panel asks of the main window: the read/write dispatcher for a press of one of its
// buttons, the automatic read back on the top bar's period, the page change, the board restart,
// the open dialog and the board's own windows. The panel gets it at construction.
#pragma once

#include <QPoint>
#include <QString>

class QObject;
struct TStructDev;

// The windows that a board panel's buttons open.
enum class TBoardWindow { VTDialog, ZKLogRead, ZKFirmware };

class IBoardPanelHost {
public:
    virtual ~IBoardPanelHost() = default;
    // The request of Sender (a read, write, journal, clock or counter button) sent.
    virtual void ButRDClick(QObject *Sender) = 0;
    // The automatic read on the period that the top bar shows.
    virtual void ResumeAutoRead() = 0;
    // A page of a board panel became the current one.
    virtual void BoardPageChanged(QObject *Sender) = 0;
    virtual void SendRestart(const TStructDev &Dev, quint8 Slot, bool NoAsk) = 0;
    // The open dialog with its existence check; false when cancelled.
    virtual bool RunOpenDlg(const QString &Filter, QString &FileName) = 0;
    virtual void OpenWindow(TBoardWindow W) = 0;
    // The read button pressed.
    virtual void PressRead() = 0;
    // Where the board panels lie, as the window lies on the screen: the place of their menus.
    virtual QPoint BoardPanelOrigin() const = 0;
};
