// The modem board's event journal. The board keeps a ring of 4096 entries of 6 bytes and writes
// at LastN; the monitor holds a window of the 1023 newest as rows of the journal grid. This module
// builds the open, read and clear requests of the journal page, decodes the journal answers into
// rows, turns each entry into texts, keeps the grid's selection that draws rows in bold, and
// saves the rows as the journal file, for the operator's file or for the log viewer. There is one
// journal for all devices; opening a device closes it.
#pragma once

#include "Dialogs.h"
#include "Dispatch.h"
#include "MonitorView.h"
#include "ZKLogGrid.h"
#include "ZKLogReader.h"
#include "uClock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>

class TMonitorCore;
struct TStructDev;

inline constexpr int ZKLogRing = 4096;
inline constexpr int ZKLogWindow = 1023;
inline constexpr int ZKLogEntrySize = 6;
// The command code and the 24-bit word of the first entry's index and LastN.
inline constexpr int ZKLogHeadSize = 4;
// The count list offers 2^0 .. 2^7 entries.
inline constexpr int ZKLogMaxCountCode = 7;
// Clock marker codes in bits 21..26 of an entry's clock value: the board failed to read its clock,
// and the clock was never set.
inline constexpr quint32 ZKClockReadFailed = 62;
inline constexpr quint32 ZKClockNotSet = 63;

// ZkLogState.
enum TZkLogState : quint16 {
    ZkLogClosed = 0,
    ZkLogOpening = 1, // the open request was sent
    ZkLogOpen = 2,
};

// The journal's ring indexes and window.
struct TZKLogIndexes {
    quint16 ZkLogState = ZkLogClosed;
    quint16 ZkLog_FInd = 0;     // ring index shown in grid row 1
    quint16 ZkLogNum = 0;       // rows held, 0..1023
    quint16 ZkLogAfterLast = 0; // LastN of the previous journal answer
};

// The channel and event texts of one entry: the board's bus address and the message code.
void ZKEventText(quint8 BusAddr, quint16 M, QString &Channel, QString &Event);

// The fixed journal payloads.
QByteArray ZKLogOpenRequest();
QByteArray ZKLogClearRequest();
// A read of 2^N entries from ring index I.
QByteArray ZKLogReadRequest(int I, int N);

// Starts a program with one argument, directly, without a shell; false when it did not start.
using TStartProcess = std::function<bool(const QString &Program, const QStringList &Args)>;

class TZKJournal {
public:
    TZKJournal(TMonitorCore &Core, IMonitorView &View, IDialogs &Dlg, const TClock &Clock);

    const TZKLogIndexes &Indexes() const { return Ix; }
    const TZKLogGrid &Grid() const { return FGrid; }
    TZKLogReader &Reader() { return FReader; }
    const TZKLogReader &Reader() const { return FReader; }

    // ---- requests and answers
    // The journal branches of the journal page's request builder: the open request (ButRD while
    // the journal is not open), a read from the grid's current row (ButZKLogRD) and the clear
    // request (ButZKLogCLR). Sets PendCmd and returns true with the payload; false for every other
    // sender, whose request is the clock's.
    bool MakeReqZKLog(const TBoardRequest &R, QByteArray &Payload);
    // One answer to the journal command from device DevN. False, with its forced log line, for an
    // answer of another device than the selected one or one shorter than 4 bytes.
    bool GetInfZKLOG(quint16 DevN, TStructDev &Dev, quint8 Slot, const QByteArray &Data);
    // A device was opened: the journal is closed and holds no rows (the grid keeps its texts).
    void DevOpened();

    // ---- the grid's selection and drawing
    // The cell under the mouse press, -1, -1 outside the cells.
    void ZKLogMouseDown(int Col, int Row);
    // The text of the pressed cell becomes the text whose rows are drawn bold.
    void ZKLogDblClick();
    // The operator moves the current cell (always allowed).
    void ZKLogSelectCell(int Col, int Row);
    // The current row, set by the read dialog; brought into view.
    void SetCurrentRow(int Row);
    // Whether the cells of row Row are drawn bold: the current row, and every row whose text
    // holds the double-clicked text.
    bool RowBold(int Row) const;
    const QString &LogSelText() const { return SelText; }
    int LogMouseCol() const { return MouseCol; }
    int LogMouseRow() const { return MouseRow; }

    // ---- the journal file
    // The save button: the save dialog until a name is accepted or the dialog is cancelled, then
    // the rows are written under that name.
    void ButZKLogSaveClick();
    // Whether the save dialog may close with the name Chosen: ".log" added, an existing file
    // replaced only when the operator agrees. Sets LogSaveName when it may.
    bool SaveDlgCanClose(const QString &Chosen);
    // The view button: the rows written to sys/tmp_log.log of the working directory, then the
    // log viewer sys/VemrakLogViewer started on it, or a warning when it is not there.
    void ButLogViewClick();
    // Writes the rows as the journal file; a file that cannot be written raises an error.
    void SaveGridText(const QString &FileName) const;
    const QString &LogSaveName() const { return FLogSaveName; }
    // The log viewer is started through this (a direct start by default).
    void SetStartProcess(TStartProcess Start) { StartProcess = std::move(Start); }
    static QString TmpLogPath(const QString &AppDir);
    static QString ViewerPath(const QString &AppDir);

private:
    void Fail(int Stage);
    // The grid's fixed rows and current cell to the journal page (its rows and texts reach the
    // page through the grid's model).
    void Report(int Scroll = -1);
    void OpenWindow(quint16 LastN, int Entries);
    // The window grows or moves on by the entries written since the last answer.
    void NewEntries(quint16 LastN);
    void EntryTexts(quint32 D, quint16 M, qint64 Present, TZKLogGrid::TRow &Cells) const;

    TMonitorCore &Core;
    IMonitorView &View;
    IDialogs &Dlg;
    const TClock &Clock;
    TZKLogIndexes Ix;
    TZKLogGrid FGrid;
    TZKLogReader FReader;
    QString SelText;
    int MouseCol = -1;
    int MouseRow = -1;
    QString FLogSaveName;
    // The save dialog's own file name, kept between its runs.
    QString SaveDlgFileName;
    TStartProcess StartProcess;
};
