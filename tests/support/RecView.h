// Views that record what the core tells them: the main window's side with the termination board
// panel's line state (TRecView), the modem panel (TRecZKView) and the journal read dialog
// (TDialogRec).
#pragma once

#include "MonitorView.h"
#include "VTBoards.h"
#include "ZKLogReader.h"
#include "ZKPanelView.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>

// The datagram of a log line that shows one sent (" >> " and its hex), or nothing. A request that
// carries a secret shows it masked, and its datagram is not to be taken from the log.
inline QByteArray SentDatagram(const QString &Line) {
    const qsizetype k = Line.indexOf(QStringLiteral(" >> "));
    return k < 0 ? QByteArray() : QByteArray::fromHex(Line.mid(k + 4).toLatin1());
}

class TRecView : public IMonitorView, public TNullVTView {
public:
    TRecView() = default;
    explicit TRecView(qsizetype Keep) : KeepLines(Keep) {}

    // Every log line, or only the last KeepLines of them (each cut to its first 200 characters)
    // where a long run would fill the memory; Sent counts the datagrams the log shows as sent,
    // LastSent is the last of them.
    QStringList Log;
    qsizetype KeepLines = -1;
    int Sent = 0;
    QByteArray LastSent;
    QList<std::pair<QString, quint32>> Status;
    std::array<QString, 4> Panels;
    QString LabAns;
    QString IPCaption;
    QList<quint16> Added;
    QList<quint16> Renamed;
    QList<TBoardPanelView> Panels2;
    QList<bool> AutoBox;
    QList<TDevAttrsView> Attrs;
    QList<TDevNetView> Nets;
    int AutoReads = 0;
    QList<TZKLogView> ZKLogs;
    QList<TVTLineView> VTLines;
    QStringList VTLoop;
    // What the window does on top of showing: its automatic read presses the read button, its
    // board panel refresh is watched.
    std::function<void()> OnAutoRead;
    std::function<void(const TBoardPanelView &)> OnPanel;

    void SetRWStatus(const QString &Text, quint32 Color) override { Status.append({Text, Color}); }
    void AddLogLine(const QString &Line) override {
        if (Line.contains(QStringLiteral(" >> "))) {
            ++Sent;
            LastSent = SentDatagram(Line);
        }
        if (KeepLines < 0) {
            Log.append(Line);
        } else if (KeepLines > 0) {
            Log.append(Line.left(200));
            while (Log.size() > KeepLines)
                Log.removeFirst();
        }
    }
    void SetStatusPanel(int Panel, const QString &Text) override { Panels[std::size_t(Panel)] = Text; }
    void SetLabAns(const QString &Text) override { LabAns = Text; }
    void SetIPButtonCaption(const QString &Text) override { IPCaption = Text; }
    void DevAdded(quint16 Dev) override { Added.append(Dev); }
    void DevRenamed(quint16 Dev) override { Renamed.append(Dev); }
    void ShowBoardPanel(const TBoardPanelView &P) override {
        Panels2.append(P);
        if (OnPanel) OnPanel(P);
    }
    void SetAutoReadBox(bool Visible) override { AutoBox.append(Visible); }
    void ShowDevAttrs(const TDevAttrsView &A) override { Attrs.append(A); }
    void ShowDevNet(const TDevNetView &N) override { Nets.append(N); }
    void AutoRead() override {
        ++AutoReads;
        if (OnAutoRead) OnAutoRead();
    }
    void ShowZKLog(const TZKLogView &V) override { ZKLogs.append(V); }
    void ShowVTLine(const TVTLineView &L) override { VTLines.append(L); }
    void SetVTLoopCaption(const QString &C) override { VTLoop.append(C); }

    // Log lines without their time tag.
    QStringList Lines() const {
        QStringList r;
        for (const QString &l : Log)
            r.append(l.startsWith(u'[') ? l.mid(l.indexOf(u']') + 2) : l);
        return r;
    }
    bool Has(const QString &Line) const { return Lines().contains(Line); }
};

// The modem panel: every picture, and what its settings controls hold (the values each picture
// loads, as the panel takes them).
class TRecZKView : public IZKView {
public:
    QList<TZKPanelView> Panels;
    QStringList DumpLens;
    TZKPanelView Controls;
    void ShowZKPanel(const TZKPanelView &V) override {
        Panels.append(V);
        if (V.LoadCommon) {
            Controls.TxLevel = V.TxLevel;
            Controls.RxLevel = V.RxLevel;
            Controls.AgcLevel = V.AgcLevel;
            Controls.AggrShown = V.AggrShown;
            Controls.AggrMode = V.AggrMode;
        }
        for (std::size_t c = 1; c <= 3; ++c)
            if (V.Ch[c].Load) Controls.Ch[c] = V.Ch[c];
    }
    void SetZKDumpLen(const QString &T) override { DumpLens.append(T); }
};

// The journal read dialog: the progress it was shown, and its close running LogStop as the
// dialog's close does.
class TDialogRec : public IZKLogDialogView {
public:
    explicit TDialogRec(TZKLogReader &R) : Reader(R) {}
    QList<TZKLogProgress> Progress;
    int Closed = 0;
    void ShowProgress(const TZKLogProgress &P) override { Progress.append(P); }
    void CloseDialog() override {
        ++Closed;
        Reader.LogStop();
    }

private:
    TZKLogReader &Reader;
};
