// The simulator's modem board, amplifiers and power supply: settings kept and reported back, the
// versions' differences, channel states with running counters, the loop, the memory, the clock,
// and their chain file form.
#include "DevSim.h"

#include <gtest/gtest.h>

namespace {
QByteArray H(const char *Hex) {
    return QByteArray::fromHex(Hex);
}

// A root device with ID 3 and the boards of this family, and a clock that the test moves.
class SimZK : public ::testing::Test {
protected:
    // Moving Now forward moves the simulated device's clock, because LocalNow reads it on each
    // call.
    qint64 Now = 1709634030; // 05.03.2024 10:20:30
    TDevSim Sim{Chain(), QHostAddress::LocalHost};

    void SetUp() override {
        // The lambda captures this instead of copying the value, so a later Now += 5 shows up in
        // the next clock answer.
        Sim.LocalNow = [this] { return Now; };
    }
    // One root with ID 3 carrying the modem board, two amplifiers and the power supply. The second
    // amplifier is set to version 6, so the answer from address 12 carries 06 where address 10
    // carries 07.
    static TSimChain Chain() {
        TSimChain c;
        c.AddRoot(3, QStringLiteral("A"));
        TSimZKBoards &b = c.Devices[0].ZK;
        b.ZK = TSimZK{};
        b.AP1 = TSimAP{};
        b.AP2 = TSimAP{};
        b.AP2->Version = 6;
        b.Power = true;
        return c;
    }
    // Returns a reference into the simulator's own chain, so any field set here is seen by the
    // next request; it relies on Chain() having set the modem.
    TSimZK &Modem() { return *Sim.Chain.Devices[0].ZK.ZK; }
    // The answer payload of bus address Addr of the root to a request payload (empty: none).
    QByteArray Ask(quint8 Addr, const QByteArray &Payload) {
        QByteArray r = H("00");
        // The bus address goes in the high nibble and the root ID 3 in the low one; bus address 4
        // gives 0x43.
        r.append(char(Addr << 4 | 3));
        r.append(Payload);
        r.append(char(SimChecksum(r)));
        const QList<QByteArray> a = Sim.Answer(r);
        if (a.isEmpty()) return {};
        EXPECT_TRUE(SimChecksumOk(a[0]));
        EXPECT_EQ(quint8(a[0][1]), quint8(Addr << 4 | 3));
        // Drops the two leading bytes and the checksum at the end, leaving only the board's
        // payload.
        return a[0].mid(2, a[0].size() - 3);
    }
    QByteArray ZK(const char *Hex) { return Ask(4, H(Hex)); }
};
} // namespace

TEST_F(SimZK, SettingsAreKeptAndReportedByVersion) {
    const struct {
        quint8 Version;
        const char *Common, *Channel;
    } cases[] = {
        {7, "102A64FF", "11648364008B7F"},
        {8, "102A64FF02", "11648364008B7F"},
        {9, "102A64FF02", "11648364008B7F"},
        {11, "102A64FF02", "11648364008B7FFF"},
    };
    for (const auto &c : cases) {
        Modem().Version = c.Version;
        // Command 01 answers 01, the version, then 03; version 8 gives "010803".
        EXPECT_EQ(ZK("01").toHex(), QByteArray("01").append(QByteArray(1, char(c.Version)).toHex()) + "03");
        // Version 7 reports the common settings without their fifth byte, and only version 11
        // sends the last channel byte back.
        EXPECT_EQ(ZK("102A64FF02").toHex().toUpper(), QByteArray(c.Common)) << int(c.Version);
        EXPECT_EQ(ZK("11648364008B7FFF").toHex().toUpper(), QByteArray(c.Channel)) << int(c.Version);
        EXPECT_EQ(ZK("10").toHex().toUpper(), QByteArray(c.Common));
        EXPECT_EQ(ZK("11").toHex().toUpper(), QByteArray(c.Channel));
    }
    // A write without the aggregation byte keeps the one set before.
    EXPECT_EQ(ZK("10000000").toHex(), "1000000002");
}

// Each 15 read adds 3 to channel 0's error counter, which is little-endian in bytes 6 and 7: 10
// becomes 13, then 16.
TEST_F(SimZK, ChannelStatesCountersAndTheLoop) {
    Modem().Ch[1].ModeByte = 0x00; // analog
    Modem().Ch[2].ModeByte = 0x40; // transit
    Modem().Ch[2].TransitData = false;
    Modem().Ch[0].Errors = 10;
    const QByteArray d1 = ZK("15");
    ASSERT_EQ(d1.size(), 9);
    EXPECT_EQ(quint8(d1[1]), 0x60);
    const QByteArray d2 = ZK("15");
    const int e1 = quint8(d1[6]) | quint8(d1[7]) << 8, e2 = quint8(d2[6]) | quint8(d2[7]) << 8;
    EXPECT_EQ(e1, 13);
    EXPECT_EQ(e2, 16);
    EXPECT_EQ(ZK("16").size(), 3);
    EXPECT_EQ(quint8(ZK("16")[1]), 0x60);
    // Channel 2 in transit mode reports 0x62 without data; with data and receiver 4 it reports
    // 0x03.
    EXPECT_EQ(quint8(ZK("17")[1]), 0x62);
    Modem().Ch[2].TransitData = true;
    Modem().Ch[2].Receiver = 4;
    EXPECT_EQ(quint8(ZK("17")[1]), 0x03);

    // The reset clears one counter; the loop marks its channel alone until it is switched off.
    EXPECT_EQ(ZK("1401").toHex(), "1401");
    // The reset sets the counter to 0, and the read itself adds 3.
    EXPECT_EQ(quint8(ZK("15")[6]), 3);
    ZK("1406");
    EXPECT_EQ(quint8(ZK("15")[1]) & 0x08, 0);
    EXPECT_EQ(quint8(ZK("16")[1]) & 0x08, 0x08);
    ZK("1404");
    EXPECT_EQ(quint8(ZK("16")[1]) & 0x08, 0);
    // The counter stops at its top.
    Modem().Ch[0].Errors = 0xFFFE;
    // 0xFFFE plus 3 would pass 16 bits; the counter stops at 0xFFFF.
    const QByteArray top = ZK("15");
    EXPECT_EQ(quint8(top[6]) | quint8(top[7]) << 8, 0xFFFF);
}

TEST_F(SimZK, MemoryClockAndCorrection) {
    const QByteArray dump = ZK("000F0011");
    // The count byte 0x11 returns 18 data bytes after the three echoed request bytes; at address
    // FFFF the read is cut to one byte, and a request without a count byte gets no answer.
    ASSERT_EQ(dump.size(), 3 + 18);
    EXPECT_EQ(dump.left(3).toHex(), "000f00");
    EXPECT_EQ(ZK("00FFFF00").size(), 4);
    EXPECT_TRUE(ZK("000F").isEmpty());

    // Set to 68638830 s into the period, then read 5 s later.
    EXPECT_EQ(ZK("086E581704").toHex(), "088a6e581704");
    Now += 5;
    // The set answer has 0x6E in its third byte, and five seconds later it has 0x73 (0x6E + 5).
    EXPECT_EQ(ZK("08").toHex(), "088a73581704");
    EXPECT_EQ(ZK("0827").toHex(), "082773581704");
    Modem().BatteryLow = true;
    // A low battery sets the top bit of the last byte: 04 becomes 84.
    EXPECT_EQ(ZK("08").toHex(), "082773581784");
    Modem().BatteryLow = false;
    Modem().Clock = TSimZK::NeverSet;
    // A clock that was never set and one that failed to read both answer 0000 in the time bytes,
    // with E0 and C0 respectively before the final 07.
    EXPECT_EQ(ZK("08").toHex(), "08270000e007");
    Modem().Clock = TSimZK::ReadFailed;
    EXPECT_EQ(ZK("08").toHex(), "08270000c007");
    // The restart and the firmware session are not answered.
    EXPECT_TRUE(ZK("04").isEmpty());
}

TEST_F(SimZK, AmplifiersAndThePowerSupply) {
    Sim.Chain.Devices[0].ZK.AP1->Alarms = 0x08;
    // Alarm bits 0x08 appear in the amplifier's third answer byte; the 011B request gives 48 and a
    // last byte of 1a instead.
    EXPECT_EQ(Ask(10, H("01")).toHex(), "0107082823"
                                        "00");
    EXPECT_EQ(Ask(10, H("011B")).toHex(), "0107482823"
                                          "1a");
    EXPECT_EQ(Ask(12, H("01")).toHex(), "0106002823");
    EXPECT_EQ(Ask(14, H("01")).toHex(), "0100");
    EXPECT_EQ(Ask(14, H("0100")).toHex(), "0100");
    // With the power supply removed, address 14 gives no answer at all.
    Sim.Chain.Devices[0].ZK.Power = false;
    EXPECT_TRUE(Ask(14, H("01")).isEmpty());
}

TEST(SimZKChain, PresetAndChainFile) {
    // Six devices repeat the modem versions 11, 9, 8, and each has both amplifiers and a power
    // supply.
    const TSimChain p = TSimChain::Preset(6);
    QList<int> versions;
    for (const TSimDevice &d : p.Devices) {
        ASSERT_TRUE(d.ZK.ZK.has_value());
        EXPECT_TRUE(d.ZK.AP1 && d.ZK.AP2 && d.ZK.Power);
        versions.append(d.ZK.ZK->Version);
    }
    EXPECT_EQ(versions, (QList<int>{11, 9, 8, 11, 9, 8}));

    QString err;
    // "unset" becomes NeverSet, a channel's "mode" goes into the top two bits of ModeByte, and
    // "state" 4 becomes Receiver 4. An amplifier listed under "12" fills AP2 and leaves AP1 empty.
    const TSimChain j = TSimChain::FromJson(R"({"id": 3, "modem": {"version": 8, "clock": "unset",
        "battery_low": true, "channels": [{"mode": 1, "tx": 300, "on": false}, {"state": 4}]},
        "amplifiers": {"12": {"version": 6, "alarms": 2}}, "power": true})",
                                            err);
    ASSERT_EQ(j.Devices.size(), 1) << err.toStdString();
    const TSimZKBoards &b = j.Devices[0].ZK;
    ASSERT_TRUE(b.ZK.has_value());
    EXPECT_EQ(b.ZK->Version, 8);
    EXPECT_EQ(b.ZK->Clock, TSimZK::NeverSet);
    EXPECT_TRUE(b.ZK->BatteryLow);
    EXPECT_EQ(b.ZK->Ch[0].TxWord, 300);
    EXPECT_EQ(b.ZK->Ch[0].ModeByte >> 6, 1);
    EXPECT_EQ(b.ZK->Ch[1].Receiver, 4);
    EXPECT_FALSE(b.AP1.has_value());
    EXPECT_EQ(b.AP2->Alarms, 2);
    EXPECT_TRUE(b.Power);
    // Refused: an unknown clock word, a version above one byte, channel mode 4, four channel
    // objects, and an amplifier at address 11.
    for (const char *bad :
         {R"({"id": 3, "modem": {"clock": "late"}})", R"({"id": 3, "modem": {"version": 300}})",
          R"({"id": 3, "modem": {"channels": [{"mode": 4}]}})",
          R"({"id": 3, "modem": {"channels": [{}, {}, {}, {}]}})",
          R"({"id": 3, "amplifiers": {"11": {}}})"}) {
        // The message is cleared so that each bad file has to produce its own.
        err.clear();
        EXPECT_TRUE(TSimChain::FromJson(bad, err).Devices.isEmpty()) << bad;
        EXPECT_FALSE(err.isEmpty());
    }
}
