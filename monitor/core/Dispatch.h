// Board selection and the read/write dispatcher without its widgets: which button sent a command,
// read or write, the request builders of the device level and of each board kind, sending their
// output, the page-change rules (write button, automatic read) and the board restart.
#pragma once

#include "BoardKind.h"
#include "Dialogs.h"
#include "MainCore.h"

#include <QByteArray>
#include <array>
#include <functional>

// ButRD, ButZKLog, ButZKLogRD and ButTimeRefrZK read; every other sender writes.
bool IsReadSender(TSenderId Sender);

class TDispatcher {
public:
    // The builders are those of the core's board kinds.
    TDispatcher(TMonitorCore &Core, IDialogs &Dlg);

    // Puts another builder in the place of a kind's (tests watch what a builder is given).
    void SetBuilder(TBoardKind Kind, TBoardBuilder Builder);

    enum TResult {
        NoDevice,    // no device selected
        Refused,     // the write was not confirmed
        ParamErrors, // the device page's values were refused, nothing sent
        NothingSent, // the builder had nothing to send
        Sent,        // the status label says the command went out
    };
    // ButRDClick. Values are the device page's fields; the device-level builder changes the
    // ones the page must show afterwards, and DevValuesUsed tells the window to write them back.
    // Board are the selected board panel's values.
    TResult ButRDClick(TSenderId Sender, TDevPageValues &Values, bool &DevValuesUsed,
                       const TBoardValues &Board = {});

    // The board restart: $04 to the selected board of the selected device, after the
    // confirmation unless NoAsk. Dev and Slot are those of the callers, which always pass the
    // selection.
    void SendRestart(const TStructDev &Dev, quint8 Slot, bool NoAsk);

private:
    TMonitorCore &Core;
    IDialogs &Dlg;
    std::array<TBoardBuilder, BoardKindCount> Builders;
};

// The write button: shown on the device level, else as the selected board's kind says.
bool WriteButtonShown(const TMonitorCore &Core);

// After a board or page change: whether that change reads the new page at once. BoardTabs is a
// change of the selected board's own pages.
enum class TPageSource { ButBlock, TabsBlock, BoardTabs };
bool ReadsOnPageChange(const TMonitorCore &Core, TPageSource Sender);

// The automatic read period from its edit (TMonitorCore::SetAutoReadPeriod).
void ApplyAutoReadPeriod(TMonitorState &St, const QString &Text, int Value, bool EditVisible);
