// The termination boards' command set: the panel's requests, the info and line-state answers, the
// line-state picture with its counter text, the loop test and the info page.
#include "CoreFixture.h"
#include "Dispatch.h"
#include "UnitGetsVT.h"
#include "VTBoards.h"
#include "test_locale.h"

namespace {
// A line-state answer: Len bytes, the flag byte F, and the fields a case sets.
struct TLine {
    // The default length of 43 is the longest answer, the one with the PoE word. Bytes writes a
    // field only when Len reaches it, so a short Len drops the later fields.
    int Len = 43;
    quint8 F = 0x70;          // service and data states good, digital, 6400 bit/s, no first voice channel
    quint16 T = 128, R = 128; // 100 bit/s; in bytes 7, 8 and, in a long answer, 35..38
    quint8 S = 2, M = 0, G = 0;
    quint32 PoE = 0;
    QByteArray Bytes() const {
        QByteArray d(Len, '\0');
        d[0] = 2;
        // The one-byte copies of T and R are capped at 255; T = 352 is stored here as 255. The
        // full value goes only into bytes 35..38, which only answers of at least 39 bytes carry.
        d[7] = char(qMin<quint16>(T, 255));
        d[8] = char(qMin<quint16>(R, 255));
        d[23] = char(S);
        if (Len > 24) d[24] = char(F);
        if (Len > 33) d[33] = char(M);
        if (Len > 34) d[34] = char(G);
        if (Len >= 39) {
            // The rates are stored high byte first, so 352 becomes 0x01, 0x60.
            d[35] = char(T >> 8), d[36] = char(T & 0xFF), d[37] = char(R >> 8), d[38] = char(R & 0xFF);
        }
        if (Len >= 43)
            for (int i = 0; i < 4; ++i)
                d[39 + i] = char((PoE >> (24 - 8 * i)) & 0xFF);
        return d;
    }
};

// The fixture adds a dispatcher over the core and dialog, and the core's termination board set.
class VTTest : public CoreTest {
protected:
    TDispatcher Dispatcher{Core, Dlg};
    TVTBoards &VT = Core.VT();
    // SetUp registers the panel view and builds two levels. It then selects slot 1 of device 1 and
    // sets a read as pending, so decoded answers are drawn.
    void SetUp() override {
        CoreTest::SetUp();
        // The termination board panel, as the window registers it.
        VT.SetView(&View);
        TwoLevels();
        Select(1, 1);
        St.PendDir = DirRead;
    }
    TBRDS &Brd(int Slot = 1) { return Devs.Dev(1).Brds[std::size_t(Slot)]; }
    // Every decode goes through device 1. Slot chooses the board record that gets updated.
    bool Decode(const QByteArray &P, quint8 Slot = 1) { return VT.GetInfVT(1, Devs.Dev(1), P, Slot); }
    // Outgoing frames are the log lines that contain " >> ".
    QStringList Sent() const { return View.Lines().filter(QStringLiteral(" >> ")); }
};
} // namespace

// Negative rates give 1 pixel. Rates from 0 up to 2000 give 32. 2100 gives 34, 12600 gives 202 and
// 16750 gives 268.
TEST(VTRates, RateToWidth) {
    const struct {
        qint64 Rate;
        qint32 Width;
    } cases[] = {{0, 32}, {-1, 1}, {-7, 1}, {2000, 32}, {2100, 34}, {12600, 202}, {16750, 268}, {1999, 32}};
    for (const auto &c : cases)
        EXPECT_EQ(RateToWidth(c.Rate), c.Width) << c.Rate;
    // Exact halves round to even: 2.5 gives 2 and 3.5 gives 4. 50.00032 rounds to 50.
    EXPECT_EQ(RoundDivEven(5, 2), 2);
    EXPECT_EQ(RoundDivEven(7, 2), 4);
    EXPECT_EQ(RoundDivEven(50000320, 1000000), 50);
}

TEST_F(VTTest, PanelRequestsByPageAndDirection) {
    const struct {
        const char *What;
        bool InfoRead;
        TVTPage Page;
        TSenderId Sender;
        const char *Payload;
        quint8 PendCmd;
    } cases[] = {
        {"info page", true, TVTPage::TabVT_Info, TSenderId::ButRD, "01", CmdVTInfo},
        {"line state", true, TVTPage::TabVT_Stat, TSenderId::ButRD, "02", CmdVTLine},
        {"line state cleared", true, TVTPage::TabVT_Stat, TSenderId::ButVTClear, "0200", CmdVTLine},
        {"board not opened", false, TVTPage::TabVT_Stat, TSenderId::ButRD, "01", CmdVTInfo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        View.Log.clear();
        Brd().InfoRead = c.InfoRead;
        St.VTPage = c.Page;
        TDevPageValues v;
        bool used = false;
        // Each click sends exactly one frame, " >> 0053" followed by the payload. The case also
        // sets the pending command. A board whose info is unread gets the info request whatever
        // page is shown. The clear button on the line page adds a 00 byte.
        EXPECT_EQ(Dispatcher.ButRDClick(c.Sender, v, used), TDispatcher::Sent);
        const QStringList sent = Sent();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].startsWith(QStringLiteral(" >> 0053") + QString::fromLatin1(c.Payload).toUpper()))
            << sent[0].toStdString();
        EXPECT_EQ(St.PendCmd, c.PendCmd);
    }
}

// The answers grow from 6 to 16 bytes, and fields the answer does not reach keep their old values.
// A 7-byte answer is too short for the serial at bytes 6..7. 0x00015180 gives 86400 seconds.
TEST_F(VTTest, InfoAnswersOfEveryLength) {
    const struct {
        const char *Answer;
        quint16 Serial;
        qint32 Time, Dats, PoE;
    } cases[] = {
        {"01020a170d00", 0x1111, 77, 5, 1},
        {"01020a170d0033", 0x1111, 77, 5, 1},
        {"01020a170d001a2b", 0x1A2B, 77, 5, 1},
        {"01020a170d001a2b00015180", 0x1A2B, 86400, 5, 1},
        // Contacts in bits 12..15 and PoE in bits 17..18 of the hardware word.
        {"01020a170d001a2b00015180000c3000", 0x1A2B, 86400, 3, 2},
        // A running time beyond the cell shows the largest it holds.
        {"01020a170d001a2bfffffffe00000000", 0x1A2B, 0x7FFFFFFF, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Answer);
        // The board is reset before each case so that the kept values 0x1111, 77, 5 and 1 show
        // which fields were not read.
        Brd() = {};
        Brd().Serial = 0x1111;
        Brd().Info[1] = 77;
        Brd().Info[2] = 5;
        Brd().Info[3] = 1;
        View.Panels2.clear();
        ASSERT_TRUE(Decode(Bytes(c.Answer)));
        EXPECT_EQ(Brd().InfoRead, 1);
        EXPECT_EQ(Brd().VerMajor, 2);
        EXPECT_EQ(Brd().VerMinor, 10);
        // The high half of a module byte is not the module's.
        EXPECT_EQ(Brd().Mods[1].ModType, 7);
        EXPECT_EQ(Brd().Mods[2].ModType, 13);
        EXPECT_EQ(Brd().Mods[3].ModType, 0);
        EXPECT_EQ(Brd().Serial, c.Serial);
        EXPECT_EQ(Brd().Info[1], c.Time);
        EXPECT_EQ(Brd().Info[2], c.Dats);
        EXPECT_EQ(Brd().Info[3], c.PoE);
        ASSERT_EQ(View.Panels2.size(), 1);
        EXPECT_TRUE(View.Panels2[0].Opened);
    }
    // The hardware word 0x000c3000 gives 3 in bits 12..15 and 2 in bits 17..18. In debug mode
    // these are logged as hex.
    St.DebugMode = true;
    Decode(Bytes("01020a170d001a2b00015180000c3000"));
    EXPECT_TRUE(View.Has(QStringLiteral("DATS=0x03")));
    EXPECT_TRUE(View.Has(QStringLiteral("POE=0x02")));
}

// Stage is the err number logged. An empty answer fails at 0. Three bytes fail at 1. Five info
// bytes fail at 2. A digital line answer needs 35 bytes, while an analog one (flag 0x80) is taken
// at 25. A two-byte loop answer fails at 2. The unknown command 0x33 is still accepted.
TEST_F(VTTest, TooShortAnswersAndTheirStages) {
    const struct {
        QByteArray Answer;
        quint8 Slot;
        int Stage; // -1 accepted
    } cases[] = {
        {{}, 1, 0},
        {Bytes("01020a"), 4, 1},
        {Bytes("01020a170d"), 1, 2},
        {TLine{24}.Bytes(), 1, 2},
        {TLine{34}.Bytes(), 1, 2},
        {TLine{25, 0x80}.Bytes(), 1, -1},
        {TLine{35}.Bytes(), 1, -1},
        {Bytes("0701"), 1, 2},
        {Bytes("33"), 1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Answer.toHex().toStdString());
        View.Log.clear();
        EXPECT_EQ(Decode(c.Answer, c.Slot), c.Stage < 0);
        // Every call logs the slot it decodes, accepted or not.
        EXPECT_TRUE(View.Has(QStringLiteral("    GetInfVT ") + QString::number(c.Slot)));
        if (c.Stage >= 0) {
            EXPECT_TRUE(View.Has(QStringLiteral("  GetInfVT err") + QString::number(c.Stage)));
        }
    }
    // Through the answer road, a too-short answer marks the status.
    St.PendCmd = CmdVTInfo;
    // This answer is refused at stage 1 like the slot-4 case. Sent as a reply to the pending info
    // request, it ends the status with " с ошибкой".
    Answer("8053"
           "01020a");
    EXPECT_TRUE(View.Status.last().first.endsWith(QStringLiteral(" с ошибкой")));
    EXPECT_EQ(View.Status.last().second, clStatusError);
}

TEST_F(VTTest, LineStatePictureOfTheWorkedCases) {
    // The comma locale fixes the decimal sign that the expected texts use.
    ScopedLocale comma(ScopedLocale::Comma());
    // T 12800, S 200, no telemechanics, one voice channel at 8000 bit/s on module 1.
    TLine l;
    l.F = 0x75;
    ASSERT_TRUE(Decode(l.Bytes()));
    ASSERT_EQ(View.VTLines.size(), 1);
    TVTLineView v = View.VTLines[0];
    EXPECT_FALSE(v.Analog);
    EXPECT_EQ(v.HFtx, QStringLiteral("Передача: 12,8 кбит/с"));
    EXPECT_EQ(v.HFrx, QStringLiteral("Приём:    12,8 кбит/с"));
    // The bars are chained with one pixel of overlap: each left edge is the previous left plus its
    // width minus 1. OKS starts at VTBarsLeft with 32 pixels, so the telemechanics bar starts at
    // +31. That bar is 1 pixel, so voice also starts at +31, and the second voice bar at +31+127.
    EXPECT_EQ(v.OKStx.Left, VTBarsLeft);
    EXPECT_EQ(v.OKStx.Width, 32);
    EXPECT_EQ(v.LabOksTx.Left, VTBarsLeft + 4);
    EXPECT_EQ(v.LabOksTx.Text, QStringLiteral("0,2"));
    // The absent telemechanics channel: a 1 pixel bar without a label.
    EXPECT_EQ(v.TMtx.Left, VTBarsLeft + 31);
    EXPECT_EQ(v.TMtx.Width, 1);
    EXPECT_TRUE(v.LabTMTx.Text.isEmpty());
    EXPECT_EQ(v.VoiceTx.Left, VTBarsLeft + 31);
    EXPECT_EQ(v.VoiceTx.Width, 128);
    EXPECT_TRUE(v.VoiceTx.Visible);
    EXPECT_FALSE(v.VoiceTx2.Visible);
    EXPECT_EQ(v.LabCodTx.Text, QStringLiteral("8,0[мод.1]"));
    EXPECT_EQ(v.VoiceTx2.Left, VTBarsLeft + 31 + 127);
    EXPECT_EQ(v.PDtx.Left, VTBarsLeft + 31);
    EXPECT_EQ(v.PDtx.Width, 202);
    // The data label shows the line rate less service and voice: 12600 - 8000 = 4600, shown as
    // 4,6. The data bar's 202 pixels are RateToWidth(12600).
    EXPECT_EQ(v.LabPDTx.Text, QStringLiteral("4,6"));
    EXPECT_EQ(v.LabPDTx.Left, v.VoiceTx2.Left + 16);
    EXPECT_EQ(v.PDtx.Pen, clVTPenOk);
    EXPECT_EQ(v.PDtx.Brush, clVTData);
    EXPECT_EQ(v.OKStx.Brush, clVTService);

    // No voice channel: the data label next to the data bar's left.
    View.VTLines.clear();
    l.F = 0x71;
    Decode(l.Bytes());
    v = View.VTLines[0];
    EXPECT_FALSE(v.VoiceTx.Visible);
    EXPECT_FALSE(v.LabCodTx.Visible);
    EXPECT_EQ(v.LabPDTx.Left, v.PDtx.Left + 8);
    // With no voice channel, nothing is taken from the 12600 for voice, and the label moves to the
    // data bar's left plus 8.
    EXPECT_EQ(v.LabPDTx.Text, QStringLiteral("12,6"));

    // A fast line is squeezed; the telemechanics bar and both voice bars are laid end to end.
    View.VTLines.clear();
    l.T = l.R = 352;
    l.S = 2;
    l.M = 0;
    l.F = 0x74 | 0x01;
    l.G = 2;
    Decode(l.Bytes());
    v = View.VTLines[0];
    // Only bytes 35..38 carry 352, so this case shows that the long rate fields are read.
    EXPECT_EQ(v.PDtx.Width, 268); // 35000 -> 16750
    EXPECT_EQ(v.LabPDTx.Left, v.VoiceTx2.Left + v.VoiceTx2.Width + 8);
    EXPECT_EQ(v.LabCodTx2.Text, QStringLiteral("8,0[мод.2]"));
    View.VTLines.clear();
    l.M = 12;
    Decode(l.Bytes());
    v = View.VTLines[0];
    // With M at 12 the telemechanics bar gets the 32-pixel minimum and the label 1,2. The voice
    // bar then starts at TM left + 31, by the same one-pixel overlap.
    EXPECT_EQ(v.TMtx.Width, 32);
    EXPECT_EQ(v.LabTMTx.Text, QStringLiteral("1,2"));
    EXPECT_EQ(v.VoiceTx.Left, v.TMtx.Left + 31);
    EXPECT_EQ(v.VoiceRx.Left, v.VoiceTx.Left);
}

// Flag 0x05 turns both OKS bars and the receive data pen to alarm. A receive rate of 80 turns only
// the receive voice bar to alarm. Two channels on transmit rate 161 turn the second transmit voice
// bar to alarm and the transmit data pen to low. The telemechanics brush stays the same in every
// case.
TEST_F(VTTest, LineStateColours) {
    const struct {
        const char *What;
        quint8 F, G;
        quint16 T, R;
        quint32 OKStx, OKSrx, VoiceTx, VoiceRx, VoiceTx2, VoiceRx2, PenTx, PenRx;
    } cases[] = {
        {"all good, one voice channel", 0x75, 0, 128, 128, clVTService, clVTService, clVTVoice, clVTVoice,
         clVTVoice2, clVTVoice2, clVTPenOk, clVTPenOk},
        {"states down", 0x05, 0, 128, 128, clVTAlarm, clVTAlarm, clVTVoice, clVTVoice, clVTVoice2, clVTVoice2,
         clVTPenOk, clVTAlarm},
        // Receive rate of 8000 less the service channel: too little for the voice channel.
        {"receive too slow", 0x75, 0, 128, 80, clVTService, clVTService, clVTVoice, clVTAlarm, clVTVoice2,
         clVTVoice2, clVTPenOk, clVTPenOk},
        // Two voice channels need twice the voice rate; no data left on transmit.
        {"two channels", 0x75, 2, 161, 200, clVTService, clVTService, clVTVoice, clVTVoice, clVTAlarm,
         clVTVoice2, clVTDataPenLow, clVTPenOk},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        View.VTLines.clear();
        TLine l;
        l.F = c.F;
        l.G = c.G;
        l.T = c.T;
        l.R = c.R;
        Decode(l.Bytes());
        ASSERT_EQ(View.VTLines.size(), 1);
        const TVTLineView &v = View.VTLines[0];
        EXPECT_EQ(v.OKStx.Brush, c.OKStx);
        EXPECT_EQ(v.OKSrx.Brush, c.OKSrx);
        EXPECT_EQ(v.VoiceTx.Brush, c.VoiceTx);
        EXPECT_EQ(v.VoiceRx.Brush, c.VoiceRx);
        EXPECT_EQ(v.VoiceTx2.Brush, c.VoiceTx2);
        EXPECT_EQ(v.VoiceRx2.Brush, c.VoiceRx2);
        EXPECT_EQ(v.PDtx.Pen, c.PenTx);
        EXPECT_EQ(v.PDrx.Pen, c.PenRx);
        EXPECT_EQ(v.TMtx.Brush, clVTTelemech);
    }
}

// The counters are stored high byte first: byte counts at 15..22 and rates at 25..32. Bytes 6 and
// 10 hold the error counts shown in the tail. The rates are shown as tenths of the stored value
// over 10: 1234 gives 12,3, 640 gives 6,4 and 96 gives 1,0.
TEST_F(VTTest, CounterTextWithItsPoELine) {
    ScopedLocale comma(ScopedLocale::Comma());
    TLine l;
    QByteArray d = l.Bytes();
    const auto put = [&](int At, quint16 V) { d[At] = char(V >> 8), d[At + 1] = char(V & 0xFF); };
    put(15, 1000);
    put(17, 2000);
    put(19, 30);
    put(21, 40);
    put(25, 1234);
    put(27, 640);
    put(29, 96);
    put(31, 0);
    d[6] = 3;
    d[10] = 9;
    const QString head =
        QStringLiteral("ETH/IP\r  Tx/Rx: 1000/2000 байт\r  скорость Tx/Rx: 12,3/6,4 кбит/с\r");
    const QString tail = QStringLiteral(
        "\rRS-232\r  Tx/Rx: 30/40 байт\r  скорость Tx/Rx: 1,0/0,0 кбит/с\r\rОшибки: ОКС: 3  ПД: 9");
    const quint32 load = quint32(8446) << 16 | 0x8000 | 3277;
    const struct {
        int Len;
        qint32 P;
        quint32 W;
        const char16_t *Line; // nullptr: none
    } cases[] = {
        {43, 1, load, u"  PoE: U=50В  I=200мА  P=10,00Вт"},
        {43, 0, load, u"  PoE: не поддерживается"},
        {43, 3, load, u"  PoE: заблокировано"},
        {43, 1, load & ~0x8000U, u"  PoE: нагрузка отключена"},
        {42, 1, load, nullptr},
        {35, 0, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Len);
        QByteArray a = d.left(c.Len);
        if (c.Len >= 43)
            for (int i = 0; i < 4; ++i)
                a[39 + i] = char((c.W >> (24 - 8 * i)) & 0xFF);
        // Info[3] chooses the PoE line: 0 gives not supported and 3 gives blocked. 1 gives the
        // load values, or load off when bit 0x8000 is clear. Answers shorter than 43 bytes get no
        // PoE line at all.
        Brd().Info[3] = c.P;
        View.VTLines.clear();
        Decode(a);
        ASSERT_EQ(View.VTLines.size(), 1);
        EXPECT_EQ(View.VTLines[0].RateText,
                  head + (c.Line ? QString::fromUtf16(c.Line) + u'\r' : QString()) + tail);
    }
}

TEST_F(VTTest, AnalogModeAndTheCountersLine) {
    ScopedLocale comma(ScopedLocale::Comma());
    // A 25-byte answer with flag 0x80 is drawn in analog mode.
    QByteArray a = TLine{25, 0x80}.Bytes();
    a[1] = char(0x5A), a[2] = char(0x82); // 23170: 0 dB
    a[3] = 1, a[4] = 2, a[5] = 3;
    ASSERT_TRUE(Decode(a));
    EXPECT_TRUE(View.VTLines[0].Analog);
    EXPECT_EQ(View.VTLines[0].AnalogText, QStringLiteral("-"));
    St.DebugMode = true;
    // In debug mode the level text starts with bytes 1..5 in hex. A level of 0 is raised to 1
    // before the dBm value is worked out, which gives -87,30.
    a[1] = 0, a[2] = 0; // taken as 1
    Decode(a);
    EXPECT_EQ(View.VTLines[1].AnalogText, QStringLiteral("0x0000010203 1 -87,30dBm"));
    // Analog mode does not log the counter line. A digital answer logs bytes 1..4 as the four
    // counters.
    EXPECT_FALSE(View.Has(QStringLiteral("N_CODOUT_F=0 N_CODTOHF_E=1 N_DECOD_E=2  N_FROMHFTODECOD_F=3")));

    QByteArray d = TLine{}.Bytes();
    d[1] = 7, d[2] = 8, d[3] = 9, d[4] = 10;
    Decode(d);
    EXPECT_TRUE(View.Has(QStringLiteral("N_CODOUT_F=7 N_CODTOHF_E=8 N_DECOD_E=9  N_FROMHFTODECOD_F=10")));
}

TEST_F(VTTest, OnlyTheBoardShownDrawsItsLineState) {
    // A late answer of the board in slot 2 while slot 1 is shown, and of slot 1 while the device
    // level is shown.
    EXPECT_TRUE(Decode(TLine{}.Bytes(), 2));
    Select(1, 0);
    // With device level selected (slot 0), slot 1's answer is also accepted but not drawn.
    EXPECT_TRUE(Decode(TLine{}.Bytes(), 1));
    EXPECT_TRUE(View.VTLines.isEmpty());
    Select(1, 2);
    Decode(TLine{}.Bytes(), 2);
    // Once slot 2 is selected its answer draws, tagged with device 1 and slot 2.
    ASSERT_EQ(View.VTLines.size(), 1);
    EXPECT_EQ(View.VTLines[0].Dev, 1);
    EXPECT_EQ(View.VTLines[0].Slot, 2);
}

TEST_F(VTTest, LoopTestAndUnknownAnswers) {
    St.DebugMode = true;
    St.PendCmd = 0x33;
    // The loop click sends payload 0755 and counts one request on the board. It does not replace
    // the pending command 0x33.
    VT.ButVTloopClick();
    const QStringList sent = Sent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral(" >> 00530755")));
    EXPECT_EQ(St.PendCmd, 0x33);
    EXPECT_EQ(Brd().Requests, 1u);
    ASSERT_TRUE(Decode(Bytes("070104")));
    EXPECT_TRUE(View.Has(QStringLiteral("   VT loop cmd LOOP=1 F=400")));
    EXPECT_EQ(View.VTLoop, QStringList{QStringLiteral("VTloop=1")});
    // An unknown command is logged yet still decoded as accepted.
    ASSERT_TRUE(Decode(Bytes("3300")));
    EXPECT_TRUE(View.Has(QStringLiteral("   VT unknown ans cmd")));
}

TEST_F(VTTest, DialogOpensOnlyWithABoardSelected) {
    // The mode follows the argument while a board is selected.
    EXPECT_TRUE(VT.ButCFG_VTClick(true));
    EXPECT_EQ(VT.FVTMode, 1);
    EXPECT_TRUE(VT.ButCFG_VTClick(false));
    EXPECT_EQ(VT.FVTMode, 0);
    Select(1, 0);
    // With no board selected the click returns false, but FVTMode still becomes 1.
    EXPECT_FALSE(VT.ButCFG_VTClick(true));
    EXPECT_EQ(VT.FVTMode, 1);
}

TEST(VTInfo, InfoPageTexts) {
    TBRDS b;
    // The pages stay hidden until the board's info has been read.
    EXPECT_FALSE(VTInfoView(b).PagesVisible);
    b.InfoRead = 1;
    b.VerMajor = 1;
    b.VerMinor = 7;
    b.Serial = 0xAB;
    b.Info[1] = 90061;
    b.Info[2] = 2;
    b.Mods[1].ModType = 13;
    b.Mods[2].ModType = 9;
    TVTInfoView v = VTInfoView(b);
    EXPECT_TRUE(v.PagesVisible);
    // 90061 seconds is 86400 + 3600 + 60 + 1, so the text reads 1д1ч1м1c. The serial 0xAB is
    // padded to four hex digits.
    EXPECT_EQ(v.VerText, QStringLiteral("Плата VT   v.1.7    №00AB  Время работы: 1д1ч1м1c"));
    // Module types 13 and 9 show as K9P2 and FS, and an empty slot shows Нет. Each column is six
    // characters wide.
    EXPECT_EQ(v.ModsText, QStringLiteral("[1]   [2]   [3]\rK9P2  FS    Нет   "));
    EXPECT_FALSE(v.DatsVisible);
    EXPECT_EQ(v.DatBrush, 0xC0C0C0u);
    EXPECT_EQ(v.RelBrush, 0x00FFFFu);
    // Version 1.7 hides the contacts, while 1.8 and 2.0 show them.
    for (const auto &[major, minor] : {std::pair{1, 8}, {2, 0}}) {
        b.VerMajor = quint8(major);
        b.VerMinor = quint8(minor);
        EXPECT_TRUE(VTInfoView(b).DatsVisible) << major << '.' << minor;
    }
}
