// The termination boards against the simulator over loopback, as an operator clicks them: the
// board's info and line state, the settings block read and written through the termination board
// dialog, and a firmware write of the largest file; then the same transfers with a share of the
// flash answers dropped, duplicated, corrupted and cut short.
#include "CoreRig.h"
#include "DevSim.h"
#include "SimPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The flash dialog shown modally, without its timer: each tick is followed by the simulator's
// answers; a silent board is asked again at once, standing for the ten seconds the dialog waits.
class TFrwRunner : public IFrwView {
public:
    bool Closed = false;
    int Ticks = 0;
    void FrwStatus(const QString &) override {}
    void FrwProgress(int, const QString &) override {}
    void FrwMemo(const QString &) override {}
    void FrwClose() override { Closed = true; }
    void Run(TFlashEngine &E, const std::function<void()> &Pump, const std::function<void()> &Step,
             int MaxTicks) {
        Closed = false;
        Ticks = 0;
        E.SetView(this);
        E.FrwStart();
        while (!Closed && E.TimerActive() && Ticks < MaxTicks) {
            E.FrwTick();
            ++Ticks;
            Pump();
            if (Step) Step();
        }
        E.FrwStop();
        E.SetView(nullptr);
    }
};

class VTE2E : public ::testing::Test {
protected:
    // The window's side of the core without the long texts of the log: the last lines only.
    TRecView View{200};
    TCoreRig Rig{View};
    TScriptedDialogs &Dlg = Rig.Dlg;
    TMonitorCore &Core = Rig.Core;
    TDispatcher &Dispatcher = Rig.Disp;
    TMonitorState &St = Rig.St;
    TVTBoards &VT = Core.VT();
    TFlashEngine &Frw = VT.Frw();
    std::unique_ptr<TDevSim> Sim;
    TFrwRunner Runner;
    QTemporaryDir Dir;
    int Parsed = 0;

    VTE2E() { VT.SetView(&View); }

    // The root device (ID 3) with the preset's three termination boards, at Addr.
    void Start(const QString &Addr) {
        TSimChain c;
        c.AddRoot(3, QStringLiteral("Корень"));
        PresetSimVT(0, 3, c.Devices[0].VT);
        Sim = std::make_unique<TDevSim>(c, QHostAddress(Addr));
        ASSERT_TRUE(Sim->Start());
        St.SrvPort = 0;
        St.AutoFindMax = 0;
        Core.UpdateStatusBar();
        Core.SetCurIP(Addr);
        Core.StartUdpServer();
        ASSERT_TRUE(Core.UdpActive());
        Core.SendPacketCS(ProbeRequest({}));
        Pump();
        ASSERT_EQ(Core.Dev(1).Used, 1);
        Core.SelectNode(1, 0);
    }
    void Pump() { PumpAnswers(Core, *Sim, View.Sent, Parsed); }
    TSimVTBoard &Board(quint8 Addr) { return *Sim->Chain.Devices[0].VT.Board(Addr); }
    // The board button, then its read as the panel sends it.
    void OpenBoard(quint8 Slot) {
        Core.SelectBoard(Slot);
        Core.ShowBoardPanel(1, Slot);
        Read(TSenderId::ButRD);
    }
    void Read(TSenderId Sender) {
        TDevPageValues v;
        bool used = false;
        Dispatcher.ButRDClick(Sender, v, used);
        Pump();
    }
    // The flash dialog: checks after each step that nothing is marked done but what the board
    // holds (and, for a read, what it sent).
    std::function<void()> ShowFRW(int MaxTicks = 4000) {
        return [this, MaxTicks] {
            Runner.Run(
                Frw, [this] { Pump(); }, [this] { CheckDone(Frw.Addr(), Frw.BlockSize()); }, MaxTicks);
        };
    }
    void CheckDone(quint32 From, quint32 Len) {
        const TSimFlash &mem = Board(BoardAddr(St.CurBrd)).Flash;
        const quint32 end = qMin<quint32>(From + Len, FlashSize);
        for (quint32 a = From; a < end; ++a)
            if (Frw.Done(a)) {
                ASSERT_EQ(mem.Read(a, 1), QByteArray(1, char(Frw.Data(a)))) << std::hex << a;
            }
    }
    QString Qrb(int Blocks) {
        const QString p = Dir.filePath(QStringLiteral("vt53.qrb"));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(SimQrbFile(Blocks, "01", "211", 9));
        return p;
    }
    // The dialog in configuration mode: show with its automatic read, then the read settings
    // changed and written.
    TVTSettings ReadAndWriteSettings() {
        VT.FVTMode = 0;
        VT.PrepareVTForm();
        TVTRdResult r = VT.ButRDClick(true, TVTSettings(), ShowFRW());
        EXPECT_EQ(r.Kind, TVTRdResult::ReadDone);
        TVTSettings s = r.Settings;
        EXPECT_EQ(s.IP, QStringLiteral("192.168.5.13"));
        EXPECT_EQ(s.HdlcW, 200);
        EXPECT_EQ(s.Mods[1].Tx, 9);
        s.IP = QStringLiteral("10.9.8.7");
        s.HdlcW = 600;
        s.Mods[1].Tx = 3;
        s.Mods[2].Lock = true;
        r = VT.ButRDClick(false, s, ShowFRW());
        EXPECT_EQ(r.Kind, TVTRdResult::Written);
        EXPECT_TRUE(Dlg.Messages.isEmpty());
        // The board holds the block as the dialog built it.
        EXPECT_EQ(Board(AddrVT1).Flash.Read(VT_CFG_ADDR, VTCfgSize), Frw.DataSpan(VT_CFG_ADDR, VTCfgSize));
        return s;
    }
    void WriteFirmware(int Blocks) {
        const QString path = Qrb(Blocks);
        VT.FVTMode = 1;
        TVTFormPlan p = VT.PrepareVTForm();
        VT.FreeModControls();
        p = VT.PrepareVTForm();
        EXPECT_FALSE(p.Fw.StartEnabled);
        const TVTFwVerdict v = VT.ChooseFwFile(path);
        ASSERT_TRUE(v.StartEnabled) << v.Status.toStdString();
        EXPECT_EQ(VT.ButRDClick(true, TVTSettings(), ShowFRW()).Kind, TVTRdResult::MarksCleared);
        const TVTRdResult r = VT.ButRDClick(false, TVTSettings(), ShowFRW(8000));
        ASSERT_EQ(r.Kind, TVTRdResult::FirmwareWritten);
        const QByteArray file = SimQrbFile(Blocks, "01", "211", 9);
        const TSimFlash &mem = Board(AddrVT1).Flash;
        EXPECT_TRUE(mem.Read(0, quint32(Blocks) * 512) == file.mid(21, Blocks * 512));
        EXPECT_EQ(mem.Read(VTFwDescAddr, 512), Frw.DataSpan(VTFwDescAddr, 512));
        EXPECT_EQ(mem.Read(VTFwDescAddr, 3), QByteArray("211"));
    }
};
} // namespace

TEST_F(VTE2E, ABoardOpenedReadWrittenAndUpdated) {
    Start(QStringLiteral("127.0.7.2"));
    OpenBoard(1);
    const TBRDS &b = Core.Dev(1).Brds[1];
    EXPECT_EQ(b.InfoRead, 1);
    EXPECT_EQ(b.VerMajor, 2);
    EXPECT_EQ(b.VerMinor, 10);
    EXPECT_EQ(b.Mods[1].ModType, 13);
    EXPECT_EQ(b.Mods[2].ModType, 9);
    EXPECT_EQ(b.Serial, 0x1A03);
    EXPECT_EQ(b.Info[3], 1);
    EXPECT_EQ(View.Status.last().first, QStringLiteral("[10:20:30] Команда чтения исполнена"));
    ASSERT_FALSE(View.Panels2.isEmpty());
    EXPECT_TRUE(View.Panels2.last().Opened);

    // The line-state page, then its counters cleared.
    Core.SetVTPage(TVTPage::TabVT_Stat);
    Read(TSenderId::ButRD);
    Read(TSenderId::ButRD);
    ASSERT_EQ(View.VTLines.size(), 2);
    EXPECT_FALSE(View.VTLines[1].Analog);
    EXPECT_TRUE(View.VTLines[1].RateText.contains(QStringLiteral("  Tx/Rx: 1460/1230 байт")));
    EXPECT_TRUE(View.VTLines[1].RateText.contains(QStringLiteral("PoE: U=50В  I=200мА")));
    Read(TSenderId::ButVTClear);
    EXPECT_EQ(Dlg.Messages.last().Text, QStringLiteral("Подтвердите запись"));
    EXPECT_TRUE(View.VTLines.last().RateText.contains(QStringLiteral("  Tx/Rx: 0/0 байт")));
    EXPECT_EQ(View.Status.last().first, QStringLiteral("[10:20:30] Команда записи исполнена"));
    Dlg.Messages.clear();

    // The analog board of slot 2.
    OpenBoard(2);
    Core.SetVTPage(TVTPage::TabVT_Stat);
    Read(TSenderId::ButRD);
    ASSERT_FALSE(View.VTLines.isEmpty());
    EXPECT_TRUE(View.VTLines.last().Analog);

    OpenBoard(1);
    const TVTSettings s = ReadAndWriteSettings();
    // The dialog shown again reads back what was written.
    VT.FreeModControls();
    VT.PrepareVTForm();
    const TVTRdResult again = VT.ButRDClick(true, TVTSettings(), ShowFRW());
    ASSERT_EQ(again.Kind, TVTRdResult::ReadDone);
    EXPECT_EQ(again.Settings.IP, s.IP);
    EXPECT_EQ(again.Settings.HdlcW, 600);
    EXPECT_EQ(again.Settings.Mods[1].Tx, 3);
    EXPECT_TRUE(again.Settings.Mods[2].Lock);

    WriteFirmware(1008);
    EXPECT_EQ(Runner.Ticks, 1009 + 1);
}

TEST_F(VTE2E, TransfersSurviveAFaultyLink) {
    Start(QStringLiteral("127.0.7.3"));
    Sim->Faults.Flash = {0.1, 0.1, 0.1, 0.1};
    OpenBoard(1);
    ReadAndWriteSettings();
    WriteFirmware(1008);
    // The faults did happen, and were outlasted by repeats.
    EXPECT_GT(Runner.Ticks, 1009 + 50);
}
