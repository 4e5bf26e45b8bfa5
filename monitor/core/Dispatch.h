// Board selection and the read/write dispatcher without its widgets: which button sent a command,
// read or write, the request builders of the device level and of each board kind, sending their
// output, the page-change rules (write button, automatic read) and the board restart.
#pragma once

#include "APValues.h"
#include "Dialogs.h"
#include "MainCore.h"
#include "ZKLogGrid.h"
#include "ZKValues.h"

#include <QByteArray>
#include <array>
#include <functional>

// The buttons and menu items that start a device or board command; the window maps its controls
// to these.
enum class TSenderId {
    Other,
    ButRD,
    ButWR,
    ButZKLog,
    ButZKLogRD,
    ButZKLogCLR,
    ButTimeRefrZK,
    ButTimeSyncZK,
    ButTimeSpeedZK,
    ButCRC,
    ButCRC1,
    ButCRC2,
    ButCRC3,
    ButCRCall,
    MenuDFclr,
    MenuDFset1,
    MenuDFset2,
    MenuDFset3,
    ButVTClear,
};

// ButRD, ButZKLog, ButZKLogRD and ButTimeRefrZK read; every other sender writes.
bool IsReadSender(TSenderId Sender);

// The values a board panel shows for writing, collected by the window when a command starts.
// Each board kind adds the record of its panel.
struct TBoardValues {
    TZKValues ZK;
    TAPValues AP;
    TZKLogValues ZKLog;
};

// What a board builder is given. It runs with the direction set (Dir, as PendDir) and PendDev the
// selected device; it sets PendCmd to the code whose answer completes the request and returns the
// payloads (command code first, no route), an empty one meaning nothing to send.
struct TBoardRequest {
    TStructDev &Dev;
    int DevN;
    quint8 Slot;
    quint8 BusAddr;
    TZKPage ZKPage;
    TVTPage VTPage;
    TSenderId Sender;
    TPendDir Dir;
    quint8 &PendCmd;
    const TBoardValues &Values;
};
using TBoardPayloads = std::array<QByteArray, 6>;
using TBoardBuilder = std::function<TBoardPayloads(const TBoardRequest &)>;

class TDispatcher {
public:
    TDispatcher(TMonitorCore &core, IDialogs &dlg) : Core(core), Dlg(dlg) {}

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
    std::array<TBoardBuilder, 5> Builders;
};

// The write button is hidden for the termination boards (written through their dialog) and on
// the modem pages that write nothing.
bool WriteButtonShown(const TMonitorState &St);

// After a board or page change: whether that change reads the new page at once.
enum class TPageSource { ButBlock, TabsBlock, TabsZK, TABS_VT };
bool ReadsOnPageChange(const TMonitorState &St, TPageSource Sender);

// The automatic read period from its edit (TMonitorCore::SetAutoReadPeriod).
void ApplyAutoReadPeriod(TMonitorState &St, const QString &Text, int Value, bool EditVisible);
