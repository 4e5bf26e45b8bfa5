// The modem board's clock: its requests, its answer placed in real time with the battery bit and
// the two marker codes, and the correction in steps with its text and arrows.
#include "ZKFixture.h"

TEST_F(ZKTest, ClockAnswersAreDatedInThePresentPeriod) {
    // The present is 05.03.2024 10:20:30, 68638830 s ($0417586E) into the period begun on
    // 01.01.2022.
    const struct {
        const char *C; // the clock value's bytes as sent
        const char *Text;
    } cases[] = {
        {"6e581704", "05.03.2024 10:20:30"},
        {"00000080", "01.01.2022 00:00:00, батарейка разряжена"},
        {"eda91804", "06.03.2024 10:20:29"},
        // A day or more ahead belongs to the period before.
        {"eea91804", "06.03.2020 10:20:30"},
        {"0000e087", "Время не установлено, батарейка разряжена"},
        {"0000c007", "Ошибка чтения"},
    };
    for (const auto &c : cases) {
        ZKAnswer((QByteArray("088A") + c.C).constData());
        EXPECT_EQ(Modem().InfoStr[1], QString::fromUtf8(c.Text)) << c.C;
        EXPECT_EQ(Modem().Info[2], 0x8A);
    }
    EXPECT_EQ(Modem().Info[1], 1640995200 + (62 << 21) % 126230400);
    EXPECT_EQ(Show(TZKPage::TabZK_Log).ClockText, QStringLiteral("Ошибка чтения"));
    // Fewer than six bytes change the correction only; one byte changes nothing.
    ZKAnswer("0881");
    EXPECT_EQ(Modem().Info[2], 0x81);
    EXPECT_EQ(Modem().InfoStr[1], QStringLiteral("Ошибка чтения"));
    ZKAnswer("08");
    EXPECT_EQ(Modem().Info[2], 0x81);
    EXPECT_FALSE(Logged(QStringLiteral("  GetInfZK err8")));
}

TEST_F(ZKTest, ClockRequestsOfTheJournalPage) {
    Version(9);
    const TZKPanelView &first = Show(TZKPage::TabZK_Log);
    EXPECT_EQ(first.ClockText, QStringLiteral("Время не прочитано"));
    EXPECT_EQ(first.CorrText, QStringLiteral("Коррекция хода: 0,0ppm"));
    EXPECT_FALSE(first.JournalOpen);

    // The read button opens the journal first; once it is open, it reads the clock.
    Click(TSenderId::ButRD, TZKPage::TabZK_Log);
    EXPECT_EQ(Sent(), QStringList{"09FF0F"});
    ZKAnswer("09FF0F00");
    EXPECT_TRUE(Show(TZKPage::TabZK_Log).JournalOpen);
    for (const TSenderId s : {TSenderId::ButTimeRefrZK, TSenderId::ButRD}) {
        St.PendCmd = 0;
        Click(s, TZKPage::TabZK_Log);
        EXPECT_EQ(Sent(), QStringList{"08"});
        EXPECT_EQ(St.PendCmd, 8);
    }
    EXPECT_TRUE(Dlg.Messages.isEmpty());
    ZK.UpDownZKtimeClick(true);
    EXPECT_EQ(ZK.ClockCorrCode(), 0x81);
    Click(TSenderId::ButTimeSpeedZK, TZKPage::TabZK_Log);
    EXPECT_EQ(Sent(), QStringList{"0881"});
    Click(TSenderId::ButTimeSyncZK, TZKPage::TabZK_Log);
    EXPECT_EQ(Sent(), QStringList{"086E581704"});
    EXPECT_EQ(Dlg.Messages.size(), 2);
    // At a multiple of the period the board's clock starts from 0.
    Clock.Set(QDateTime(QDate(2022, 1, 1), QTime(0, 0)));
    Click(TSenderId::ButTimeSyncZK, TZKPage::TabZK_Log);
    EXPECT_EQ(Sent(), QStringList{"0800000000"});

    // The page shows the board's correction again, whatever the arrows did meanwhile.
    Clock.Set(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    ZKAnswer("088A6e581704");
    St.PendCmd = 8;
    ZK.UpDownZKtimeClick(true);
    const TZKPanelView &v = Show(TZKPage::TabZK_Log);
    EXPECT_EQ(ZK.ClockCorrSteps(), 10);
    EXPECT_EQ(v.CorrText, QStringLiteral("Коррекция хода: 5,6ppm"));
    EXPECT_EQ(v.ClockText, QStringLiteral("05.03.2024 10:20:30"));
    St.DebugMode = true;
    EXPECT_EQ(ZK.ZKtimeCorrRefr(),
              QStringLiteral("Коррекция хода: 5,6ppm") + QString(18, u' ') + QStringLiteral("V=10 C=0x8A"));
}

TEST(ZKClockCorrection, StepsCodesAndTexts) {
    ScopedLocale comma(ScopedLocale::Comma());
    const struct {
        qint32 Steps;
        quint8 Code;
        const char *Value;
    } cases[] = {
        {-39, 0x27, "-15,0"}, {-10, 0x0A, "-4,7"}, {-1, 0x01, "-0,5"}, {0, 0x00, "0,0"},
        {1, 0x81, "0,5"},     {10, 0x8A, "5,6"},   {72, 0xC8, "95,2"}, {127, 0xFF, "-814,7"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ClockCorrCodeOf(c.Steps), c.Code) << c.Steps;
        EXPECT_EQ(ClockCorrStepsOf(c.Code), c.Steps) << c.Steps;
        EXPECT_EQ(ClockCorrText(c.Steps, false),
                  QStringLiteral("Коррекция хода: ") + QString::fromUtf8(c.Value) + QStringLiteral("ppm"));
    }
    // Both zero codes mean no correction.
    EXPECT_EQ(ClockCorrStepsOf(0x80), 0);
    EXPECT_EQ(ClockCorrCodeOf(ClockCorrStepsOf(0x80)), 0x00);
}

TEST_F(ZKTest, CorrectionArrowsStopAtTheirLimits) {
    const struct {
        qint32 From;
        bool Up;
        qint32 To;
    } cases[] = {
        {71, true, 72},
        {72, true, 72},
        {-38, false, -39},
        {-39, false, -39},
        // A board's correction beyond the arrows' range only steps back toward it.
        {127, true, 127},
        {127, false, 126},
        {-100, false, -100},
        {-100, true, -99},
    };
    for (const auto &c : cases) {
        St.ClockCorrSteps = c.From;
        ZK.UpDownZKtimeClick(c.Up);
        EXPECT_EQ(ZK.ClockCorrSteps(), c.To) << c.From << (c.Up ? " up" : " down");
    }
}
