// The core tests' fixture: the core rig (every board kind wired as the program wires it) with a
// recording view and a recording modem panel, the device registered as a case needs it.
#pragma once

#include "CoreRig.h"
#include "RecView.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &S, std::ostream *Os) {
    *Os << '"' << S.toStdString() << '"';
}

inline QByteArray Bytes(const char *Hex) {
    return QByteArray::fromHex(Hex);
}

class CoreTest : public ::testing::Test {
protected:
    TRecView View;
    TRecZKView ZKView;
    TCoreRig Rig{View, &ZKView};
    TScriptedDialogs &Dlg = Rig.Dlg;
    TFixedClock &Clock = Rig.Clock;
    TMonitorCore &Core = Rig.Core;
    TDispatcher &Disp = Rig.Disp;
    TMonitorState &St = Rig.St;
    TDevModel &Devs = Rig.Devs;

    void SetUp() override {
        Core.SetCurIP(QStringLiteral("127.0.0.2"));
        Core.UpdateStatusBar();
    }
    // Parses one answer datagram given without its checksum.
    void Answer(const char *Hex) { Rig.Answer(Bytes(Hex)); }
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
    void Select(int Dev, int Brd = 0) { Rig.Select(Dev, quint8(Brd)); }
};
