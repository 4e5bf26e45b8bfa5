// The simulated modem board's firmware session: its answers byte by byte, the image it keeps, its
// faults, and the same through the simulator's datagrams.
#include "DevSim.h"
#include "SimFwZK.h"

#include <gtest/gtest.h>

namespace {
QByteArray H(const char *Hex) {
    return QByteArray::fromHex(Hex);
}
QString Hex(const QList<QByteArray> &L) {
    QStringList r;
    for (const QByteArray &b : L)
        r.append(QString::fromLatin1(b.toHex()));
    return r.join(u' ');
}
QByteArray Block(quint8 Cmd, quint16 N, const QByteArray &Data) {
    QByteArray p(3, '\0');
    p[0] = char(Cmd);
    p[1] = char(N & 0xFF);
    p[2] = char((N >> 8) | 0x80);
    return p + Data;
}
} // namespace

TEST(SimFwZK, SessionBlocksAndTheImageKept) {
    TSimFwZK b;
    const QByteArray full(256, 'a'), tail(10, 'b');
    const struct {
        QByteArray Request;
        const char *Answer; // empty: none
    } steps[] = {
        {H("0234"), ""},                     // too short: not answered
        {H("023412"), "023412"},             // session 0x1234 opened
        {Block(2, 0, full), "020080"},       // block 0
        {Block(2, 0, full), "020080"},       // the same again: acknowledged again
        {Block(2, 2, full), "02feff"},       // a block skipped: sequence violated
        {Block(2, 0, full), "02ffff"},       // the session is over
        {H("033412"), "033412"},             // an FPGA session
        {Block(3, 0, full), "030080"},       //
        {Block(3, 1, full + "x"), "03feff"}, // more than 256 bytes
        {H("03ff7f"), "03ff7f"},             // session 0x7FFF anew
        {Block(3, 0, full), "030080"},       //
        {Block(3, 1, tail), "030180"},       // the short last block ends it
        {Block(3, 1, tail), "03ffff"},       // so the same again is told the session is over
        {Block(2, 2, full), "02ffff"},       // and so is a block of the other kind
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Request.toHex().left(12).constData());
        EXPECT_EQ(Hex(b.Request(s.Request)), QLatin1String(s.Answer));
    }
    EXPECT_EQ(b.Image[1], full + tail);
    EXPECT_TRUE(b.Complete[1]);
    EXPECT_EQ(b.Image[0], full);
    EXPECT_FALSE(b.Complete[0]);
    EXPECT_EQ(b.Sessions, 3);
    EXPECT_EQ(b.SessionNo, 0x7FFF);
    EXPECT_EQ(b.Repeats, 3);
}

TEST(SimFwZK, Faults) {
    const QByteArray full(256, 'a');
    const struct {
        const char *Name;
        void (*Set)(TSimFwZK &);
        const char *Answers; // to blocks 0, 1, 1, 2
    } cases[] = {
        {"violation at 1", [](TSimFwZK &B) { B.ViolateAt = 1; }, "020080 02feff 02ffff 02ffff"},
        {"end at 1", [](TSimFwZK &B) { B.EndAt = 1; }, "020080 02ffff 02ffff 02ffff"},
        {"another block at 1", [](TSimFwZK &B) { B.OtherAt = 1, B.OtherBlock = 0x155; },
         "020080 025581 020180 020280"},
        {"every acknowledgement lost", [](TSimFwZK &B) { B.DropAcks = 1; }, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TSimFwZK b;
        c.Set(b);
        ASSERT_EQ(Hex(b.Request(H("020100"))), QLatin1String("020100"));
        QList<QByteArray> all;
        for (const int n : {0, 1, 1, 2})
            all += b.Request(Block(2, quint16(n), full));
        EXPECT_EQ(Hex(all), QLatin1String(c.Answers));
    }
    // A share of the acknowledgements lost, the same ones for the same seed.
    const auto lost = [&](quint32 Seed) {
        TSimFwZK b;
        b.DropAcks = 0.1;
        b.Seed = Seed;
        b.Request(H("020100"));
        QString pattern;
        for (quint16 n = 0; n < 1000; ++n)
            pattern += b.Request(Block(2, n, full)).isEmpty() ? u'x' : u'.';
        return pattern;
    };
    const QString a = lost(5);
    EXPECT_EQ(a, lost(5));
    EXPECT_NE(a, lost(6));
    EXPECT_GT(a.count(u'x'), 60);
    EXPECT_LT(a.count(u'x'), 140);
}

// Through the simulator: the modem board of the device with ID 3 at bus address 4 (route 3, 4).
TEST(SimFwZK, AnswersAsDatagrams) {
    TSimChain c;
    c.AddRoot(3, QStringLiteral("A"));
    c.Devices[0].ZK.ZK = TSimZK();
    c.Devices[0].Boards[5] = H("01");
    TDevSim sim(c, QHostAddress::LocalHost);
    TSimFwZK &fw = sim.Chain.Devices[0].ZK.ZK->Fw;
    const auto cs = [](const QByteArray &D) { return D + QByteArray(1, char(SimChecksum(D))); };
    int delay = -1;
    EXPECT_EQ(Hex(sim.Answer(cs(H("0043023412")), delay)), QString::fromLatin1(cs(H("8043023412")).toHex()));
    EXPECT_EQ(delay, 0);
    // Other commands of the board, and other boards, keep their answers.
    EXPECT_EQ(Hex(sim.Answer(cs(H("004301")))), QString::fromLatin1(cs(H("8043010b03")).toHex()));
    EXPECT_EQ(Hex(sim.Answer(cs(H("0053023412")))), QString::fromLatin1(cs(H("805301")).toHex()));
    // A lost acknowledgement is no datagram at all; a slow board says how long it waits.
    fw.DropAcks = 1;
    EXPECT_TRUE(
        sim.Answer(cs(Block(2, 0, QByteArray(256, 'z')).prepend(char(0x43)).prepend('\0'))).isEmpty());
    EXPECT_EQ(fw.Image[0], QByteArray(256, 'z'));
    fw.DelayMs = 900;
    EXPECT_EQ(sim.Answer(cs(H("0043020200")), delay).size(), 1);
    EXPECT_EQ(delay, 900);
}

TEST(SimFwZK, FaultsFromTheChainFile) {
    QString err;
    const TSimChain c = TSimChain::FromJson(
        R"({"id": 3, "name": "A", "modem": {"firmware": {"violate_at": 7, "other_at": 2, "other_block": 300,
            "end_on_last": true, "drop_acks": 0.25, "seed": 9, "delay_ms": 400}}})",
        err);
    ASSERT_EQ(c.Devices.size(), 1) << err.toStdString();
    ASSERT_TRUE(c.Devices[0].ZK.ZK.has_value());
    const TSimFwZK &f = c.Devices[0].ZK.ZK->Fw;
    EXPECT_EQ(f.ViolateAt, 7);
    EXPECT_EQ(f.EndAt, -1);
    EXPECT_EQ(f.OtherAt, 2);
    EXPECT_EQ(f.OtherBlock, 300);
    EXPECT_TRUE(f.EndOnLast);
    EXPECT_DOUBLE_EQ(f.DropAcks, 0.25);
    EXPECT_EQ(f.Seed, 9U);
    EXPECT_EQ(f.DelayMs, 400);
    for (const char *bad : {R"({"id": 3, "modem": {"firmware": {"drop_acks": 2}}})",
                            R"({"id": 3, "modem": {"firmware": {"end_at": "x"}}})",
                            R"({"id": 3, "modem": {"firmware": {"delay_ms": -5}}})"}) {
        SCOPED_TRACE(bad);
        err.clear();
        EXPECT_TRUE(TSimChain::FromJson(bad, err).Devices.isEmpty());
        EXPECT_TRUE(err.startsWith(QStringLiteral("device 3: firmware "))) << err.toStdString();
    }
}
