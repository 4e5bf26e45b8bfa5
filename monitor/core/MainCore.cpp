/*
 * Creates the core's socket and two timers and keeps the status line, the log and the
 * current-record lookups in step with the view. The setters here store into St first and then tell
 * IMonitorView, so what the windows read through State() matches what they show. DoneText and
 * SetRWStatus share one cached completion text, rebuilt only when the time tag or the pending
 * direction changes. The current-record lookups go through CurDevPtr and CurBrdPtr and give
 * nullptr outside their ranges, and ShowBoardPanel ends by refreshing the automatic-read box from
 * the selected board's kind.
 */
#include "MainCore.h"

#include "UnitIP.h"
#include "VTBoards.h"
#include "ZKLog.h"
#include "uFRW_ZKCore.h"
#include "uTimes.h"

#include <QStringBuilder>

// Devs reports through a callback that forces its lines into the log, so they appear even outside
// debug mode.
TMonitorCore::TMonitorCore(IMonitorView &view, IDialogs &dialogs, const TClock &clock, QObject *parent)
    : QObject(parent), Devs([this](const QString &t) { AddLog(t, true); }), View(view), Dlg(dialogs),
      Clock(clock) {
    // The socket and both timers are children of the core, so Qt deletes them with it; nothing
    // starts here, the timers wait for StartTimers.
    UDPsrv = new QUdpSocket(this);
    connect(UDPsrv, &QUdpSocket::readyRead, this, &TMonitorCore::OnReadyRead);
    TimerCommon = new QTimer(this);
    TimerCommon->setInterval(100);
    connect(TimerCommon, &QTimer::timeout, this, &TMonitorCore::TimerCommonTimer);
    TimerRecv = new QTimer(this);
    TimerRecv->setInterval(150);
    connect(TimerRecv, &QTimer::timeout, this, &TMonitorCore::TimerRecvTimer);
    Journal = std::make_unique<TZKJournal>(*this, View, Dlg, Clock);
    RegisterBoardKinds();
}

TMonitorCore::~TMonitorCore() = default;

void TMonitorCore::StartTimers() {
    TimerCommon->start();
    TimerRecv->start();
}

void TMonitorCore::StopTimers() {
    TimerCommon->stop();
    TimerRecv->stop();
}

void TMonitorCore::SetRWStatus(const QString &Text, quint32 Color) {
    // The same text again (a completed request's answers share one) is not stored again.
    if (St.RWStatusText.constData() != Text.constData() || St.RWStatusText.size() != Text.size())
        St.RWStatusText = Text;
    St.RWStatusColor = Color;
    View.SetRWStatus(Text, Color);
}

const QString &TMonitorCore::DoneText() {
    // Buffer identity is checked first as the cheap case, then content. Example: a read completing
    // at [12:00:01] builds "[12:00:01] Команда чтения исполнена", further answers in that second
    // reuse it, and a write or a new second rebuilds it; DoneDir starting at 0xFF makes the first
    // call always build.
    const bool sameTag =
        (DoneTag.constData() == St.TimeTag.constData() && DoneTag.size() == St.TimeTag.size()) ||
        DoneTag == St.TimeTag;
    if (DoneDir != St.PendDir || !sameTag) {
        DoneTag = St.TimeTag;
        DoneDir = St.PendDir;
        DoneCache = St.TimeTag % QStringLiteral(" Команда ") %
                    (St.PendDir == DirRead ? QStringLiteral("чтения") : QStringLiteral("записи")) %
                    QStringLiteral(" исполнена");
    }
    return DoneCache;
}

void TMonitorCore::AddLog(const QString &Text, bool Force) {
    // A line that is not shown is not built.
    if (St.DebugMode || Force) View.AddLogLine(St.TimeTag % u' ' % Text);
}

void TMonitorCore::SetStatusPanel(int Panel, const QString &Text) {
    // An index outside St.StatusPanels throws ERangeError instead of writing past the array.
    if (Panel < 0 || Panel >= int(St.StatusPanels.size()))
        throw ERangeError(QStringLiteral("Range check error: status panel %1").arg(Panel));
    St.StatusPanels[std::size_t(Panel)] = Text;
    View.SetStatusPanel(Panel, Text);
}

void TMonitorCore::SetIPButtonCaption(const QString &Text) {
    St.ButIPCaption = Text;
    View.SetIPButtonCaption(Text);
}

QString TMonitorCore::SetCurIP(const QString &IP) {
    St.CurIP = IsValidIP(IP) ? CanonicalIP(IP) : IP;
    return St.CurIP;
}

void TMonitorCore::UpdateStatusBar() {
    St.NowStamp = Clock.Now();
    St.TimeStr = TimeToStr(St.NowStamp.time());
    // TimeTag changes only here, so every log line and status text between two calls carries the
    // same stamp.
    St.TimeTag = u'[' + St.TimeStr + u']';
    St.DateStr = DateToStr(St.NowStamp.date());
    SetStatusPanel(3, St.DateStr + QStringLiteral("   ") + St.TimeStr);
    // The counters come from CurBrdRec, which looks at CurBrdPtr, not CurBrd; when it finds no
    // record, both counters show 0.
    if (St.CurBrd >= 1 && St.CurBrd <= NumSlots) {
        const TBRDS *b = CurBrdRec();
        const quint32 req = b ? b->Requests : 0, ans = b ? b->Answers : 0;
        SetStatusPanel(1, BoardShortName(St.CurBrd) + u' ' + QStringLiteral("Запросов:") +
                              QString::number(req) + QStringLiteral(" Ответов:") + QString::number(ans));
    } else {
        SetStatusPanel(1, QString());
    }
}

const TStructDev *TMonitorCore::CurDevRec() const {
    // CurDevRec and CurDevRecW are the read-only and writable forms of the same lookup.
    return TDevModel::ValidIndex(St.CurDevPtr) ? &Devs.Dev(St.CurDevPtr) : nullptr;
}

TStructDev *TMonitorCore::CurDevRecW() {
    return TDevModel::ValidIndex(St.CurDevPtr) ? &Devs.Dev(St.CurDevPtr) : nullptr;
}

const TBRDS *TMonitorCore::CurBrdRec() const {
    const TStructDev *d = CurDevRec();
    // Slot 0, the device level, has no board record and gives nullptr.
    if (!d || St.CurBrdPtr < 1 || St.CurBrdPtr > NumSlots) return nullptr;
    return &d->Brds[St.CurBrdPtr];
}

void TMonitorCore::UpdateDevName(int DevN, const TStructDev &Rec) {
    if (Rec.ShowInTree != 0) View.DevRenamed(quint16(DevN));
    // Only device 1 names the address button, and its name is stored for the address menu only
    // when IPListIndex gives a nonzero entry for CurIP.
    if (DevN == 1 && !Rec.Name.isEmpty() && Rec.Name != St.ButIPCaption) {
        SetIPButtonCaption(Rec.Name);
        const quint8 k = IPListIndex(St.IPList, St.CurIP);
        if (k > 0) St.IPNames[k] = Rec.Name.left(MaxDevName);
    }
}

void TMonitorCore::ShowBoardPanel(int DevN, int Slot) {
    // Calls for any device or slot other than the current selection, such as those prompted by a
    // late answer, change nothing on screen.
    if (St.CurDev == 0 || DevN != St.CurDev || Slot != St.CurBrd) return;
    // The device level (slot 0) always counts as opened; a board counts once its InfoRead is set.
    const bool opened = Slot == 0 || Devs.Dev(DevN).Brds[std::size_t(Slot)].InfoRead != 0;
    // An unopened board's pages start where its first read goes, on every kind's panel.
    if (!opened) BoardKinds.ForEach([](IBoardKind &K) { K.PagesToStart(); });
    View.ShowBoardPanel({quint16(DevN), quint8(Slot), opened});
    if (IBoardKind *kind = Slot == 0 ? nullptr : BoardKinds.OfSlot(Slot)) kind->ShowPanel(DevN, quint8(Slot));
    UpdateAutoReadBox();
}

bool TMonitorCore::AutoReadAllowed() const {
    // The device level and a slot with no registered kind never allow automatic reads.
    const IBoardKind *kind = St.CurBrd == 0 ? nullptr : BoardKinds.OfSlot(St.CurBrd);
    return kind && kind->AutoReadAllowed(*this);
}

TBoardValues TMonitorCore::CollectBoardValues() const {
    TBoardValues v;
    BoardKinds.ForEach([&v](IBoardKind &K) { K.CollectValues(v); });
    return v;
}

void TMonitorCore::UpdateAutoReadBox() {
    const bool allowed = AutoReadAllowed();
    // Unchecking the box switches the period off with it.
    if (!allowed) St.AutoReadSec = 0;
    View.SetAutoReadBox(allowed);
}

void TMonitorCore::SetBoardDecoder(quint8 BusAddr, TBoardDecoder Decoder) {
    // GetInfBRD indexes Decoders by bus address, so an address beyond the table is refused here
    // with ERangeError.
    if (BusAddr >= BusAddrCount)
        throw ERangeError(QStringLiteral("Range check error: bus address %1").arg(BusAddr));
    Decoders[BusAddr] = std::move(Decoder);
}
