// The modem panel's picture of the settings page, the limits of the receiver rate edits and the
// validation colours of the fractional edits.
#include "ZKFixture.h"

TEST_F(ZKTest, SettingsLoadIntoTheControlsOncePerRequest) {
    Version(11);
    Click(TSenderId::ButRD, TZKPage::TabZKcfgCH);
    // The request shows the settings as not read at once.
    ASSERT_FALSE(ZKView.Panels.isEmpty());
    EXPECT_FALSE(ZKView.Panels.last().CommonRead);
    EXPECT_FALSE(ZKView.Panels.last().Ch[1].Read);
    // Each answer hands the panel its picture: the common settings load with the first, the
    // channel's with the second.
    ZKAnswer("102A64FF03");
    const TZKPanelView common = ZKView.Panels.last();
    EXPECT_TRUE(common.CommonRead);
    EXPECT_TRUE(common.LoadCommon);
    EXPECT_NEAR(common.TxLevel, -8.4, 1e-9);
    EXPECT_NEAR(common.AgcLevel, -51.0, 1e-9);
    EXPECT_TRUE(common.AggrShown);
    EXPECT_EQ(common.AggrMode, 3);
    ZKAnswer("1164836400B97FFF");
    const TZKPanelView v = ZKView.Panels.last();
    EXPECT_TRUE(v.CommonRead);
    EXPECT_FALSE(v.LoadCommon);
    EXPECT_NEAR(ZKView.Controls.TxLevel, -8.4, 1e-9);
    EXPECT_TRUE(v.Ch[1].Read);
    EXPECT_TRUE(v.Ch[1].Load);
    EXPECT_TRUE(v.Ch[1].TxEn);
    EXPECT_EQ(v.Ch[1].TxFreq, 868);
    EXPECT_EQ(v.Ch[1].Mode, 2);
    EXPECT_TRUE(v.Ch[1].LoadRateMax);
    EXPECT_NEAR(v.Ch[1].RateMax, 38.2, 1e-9);
    EXPECT_FALSE(v.Ch[2].Read);
    // Later refreshes leave what the operator typed.
    const TZKPanelView &again = Show(TZKPage::TabZKcfgCH);
    EXPECT_TRUE(again.CommonRead);
    EXPECT_FALSE(again.LoadCommon);
    EXPECT_FALSE(again.Ch[1].Load);
    // The next request loads them again when its answers come.
    Click(TSenderId::ButRD, TZKPage::TabZKcfgCH);
    ZKAnswer("102A64FF");
    const TZKPanelView next = ZKView.Panels.last();
    EXPECT_TRUE(next.LoadCommon);
    EXPECT_FALSE(next.AggrShown);
    // Other pages leave the records' shown flags alone.
    Click(TSenderId::ButRD, TZKPage::TabZKcfgCH);
    Core.SetZKPage(TZKPage::TabZKStateCH);
    ZKAnswer("102A64FF");
    Show(TZKPage::TabZKStateCH);
    EXPECT_EQ(Dev().ZKCfgShown, 0);
    // Before version 11 the maximum rate is neither shown nor loaded.
    Version(10);
    ZKAnswer("1164836400B97F");
    EXPECT_FALSE(Show(TZKPage::TabZKcfgCH).Ch[1].LoadRateMax);
}

TEST(ZKPanel, RateLimitsFollowTheVersionAndTheValue) {
    const struct {
        quint8 Version;
        double Value, Max, Step;
    } cases[] = {
        {8, 12.7, 25.4, 0.1}, {8, 20.0, 25.4, 0.1}, {9, 12.7, 38.2, 0.1},
        {9, 12.8, 38.2, 0.2}, {11, 0.0, 38.2, 0.1}, {0, 30.0, 25.4, 0.1},
    };
    for (const auto &c : cases) {
        const TZKRateLimits l = ZKRateLimits(c.Version, c.Value);
        EXPECT_EQ(l.Max, c.Max) << int(c.Version) << ' ' << c.Value;
        EXPECT_EQ(l.Step, c.Step) << int(c.Version) << ' ' << c.Value;
    }
}

TEST(ZKPanel, FractionalEditColours) {
    using C = TFractionalColour;
    const struct {
        double V, Min, Max, Step;
        bool IsNumber;
        C Colour;
    } cases[] = {
        {-0.8, -25.2, 0, 0.4, true, C::Normal},
        {-0.6, -25.2, 0, 0.4, true, C::Yellow},
        // Off the grid takes precedence over more than two decimals.
        {-0.205, -25.2, 0, 0.4, true, C::Yellow},
        {-0.205, -25.4, 0, 0.2, true, C::PaleYellow},
        {0.2, -25.2, 0, 0.4, true, C::Red},
        {-25.6, -25.2, 0, 0.4, true, C::Red},
        {-25.2, -25.2, 0, 0.4, false, C::DarkRed},
        {-51.0, -51.0, 0, 0.2, true, C::Normal},
        {25.6, 0, 25.4, 0.1, true, C::Red},
        {13.0, 0, 38.2, 0.2, true, C::Normal},
        {12.9, 0, 38.2, 0.2, true, C::Yellow},
        {std::nan(""), 0, 38.2, 0.1, true, C::Red},
        {1.0, 0, 38.2, 0, true, C::Normal},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FractionalColour(c.V, c.Min, c.Max, c.Step, c.IsNumber), c.Colour) << c.V << ' ' << c.Step;
    EXPECT_EQ(FractionalColourValue(C::Red), 0x0000FFu);
    EXPECT_EQ(FractionalColourValue(C::DarkRed), 0x000080u);
    EXPECT_EQ(FractionalColourValue(C::PaleYellow), 0xBBFFFFu);
    EXPECT_EQ(FractionalColourValue(C::Yellow), 0x00FFFFu);
}
