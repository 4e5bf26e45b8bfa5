/*
 * Turns a read or write click into a request. At device level (CurBrd 0) the core builds and sends
 * the device command. For a board, the kind's builder runs and its payloads go to the board
 * through the core. It also holds the page rules, which defer to the selected board's kind, and
 * the auto-read period. Builders start as each registered kind's MakeReq, and SetBuilder replaces
 * one per kind.
 */
#include "Dispatch.h"

#include "MonitorLink.h"

#include <algorithm>

// These four senders are reads; every other sender, Other included, is a write and asks for
// confirmation.
bool IsReadSender(TSenderId Sender) {
    switch (Sender) {
    case TSenderId::ButRD:
    case TSenderId::ButZKLog:
    case TSenderId::ButZKLogRD:
    case TSenderId::ButTimeRefrZK:
        return true;
    default:
        return false;
    }
}

TDispatcher::TDispatcher(TMonitorCore &core, IDialogs &dlg) : Core(core), Dlg(dlg) {
    // Only kinds with an entry get a builder. The lambda keeps the kind's pointer, so the kind
    // must live as long as the dispatcher.
    for (std::size_t k = 0; k < BoardKindCount; ++k)
        if (IBoardKind *kind = Core.Kinds().Find(TBoardKind(k)))
            Builders[k] = [kind](const TBoardRequest &R) { return kind->MakeReq(R); };
}

void TDispatcher::SetBuilder(TBoardKind Kind, TBoardBuilder Builder) {
    Builders[TBoardKinds::Index(Kind)] = std::move(Builder);
}

TDispatcher::TResult TDispatcher::ButRDClick(TSenderId Sender, TDevPageValues &Values, bool &DevValuesUsed,
                                             const TBoardValues &Board) {
    // Tells the caller whether the device values were consumed; it is set only on the device-level
    // path.
    DevValuesUsed = false;
    TMonitorState &St = Core.St;
    // No device, or an index outside the table.
    if (St.CurDev == 0 || !TDevModel::ValidIndex(St.CurDev)) return NoDevice;
    if (IsReadSender(Sender)) {
        // PendDir is set before any build, so builders see the direction.
        St.PendDir = DirRead;
    } else {
        if (Dlg.MessageDlg(QStringLiteral("Подтвердите запись"), TMsgKind::Warning, mbOK | mbCancel) != mbOK)
            return Refused;
        St.PendDir = DirWrite;
    }

    if (St.CurBrd == 0) {
        QString errors;
        const QByteArray req = Core.BuildDevCmd(St.DevPage, Values, errors);
        // Set before the error check: values with errors still count as used.
        DevValuesUsed = true;
        if (!errors.isEmpty()) {
            Dlg.MessageDlg(QStringLiteral("Ошибка в параметрах:\r") + errors, TMsgKind::Warning, mbOK);
            return ParamErrors;
        }
        Core.SendPacketCS(req);
    } else {
        // PendDev must be set before the builder runs.
        St.PendDev = quint16(St.CurDev);
        const TBoardKind kind = BoardKindOf(St.CurBrd);
        IBoardKind *board = Core.Kinds().Find(kind);
        const TBoardBuilder &build = Builders[TBoardKinds::Index(kind)];
        // A board kind whose builder is not there has nothing to send.
        if (!board || !build) return NothingSent;
        TStructDev &dev = Core.Devs.Dev(St.CurDev);
        bool stale = false;
        const TBoardPayloads out = build({dev, St.CurDev, St.CurBrd, BoardAddr(St.CurBrd), Sender,
                                          TPendDir(St.PendDir), St.PendCmd, Board, stale});
        // RequestBuilt and a stale panel's redraw both happen before the empty check, so the panel
        // updates even when nothing goes out.
        board->RequestBuilt();
        if (stale) board->ShowPanel(St.CurDev, St.CurBrd);
        if (!board->EmptyIsSent() && out[0].isEmpty()) return NothingSent;
        // Only the first PayloadsSent payloads go out, at most 6. For example, a kind sending 1
        // sends out[0] only, and empty ones among them are skipped.
        const std::size_t used = std::min(board->PayloadsSent(), out.size());
        const TStructDev *cur = Core.CurDevRec();
        for (std::size_t i = 0; i < used; ++i)
            if (!out[i].isEmpty()) Core.SendToBoard(cur ? *cur : dev, St.CurBrd, out[i]);
    }
    // The status is set only on the paths that sent something.
    Core.SetRWStatus(St.TimeTag + QStringLiteral(" Команда отправлена..."), clStatusSent);
    return Sent;
}

// The parameters for the device and slot are ignored; the restart goes to the current board of the
// current device. Nothing is sent without a current device record.
void TDispatcher::SendRestart(const TStructDev &, quint8, bool NoAsk) {
    if (!NoAsk && Dlg.MessageDlg(QStringLiteral("Отправить команду перезапуска?"), TMsgKind::Confirmation,
                                 mbOK | mbCancel) != mbOK)
        return;
    if (const TStructDev *cur = Core.CurDevRec())
        Core.SendToBoard(*cur, Core.St.CurBrd, QByteArray(1, char(CmdRestart)));
}

bool WriteButtonShown(const TMonitorCore &Core) {
    const TMonitorState &St = Core.State();
    // Device level, or a slot with no kind, always shows the write button.
    const IBoardKind *kind = St.CurBrd == 0 ? nullptr : Core.Kinds().OfSlot(St.CurBrd);
    return !kind || kind->WriteButtonShown(St);
}

bool ReadsOnPageChange(const TMonitorCore &Core, TPageSource Sender) {
    const TMonitorState &St = Core.State();
    switch (Sender) {
    case TPageSource::TabsBlock:
        return true;
    case TPageSource::BoardTabs: {
        const IBoardKind *kind = St.CurBrd == 0 ? nullptr : Core.Kinds().OfSlot(St.CurBrd);
        return !kind || kind->ReadsOnPageChange(St);
    }
    case TPageSource::ButBlock:
        // The block button reads only when a board is selected.
        return St.CurBrd > 0;
    }
    return false;
}

void ApplyAutoReadPeriod(TMonitorState &St, const QString &Text, int Value, bool EditVisible) {
    // Empty text leaves the period unchanged and values outside 1..60 are ignored. A hidden edit
    // forces 0 even after a valid value: "30" gives 30 when visible and 0 when hidden.
    if (Text.isEmpty()) return;
    if (Value >= 1 && Value <= 60) St.AutoReadSec = quint8(Value);
    if (!EditVisible) St.AutoReadSec = 0;
}
