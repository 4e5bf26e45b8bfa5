// The termination board settings block: its bytes as the writer builds them, the writer's
// complaints and range errors, the reader, and round trips through the flash image.
#include "CoreFixture.h"
#include "VTBoards.h"
#include "test_locale.h"

namespace {
void ExpectSame(const TVTSettings &A, const TVTSettings &B) {
    EXPECT_EQ(A.ModeVT, B.ModeVT);
    EXPECT_EQ(A.HdlcW, B.HdlcW);
    EXPECT_EQ(A.G729Rate, B.G729Rate);
    EXPECT_EQ(A.NumCH, B.NumCH);
    EXPECT_EQ(A.LockEth, B.LockEth);
    EXPECT_EQ(A.L2Eth, B.L2Eth);
    EXPECT_EQ(A.PoEen, B.PoEen);
    EXPECT_EQ(A.IP, B.IP);
    EXPECT_EQ(A.Mask, B.Mask);
    EXPECT_EQ(A.GW, B.GW);
    EXPECT_EQ(A.RSMode, B.RSMode);
    EXPECT_EQ(A.RSRate, B.RSRate);
    EXPECT_EQ(A.RSPar, B.RSPar);
    EXPECT_EQ(A.RsStream, B.RsStream);
    EXPECT_EQ(A.RsStreamSZB, B.RsStreamSZB);
    EXPECT_EQ(A.SKmode, B.SKmode);
    EXPECT_EQ(A.SK, B.SK);
    EXPECT_EQ(A.TrackFilt, B.TrackFilt);
    EXPECT_EQ(A.VoiceLimEn, B.VoiceLimEn);
    for (std::size_t k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(A.Mods[k].Tx, B.Mods[k].Tx);
        EXPECT_EQ(A.Mods[k].Rx, B.Mods[k].Rx);
        EXPECT_EQ(A.Mods[k].Mode, B.Mods[k].Mode);
        EXPECT_EQ(A.Mods[k].Echo, B.Mods[k].Echo);
        EXPECT_EQ(A.Mods[k].Lock, B.Mods[k].Lock);
    }
}

// A digital board with a K9P2, an FS and an FO module, every block field away from its default.
TVTSettings Sample() {
    TVTSettings s;
    s.HdlcW = 300;
    s.G729Rate = 1;
    s.NumCH = 1;
    s.L2Eth = true;
    s.PoEen = true;
    s.IP = QStringLiteral("10.1.2.3");
    s.Mask = QStringLiteral("255.255.255.0");
    s.GW = QStringLiteral("10.1.2.1");
    s.RSRate = 4;
    s.RSPar = 2;
    s.RsStream = 1;
    s.RsStreamSZB = 5;
    s.SKmode = 1;
    s.SK = {true, false, true};
    s.TrackFilt = 3;
    s.VoiceLimEn = true;
    s.Mods[1] = {9, 11, 1, true, false};
    s.Mods[2] = {1, 0, -1, false, true};
    s.Mods[3] = {0, 0, 1, true, false};
    return s;
}
TVTBlockContext Ctx(std::array<quint8, 3> Types = {13, 9, 7}) {
    TVTBlockContext c;
    c.CfgRead = true;
    c.PanelDatsShown = true;
    c.StreamGate = true;
    c.Slot = 1;
    for (std::size_t k = 1; k <= 3; ++k)
        c.ModTypes[k] = Types[k - 1];
    return c;
}

class VTSettingsTest : public CoreTest {
protected:
    TFlashEngine &Frw = Core.VT().Frw();
    QByteArray Block() const { return Frw.DataSpan(VT_CFG_ADDR, VTCfgSize); }
    void SetBlock(const QByteArray &B) {
        for (quint32 i = 0; i < VTCfgSize; ++i)
            Frw.SetData(VT_CFG_ADDR + i, quint8(B[qsizetype(i)]));
    }
};
} // namespace

TEST_F(VTSettingsTest, TheWriterBuildsTheBlockByteForByte) {
    Frw.SetData(FlashSize - 1, 0x42);
    EXPECT_EQ(BuildVTSettings(Frw, Sample(), Ctx()), QString());
    EXPECT_EQ(Block().toHex(),
              QByteArray("1f1f050d032456839ea0ff1f011ffe1f021fff1f0a010203ffffff000a010201"));
    // Every other byte of the image becomes $1F but the last.
    EXPECT_EQ(Frw.Data(0), 0x1F);
    EXPECT_EQ(Frw.Data(FlashSize - 2), 0x1F);
    EXPECT_EQ(Frw.Data(FlashSize - 1), 0x42);
    // The writer marks nothing.
    EXPECT_FALSE(Frw.Req(VT_CFG_ADDR));
}

TEST_F(VTSettingsTest, RoundTripsThroughTheBlock) {
    struct Case {
        const char *What;
        TVTSettings In;
        std::array<quint8, 3> Types;
        TVTSettings Out; // the controls after reading the block back
    };
    std::vector<Case> cases;
    cases.push_back({"digital, three module kinds", Sample(), {13, 9, 7}, Sample()});
    {
        // Analog: one voice subchannel; the lock excludes transparent Ethernet; the service
        // channel on a multiple of 100; the addresses in plain dotted decimal.
        TVTSettings in = Sample();
        in.ModeVT = 1;
        in.HdlcW = 250;
        in.LockEth = true;
        in.PoEen = false;
        in.IP = QStringLiteral("010.001.002.003");
        in.RSMode = 1;
        in.RSRate = 2;
        in.SKmode = 1;
        in.SK = {};
        in.Mods[3] = {1, 0, -1, false, true};
        TVTSettings out = in;
        out.NumCH = 0;
        out.HdlcW = 200;
        out.L2Eth = false;
        out.IP = QStringLiteral("10.1.2.3");
        out.SKmode = 0;
        out.Mods[2] = {0, 0, -1, false, true}; // no module: only its lock is in the block
        cases.push_back({"analog, locked Ethernet", in, {13, 0, 9}, out});
    }
    for (int t = 0; t < 16; ++t) {
        TVTSettings in = Sample();
        in.Mods[1] = {t, 15 - t, t % 2, false, t % 3 == 0};
        in.Mods[2] = {15 - t, t, 0, true, false};
        TVTSettings out = in;
        out.Mods[3].Mode = -1;
        cases.push_back({"K9P2 levels", in, {13, 13, 0}, out});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(BuildVTSettings(Frw, c.In, Ctx(c.Types)).isEmpty());
        // The reader takes nothing from the controls it sets.
        ExpectSame(ParseVTSettings(Frw, TVTSettings(), Ctx(c.Types)), c.Out);
    }
}

TEST_F(VTSettingsTest, ABoardNeverConfigured) {
    SetBlock(QByteArray(32, char(0xFF)));
    TVTSettings cur;
    cur.Mods[2].Rx = 1; // FS: the block holds no receive level
    const TVTSettings s = ParseVTSettings(Frw, cur, Ctx({13, 9, 7}));
    EXPECT_EQ(s.SKmode, 1);
    EXPECT_EQ(s.SK, (std::array<bool, 3>{true, true, true}));
    EXPECT_FALSE(s.L2Eth);
    EXPECT_EQ(s.HdlcW, 200);
    EXPECT_EQ(s.RSMode, 1);
    EXPECT_EQ(s.RSRate, 0);
    EXPECT_EQ(s.RSPar, 0);
    EXPECT_EQ(s.ModeVT, 1);
    EXPECT_EQ(s.G729Rate, 1);
    EXPECT_EQ(s.NumCH, 1);
    EXPECT_FALSE(s.PoEen);
    EXPECT_EQ(s.TrackFilt, 5);
    EXPECT_TRUE(s.VoiceLimEn);
    EXPECT_EQ(s.RsStreamSZB, -1);
    EXPECT_EQ(s.RsStream, 1);
    EXPECT_FALSE(s.LockEth);
    EXPECT_EQ(s.IP, QStringLiteral("192.168.1.254"));
    EXPECT_EQ(s.Mask, QStringLiteral("255.255.0.0"));
    EXPECT_EQ(s.GW, QStringLiteral("192.168.0.1"));
    for (std::size_t k = 1; k <= 3; ++k) {
        EXPECT_TRUE(s.Mods[k].Echo);
        EXPECT_FALSE(s.Mods[k].Lock);
    }
    EXPECT_EQ(s.Mods[1].Tx, 0);
    EXPECT_EQ(s.Mods[1].Rx, 15);
    EXPECT_EQ(s.Mods[1].Mode, 1);
    EXPECT_EQ(s.Mods[2].Tx, 1);
    EXPECT_EQ(s.Mods[2].Rx, 1);
    EXPECT_EQ(s.Mods[3].Tx, 1);
    EXPECT_EQ(s.Mods[3].Mode, 1);
}

TEST_F(VTSettingsTest, ReadValuesOutsideTheLists) {
    const struct {
        quint32 Off;
        quint8 Value;
        int TxEntry; // of the K9P2 module in position 1
        int Rate, Par, SZB;
    } cases[] = {
        {9, 0xA8, 8, 4, 2, 5},  {9, 0x41, 14, 4, 2, 5}, {9, 0x31, 15, 4, 2, 5}, {9, 0x3F, 15, 4, 2, 5},
        {9, 0x30, -1, 4, 2, 5}, {9, 0x00, -1, 4, 2, 5}, {9, 0xB9, 0, 4, 2, 5},  {9, 0xB0, 8, 4, 2, 5},
        {9, 0xA0, 9, 4, 2, 5},  {5, 0x0B, 9, -1, 0, 5}, {5, 0x0C, 9, 0, 0, 5},  {5, 0x3A, 9, 10, 0, 5},
        {5, 0x85, 9, -1, 0, 5}, {5, 0x82, 9, 2, 0, 5},  {2, 128, 9, 4, 2, 128}, {2, 129, 9, 4, 2, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Off << ": " << int(c.Value));
        ASSERT_TRUE(BuildVTSettings(Frw, Sample(), Ctx()).isEmpty());
        Frw.SetData(VT_CFG_ADDR + c.Off, c.Value);
        const TVTSettings s = ParseVTSettings(Frw, TVTSettings(), Ctx());
        EXPECT_EQ(s.Mods[1].Tx, c.TxEntry);
        EXPECT_EQ(s.RSRate, c.Rate);
        EXPECT_EQ(s.RSPar, c.Par);
        EXPECT_EQ(s.RsStreamSZB, c.SZB);
        EXPECT_EQ(s.RsStream, c.SZB == 0 ? 0 : 1);
    }
    // The transmit codes of the table, written.
    const std::pair<int, quint8> codes[] = {{0, 0xB8}, {8, 0xB0}, {9, 0xA0}, {14, 0x50}, {15, 0x40}};
    for (const auto &[t, code] : codes) {
        TVTSettings s = Sample();
        s.Mods[1].Tx = t;
        BuildVTSettings(Frw, s, Ctx());
        EXPECT_EQ(Frw.Data(VT_CFG_ADDR + 9), code) << t;
    }
    // Far-end signalling reads from a clear byte 3 and is what unit alarm without a channel writes.
    TVTSettings s = Sample();
    s.SK = {};
    BuildVTSettings(Frw, s, Ctx());
    EXPECT_EQ(Frw.Data(VT_CFG_ADDR + 3) & 0x07, 0);
    EXPECT_EQ(ParseVTSettings(Frw, Sample(), Ctx()).SKmode, 0);
}

TEST_F(VTSettingsTest, TheWritersComplaints) {
    const auto slotCtx = [](quint8 Slot, bool Panel) {
        TVTBlockContext c = Ctx({13, 13, 13});
        c.Slot = Slot;
        c.PanelDatsShown = Panel;
        return c;
    };
    const QString sk =
        QStringLiteral("\r• Режим СК \"Авария от каналов 1..3\"\r    поддерживается только платой канала 1.");
    const QString mod3 = QStringLiteral("Модуль 3 : невозможно установить режим \"ЖЕВЛИ\"");
    TVTSettings base = Sample();
    base.Mods[3].Mode = 0;
    TVTSettings jevli = Sample();
    jevli.Mods[3].Mode = 1;
    jevli.Mods[1].Mode = 1;
    jevli.Mods[2].Mode = 1;
    jevli.SK = {};
    TVTSettings ok = jevli;
    ok.Mods[3].Mode = 0;
    TVTSettings addrs = ok;
    addrs.IP = QStringLiteral("300.1.1.1");
    addrs.Mask = QStringLiteral("x");
    addrs.GW = QString();
    TVTSettings all = jevli;
    all.SK = {false, true, false};
    all.IP = addrs.IP;
    TVTBlockContext unread = slotCtx(3, true);
    unread.CfgRead = false;
    const struct {
        const char *What;
        TVTSettings S;
        TVTBlockContext C;
        QString Text;
    } cases[] = {
        {"unit alarm on slot 2", base, slotCtx(2, true), sk},
        {"unit alarm on slot 1", base, slotCtx(1, true), {}},
        {"no contacts group", base, slotCtx(3, false), {}},
        {"ЖЕВЛИ in positions 1 and 2", ok, slotCtx(1, true), {}},
        {"ЖЕВЛИ in position 3", jevli, slotCtx(1, true), mod3},
        {"addresses", addrs, slotCtx(1, true),
         QStringLiteral("\rIP адрес 300.1.1.1\rМаска подсети x\rIP адрес шлюза ")},
        {"not read and all", all, unread,
         QStringLiteral("Сначала считайте конфигурацию.\r") + sk + mod3 +
             QStringLiteral("\rIP адрес 300.1.1.1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(BuildVTSettings(Frw, c.S, c.C), c.Text);
    }
}

TEST_F(VTSettingsTest, ListsWithoutAnEntryStopTheWriter) {
    const std::function<void(TVTSettings &)> cases[] = {
        [](TVTSettings &s) { s.RSRate = -1; },      [](TVTSettings &s) { s.RSPar = -1; },
        [](TVTSettings &s) { s.RsStreamSZB = -1; }, [](TVTSettings &s) { s.Mods[1].Tx = -1; },
        [](TVTSettings &s) { s.Mods[1].Rx = -1; },  [](TVTSettings &s) { s.HdlcW = 25600; },
    };
    int i = 0;
    for (const auto &change : cases) {
        TVTSettings s = Sample();
        change(s);
        EXPECT_THROW(BuildVTSettings(Frw, s, Ctx()), ERangeError) << i++;
    }
    // The stream size list without an entry stops the writer only where the dialog shows it; a
    // hidden one is written as its first entry ("---", packets), or as the stream byte of a 2.10
    // firmware.
    const struct {
        const char *What;
        int ModeVT, RSMode;
        bool Gate, New;
        int Stream;
        int Byte2; // -1: the range error
    } stream[] = {
        {"shown", 0, 0, true, false, 1, -1},      {"before 1.8", 0, 0, false, false, 1, 0},
        {"analog mode", 1, 0, true, false, 1, 0}, {"code-independent", 0, 1, true, false, 1, 0},
        {"2.10, stream", 0, 0, true, true, 1, 1}, {"2.10, packets", 0, 0, true, true, 0, 0},
    };
    for (const auto &c : stream) {
        SCOPED_TRACE(c.What);
        TVTSettings t = Sample();
        t.ModeVT = c.ModeVT;
        t.RSMode = c.RSMode;
        t.RsStream = c.Stream;
        t.RsStreamSZB = -1;
        TVTBlockContext ctx = Ctx();
        ctx.StreamGate = c.Gate;
        ctx.RsStreamNew = c.New;
        if (c.Byte2 < 0) {
            EXPECT_THROW(BuildVTSettings(Frw, t, ctx), ERangeError);
            continue;
        }
        EXPECT_EQ(BuildVTSettings(Frw, t, ctx), QString());
        EXPECT_EQ(Frw.Data(VT_CFG_ADDR + 2), c.Byte2);
    }
    // The other lists stay stopped while hidden: their entry comes from the block, never empty on a
    // board never configured.
    TVTSettings hidden = Sample();
    hidden.ModeVT = 1;
    hidden.RSRate = -1;
    EXPECT_THROW(BuildVTSettings(Frw, hidden, Ctx()), ERangeError);

    // The mode lists are only tested for their second entry.
    TVTSettings s = Sample();
    s.ModeVT = s.RSMode = s.G729Rate = s.NumCH = -1;
    s.Mods[2].Tx = -1; // FS: "not the first level"
    EXPECT_NO_THROW(BuildVTSettings(Frw, s, Ctx()));
    EXPECT_EQ(Frw.Data(VT_CFG_ADDR + 12), 0x01);
}
