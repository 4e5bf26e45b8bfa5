// The modem channel states: the state read with its settings requests, the counter resets and the
// data loop, the state answers with their texts, and the state table of the panel.
#include "ZKFixture.h"

TEST_F(ZKTest, StateReadAsksTheShownChannelsAndTheSettingsNotRead) {
    Version(9);
    for (std::size_t c = 1; c <= 3; ++c) {
        Dev().ZKCh[c].CfgRead = 1;
        Modem().Mods[c].ModVal[1] = 1;
    }
    Click(TSenderId::ButRD, TZKPage::TabZKStateCH);
    EXPECT_EQ(Sent(), (QStringList{"15", "16", "17"}));
    EXPECT_EQ(St.PendCmd, 0x15);
    // Every receiver state is "not read" until its answer comes.
    for (std::size_t c = 1; c <= 3; ++c)
        EXPECT_EQ(Modem().Mods[c].ModVal[1], 0);
    ASSERT_FALSE(ZKView.Panels.isEmpty());
    EXPECT_EQ(ZKView.Panels.last().State[1].Rows[1], QStringLiteral("не прочитано"));

    TBoardValues v;
    v.Of<TZKValues>().Show[2] = false;
    Dev().ZKCh[1].CfgRead = Dev().ZKCh[3].CfgRead = 0;
    Click(TSenderId::ButRD, TZKPage::TabZKStateCH, v);
    EXPECT_EQ(Sent(), (QStringList{"15", "17", "11", "13"}));

    v.Of<TZKValues>().Show.Fill(false);
    EXPECT_EQ(Click(TSenderId::ButRD, TZKPage::TabZKStateCH, v), TDispatcher::Sent);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(St.RWStatusText, QStringLiteral("[10:20:30] Команда отправлена..."));
}

TEST_F(ZKTest, CounterResetsAndTheDataLoop) {
    const struct {
        TSenderId Sender;
        QStringList Payloads;
    } cases[] = {
        {TSenderId::ButCRCall, {"1401", "1402", "1403"}},
        {TSenderId::ButCRC1, {"1401"}},
        {TSenderId::ButCRC2, {"1402"}},
        {TSenderId::ButCRC3, {"1403"}},
        {TSenderId::MenuDFclr, {"1404"}},
        {TSenderId::MenuDFset1, {"1405"}},
        {TSenderId::MenuDFset2, {"1406"}},
        {TSenderId::MenuDFset3, {"1407"}},
    };
    for (const auto &c : cases) {
        Dlg.Messages.clear();
        EXPECT_EQ(Click(c.Sender, TZKPage::TabZKStateCH), TDispatcher::Sent);
        EXPECT_EQ(Sent(), c.Payloads);
        // One confirmation for the whole command.
        ASSERT_EQ(Dlg.Messages.size(), 1);
        EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Подтвердите запись"));
        EXPECT_EQ(St.PendCmd, 0x14);
    }
    Dlg.MessageAnswers = {mbCancel};
    EXPECT_EQ(Click(TSenderId::ButCRCall, TZKPage::TabZKStateCH), TDispatcher::Refused);
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(ZKTest, StateAnswersGiveTheRowsOfTheirChannel) {
    const struct {
        quint8 Version;
        const char *Payload;
        int Ch, State, Kind, Transit, Loop;
        QStringList Rows; // rows 2..12
    } cases[] = {
        {9,
         "15623C0000000000",
         1,
         1,
         3,
         1,
         0,
         {"-12,0 дБ", "транзит", "", "", "нет", "---", "---", "---", "---", "---", "нет"}},
        {8,
         "1688FFC8C864FFFF00",
         2,
         3,
         1,
         0,
         1,
         {"<-51,0 дБ", "цифр.", "", "", "---", "20,0 кбит/с", "20,0 кбит/с", "12,5 дБ", ">65534", "1,0•10e-0",
          "есть"}},
        {9,
         "1560C8C8A408FEFF1E",
         1,
         1,
         1,
         0,
         0,
         {"-40,0 дБ", "цифр.", "", "", "---", "27,2 кбит/с", "20,0 кбит/с", "1,0 дБ", "65534", "1,0•10e-3",
          "нет"}},
        {9,
         "170001",
         3,
         4,
         2,
         0,
         0,
         {"-0,2 дБ", "аналоговый", "", "", "---", "---", "---", "---", "---", "---", "нет"}},
        {9,
         "174300",
         3,
         2,
         3,
         2,
         0,
         {">0,0 дБ", "транзит", "", "", "есть", "---", "---", "---", "---", "---", "нет"}},
    };
    for (const auto &c : cases) {
        Version(c.Version);
        ZKAnswer(c.Payload);
        const T_MODULES &m = Modem().Mods[std::size_t(c.Ch)];
        EXPECT_EQ(m.ModVal[1], c.State) << c.Payload;
        EXPECT_EQ(m.ModVal[3], c.Kind) << c.Payload;
        EXPECT_EQ(m.ModVal[6], c.Transit) << c.Payload;
        EXPECT_EQ(m.ModVal[12], c.Loop) << c.Payload;
        for (std::size_t k = 2; k <= 12; ++k)
            if (!c.Rows[int(k - 2)].isEmpty()) {
                EXPECT_EQ(m.ModStr[k], c.Rows[int(k - 2)]) << c.Payload << " row " << k;
            }
    }
    EXPECT_EQ(Modem().Mods[2].ModVal[10], 65535);
    // Two bytes are too short.
    ZKAnswer("1560");
    EXPECT_TRUE(Logged(QStringLiteral("  GetInfZK err6")));
}

TEST(ZKStateTexts, BitErrorRatiosAndReceiverStates) {
    ScopedLocale comma(ScopedLocale::Comma());
    EXPECT_EQ(ZKBitErrorText(0), QStringLiteral("1,0•10e-0"));
    EXPECT_EQ(ZKBitErrorText(30), QStringLiteral("1,0•10e-3"));
    EXPECT_EQ(ZKBitErrorText(35), QStringLiteral("3,2•10e-4"));
    EXPECT_EQ(ZKBitErrorText(0xBC), QStringLiteral("<1,0•10e-6"));
    // The mantissas of one decade, from 10^-2.1 down to 10^-2.9.
    const QStringList mant = {"7,9", "6,3", "5,0", "4,0", "3,2", "2,5", "2,0", "1,6", "1,3"};
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(ZKBitErrorText(quint8(20 + k)), mant[k - 1] + QStringLiteral("•10e-3")) << k;
    const struct {
        quint8 Flags, State;
    } states[] = {{0x62, 1}, {0x60, 1}, {0x40, 2}, {0x88, 3}, {0x80, 3}, {0x00, 4}, {0x1F, 4}};
    for (const auto &s : states)
        EXPECT_EQ(ZKReceiverState(s.Flags), s.State) << int(s.Flags);
}

TEST_F(ZKTest, ModeRowsFollowTheSetMode) {
    Version(11);
    ZKAnswer("1164836400807FFF");     // channel 1: digital master
    ZKAnswer("15600A0A0A0000000000"); // its state: digital
    EXPECT_EQ(Modem().Mods[1].ModStr[3], QStringLiteral("цифр.ведущий"));
    ZKAnswer("1100000000C0007F00"); // now set as slave
    EXPECT_EQ(Modem().Mods[1].ModStr[3], QStringLiteral("цифр.ведомый"));
    ZKAnswer("110000000000007F00"); // set analog, still answering as digital
    EXPECT_EQ(Modem().Mods[1].ModStr[3], QStringLiteral("цифр."));
    // A channel of unknown kind keeps its row.
    Modem().Mods[2].ModStr[3] = QStringLiteral("x");
    ZKAnswer("0500");
    EXPECT_EQ(Modem().Mods[2].ModStr[3], QStringLiteral("x"));
}

TEST_F(ZKTest, TheStateTableOfThePanel) {
    Version(9);
    ZKAnswer("1560C8C8A408FEFF1E"); // channel 1 digital
    ZKAnswer("16433C");             // channel 2 transit with data
    Modem().Mods[3].ModVal[1] = 7;  // a state the table does not know
    Modem().Mods[3].ModStr[2] = QStringLiteral("старое");
    const TZKPanelView &v = Show(TZKPage::TabZKStateCH);
    EXPECT_EQ(v.State[1].Rows[1], QStringLiteral("приём данных"));
    EXPECT_EQ(v.State[1].StateColour, 0x00FF00u);
    EXPECT_TRUE(v.State[1].ResetShown);
    EXPECT_FALSE(v.State[1].TransitShown);
    EXPECT_EQ(v.State[1].Rows[10], QStringLiteral("65534"));
    EXPECT_EQ(v.State[2].Rows[1], QStringLiteral("активация"));
    EXPECT_EQ(v.State[2].StateColour, 0x00FFFFu);
    EXPECT_TRUE(v.State[2].TransitShown);
    EXPECT_EQ(v.State[2].TransitColour, 0x00FF00u);
    EXPECT_EQ(v.State[2].Rows[6], QStringLiteral("есть"));
    EXPECT_FALSE(v.State[2].ResetShown);
    EXPECT_EQ(v.State[3].Rows[1], QStringLiteral("не прочитано"));
    EXPECT_EQ(v.State[3].StateColour, 0x808080u);
    EXPECT_FALSE(v.State[3].Rows[2].has_value());

    // A state read: the rows 2..12 keep their texts until each channel answers.
    Click(TSenderId::ButRD, TZKPage::TabZKStateCH);
    EXPECT_FALSE(ZKView.Panels.last().State[1].Rows[2].has_value());
    // A transit channel not answered yet keeps its indicator and its last transit state.
    EXPECT_EQ(ZKView.Panels.last().State[2].Rows[6], QStringLiteral("есть"));

    // A hidden channel forgets its kind: no reset button, no transit indicator.
    ZK.StateChannelHidden(1);
    ZK.StateChannelHidden(2);
    const TZKPanelView &h = Show(TZKPage::TabZKStateCH);
    EXPECT_FALSE(h.State[1].ResetShown);
    EXPECT_FALSE(h.State[2].TransitShown);
    // Nothing while no board is selected.
    ZKAnswer("1560C8C8A408FEFF1E");
    Select(1, 0);
    ZK.StateChannelHidden(1);
    EXPECT_EQ(Modem().Mods[1].ModVal[3], 1);
}
