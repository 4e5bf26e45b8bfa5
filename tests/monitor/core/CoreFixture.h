// A core with a recording view, scripted dialogs and a fixed clock, for the core tests.
#pragma once

#include "CoreAccess.h"
#include "MainCore.h"
#include "VTBoards.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &S, std::ostream *Os) {
    *Os << '"' << S.toStdString() << '"';
}

class TRecView : public IMonitorView, public TNullVTView {
public:
    QStringList Log;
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

    void SetRWStatus(const QString &Text, quint32 Color) override { Status.append({Text, Color}); }
    void AddLogLine(const QString &Line) override { Log.append(Line); }
    void SetStatusPanel(int Panel, const QString &Text) override { Panels[std::size_t(Panel)] = Text; }
    void SetLabAns(const QString &Text) override { LabAns = Text; }
    void SetIPButtonCaption(const QString &Text) override { IPCaption = Text; }
    void DevAdded(quint16 Dev) override { Added.append(Dev); }
    void DevRenamed(quint16 Dev) override { Renamed.append(Dev); }
    void ShowBoardPanel(const TBoardPanelView &P) override { Panels2.append(P); }
    void SetAutoReadBox(bool Visible) override { AutoBox.append(Visible); }
    void ShowDevAttrs(const TDevAttrsView &A) override { Attrs.append(A); }
    void ShowDevNet(const TDevNetView &N) override { Nets.append(N); }
    void AutoRead() override { ++AutoReads; }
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

inline QByteArray Bytes(const char *Hex) {
    return QByteArray::fromHex(Hex);
}

class CoreTest : public ::testing::Test {
protected:
    TRecView View;
    TScriptedDialogs Dlg;
    TFixedClock Clock{QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))};
    TMonitorCore Core{View, Dlg, Clock};
    // The core's state and device table, for staging cases.
    TMonitorState &St = TCoreAccess::St(Core);
    TDevModel &Devs = TCoreAccess::Devs(Core);

    void SetUp() override {
        Core.SetCurIP(QStringLiteral("127.0.0.2"));
        Core.UpdateStatusBar();
    }
    // Parses one answer datagram given without its checksum.
    void Answer(const char *Hex) { Core.ParseAnswer(WithCS(Bytes(Hex))); }
    // The route text of a list of elements.
    static TRoute R(std::initializer_list<int> E) {
        TRoute r;
        for (int e : E)
            r.append(char(e));
        return r;
    }
    // Registers the root (ID 3) and, behind its channel 2, the device with ID 5 (upstream port 1).
    void TwoLevels() {
        Answer("8003"
               "0001"
               "41"); // root ID 3, name "A"
        Answer("802350"
               "00"
               "0101"
               "42"); // ID 5 behind channel 2, up port 1, name "B"
    }
    // Selects a device as the tree and the board buttons would.
    void Select(int Dev, int Brd = 0) {
        Core.SelectNode(Dev, 0);
        Core.SelectBoard(quint8(Brd));
    }
};
