// The modem board's command set: rate codes, the settings requests and answers, the memory dump,
// the versions, the stages of too short answers and the values that do not fit their fields.
#include "ZKFixture.h"

#include <random>

TEST(ZKRates, CodesBothWaysAtVersions8_9_11) {
    const struct {
        quint8 Version;
        quint8 Code;
        double Rate;
    } both[] = {
        {8, 127, 12.7},  {9, 127, 12.7},  {11, 127, 12.7}, {8, 200, 20.0},  {9, 200, 27.2},
        {11, 200, 27.2}, {8, 128, 12.8},  {9, 128, 12.8},  {11, 128, 12.8}, {8, 254, 25.4},
        {9, 255, 38.2},  {11, 164, 20.0}, {8, 0, 0.0},     {11, 0, 0.0},    {8, 255, 25.5},
    };
    for (const auto &c : both) {
        EXPECT_NEAR(ZKRateFromCode(c.Version, c.Code), c.Rate, 1e-9) << int(c.Version) << ' ' << int(c.Code);
        EXPECT_EQ(ZKRateToCode(c.Version, c.Rate), c.Code) << int(c.Version) << ' ' << c.Rate;
    }
    // 127.5 rounds to even: the code of 12.8.
    EXPECT_EQ(ZKRateToCode(9, 12.75), 128);
    EXPECT_EQ(ZKRateToCode(8, 20.0), 200);
    for (const auto &[ver, rate] :
         {std::pair<quint8, double>{9, 38.4}, {11, 38.4}, {8, 25.6}, {9, -0.1}, {8, -0.1}})
        EXPECT_THROW(ZKRateToCode(ver, rate), ERangeError) << int(ver) << ' ' << rate;
}

namespace {
TBoardValues SettingsValues() {
    TBoardValues v;
    v.Of<TZKValues>().TxLevel = -8.4;
    v.Of<TZKValues>().RxLevel = -20.0;
    v.Of<TZKValues>().AgcLevel = -51.0;
    v.Of<TZKValues>().AggrMode = 2;
    v.Of<TZKValues>().Ch[1] = {true, 868, 100, 2, true, 6, 12.7, 38.2};
    v.Of<TZKValues>().Ch[2] = {false, 0, 1023, 0, false, 0, 0.0, 0.0};
    v.Of<TZKValues>().Ch[3] = {true, 500, 520, 3, false, 31, 20.0, 25.0};
    return v;
}
} // namespace

TEST_F(ZKTest, SettingsReadAndWritePayloadsFollowTheVersion) {
    Version(11);
    EXPECT_EQ(Click(TSenderId::ButRD, TZKPage::TabZKcfgCH), TDispatcher::Sent);
    EXPECT_EQ(Sent(), (QStringList{"10", "11", "12", "13"}));
    EXPECT_EQ(St.PendCmd, 0x13);
    const struct {
        quint8 Version;
        QStringList Payloads;
    } cases[] = {
        // Before 8 no aggregation byte, before 11 no maximum rate; from 9 the extended rate scale.
        {7, {"102A64FF", "1164836400B97F", "120000FF031F00", "13F4810802C0C8"}},
        {8, {"102A64FF02", "1164836400B97F", "120000FF031F00", "13F4810802C0C8"}},
        {9, {"102A64FF02", "1164836400B97F", "120000FF031F00", "13F4810802C0A4"}},
        {11, {"102A64FF02", "1164836400B97FFF", "120000FF031F0000", "13F4810802C0A4BD"}},
    };
    for (const auto &c : cases) {
        Version(c.Version);
        Dlg.MessageAnswers = {mbOK};
        EXPECT_EQ(Click(TSenderId::ButWR, TZKPage::TabZKcfgCH, SettingsValues()), TDispatcher::Sent);
        EXPECT_EQ(Sent(), c.Payloads) << int(c.Version);
        EXPECT_EQ(St.PendCmd, 0x13);
    }
    EXPECT_EQ(Dlg.Messages.size(), 4);
    EXPECT_EQ(Dlg.Messages[0].Text, QStringLiteral("Подтвердите запись"));
}

TEST_F(ZKTest, AValueThatDoesNotFitItsFieldSendsNothing) {
    Version(9);
    const struct {
        std::function<void(TZKValues &)> Change;
        const char *Message;
    } cases[] = {
        // The transmitter level has 6 bits: 64 steps (-25.6 dB) would read back as another level.
        {[](TZKValues &v) { v.TxLevel = -25.6; },
         "Уровень ЦАП передатчика -25,6 дБ вне пределов -25,2..0,0 дБ"},
        {[](TZKValues &v) { v.TxLevel = 0.4; }, "Уровень ЦАП передатчика 0,4 дБ вне пределов -25,2..0,0 дБ"},
        // The receiver level has 7 bits.
        {[](TZKValues &v) { v.RxLevel = -25.6; },
         "Уровень АЦП приёмника -25,6 дБ вне пределов -25,4..0,0 дБ"},
        {[](TZKValues &v) { v.AgcLevel = -51.2; },
         "Чувствительность АРУ -51,2 дБ вне пределов -51,0..0,0 дБ"},
        {[](TZKValues &v) { v.Ch[2].Mode = -1; }, "Режим (канал 2) не выбран"},
        {[](TZKValues &v) { v.Ch[1].Noise = 32; }, "Запас по шуму (канал 1) 32 вне пределов 0..31"},
        {[](TZKValues &v) { v.Ch[1].Noise = -1; }, "Запас по шуму (канал 1) -1 вне пределов 0..31"},
        // The band centres fill 10 bits; above them lies the transmitter's switch.
        {[](TZKValues &v) { v.Ch[3].TxFreq = 40000; },
         "Средняя частота полосы передатчика (канал 3) 40000 вне пределов 0..1023"},
        {[](TZKValues &v) { v.Ch[3].RxFreq = 1024; },
         "Средняя частота полосы приёмника (канал 3) 1024 вне пределов 0..1023"},
        {[](TZKValues &v) { v.Ch[3].Rate = 38.4; },
         "Скорость приёмника 38,4 кбит/с вне пределов 0,0..38,2 кбит/с"},
    };
    for (const auto &c : cases) {
        TBoardValues v = SettingsValues();
        c.Change(v.Of<TZKValues>());
        Dev().ZKCfgRead = 1;
        Dev().ZKCh[2].CfgRead = 1;
        try {
            Click(TSenderId::ButWR, TZKPage::TabZKcfgCH, v);
            ADD_FAILURE() << c.Message;
        } catch (const ERangeError &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf8(c.Message));
        }
        EXPECT_TRUE(Sent().isEmpty()) << c.Message;
        // The read flags cleared by the build stay cleared.
        EXPECT_EQ(Dev().ZKCfgRead, 0);
        EXPECT_EQ(Dev().ZKCh[2].CfgRead, 0);
        EXPECT_EQ(St.PendCmd, 0x13);
    }
    // The maximum rate is not sent before version 11, so it is not checked either.
    TBoardValues v = SettingsValues();
    v.Of<TZKValues>().Ch[1].RateMax = 99;
    EXPECT_EQ(Click(TSenderId::ButWR, TZKPage::TabZKcfgCH, v), TDispatcher::Sent);
    Version(8);
    v.Of<TZKValues>().Ch[1].Rate = 25.6;
    EXPECT_THROW(Click(TSenderId::ButWR, TZKPage::TabZKcfgCH, v), ERangeError);
}

TEST_F(ZKTest, SettingsAnswersFillTheRecords) {
    Version(11);
    ZKAnswer("102A64FF");
    EXPECT_EQ(Dev().ZKCfgRead, 1);
    EXPECT_NEAR(Dev().ZKTxLevel, -8.4, 1e-9);
    EXPECT_NEAR(Dev().ZKRxLevel, -20.0, 1e-9);
    EXPECT_NEAR(Dev().ZKAgcLevel, -51.0, 1e-9);
    EXPECT_EQ(Dev().ZKAggrPresent, 0);
    // Bits 0 and 7 of the transmitter byte, bit 7 of the receiver's and bits 2..7 of the
    // aggregation byte are not part of their fields.
    ZKAnswer("10ABE40AFE");
    EXPECT_NEAR(Dev().ZKTxLevel, -8.4, 1e-9);
    EXPECT_NEAR(Dev().ZKRxLevel, -20.0, 1e-9);
    EXPECT_EQ(Dev().ZKAggrPresent, 1);
    EXPECT_EQ(Dev().ZKAggrMode, 2);

    ZKAnswer("116483E4FDB9C8FF");
    const TZKChCfg &c = Dev().ZKCh[1];
    EXPECT_EQ(c.CfgRead, 1);
    EXPECT_EQ(c.TxEn, 1);
    EXPECT_EQ(c.TxFreq, 868);
    EXPECT_EQ(c.RxFreq, 0x1E4);
    EXPECT_EQ(c.Mode, 2);
    EXPECT_EQ(c.ModeName, QStringLiteral("ведущий"));
    EXPECT_EQ(c.MonEoc, 1);
    EXPECT_EQ(c.Noise, 6);
    EXPECT_NEAR(c.Rate, 27.2, 1e-9);
    EXPECT_NEAR(c.Rate2, 38.2, 1e-9);
    EXPECT_EQ(Modem().Mods[1].ModStr[4], QStringLiteral("866-870 кГц"));
    EXPECT_EQ(Modem().Mods[1].ModStr[5], QStringLiteral("482-486 кГц"));

    // Seven bytes from version 11: everything but the maximum rate is kept, then stage 6.
    ZKAnswer("120000010040C8");
    EXPECT_TRUE(Dev().ZKCh[2].ModeName.isEmpty());
    EXPECT_EQ(Dev().ZKCh[2].Mode, 1);
    EXPECT_EQ(Modem().Mods[2].ModStr[4], QStringLiteral("-2-2 кГц"));
    EXPECT_EQ(Modem().Mods[2].ModStr[5], QStringLiteral("-1-3 кГц"));
    EXPECT_NEAR(Dev().ZKCh[2].Rate, 27.2, 1e-9);
    EXPECT_TRUE(Logged(QStringLiteral("  GetInfZK err6")));
    EXPECT_TRUE(St.RWStatusText.endsWith(QStringLiteral(" с ошибкой")));
    Dev().ZKCh[2].Rate2 = 1.5;
    ZKAnswer("120000010040C8");
    EXPECT_EQ(Dev().ZKCh[2].Rate2, 1.5);

    // Eight bytes from version 10: the last one is not read.
    Version(10);
    ZKAnswer("13000001C0C000FF");
    EXPECT_EQ(Dev().ZKCh[3].ModeName, QStringLiteral("ведомый"));
    EXPECT_EQ(Dev().ZKCh[3].Rate2, 0.0);
}

TEST_F(ZKTest, DumpRequestAndItsAnswerInTheLog) {
    const struct {
        const char *Addr, *Len, *Payload, *Shown;
    } ok[] = {
        {"000F", "10", "000F000F", "010"},  {"000F", "FFF", "000F00FE", "0FF"},
        {"12ab", "200", "00AB12FF", "100"}, {"FFFF", "100", "00FFFFFF", "100"},
        {"0000", "1", "00000000", "001"},
    };
    for (const auto &c : ok) {
        TBoardValues v;
        v.Of<TZKValues>().DumpAddr = QString::fromLatin1(c.Addr);
        v.Of<TZKValues>().DumpLen = QString::fromLatin1(c.Len);
        Click(TSenderId::ButRD, TZKPage::TabZKdump, v);
        EXPECT_EQ(Sent(), QStringList{QString::fromLatin1(c.Payload)}) << c.Addr << ' ' << c.Len;
        EXPECT_EQ(ZKView.DumpLens.last(), QString::fromLatin1(c.Shown));
        EXPECT_EQ(St.PendCmd, 0);
    }
    // A count of 0 or none, and an address of other than two bytes (a five-digit one would push
    // the count out of its place).
    for (const auto &[addr, len] :
         {std::pair{"000F", "0"}, {"000F", ""}, {"F", "10"}, {"0G0F", "10"}, {"12345", "10"}}) {
        TBoardValues v;
        v.Of<TZKValues>().DumpAddr = QString::fromLatin1(addr);
        v.Of<TZKValues>().DumpLen = QString::fromLatin1(len);
        EXPECT_THROW(Click(TSenderId::ButRD, TZKPage::TabZKdump, v), ERangeError) << addr << ' ' << len;
        EXPECT_TRUE(Sent().isEmpty());
    }

    View.Log.clear();
    ZKAnswer("000F00"
             "0102030405060708090A0B0C0D0E0F101112");
    const QString rule(41, u'_');
    const QStringList dump = {rule, QString(),
                              QStringLiteral("000F: 01-02-03-04 05-06-07-08 09-0A-0B-0C 0D-0E-0F-10"),
                              QStringLiteral("001F: 11-12"), rule};
    EXPECT_EQ(View.Lines().mid(View.Lines().indexOf(rule), 5), dump);
    EXPECT_TRUE(Logged(QStringLiteral("CMD dump ADDR=0x000F 18 bytes")));

    View.Log.clear();
    ZKAnswer("000F00");
    EXPECT_TRUE(Logged(QStringLiteral("CMD dump ADDR=0x000F 0 bytes")));
    EXPECT_TRUE(Logged(QStringLiteral("  GetInfZK err2")));
    EXPECT_FALSE(View.Lines().contains(rule));
}

TEST_F(ZKTest, VersionsOpenTheBoardAndGateTheRates) {
    Core.SetZKPage(TZKPage::TabZKcfgCH);
    ZK.ShowZK(1, SlotZK);
    EXPECT_FALSE(ZKView.Panels.last().PagesShown);
    EXPECT_EQ(ZKView.Panels.last().VersionText, QStringLiteral("Считайте версию."));
    EXPECT_EQ(Click(TSenderId::ButRD, TZKPage::TabZK_FW), TDispatcher::Sent);
    EXPECT_EQ(Sent(), QStringList{"01"});
    EXPECT_EQ(St.PendCmd, 1);
    ZKAnswer("010B03");
    EXPECT_EQ(St.RWStatusText, QStringLiteral("[10:20:30] Команда чтения исполнена"));
    EXPECT_EQ(Modem().InfoRead, 1);
    const TZKPanelView &v = Show(TZKPage::TabZK_FW);
    EXPECT_TRUE(v.PagesShown);
    EXPECT_EQ(v.VersionText, QStringLiteral("Версия программы MCU:11  FPGA:3"));
    EXPECT_EQ(v.RateVersion, 11);
    // A board that reports 0 and 0 is open but asks for its version still.
    ZKAnswer("010000");
    EXPECT_EQ(Show(TZKPage::TabZK_FW).VersionText, QStringLiteral("Считайте версию."));
    EXPECT_TRUE(ZKView.Panels.last().PagesShown);
}

namespace {
// The stage at which GetInfZK refuses an answer, or -1 when it takes it.
int ExpectedStage(const QByteArray &P, quint8 Version) {
    const qsizetype n = P.size();
    if (n == 0) return 0;
    switch (quint8(P[0])) {
    case 0x00:
        return n < 3 ? 1 : n == 3 ? 2 : -1;
    case 0x02:
    case 0x03:
        return n < 3 ? 3 : -1;
    case 0x10:
        return n < 4 ? 4 : -1;
    case 0x11:
    case 0x12:
    case 0x13:
        return n < 7 ? 5 : Version >= 11 && n < 8 ? 6 : -1;
    case 0x15:
    case 0x16:
    case 0x17:
        return n < 3 ? 6 : -1;
    case 0x01:
        return n < 3 ? 7 : -1;
    case 0x09:
        // The journal refuses an answer shorter than its header.
        return n < 4 ? 0 : -1;
    default:
        return -1;
    }
}
} // namespace

TEST_F(ZKTest, EveryLengthOfEveryAnswerEndsInItsStageOrIsTaken) {
    // Every command code the board knows and a few it does not, every length 0..300, random
    // bytes: an answer is refused exactly with its stage line, and nothing else goes wrong.
    std::mt19937 rng(7);
    const quint8 codes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x09, 0x10, 0x11,
                            0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x05, 0x18, 0xFF};
    int refused = 0;
    for (const quint8 code : codes) {
        for (int len = 0; len <= 300; ++len) {
            QByteArray p(len, '\0');
            for (char &b : p)
                b = char(rng() & 0xFF);
            if (len > 0) p[0] = char(code);
            const quint8 ver = Modem().VerMajor;
            View.Log.clear();
            const bool ok = ZK.GetInfZK(1, Dev(), p, SlotZK);
            const int stage = ExpectedStage(p, ver);
            ASSERT_EQ(ok, stage < 0) << int(code) << ' ' << len;
            const QStringList errs = View.Lines().filter(QStringLiteral("  GetInfZK err"));
            if (stage >= 0) {
                ++refused;
                ASSERT_EQ(errs, QStringList{QStringLiteral("  GetInfZK err") + QString::number(stage)});
            } else {
                ASSERT_TRUE(errs.isEmpty());
            }
        }
    }
    EXPECT_GT(refused, 40);
}
