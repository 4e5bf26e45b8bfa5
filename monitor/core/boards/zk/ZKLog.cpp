/*
 * The modem board's event journal. It builds the journal's open, read and clear requests, decodes
 * journal answers into a grid window over the board's ring of entries, and turns entry codes into
 * texts. A read-button request sets the state to opening. The next answer (GetInfZKLOG) opens the
 * window from the write index that answer carries. That answer and every later one then move or
 * grow the window (NewEntries) and place each entry by its ring distance from ZkLog_FInd. FReader
 * is told of rows asked, rows read and window moves, and carries the reading on while it is
 * visible. The grid can also be saved to a .log file or handed to an external viewer.
 */
#include "ZKLog.h"

#include "Devs.h"
#include "JournalText.h"
#include "MainCore.h"
#include "UnitGetsAP.h"
#include "uFlog.h"
#include "uStrUtils.h"
#include "uTimes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

namespace {
// The open request reads the one entry at index 4095; the clear request's index and count
// (4095, 2^15) are never a read.
constexpr int OpenIndex = 0xFFF;
constexpr int ClearCountCode = 0xF;

// Channel event codes of the modem board.
constexpr quint16 ChannelEventFirst = 0x4000;
constexpr quint16 ChannelEventLast = 0xCFFF;

// Zero-padded upper-case hexadecimal, e.g. Hex(0x1A, 4) gives "001A".
QString Hex(quint32 V, int Digits) {
    return QStringLiteral("%1").arg(V, Digits, 16, QLatin1Char('0')).toUpper();
}

// x mod 4096 as a non-negative ring index or distance.
int RingMod(int X) {
    // Adding the ring size before the second modulo turns a negative remainder non-negative:
    // RingMod(-1) is 4095.
    return ((X % ZKLogRing) + ZKLogRing) % ZKLogRing;
}

// Reads four bytes little-endian from At; the callers check the answer's length first.
quint32 LE32(const QByteArray &B, qsizetype At) {
    return quint32(quint8(B[At])) | quint32(quint8(B[At + 1])) << 8 | quint32(quint8(B[At + 2])) << 16 |
           quint32(quint8(B[At + 3])) << 24;
}

QString ChannelEvent(quint16 C) {
    switch (C) {
    case 0:
        return MsgNotActivated.toString();
    case 1:
        return MsgActivated.toString();
    case 2:
        return QStringLiteral("Транзитного сигнала нет");
    case 3:
        return QStringLiteral("Транзитный сигнал есть");
    default:
        break;
    }
    // Codes 8..13 divide 0.00128 by 4 per step above 8: code 8 gives 1.28e-3, code 10 gives 8e-5
    // and code 13 gives 1.25e-6.
    if (C >= 8 && C <= 13) {
        double v = 0.00128;
        for (int i = 8; i < C; ++i)
            v /= 4;
        QString t;
        FloatToExpStr(2, v, t);
        return QStringLiteral("Коэффициент ошибок ") + t;
    }
    // 3 dB per step downward: 0x20 gives 0 dB and 0x31 gives -51 dB.
    if (C >= 0x20 && C <= 0x31)
        return QStringLiteral("Уровень вх. сигнала ") + QString::number((C - 0x20) * -3) +
               QStringLiteral("дБ");
    // The code less 0x80 in whole kbit/s, so 0x80..0xA6 covers 0..38.
    if (C >= 0x80 && C <= 0xA6)
        return QStringLiteral("Скорость приёмника ") + QString::number(C - 0x80) + QStringLiteral(" кбит/с");
    return QStringLiteral("Неизвестное событие 0x") + Hex(C, 4);
}

// Codes 0 and 1 are the board switching off and on; any other code keeps the caller's text.
QString PowerEvent(quint16 M, const QString &Otherwise) {
    if (M == 0) return QStringLiteral("Плата выключена");
    if (M == 1) return QStringLiteral("Плата включена");
    return Otherwise;
}
} // namespace

// The defaults are set first, so an unlisted bus address or an unmatched code keeps the "no
// channel" and "unknown event" texts.
void ZKEventText(quint8 BusAddr, quint16 M, QString &Channel, QString &Event) {
    Channel = NoChannel.toString();
    Event = QStringLiteral("Неизвестное событие 0x") + Hex(M, 4);
    switch (BusAddr) {
    case AddrZK:
        if (M >= ChannelEventFirst && M <= ChannelEventLast) {
            // Channels 1..3 in the top two bits of the code.
            Channel = ChannelNames[std::size_t((M >> 14) - 1)].toString();
            Event = ChannelEvent(M & 0x3FFF);
        } else {
            Event = PowerEvent(M, Event);
        }
        break;
    case AddrVT1:
    case AddrVT2:
    case AddrVT3:
        Event = PowerEvent(M, Event);
        break;
    case AddrAP1:
    case AddrAP2: {
        QString list;
        // Bit b names alarm b from 1 upward; bit 0 and bits past the table are not listed. E.g. M
        // = 0x0006 lists alarms 1 and 2, joined by commas.
        for (std::size_t b = 1; b < AlarmNames.size(); ++b) {
            if (M & (1u << b)) {
                list += AlarmNames[b].toString();
                list += u',';
            }
        }
        if (list.isEmpty()) {
            Event = QStringLiteral("Нет аварий");
        } else {
            list.chop(1);
            Event = QStringLiteral("Аварии: ") + list;
        }
        break;
    }
    default:
        break;
    }
}

// Three bytes: the command, the ring index's low 8 bits, then its high 4 bits in the low nibble
// with count code N in the high nibble. E.g. I = -1 gives index 4095, bytes 0xFF and 0x0F | N <<
// 4. The read asks for 1 << N entries.
QByteArray ZKLogReadRequest(int I, int N) {
    if (N < 0 || N > 0xF)
        throw ERangeError(QStringLiteral("Range check error: journal count code %1").arg(N));
    const int i = RingMod(I);
    QByteArray p(3, '\0');
    p[0] = char(CmdZKLog);
    p[1] = char(i & 0xFF);
    p[2] = char(((i >> 8) & 0xF) | N << 4);
    return p;
}

// Gives index bytes 0xFF, 0x0F; the clear request below gives 0xFF, 0xFF.
QByteArray ZKLogOpenRequest() {
    return ZKLogReadRequest(OpenIndex, 0);
}

QByteArray ZKLogClearRequest() {
    return ZKLogReadRequest(OpenIndex, ClearCountCode);
}

// StartProcess starts the viewer detached by default and can be replaced, e.g. in tests.
TZKJournal::TZKJournal(TMonitorCore &core, IMonitorView &view, IDialogs &dlg, const TClock &clock)
    : Core(core), View(view), Dlg(dlg), Clock(clock), FReader(*this, core),
      StartProcess([](const QString &Program, const QStringList &Args) {
          return QProcess::startDetached(Program, Args);
      }) {}

void TZKJournal::Report(int Scroll) {
    TZKLogView v;
    v.Grid = &FGrid;
    v.ScrollRow = Scroll;
    View.ShowZKLog(v);
}

// False leaves the journal page's request to the clock; the read button therefore goes to the
// clock once the journal is open.
bool TZKJournal::MakeReqZKLog(const TBoardRequest &R, QByteArray &Payload) {
    switch (R.Sender) {
    case TSenderId::ButRD:
        if (Ix.ZkLogState == ZkLogOpen) return false;
        Payload = ZKLogOpenRequest();
        R.PendCmd = CmdZKLog;
        Ix.ZkLogState = ZkLogOpening;
        // The journal's controls hide while it opens: the dispatcher has the panel shown again.
        R.PanelStale = true;
        return true;
    case TSenderId::ButZKLogRD: {
        const int n = R.Values.Get<TZKLogValues>().CountCode;
        if (n < 0 || n > ZKLogMaxCountCode)
            throw ERangeError(QStringLiteral("Range check error: journal count code %1").arg(n));
        // Row 0 is the header, so grid row r stands for ring index ZkLog_FInd + r - 1.
        const int r = std::max(FGrid.Row(), 1);
        Payload = ZKLogReadRequest(Ix.ZkLog_FInd + r - 1, n);
        R.PendCmd = CmdZKLog;
        // The rows asked for wait for their answer; the marking stops at the last row.
        const int last = std::min(r + (1 << n) - 1, FGrid.RowCount() - 1);
        for (int row = r; row <= last; ++row)
            FGrid.SetCells(1, row, TimeAsked.toString());
        FReader.LogRowsAsked(r, last);
        if (last >= r) Report();
        return true;
    }
    case TSenderId::ButZKLogCLR:
        Payload = ZKLogClearRequest();
        R.PendCmd = CmdZKLog;
        // Clearing closes the window; only a new open request rebuilds it.
        Ix.ZkLogNum = 0;
        Ix.ZkLogState = ZkLogClosed;
        return true;
    default:
        return false;
    }
}

void TZKJournal::Fail(int Stage) {
    Core.AddLog(QStringLiteral("  GetInfZKLOG err") + QString::number(Stage), true);
}

// Entries counts the entries of the open answer, which reads index 4095: any entry there means the
// ring has wrapped, so the window ends at LastN and holds ZKLogWindow entries. Without a wrap it
// starts at 0 when LastN is below the window.
void TZKJournal::OpenWindow(quint16 LastN, int Entries) {
    Ix.ZkLogState = ZkLogOpen;
    Ix.ZkLogAfterLast = LastN;
    if (Entries == 0) {
        // Index 4095 not written: the ring has not wrapped yet.
        Ix.ZkLog_FInd = LastN >= ZKLogWindow ? quint16(LastN - ZKLogWindow) : 0;
        Ix.ZkLogNum = quint16(LastN - Ix.ZkLog_FInd);
    } else {
        Ix.ZkLog_FInd = quint16(RingMod(LastN - ZKLogWindow));
        Ix.ZkLogNum = ZKLogWindow;
    }
    Core.AddLog(QStringLiteral("LOG OPENED: Log First=") + QString::number(Ix.ZkLog_FInd) +
                QStringLiteral(" After_last=") + QString::number(LastN) + QStringLiteral(" Num=") +
                QString::number(Ix.ZkLogNum));
    const int num = Ix.ZkLogNum;
    // One header row plus one row per entry of the window.
    FGrid.SetRowCount(num + 1);
    FGrid.EmptyRows(1, num);
    // The current row goes to the last entry, then 16 rows up when there are more than 16.
    FGrid.SetCurrent(FGrid.Col(), num);
    if (num > 16) FGrid.SetCurrent(FGrid.Col(), num - 16);
    FGrid.WriteHeader();
}

// d is the ring distance from the last answer's write index, e.g. from 4090 to 5 gives
// RingMod(-4085) = 11 new entries.
void TZKJournal::NewEntries(quint16 LastN) {
    if (LastN == Ix.ZkLogAfterLast) return;
    // Only the write index is seen, so a burst of a whole ring (4096 entries) leaves LastN as it
    // was and looks like none, and a longer one like its remainder: the rows held then keep
    // entries the board has overwritten since, and nothing here can tell.
    const int d = RingMod(int(LastN) - int(Ix.ZkLogAfterLast));
    if (Ix.ZkLogNum + d > ZKLogWindow) {
        // The window moves on by s entries; a move of a whole window or more (also a write index
        // that went back after a clear or a restart of the board) leaves no row that still
        // belongs to it.
        const int s = Ix.ZkLogNum + d - ZKLogWindow;
        Ix.ZkLog_FInd = quint16(RingMod(Ix.ZkLog_FInd + s));
        FGrid.SetRowCount(ZKLogWindow + 1);
        Ix.ZkLogNum = ZKLogWindow;
        if (Core.State().DebugMode)
            Core.AddLog(QStringLiteral(" New Log ZkLog_FInd=") + QString::number(Ix.ZkLog_FInd) +
                        QStringLiteral("j=") + QString::number(s));
        FGrid.ShiftUp(s);
        FReader.LogWindowMoved(s);
        return;
    }
    Ix.ZkLogNum = quint16(Ix.ZkLogNum + d);
    // A window not yet full grows by d rows at its end, keeping the rows it has.
    FGrid.SetRowCount(FGrid.RowCount() + d);
    Core.AddLog(QStringLiteral(" New ROWS ") + QString::number(d));
}

// D holds the bus address in bits 28..31 and the board time in bits 0..26, whose bits 21..26 carry
// the clock's status codes; M is the event code.
void TZKJournal::EntryTexts(quint32 D, quint16 M, qint64 Present, TZKLogGrid::TRow &Cells) const {
    const quint8 b = quint8(D >> 28);
    const quint32 t = D & 0x7FFFFFF;
    const quint32 code = (t >> 21) & 0x3F;
    if (code == ZKClockReadFailed) {
        Cells[0] = DateClockFailed.toString();
        Cells[1] = TimeNoClock.toString();
    } else if (code == ZKClockNotSet) {
        Cells[0] = DateClockNotSet.toString();
        Cells[1] = TimeNoClock.toString();
    } else {
        // The wall clock's date and time as such: no time zone applies to board time.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(DevTimeToUnix(t, Present), Qt::UTC);
        Cells[0] = DateToStr(at.date());
        Cells[1] = TimeToStr(at.time());
    }
    Cells[2] = BoardNameOfAddr(b);
    ZKEventText(b, M, Cells[3], Cells[4]);
}

// Answers for any device other than the current one are refused. After the header's first byte, 24
// bits follow: the low 12 give the ring index of the first entry sent and the high 12 the write
// index.
bool TZKJournal::GetInfZKLOG(quint16 DevN, TStructDev &, quint8, const QByteArray &Data) {
    if (int(DevN) != Core.State().CurDev) {
        Fail(0);
        return false;
    }
    if (Data.size() < ZKLogHeadSize) {
        Fail(1);
        return false;
    }
    const bool debug = Core.State().DebugMode;
    const quint32 h = LE32(Data, 0) >> 8;
    const quint16 curAnswN = quint16(h & 0xFFF);
    const quint16 lastN = quint16(h >> 12);
    Core.AddLog(QStringLiteral("  Log CurAnswN=") + QString::number(curAnswN) + QStringLiteral(" LastN=") +
                QString::number(lastN));
    // Whole entries only; a partial trailing entry is ignored.
    const int n = int((Data.size() - ZKLogHeadSize) / ZKLogEntrySize);

    int scroll = -1;
    if (Ix.ZkLogState == ZkLogOpening) {
        OpenWindow(lastN, n);
        // After opening, the view scrolls to the window's last row.
        scroll = Ix.ZkLogNum;
    }
    bool filled = false;
    if (Ix.ZkLogState == ZkLogOpen) {
        NewEntries(lastN);
        // Stored only after NewEntries has measured the distance from the old value.
        Ix.ZkLogAfterLast = lastN;
        TZKLogGrid::TRow cells;
        // The present is read once for all entries, and only when there are entries.
        const qint64 present = n > 0 ? PresentLocalUnix(Clock) : 0;
        for (int i = 1; i <= n; ++i) {
            const qsizetype at = ZKLogHeadSize + qsizetype(ZKLogEntrySize) * (i - 1);
            const quint32 d = LE32(Data, at);
            const quint16 m = quint16(quint8(Data[at + 4]) | quint8(Data[at + 5]) << 8);
            if (debug)
                Core.AddLog(QStringLiteral("  Log [") + QString::number(i) + QStringLiteral("] brd=0x") +
                            Hex(d >> 28, 2) + QStringLiteral(" t=0x") + Hex(d & 0x7FFFFFF, 8) +
                            QStringLiteral(" msg=0x") + Hex(m, 4));
            // Not a row of the window (past its last row, or one the window has moved past):
            // nothing is written.
            const int row = RingMod(curAnswN + i - Ix.ZkLog_FInd);
            if (row < 1 || row > FGrid.RowCount() - 1) continue;
            EntryTexts(d, m, present, cells);
            FGrid.SetRowCells(row, cells);
            FReader.LogRowRead(row);
        }
        filled = true;
    }
    // The header row is fixed only while data rows exist.
    if (FGrid.RowCount() > 1) FGrid.SetFixedRows(1);
    Report(scroll);
    // Only a filled answer carries the reader on: an empty one asks for the next index, any other
    // continues.
    if (filled && FReader.Visible()) {
        if (n == 0)
            FReader.LogNextIndex(1);
        else
            FReader.LogCarryOn();
    }
    return true;
}

// Closes the journal and empties the window indexes; the grid's rows stay until the next open.
void TZKJournal::DevOpened() {
    Ix.ZkLogState = ZkLogClosed;
    Ix.ZkLog_FInd = 0;
    Ix.ZkLogNum = 0;
}

void TZKJournal::ZKLogMouseDown(int Col, int Row) {
    MouseCol = Col;
    MouseRow = Row;
}

void TZKJournal::ZKLogDblClick() {
    // A cell pressed before the rows changed may no longer be there.
    if (MouseCol == -1 || MouseRow == -1 || !TZKLogGrid::ValidCol(MouseCol) || !FGrid.ValidRow(MouseRow))
        SelText.clear();
    else
        SelText = FGrid.Cells(MouseCol, MouseRow);
    Report();
    Core.AddLog(QStringLiteral("  DblClick:") + QString::number(MouseCol) + u' ' + QString::number(MouseRow) +
                SelText);
}

void TZKJournal::ZKLogSelectCell(int Col, int Row) {
    if (Core.State().DebugMode)
        Core.AddLog(QStringLiteral("  Индексы: Log First=") + QString::number(Ix.ZkLog_FInd) +
                    QStringLiteral(" Num=") + QString::number(Ix.ZkLogNum) + QStringLiteral(" Sel=") +
                    QString::number(FGrid.Row()) + u' ' + QString::number(FGrid.Col()) + u' ' + SelText +
                    QString::number(Row));
    if (TZKLogGrid::ValidCol(Col) && FGrid.ValidRow(Row)) FGrid.SetCurrent(Col, Row);
}

void TZKJournal::SetCurrentRow(int Row) {
    if (!FGrid.ValidRow(Row)) return;
    FGrid.SetCurrent(FGrid.Col(), Row);
    Report();
}

// Bold marks the current row and every row whose text contains the double-clicked cell's text.
bool TZKJournal::RowBold(int Row) const {
    if (!FGrid.ValidRow(Row)) return false;
    if (Row == FGrid.Row()) return true;
    return !SelText.isEmpty() && FGrid.RowText(Row).contains(SelText);
}

QString TZKJournal::TmpLogPath(const QString &AppDir) {
    return QDir(AppDir).filePath(QStringLiteral("sys/tmp_log.log"));
}

QString TZKJournal::ViewerPath(const QString &AppDir) {
    return QDir(AppDir).filePath(QStringLiteral("sys/VemrakLogViewer"));
}

void TZKJournal::SaveGridText(const QString &FileName) const {
    TGridText g;
    g.RowCount = FGrid.RowCount();
    g.ColCount = FGrid.ColCount();
    g.Cell = [this](int Col, int Row) { return FGrid.Cells(Col, Row); };
    QString error;
    if (!::SaveGridText(FileName, g, error)) throw EMonitorError(error);
}

// Adds ".log" when missing and asks before replacing an existing file; false sends
// ButZKLogSaveClick back to the dialog.
bool TZKJournal::SaveDlgCanClose(const QString &Chosen) {
    QString n = Chosen;
    // The dialog has the one filter "*.log", so its filter index is always 1.
    if (!n.endsWith(QStringLiteral(".log"))) n += QStringLiteral(".log");
    if (QFileInfo::exists(n) && Dlg.MessageDlg(QStringLiteral("Заменить существующий файл? \r") + n,
                                               TMsgKind::Warning, mbOK | mbCancel) != mbOK)
        return false;
    FLogSaveName = n;
    return true;
}

// The dialog repeats until it is cancelled or a name is accepted; only then is the grid saved.
void TZKJournal::ButZKLogSaveClick() {
    for (;;) {
        if (!Dlg.SaveFileDlg(QStringLiteral("Файлы логов|*.log"), SaveDlgFileName)) return;
        if (SaveDlgCanClose(SaveDlgFileName)) break;
    }
    SaveGridText(FLogSaveName);
}

void TZKJournal::ButLogViewClick() {
    const QString appDir = Core.State().AppDir;
    const QString journal = TmpLogPath(appDir);
    // Written first, also when the viewer is missing; a file that cannot be written stops here.
    SaveGridText(journal);
    const QString viewer = ViewerPath(appDir);
    const QFileInfo fi(viewer);
    // The viewer starts only as an executable file with a launcher set; otherwise, or when the
    // start fails, the message names the path.
    if (fi.isFile() && fi.isExecutable() && StartProcess && StartProcess(viewer, {journal})) return;
    Dlg.MessageDlg(QStringLiteral("Невозможно найти файл:\r") + viewer, TMsgKind::Warning, mbOK);
}
