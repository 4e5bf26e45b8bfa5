// The simulated modem journal: its ring, the answers to the journal command, the clear command,
// events written while it is read, the sample journal's mix, and the journal behind a board of a
// simulated device.
#include "DevSim.h"
#include "SimZKLog.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <set>

namespace {
QByteArray H(const char *Hex) {
    return QByteArray::fromHex(Hex);
}
QByteArray Read(int Index, int Code) {
    QByteArray p(1, '\x09');
    p.append(char(Index & 0xFF));
    p.append(char((Index >> 8 & 0x0F) | Code << 4));
    return p;
}
struct TAns {
    int First, LastN;
    QList<quint16> M; // message codes of the entries
};
TAns Parse(const QByteArray &A) {
    TAns r{};
    EXPECT_GE(A.size(), 4);
    EXPECT_EQ(quint8(A[0]), 9);
    EXPECT_EQ((A.size() - 4) % 6, 0);
    const quint32 h = quint32(quint8(A[1])) | quint32(quint8(A[2])) << 8 | quint32(quint8(A[3])) << 16;
    r.First = int(h & 0xFFF);
    r.LastN = int(h >> 12);
    for (qsizetype i = 4; i + 6 <= A.size(); i += 6)
        r.M.append(quint16(quint8(A[i + 4]) | quint8(A[i + 5]) << 8));
    return r;
}
// Count entries whose message code is their write number.
TSimZKLog Numbered(int Count) {
    TSimZKLog log;
    for (int k = 0; k < Count; ++k)
        log.Add(TSimZKLog::EntryWord(4, quint32(k)), quint16(k));
    return log;
}
QList<quint16> Span(int From, int Count) {
    QList<quint16> r;
    for (int i = 0; i < Count; ++i)
        r.append(quint16(From + i));
    return r;
}
} // namespace

TEST(SimZKLog, EntryBytesAsTheBoardSendsThem) {
    TSimZKLog log;
    log.Add(TSimZKLog::EntryWord(4, 0x0123456), 0xC00A);
    EXPECT_EQ(log.Answer(Read(0, 0)), H("09"
                                        "001000"
                                        "56341240"
                                        "0ac0"));
    EXPECT_EQ(TSimZKLog::EntryWord(12, 0xFFFFFFFF), 0xC7FFFFFFu);
    EXPECT_EQ(TSimZKLog::MarkerClock(63), 63u << 21);
    EXPECT_EQ(TSimZKLog::BoardClock(126230400 + 5), 5u);
    EXPECT_EQ(TSimZKLog::BoardClock(-1), 126230399u);
    // Not a journal request: no answer of its own.
    EXPECT_TRUE(log.Answer(H("08")).isEmpty());
    EXPECT_TRUE(log.Answer({}).isEmpty());
}

TEST(SimZKLog, ReadsOfARingNotWrappedAndOfAFullOne) {
    TSimZKLog fresh = Numbered(100);
    const struct {
        int Index, Code;
        QList<quint16> Want;
    } notWrapped[] = {
        {4095, 0, {}}, // the open request: 4095 not written yet
        {0, 5, Span(0, 32)},
        {90, 5, Span(90, 10)}, // stops at the write index
        {100, 3, {}},
    };
    for (const auto &c : notWrapped) {
        const TAns a = Parse(fresh.Answer(Read(c.Index, c.Code)));
        EXPECT_EQ(a.First, c.Index);
        EXPECT_EQ(a.LastN, 100);
        EXPECT_EQ(a.M, c.Want) << c.Index;
    }
    TSimZKLog full = Numbered(4100);
    ASSERT_TRUE(full.Full());
    ASSERT_EQ(full.LastN(), 4);
    EXPECT_EQ(Parse(full.Answer(Read(4095, 0))).M, QList<quint16>({4095}));
    QList<quint16> wrap = Span(4090, 6);
    wrap += Span(4096, 4); // indexes 0..3, written the second time round
    wrap += Span(4, 22);
    EXPECT_EQ(Parse(full.Answer(Read(4090, 5))).M, wrap);
    // At most one datagram's worth, whatever the count code.
    EXPECT_EQ(Parse(full.Answer(Read(0, 14))).M.size(), TSimZKLog::MaxAnswerEntries);
    // A board that stops at its newest entry (index 3, the write number 4099).
    full.StopAtNewest = true;
    const struct {
        int Index, Code;
        QList<quint16> Want;
    } toNewest[] = {
        {4095, 0, {4095}},
        {4090, 5, Span(4090, 6) + Span(4096, 4)},
        {3, 7, {4099}},
        {4, 2, Span(4, 4)}, // the oldest entry, with the whole ring ahead
    };
    for (const auto &c : toNewest)
        EXPECT_EQ(Parse(full.Answer(Read(c.Index, c.Code))).M, c.Want) << c.Index;
}

TEST(SimZKLog, ClearEmptiesTheRing) {
    TSimZKLog log = Numbered(5000);
    const TAns a = Parse(log.Answer(H("09ffff")));
    EXPECT_EQ(a.LastN, 0);
    EXPECT_TRUE(a.M.isEmpty());
    EXPECT_FALSE(log.Full());
    EXPECT_EQ(log.Count(), 0);
    EXPECT_TRUE(Parse(log.Answer(Read(4095, 0))).M.isEmpty());
}

TEST(SimZKLog, EventsWrittenWhileReading) {
    TSimZKLog log = Numbered(10);
    qint64 now = 1'700'000'000;
    log.Now = [&now] { return now; };
    log.GrowPerRead = 3;
    EXPECT_EQ(Parse(log.Answer(Read(0, 0))).LastN, 10);
    EXPECT_EQ(log.LastN(), 13);
    now += 60;
    EXPECT_EQ(Parse(log.Answer(Read(0, 0))).LastN, 13);
    EXPECT_EQ(log.LastN(), 16);
    // Stamped with the present, each a second after the one before at least.
    EXPECT_EQ(log.Word(15) & 0x7FFFFFF, TSimZKLog::BoardClock(now + 2) & 0x7FFFFFF);

    // A burst: only the first answers are followed by new events; a clear is no read.
    TSimZKLog burst = Numbered(10);
    burst.Now = [] { return 1'700'000'000; };
    burst.GrowPerRead = 40;
    burst.GrowAnswers = 2;
    EXPECT_EQ(Parse(burst.Answer(Read(4095, 0))).LastN, 10);
    EXPECT_EQ(Parse(burst.Answer(Read(0, 5))).LastN, 50);
    EXPECT_EQ(Parse(burst.Answer(Read(0, 5))).LastN, 90);
    EXPECT_EQ(Parse(burst.Answer(Read(0, 5))).LastN, 90);
    EXPECT_EQ(burst.LastN(), 90);
}

TEST(SimZKLog, SampleHoldsEveryKindOfEvent) {
    const qint64 end = 1'700'000'000;
    const TSimZKLog log = TSimZKLog::Sample(300, end, 5);
    ASSERT_EQ(log.Count(), 300);
    std::set<QString> kinds;
    qint64 last = -1;
    for (int i = 0; i < log.Count(); ++i) {
        const quint32 d = log.Word(i);
        const quint16 m = log.Message(i);
        const int bus = int(d >> 28);
        const quint32 t = d & 0x7FFFFFF;
        const quint32 marker = t >> 21;
        if (marker == 62 || marker == 63) {
            kinds.insert(QStringLiteral("marker %1").arg(marker));
        } else {
            EXPECT_GE(qint64(t), last) << i; // in the order written
            last = t;
        }
        if (bus == 4 && m >= 0x4000 && m <= 0xCFFF) {
            const int c = m & 0x3FFF;
            kinds.insert(QStringLiteral("channel %1").arg(m >> 14));
            kinds.insert(c <= 3                   ? QStringLiteral("state")
                         : c >= 8 && c <= 13      ? QStringLiteral("error rate")
                         : c >= 0x20 && c <= 0x31 ? QStringLiteral("level")
                         : c >= 0x80 && c <= 0xA6 ? QStringLiteral("rate")
                                                  : QStringLiteral("unknown channel event"));
        } else if (bus == 4) {
            kinds.insert(m <= 1 ? QStringLiteral("modem power") : QStringLiteral("unknown modem code"));
        } else if (bus >= 5 && bus <= 7) {
            kinds.insert(m <= 1 ? QStringLiteral("termination power")
                                : QStringLiteral("unknown termination code"));
        } else if (bus == 10 || bus == 12) {
            kinds.insert((m & 0x1E) ? QStringLiteral("alarms") : QStringLiteral("no alarms"));
        } else {
            kinds.insert(QStringLiteral("other board"));
        }
    }
    for (const char *k :
         {"marker 62", "marker 63", "channel 1", "channel 2", "channel 3", "state", "error rate", "level",
          "rate", "unknown channel event", "modem power", "unknown modem code", "termination power",
          "unknown termination code", "alarms", "no alarms", "other board"})
        EXPECT_TRUE(kinds.count(QString::fromLatin1(k))) << k;
    EXPECT_LT(qint64(log.Word(299) & 0x7FFFFFF), qint64(TSimZKLog::BoardClock(end)));
    // Beyond the ring it wraps.
    EXPECT_TRUE(TSimZKLog::Sample(5000, end).Full());
}

TEST(SimZKLog, ChainFileObject) {
    const struct {
        const char *Json;
        bool Ok;
        int Count, Grow, GrowAnswers;
    } cases[] = {
        {R"({"events": 600, "grow": 2})", true, 600, 2, -1},
        {R"({"events": 5000, "grow": 40, "grow_answers": 8})", true, 4096, 40, 8},
        {R"({})", true, 0, 0, -1},
        {R"({"events": -1})", false, 0, 0, -1},
        // One burst of more than two rings, right after the open answer.
        {R"({"events": 5000, "grow": 10000, "grow_answers": 1})", true, 4096, 10000, 1},
        {R"({"grow": 10001})", false, 0, 0, -1},
        {R"({"grow": 1, "grow_answers": -2})", false, 0, 0, -1},
    };
    for (const auto &c : cases) {
        TSimZKLog log;
        QString error;
        EXPECT_EQ(TSimZKLog::FromJson(QJsonDocument::fromJson(c.Json).object(), log, error), c.Ok) << c.Json;
        if (!c.Ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(log.Count(), c.Count);
        EXPECT_EQ(log.GrowPerRead, c.Grow);
        EXPECT_EQ(log.GrowAnswers, c.GrowAnswers);
    }
}

TEST(SimZKLog, BehindTheModemBoardOfASimulatedDevice) {
    // The preset's modem board keeps a journal of a few hundred events.
    TDevSim preset(TSimChain::Preset(2), QHostAddress::LocalHost);
    QByteArray open = H("0041"
                        "09ff0f");
    open.append(char(SimChecksum(open)));
    const QList<QByteArray> opened = preset.Answer(open);
    ASSERT_EQ(opened.size(), 1);
    const TAns o = Parse(opened[0].mid(2, opened[0].size() - 3));
    EXPECT_EQ(o.LastN, 400);
    EXPECT_TRUE(o.M.isEmpty());

    // A board of fixed payload hands its journal requests to the board handler.
    TSimChain chain;
    chain.AddRoot(1, QStringLiteral("A"));
    chain.Devices[0].Boards[4] = H("0100");
    TDevSim sim(chain, QHostAddress::LocalHost);
    TSimZKLog log = Numbered(40);
    sim.BoardHandler = [&log](TSimDevice &, quint8 Addr, const QByteArray &P) {
        return Addr == 4 ? log.Answer(P) : QByteArray();
    };
    // 00, the route 1 then bus address 4, the read of 8 entries from index 36, the checksum.
    QByteArray req = H("0041"
                       "092430");
    req.append(char(SimChecksum(req)));
    const QList<QByteArray> out = sim.Answer(req);
    ASSERT_EQ(out.size(), 1);
    const QByteArray &a = out[0];
    ASSERT_TRUE(SimChecksumOk(a));
    EXPECT_EQ(a.left(2), H("8041"));
    const TAns ans = Parse(a.mid(2, a.size() - 3));
    EXPECT_EQ(ans.First, 0x024);
    EXPECT_EQ(ans.M, Span(36, 4));
}
