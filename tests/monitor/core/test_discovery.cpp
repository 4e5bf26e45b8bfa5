// Discovery and the common timer: the tick count, the once-a-second steps, the pairs and the
// automatic read.
#include "CoreAccess.h"
#include "CoreFixture.h"

// Drives the core's common timer and reads the probes it sent from the view log.
class DiscoveryTest : public CoreTest {
protected:
    // Runs the common timer for Secs seconds and returns the probes sent, as hex.
    QStringList RunSeconds(int Secs) {
        // The log is cleared first so that only this run's probes are returned.
        View.Log.clear();
        // Ten timer ticks make one second; each tick adds 100 ms to the tick count.
        for (int i = 0; i < Secs * 10; ++i)
            Core.TimerCommonTimer();
        QStringList probes;
        for (const QString &l : View.Lines())
            if (l.startsWith(QStringLiteral(" >> "))) probes.append(l.mid(4));
        return probes;
    }
    static QString Probe(std::initializer_list<int> Prefix) {
        // Gives the expected probe for a route prefix: the packed request with its checksum, as
        // upper-case hex.
        return QString::fromLatin1(WithCS(ProbeRequest(R(Prefix))).toHex().toUpper());
    }
};

TEST_F(DiscoveryTest, RootProbeEverySecondUntilTheRootAnswers) {
    St.AutoFindMax = 0;
    // Until the root answers, the root probe goes out once a second and the clock shows in panel
    // 3.
    EXPECT_EQ(RunSeconds(3), (QStringList{"000FF0", "000FF0", "000FF0"}));
    EXPECT_EQ(View.Panels[3], QStringLiteral("05.03.2024   10:20:30"));
    Answer("8003"
           "0001"
           "41");
    EXPECT_TRUE(RunSeconds(3).isEmpty()); // AUTOFIND 0: the root probe only
}

TEST_F(DiscoveryTest, AutofindThreeProbesTheRootChannelsOnly) {
    St.AutoFindMax = 3;
    Answer("8003"
           "0001"
           "41");
    // With AUTOFIND 3, only the root's channels 1..3 are probed, one each second, and six seconds
    // give no more than these three.
    EXPECT_EQ(RunSeconds(6), (QStringList{Probe({3, 1, 0}), Probe({3, 2, 0}), Probe({3, 3, 0})}));
}

TEST_F(DiscoveryTest, WorkedSequenceWithTheSecondLevelPairs) {
    St.DebugMode = true;
    EXPECT_EQ(RunSeconds(1), QStringList{"000FF0"});
    Answer("8003"
           "0001"
           "41");
    // Once the root is known, its channels are probed one per second.
    EXPECT_EQ(RunSeconds(2), (QStringList{Probe({3, 1, 0}), Probe({3, 2, 0})}));
    EXPECT_EQ(Probe({3, 1, 0}), QStringLiteral("0013F000FB")); // the route 3, 1, 0, 15, 0
    Answer("802350"
           "00"
           "0101"
           "42"); // the device behind channel 2, upstream port 1
    // Channel 3 of the root comes first, then the new device's ports 0, 2 and 3; its upstream port
    // 1 is skipped.
    EXPECT_EQ(RunSeconds(4),
              (QStringList{Probe({3, 3, 0}), Probe({3, 2, 0, 0}), Probe({3, 2, 2, 0}), Probe({3, 2, 3, 0})}));
    EXPECT_TRUE(View.Has(QStringLiteral("AutoState=4 Dev=2 ch=0")));
    EXPECT_TRUE(View.Has(QStringLiteral("AutoState=6 Dev=2 ch=3")));
    EXPECT_TRUE(RunSeconds(3).isEmpty()); // every pair probed once
    // Six pairs have been probed: three root channels and three ports of the new device.
    EXPECT_EQ(St.AutoStep, 6);
}

TEST_F(DiscoveryTest, TickCountWrapsBeforeItsTop) {
    // The count wraps to zero at 0xFFFFF000 instead of running to the top of 32 bits; 100 ms below
    // it, one tick gives 0 and the next gives 100.
    St.TickMs = 0xFFFFF000u - 100;
    Core.TimerCommonTimer();
    EXPECT_EQ(St.TickMs, 0u);
    Core.TimerCommonTimer();
    EXPECT_EQ(St.TickMs, 100u);
}

TEST_F(DiscoveryTest, AutomaticReadRules) {
    TwoLevels();
    St.AutoFindMax = 0;
    // Modem board on its channel state page, every 5 seconds from the start of the count.
    Select(1, 4);
    St.ZKPage = TZKPage::TabZKStateCH;
    St.TickMs = 3000;
    St.AutoReadSec = 5;
    // Starting at 3000 ms, twelve seconds reach 15000 ms, with reads at 5, 10 and 15 seconds.
    RunSeconds(12); // up to 15 s: reads at 5, 10 and 15
    EXPECT_EQ(View.AutoReads, 3);
    // Another modem page: the period falls to 0 at the next tick and nothing more is read.
    St.ZKPage = TZKPage::TabZKcfgCH;
    RunSeconds(6);
    EXPECT_EQ(St.AutoReadSec, 0);
    EXPECT_EQ(View.AutoReads, 3);

    const struct {
        int Brd;
        TZKPage Page;
        int VerMajor, VerMinor;
        bool Allowed;
    } cases[] = {
        {4, TZKPage::TabZKStateCH, 0, 0, true},  {4, TZKPage::TabZK_Log, 0, 0, false},
        {1, TZKPage::TabZKStateCH, 0, 0, false}, {2, TZKPage::TabZKcfgCH, 0, 1, true},
        {3, TZKPage::TabZKcfgCH, 2, 0, true},    {0, TZKPage::TabZKStateCH, 1, 1, false},
        {6, TZKPage::TabZKStateCH, 1, 1, false},
    };
    for (const auto &c : cases) {
        Select(1, c.Brd);
        St.ZKPage = c.Page;
        if (c.Brd >= 1) {
            Devs.Dev(1).Brds[std::size_t(c.Brd)].VerMajor = quint8(c.VerMajor);
            Devs.Dev(1).Brds[std::size_t(c.Brd)].VerMinor = quint8(c.VerMinor);
        }
        EXPECT_EQ(Core.AutoReadAllowed(), c.Allowed) << c.Brd;
        St.AutoReadSec = 7;
        // Updating the box shows whether automatic reading is allowed and sets the period to 0
        // when it is not.
        Core.UpdateAutoReadBox();
        EXPECT_EQ(View.AutoBox.last(), c.Allowed);
        EXPECT_EQ(St.AutoReadSec, c.Allowed ? 7 : 0);
    }
}

TEST_F(DiscoveryTest, StatusBarCountersOfTheSelectedBoard) {
    TwoLevels();
    Core.UpdateStatusBar();
    // With no board selected, panel 1 stays empty.
    EXPECT_TRUE(View.Panels[1].isEmpty());
    Select(1, 4);
    Core.UpdateStatusBar();
    EXPECT_EQ(View.Panels[1], QStringLiteral("ZK71       Запросов:0 Ответов:0"));
    // The request to slot 4 counts one request, and the answer from that board counts one answer.
    Core.SendToBoard(Devs.Dev(1), 4, "\x01");
    St.PendDir = 1;
    Answer("8043"
           "0100");
    Core.UpdateStatusBar();
    EXPECT_EQ(View.Panels[1], QStringLiteral("ZK71       Запросов:1 Ответов:1"));
}

TEST_F(DiscoveryTest, BoardPanelRefreshOnlyForTheSelection) {
    TwoLevels();
    Select(1, 4);
    // Calls for a device or board other than the selection change nothing.
    Core.ShowBoardPanel(2, 4);
    Core.ShowBoardPanel(1, 1);
    EXPECT_TRUE(View.Panels2.isEmpty());
    EXPECT_TRUE(View.AutoBox.isEmpty());
    St.ZKPage = TZKPage::TabZKStateCH;
    // The board's information has not been read yet, so the panel is not opened and the automatic
    // read box is turned off.
    Core.ShowBoardPanel(1, 4);
    ASSERT_EQ(View.Panels2.size(), 1);
    EXPECT_FALSE(View.Panels2[0].Opened);
    EXPECT_EQ(St.ZKPage, TZKPage::TabZK_FW); // the page the information read is made from
    EXPECT_EQ(View.AutoBox.last(), false);
    // Once the information has been read, the page is kept and the box is turned on.
    Devs.Dev(1).Brds[4].InfoRead = 1;
    St.ZKPage = TZKPage::TabZKStateCH;
    Core.ShowBoardPanel(1, 4);
    EXPECT_TRUE(View.Panels2[1].Opened);
    EXPECT_EQ(St.ZKPage, TZKPage::TabZKStateCH);
    EXPECT_EQ(View.AutoBox.last(), true);
    Select(1, 0);
    // With only a device selected (board 0), the panel is opened.
    Core.ShowBoardPanel(1, 0);
    EXPECT_TRUE(View.Panels2[2].Opened);
}
