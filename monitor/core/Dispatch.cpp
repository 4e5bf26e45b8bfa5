#include "Dispatch.h"

#include "MonitorLink.h"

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

void TDispatcher::SetBuilder(TBoardKind Kind, TBoardBuilder Builder) {
    Builders[std::size_t(Kind)] = std::move(Builder);
}

TDispatcher::TResult TDispatcher::ButRDClick(TSenderId Sender, TDevPageValues &Values, bool &DevValuesUsed,
                                             const TBoardValues &Board) {
    DevValuesUsed = false;
    TMonitorState &St = Core.St;
    if (St.CurDev == 0 || !TDevModel::ValidIndex(St.CurDev)) return NoDevice;
    if (IsReadSender(Sender)) {
        St.PendDir = DirRead;
    } else {
        if (Dlg.MessageDlg(QStringLiteral("Подтвердите запись"), TMsgKind::Warning, mbOK | mbCancel) != mbOK)
            return Refused;
        St.PendDir = DirWrite;
    }

    if (St.CurBrd == 0) {
        QString errors;
        const QByteArray req = Core.BuildDevCmd(St.DevPage, Values, errors);
        DevValuesUsed = true;
        if (!errors.isEmpty()) {
            Dlg.MessageDlg(QStringLiteral("Ошибка в параметрах:\r") + errors, TMsgKind::Warning, mbOK);
            return ParamErrors;
        }
        Core.SendPacketCS(req);
    } else {
        St.PendDev = quint16(St.CurDev);
        const TBoardKind kind = BoardKindOf(St.CurBrd);
        const TBoardBuilder &build = Builders[std::size_t(kind)];
        // A board kind whose builder is not there has nothing to send.
        if (kind == TBoardKind::None || !build) return NothingSent;
        TStructDev &dev = Core.Devs.Dev(St.CurDev);
        const TBoardPayloads out = build({dev, St.CurDev, St.CurBrd, BoardAddr(St.CurBrd), St.ZKPage,
                                          St.VTPage, Sender, TPendDir(St.PendDir), St.PendCmd, Board});
        // Only the modem's builder may come back empty and still report the command as sent.
        if (kind != TBoardKind::ZK && out[0].isEmpty()) return NothingSent;
        const std::size_t used = kind == TBoardKind::ZK ? out.size() : 1;
        const TStructDev *cur = Core.CurDevRec();
        for (std::size_t i = 0; i < used; ++i)
            if (!out[i].isEmpty()) Core.SendToBoard(cur ? *cur : dev, St.CurBrd, out[i]);
    }
    Core.SetRWStatus(St.TimeTag + QStringLiteral(" Команда отправлена..."), clStatusSent);
    return Sent;
}

void TDispatcher::SendRestart(const TStructDev &, quint8, bool NoAsk) {
    if (!NoAsk && Dlg.MessageDlg(QStringLiteral("Отправить команду перезапуска?"), TMsgKind::Confirmation,
                                 mbOK | mbCancel) != mbOK)
        return;
    if (const TStructDev *cur = Core.CurDevRec())
        Core.SendToBoard(*cur, Core.St.CurBrd, QByteArray(1, char(CmdRestart)));
}

bool WriteButtonShown(const TMonitorState &St) {
    const TBoardKind kind = BoardKindOf(St.CurBrd);
    if (kind == TBoardKind::VT) return false;
    if (kind == TBoardKind::ZK)
        return St.ZKPage != TZKPage::TabZKdump && St.ZKPage != TZKPage::TabZKStateCH &&
               St.ZKPage != TZKPage::TabZK_Log && St.ZKPage != TZKPage::TabZK_FW;
    return true;
}

bool ReadsOnPageChange(const TMonitorState &St, TPageSource Sender) {
    switch (Sender) {
    case TPageSource::TABS_VT:
    case TPageSource::TabsBlock:
        return true;
    case TPageSource::TabsZK:
        return St.ZKPage != TZKPage::TabZKdump;
    case TPageSource::ButBlock:
        return St.CurBrd > 0;
    }
    return false;
}

void ApplyAutoReadPeriod(TMonitorState &St, const QString &Text, int Value, bool EditVisible) {
    if (Text.isEmpty()) return;
    if (Value >= 1 && Value <= 60) St.AutoReadSec = quint8(Value);
    if (!EditVisible) St.AutoReadSec = 0;
}
