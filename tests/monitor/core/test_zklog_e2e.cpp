// A whole journal session of the core against the simulator over loopback, with the real timers:
// the journal opened, read all with the read dialog's pacing while the board writes new events,
// and saved; the file holds every row of the window as the board holds it.
#include "CoreFixture.h"
#include "DevSim.h"
#include "SimPump.h"
#include "SimZKLog.h"
#include "ZKLogFixture.h"
#include "uAnsi.h"
#include "uFlog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {
class ZKLogSession : public ::testing::Test {
protected:
    TRecView View;
    TCoreRig Rig{View};
    TFixedClock &Clock = Rig.Clock;
    TMonitorCore &Core = Rig.Core;
    TMonitorState &St = Rig.St;
    TDevModel &Devs = Rig.Devs;
    TZKJournal &J = Core.ZKJournal();
    TBoardValues &Values = Rig.Values;
    TSimZKLog Log;
};
} // namespace

TEST_F(ZKLogSession, OpenReadAllAndSaveAgainstTheSimulator) {
    const qint64 now = LocalUnixTime(Clock.Now());
    Log = TSimZKLog::Sample(700, now, 3);
    Log.Now = [now] { return now; };
    Log.GrowPerRead = 1;
    TSimChain chain;
    chain.AddRoot(3, QStringLiteral("Корень"));
    chain.Devices[0].Boards[AddrZK] = QByteArray::fromHex("0100");
    TDevSim sim(chain, QHostAddress(QStringLiteral("127.0.12.2")));
    sim.BoardHandler = [this](TSimDevice &, quint8 Addr, const QByteArray &P) {
        return Addr == AddrZK ? Log.Answer(P) : QByteArray();
    };
    ASSERT_TRUE(sim.Start());
    St.SrvPort = 0;
    Core.UpdateStatusBar();
    Core.SetCurIP(QStringLiteral("127.0.12.2"));
    Core.StartUdpServer();
    ASSERT_TRUE(Core.UdpActive());
    St.AutoFindMax = 0;
    Core.StartTimers();
    ASSERT_TRUE(RunUntil([&] { return Devs.Dev(1).Used != 0; }, 5000));

    // The modem board of the device, opened, on its journal page.
    Core.SelectNode(1, 0);
    Devs.Dev(1).Brds[SlotZK].InfoRead = 1;
    Core.SelectBoard(SlotZK);
    Core.SetZKPage(TZKPage::TabZK_Log);
    Rig.Press(TSenderId::ButRD);
    ASSERT_TRUE(RunUntil([&] { return J.Indexes().ZkLogState == ZkLogOpen; }, 5000));
    EXPECT_EQ(J.Indexes().ZkLogNum, 700);

    // Read all, 128 entries a request, as the dialog does it.
    TZKLogReader &R = J.Reader();
    TDialogRec dialog(R);
    R.SetView(&dialog);
    Values.Of<TZKLogValues>().CountCode = 7;
    R.LogStart();
    ASSERT_TRUE(RunUntil([&] { return dialog.Closed > 0; }, 30000));
    Core.StopTimers();
    sim.Stop();
    // One event came with every answer; the window has every one the monitor was told of.
    const int num = J.Indexes().ZkLogNum;
    EXPECT_GT(num, 700);
    EXPECT_EQ(J.Indexes().ZkLog_FInd, 0);
    EXPECT_EQ(dialog.Progress.back().Label, QStringLiteral("Прочитано: %1/%1").arg(int(R.LogIndex()) - 1));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.log"));
    J.SaveGridText(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = FromAnsi(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), num + 1); // the last line end
    EXPECT_EQ(lines.back(), QString());
    for (int r = 1; r <= num; ++r) {
        const quint32 d = Log.Word(r - 1);
        const quint32 t = d & 0x7FFFFFF;
        QString ch, ev;
        ZKEventText(quint8(d >> 28), Log.Message(r - 1), ch, ev);
        QString date, time;
        if (t >> 21 == 62) {
            date = time = QStringLiteral("-");
        } else if (t >> 21 == 63) {
            date = QStringLiteral("Не устан.");
            time = QStringLiteral("-");
        } else {
            const QDateTime at = LocalUnixToDateTime(DevTimeToUnix(t, Clock));
            date = DateToStr(at.date());
            time = TimeToStr(at.time());
        }
        const QString want =
            QStringList({date, time, BoardNameOfAddr(quint8(d >> 28)), ch, ev}).join(u'\t') + u'\t';
        ASSERT_EQ(lines[r - 1], want) << "row " << r;
    }
}
