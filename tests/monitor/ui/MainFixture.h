// The monitor's windows in a folder of their own, with scripted dialogs, a fixed clock and the
// timers left to the test. Every start writes a settings file with a loopback device address
// first, so the default address is never contacted.
#pragma once

#include "CoreAccess.h"
#include "MonitorLink.h"
#include "forms/AppWindows.h"
#include "uAnsi.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &S, std::ostream *Os) {
    *Os << '"' << S.toStdString() << '"';
}

class MainTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TScriptedDialogs Dlg;
    TFixedClock Clock{QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))};
    std::unique_ptr<TAppWindows> W;
    TFmain *F = nullptr;
    QStringList Opened;           // documents the desktop was asked to open
    QSize ScreenSize{1920, 1080}; // the primary screen that the window's place is corrected for
    bool OpenResult = true;

    QString IniPath() const { return Dir.filePath(QStringLiteral("Vemrak_mon.ini")); }
    QString ProgramPath() const { return Dir.filePath(QStringLiteral("Vemrak_mon")); }

    // The settings file in Windows-1251 with CR LF line ends.
    void WriteIni(const QString &Text) {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString t = Text;
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        f.write(ToAnsi(t));
    }
    QByteArray IniBytes() const {
        QFile f(IniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The address in work is also the list's only entry, unless Extra brings a list of its own.
    static QString Ini(const QString &IP, const QString &Extra = {}) {
        const QString list = Extra.contains(QStringLiteral("NumIPs="))
                                 ? QString()
                                 : QStringLiteral("NumIPs=1\nIP_1=") + IP + u'\n';
        return QStringLiteral("[NET]\nIP=") + IP + QStringLiteral("\nSRVPORT=0\n") + list + Extra;
    }
    void Start(const QString &IniText = Ini(QStringLiteral("127.0.0.9"))) {
        WriteIni(IniText);
        TMonitorPlaces p;
        p.ProgramPath = ProgramPath();
        p.AppDir = Dir.path();
        p.Screen = ScreenSize;
        p.OpenDocument = [this](const QString &Path) {
            Opened.append(Path);
            return OpenResult;
        };
        p.LocalAddress = QHostAddress(QHostAddress::LocalHost);
        p.Timers = false;
        W = std::make_unique<TAppWindows>(p, Dlg, Clock);
        F = W->Fmain.get();
    }

    // Parses one answer datagram given in hex without its checksum.
    void Answer(const char *Hex) {
        QByteArray d = QByteArray::fromHex(Hex);
        d.append(char(CalcCS(d)));
        F->Core.ParseAnswer(d);
    }
    // The root (ID 3) opened and its modem board selected, as the operator clicks them; the board has
    // not answered yet.
    void SelectRootModem(const QString &IniText = Ini(QStringLiteral("127.0.0.9"))) {
        Start(IniText);
        TwoLevels();
        OpenDevice(1, "8003"
                      "0101"
                      "41");
        F->DevPanel->BrdButtons[SlotZK]->SetDown(true);
        F->DevPanel->ButBrdClick(F->DevPanel->BrdButtons[SlotZK]);
    }
    // An answer of the root device's modem board (the root has ID 3), given as its payload in hex.
    void ZK(const QByteArray &PayloadHex) { Answer((QByteArray("8043") + PayloadHex).constData()); }
    // The payloads of the root's modem requests sent since the last call.
    QStringList Payloads() {
        QStringList r;
        const QStringList s = Sent();
        for (int i = Seen; i < s.size(); ++i)
            if (s[i].startsWith(QStringLiteral(" >> 0043"))) r.append(s[i].mid(8, s[i].size() - 10));
        Seen = int(s.size());
        return r;
    }
    int Seen = 0;

    // Log lines without their time tag.
    QStringList LogLines() const {
        QStringList r;
        for (int i = 0; i < F->Memolog->LineCount(); ++i) {
            const QString l = F->Memolog->Line(i);
            r.append(l.startsWith(u'[') ? l.mid(l.indexOf(u']') + 2) : l);
        }
        return r;
    }
    QStringList Sent() const { return LogLines().filter(QStringLiteral(" >> ")); }

    // The root (ID 3) and behind its channel 2 the device with ID 5 (up port 1), as their answers
    // register them.
    void TwoLevels() {
        Answer("8003"
               "0001"
               "41"); // root "A"
        Answer("802350"
               "00"
               "0101"
               "42"); // "B"
    }
    TTreeNode *DevNode(int D) const { return F->Nodes.Dev(D); }
    TTreeNode *ChNode(int D, int C) const { return F->Nodes.Chan(D, quint8(C)); }
    // Clicks a node as the operator would.
    void ClickNode(TTreeNode *N) {
        ASSERT_NE(N, nullptr);
        const QRect r = F->DevTree->visualItemRect(N);
        QTest::mouseClick(F->DevTree->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Opens device D: a click on its node and its answer to the open request.
    void OpenDevice(int D, const char *AnswerHex) {
        ClickNode(DevNode(D));
        Answer(AnswerHex);
    }
    // The window started, the two devices registered and the root opened, as the operator opens it.
    void StartWithRootOpen() {
        Start();
        TwoLevels();
        OpenDevice(1, "8003"
                      "0101"
                      "41");
    }

    // The window as the operator sees it; also written to VEMRAK_RENDER_DIR when that is set.
    QImage Picture(const char *Name) {
        F->show();
        QCoreApplication::processEvents();
        const QImage img = F->grab().toImage();
        const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
        if (!dir.isEmpty()) img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(Name)));
        return img;
    }
};
