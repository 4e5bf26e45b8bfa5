// The firmware write engine on a core with a recording view and the modem board's decoder, against
// the simulated modem board: requests leave through the core's send routine, the simulator answers
// them, and the answers come back through the receive queue, the answer parser and the decoder. Time is
// stepped by the test: the dialog's 50 ms tick and the 150 ms receive drain on one clock that the round trips
// are measured with.
#pragma once

#include "CoreFixture.h"
#include "DevSim.h"
#include "Dispatch.h"
#include "UnitGetsZK.h"
#include "uFRW_ZKCore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>

class TTestMsClock : public TMsClock {
public:
    qint64 T = 0;
    qint64 NowMs() const override { return T; }
};

// The dialog: its texts as shown, every change, and its close (which runs the engine's FwStop).
class TRecFwView : public IFwZKView {
public:
    TFwZKEngine *Fw = nullptr;
    QList<TFwZKView> Changes;
    int Closed = 0;
    void FwViewChanged(const TFwZKView &V) override { Changes.append(V); }
    void FwCloseDialog() override {
        ++Closed;
        if (Fw) Fw->FwStop();
    }
    bool EverShowed(const QString &LabTime) const {
        for (const TFwZKView &v : Changes)
            if (v.LabTime.contains(LabTime)) return true;
        return false;
    }
};

class FwTest : public CoreTest {
protected:
    TDispatcher Disp{Core, Dlg};
    TZKBoard &ZK = Core.ZK();
    TTestMsClock Ms;
    quint16 NextSession = 0x1234;
    TFwZKEngine Fw{Core, Dlg, Ms, [this] { return NextSession; }};
    TRecFwView FwView;
    TDevSim Sim{SimChain(), QHostAddress(QStringLiteral("127.0.0.2"))};
    // The firmware side of the simulated modem board.
    TSimFwZK &Board = Sim.Chain.Devices[0].ZK.ZK->Fw;
    QTemporaryDir Tmp;
    // Every request payload the monitor sent (route and checksum taken off), in order.
    QList<QByteArray> Sent;
    // How long an answer takes on the wire.
    int WireMs = 5;

    static TSimChain SimChain() {
        TSimChain c;
        c.AddRoot(3, QStringLiteral("A"));
        c.Devices[0].ZK.ZK = TSimZK();
        return c;
    }

    void SetUp() override {
        CoreTest::SetUp();
        FwView.Fw = &Fw;
        Fw.SetView(&FwView);
        // The root ID 3 "A", its modem board selected, its versions read.
        Answer("8003000141");
        Select(1, SlotZK);
        St.PendDir = DirRead;
        St.PendCmd = 1;
        // The modem board as the main window wires it, handing the firmware answers on.
        ZK.GetInfFW = [this](quint16 N, TStructDev &D, const QByteArray &P, quint8 S) {
            Fw.GetInfFW(N, D, P, S);
        };
        Seen = int(View.Log.size());
    }

    QString File(const QByteArray &Content, const QString &Name = QStringLiteral("fw.cbi")) {
        const QString path = Tmp.filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Content);
        return path;
    }
    static QByteArray Image(qsizetype Size, quint32 Seed = 7) {
        QByteArray b(Size, '\0');
        quint32 x = Seed;
        for (qsizetype i = 0; i < Size; ++i) {
            x = x * 1103515245U + 12345U;
            b[i] = char(x >> 16);
        }
        return b;
    }
    // The start button, then the dialog's show.
    void Begin(const QByteArray &Content, bool Fpga = false) {
        ASSERT_TRUE(Fw.ButZKFwStartClick(Fpga, File(Content)));
        Sendings.clear();
        Fw.FwStart();
    }

    // The wire: requests the log shows as sent go to the simulator; its answers arrive WireMs
    // later (plus the board's own delay) in the core's receive queue, in the order of their arrival
    // times, so a late answer is overtaken by the ones after it.
    std::multimap<qint64, QByteArray> Wire;
    int Seen = 0;
    // Faults of the wire for the answers to one sending of a block (Sending 1 is its first): the
    // extra delay of each copy delivered; {0} delivers it on time, {} loses it, {0, 900} delivers it
    // and a duplicate 900 ms later. Unset, every answer arrives once on time.
    std::function<QList<int>(quint32 Block, int Sending)> AnswerFault;
    std::map<quint32, int> Sendings;
    void Relay() {
        for (; Seen < View.Log.size(); ++Seen) {
            const QString &l = View.Log[Seen];
            const qsizetype k = l.indexOf(QStringLiteral(" >> "));
            if (k < 0) continue;
            const QByteArray dg = QByteArray::fromHex(l.mid(k + 4).toLatin1());
            // 00, the route of the root's board (one byte), the payload, the checksum.
            const QByteArray p = dg.mid(2, dg.size() - 3);
            Sent.append(p);
            QList<int> extra{0};
            if (p.size() >= 3 && (quint8(p[2]) & 0x80) != 0) {
                const quint32 n = quint8(p[1]) | quint32(quint8(p[2]) & 0x7F) << 8;
                const int sending = ++Sendings[n];
                if (AnswerFault) extra = AnswerFault(n, sending);
            }
            int delay = 0;
            for (const QByteArray &a : Sim.Answer(dg, delay))
                for (const int e : extra)
                    Wire.emplace(Ms.T + WireMs + delay + e, a);
        }
    }
    void Deliver() {
        while (!Wire.empty() && Wire.begin()->first <= Ms.T) {
            Core.UDPsrvUDPRead(Wire.begin()->second, QHostAddress(QStringLiteral("127.0.0.2")), DevPort);
            Wire.erase(Wire.begin());
        }
    }
    // Runs the clock in 25 ms steps: the dialog's tick at every 50 ms while its timer runs, the
    // receive drain at 75 ms past every 150 ms, until Done or Ms have passed.
    template <typename F> bool RunUntil(F Done, qint64 MaxMs) {
        const qint64 end = Ms.T + MaxMs;
        Relay();
        while (!Done()) {
            if (Ms.T >= end) return false;
            Ms.T += 25;
            Deliver();
            if (Ms.T % 150 == 75) Core.TimerRecvTimer();
            if (Ms.T % 50 == 0 && Fw.TimerActive()) Fw.TimerRWTimer();
            Relay();
        }
        return true;
    }
    void Run(qint64 MaxMs) {
        RunUntil([] { return false; }, MaxMs);
    }
    bool RunToEnd(qint64 MaxMs = 3'600'000) {
        return RunUntil([this] { return Fw.Finished() || Fw.State() == FwStIdle; }, MaxMs);
    }
    // The block packets sent, in order.
    QList<QByteArray> Blocks() const {
        QList<QByteArray> r;
        for (const QByteArray &p : Sent)
            if (p.size() >= 3 && (quint8(p[2]) & 0x80) != 0) r.append(p);
        return r;
    }
    static QByteArray Ans(quint8 Cmd, quint16 N, bool Block) {
        QByteArray a(3, '\0');
        a[0] = char(Cmd);
        a[1] = char(N & 0xFF);
        a[2] = char((N >> 8 & 0x7F) | (Block ? 0x80 : 0));
        return a;
    }
    static QString Error(int N) {
        return QStringLiteral("Ошибка: ") + TFwZKEngine::FwErrText(N) + u'\r' +
               QStringLiteral("Остановлено.");
    }
};
