/*
 * Keeps the modem board's event journal in a ring of entries, each a 32-bit clock word and a
 * 16-bit message. Sample fills a new ring with a fixed opening sequence followed by seeded random
 * events, spacing their stamps by random gaps so that the last lands one minute before the end
 * time. Answer serves the journal command: it returns entries from the requested index in ring
 * order, or clears the ring, and then calls Grow, which may Write more events from GrowRng. Sample
 * seeds GrowRng and sets LastStamp, so that later growth continues from where the sample ends.
 */
#include "SimZKLog.h"

#include <QDateTime>
#include <algorithm>
#include <vector>

namespace {
constexpr quint8 CmdJournal = 0x09;
// 1461 × 86400 seconds; the board's clock value wraps at this period, and since it is below 2^27
// (134217728) every value fits the 27 bits that EntryWord keeps.
constexpr qint64 ClockPeriod = 126230400; // 1461 days
constexpr quint8 BusModem = 4;
constexpr quint8 BusAmp1 = 10;
constexpr quint8 BusAmp2 = 12;

// The message word of a channel event: the channel 1..3 goes in bits 14..15 above the code, e.g. K
// 2 and C 0x21 give 0x8021.
quint16 Channel(int K, quint16 C) {
    return quint16(K << 14 | C);
}

// The sequence every sample starts with: power-up before the clock was set, then one event of
// every kind, so that even a short journal shows them all.
struct TFixedEvent {
    quint8 Bus;
    quint16 M;
    quint32 Marker; // 0: a clock value
};
// Sample takes entry K of this table for its Kth event; a nonzero Marker replaces that event's
// clock value with the given marker code.
constexpr TFixedEvent Opening[] = {
    {BusModem, 1, TSimZKLog::MarkNotSet},
    {5, 1, TSimZKLog::MarkNotSet},
    {6, 1, TSimZKLog::MarkNotSet},
    {7, 1, TSimZKLog::MarkNotSet},
    {BusAmp1, 0x0000, 0},
    {BusAmp2, 0x0004, 0},
    {BusModem, 0x4001, 0},
    {BusModem, 0x8001, 0},
    {BusModem, 0xC003, 0},
    {BusModem, 0x4088, 0},
    {BusModem, 0x80A6, 0},
    {BusModem, 0x4021, 0},
    {BusModem, 0x8031, 0},
    {BusModem, 0xC00A, 0},
    {BusModem, 0x400D, 0},
    {BusModem, 0xC002, 0},
    {BusModem, 0x4000, 0},
    {BusModem, 0x8050, 0}, // a channel event of no known kind
    {BusAmp1, 0x001E, 0},
    {BusAmp2, 0x0023, 0}, // alarm A1 with the bits the monitor ignores
    {5, 0, 0},
    {5, 1, 0},
    {6, 0x0002, 0}, // a termination board code of no known kind
    {BusModem, 0x2000, 0},
    {8, 0x0001, 0},  // the receiver filter reports nothing the monitor knows
    {9, 0x0101, 0},  // a bus address of no slot
    {14, 0x0001, 0}, // the power supply
    {BusModem, 0, TSimZKLog::MarkReadFailed},
    {BusModem, 1, TSimZKLog::MarkReadFailed},
    {BusModem, 0, 0},
    {BusModem, 1, 0},
};
// From this position on, Sample's events and all of Write's come from the random mix.
constexpr int OpeningCount = int(sizeof(Opening) / sizeof(Opening[0]));
} // namespace

quint32 TSimZKLog::EntryWord(quint8 BusAddr, quint32 Clock) {
    // Only the low 4 bits of the bus address and the low 27 bits of the clock are kept, and bit 27
    // is left clear; e.g. bus 4 with clock 100 gives 0x40000064.
    return quint32(BusAddr & 0x0F) << 28 | (Clock & 0x7FFFFFF);
}

quint32 TSimZKLog::BoardClock(qint64 LocalUnix) {
    // C++ % keeps the sign of the dividend, so a time before 1970 gives a negative remainder,
    // which is moved into 0..ClockPeriod−1 here.
    qint64 r = LocalUnix % ClockPeriod;
    if (r < 0) r += ClockPeriod;
    return quint32(r);
}

quint32 TSimZKLog::MarkerClock(quint32 Code) {
    // The code lands in bits 21..26 and the low 21 bits are left free for a filler; MarkReadFailed
    // 62 gives 0x7C00000.
    return (Code & 0x3F) << 21;
}

void TSimZKLog::Add(quint32 D, quint16 M) {
    // Writes at Next and advances it modulo Ring; the step from 4095 to 0 marks the ring as
    // wrapped until Clear, and from then on each Add overwrites the oldest entry.
    Entries[Next] = {D, M};
    Next = quint16((Next + 1) % Ring);
    if (Next == 0) Wrapped = true;
}

void TSimZKLog::Clear() {
    Entries.fill({});
    Next = 0;
    Wrapped = false;
}

qint64 TSimZKLog::Present() const {
    // A set Now hook wins; otherwise the local date and time are re-read as if they were UTC, so
    // the result counts local wall-clock seconds since 1970 rather than true Unix time.
    if (Now) return Now();
    const QDateTime n = QDateTime::currentDateTime();
    return QDateTime(n.date(), n.time(), Qt::UTC).toSecsSinceEpoch();
}

void TSimZKLog::SampleEvent(std::mt19937 &Rng, int K, quint8 &BusAddr, quint16 &M, bool &Marker) {
    Marker = false;
    // A position inside the opening table gives its fixed event and draws nothing from Rng.
    if (K >= 0 && K < OpeningCount) {
        BusAddr = Opening[K].Bus;
        M = Opening[K].M;
        Marker = Opening[K].Marker != 0;
        return;
    }
    const auto pick = [&Rng](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); };
    // kind picks a band by percentage: 20, 15, 15, 15, 13, 10, 4, 4 and 2, the last band being
    // clock markers; ch is drawn every time, even for bands that do not use it.
    const int kind = pick(0, 99);
    const int ch = pick(1, 3);
    if (kind < 20) {
        BusAddr = BusModem; // receiver activation and transit signal
        M = Channel(ch, quint16(pick(0, 3)));
    } else if (kind < 35) {
        BusAddr = BusModem;
        M = Channel(ch, quint16(pick(8, 13)));
    } else if (kind < 50) {
        BusAddr = BusModem;
        M = Channel(ch, quint16(pick(0x20, 0x31)));
    } else if (kind < 65) {
        BusAddr = BusModem;
        M = Channel(ch, quint16(pick(0x80, 0xA6)));
    } else if (kind < 78) {
        BusAddr = pick(0, 1) ? BusAmp1 : BusAmp2;
        // Amplifier messages keep only the low 6 bits of a random byte, 0..0x3F.
        M = quint16(pick(0, 0xFF) & 0x3F);
    } else if (kind < 88) {
        BusAddr = quint8(pick(5, 7));
        // Termination boards report 0 or 1 in eight draws of ten, and a code 2..0x1F otherwise.
        M = quint16(pick(0, 9) < 8 ? pick(0, 1) : pick(2, 0x1F));
    } else if (kind < 92) {
        BusAddr = BusModem;
        M = quint16(pick(0, 1));
    } else if (kind < 96) {
        BusAddr = BusModem;
        // Either 2..0x3FFF with no channel bits, or 0xD000..0xFFFF, which is channel 3 with a code
        // of 0x1000 or more.
        M = quint16(pick(0, 1) ? pick(2, 0x3FFF) : pick(0xD000, 0xFFFF));
    } else if (kind < 98) {
        // Half the time bus 8, otherwise any bus address 0..15, each with any 16-bit message.
        BusAddr = quint8(pick(0, 1) ? 8 : pick(0, 15));
        M = quint16(pick(0, 0xFFFF));
    } else {
        BusAddr = BusModem;
        M = quint16(pick(0, 1));
        Marker = true;
    }
}

TSimZKLog TSimZKLog::Sample(int Count, qint64 EndLocal, quint32 Seed) {
    TSimZKLog log;
    std::mt19937 rng(Seed);
    const auto pick = [&rng](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(rng); };
    // All gaps are drawn before any stamp so that their sum is known: the first event sits at
    // EndLocal − 60 − span + the first gap, and the last exactly at EndLocal − 60; a negative
    // Count gives no events.
    std::vector<int> gaps(std::size_t(std::max(Count, 0)));
    qint64 span = 0;
    for (int &g : gaps) {
        g = pick(20, 1800);
        span += g;
    }
    qint64 at = EndLocal - 60 - span;
    for (int k = 0; k < Count; ++k) {
        at += gaps[std::size_t(k)];
        quint8 bus = 0;
        quint16 m = 0;
        bool marker = false;
        SampleEvent(rng, k, bus, m, marker);
        quint32 clock = BoardClock(at);
        if (marker) {
            // An opening marker uses its own code (MarkNotSet for the first four entries), while a
            // random marker always uses MarkReadFailed; the low 21 bits get a random filler.
            const quint32 code = k < OpeningCount && Opening[k].Marker ? Opening[k].Marker : MarkReadFailed;
            clock = MarkerClock(code) | quint32(pick(0, 0x1FFFFF));
        }
        quint32 d = EntryWord(bus, clock);
        // Bit 27 carries nothing the monitor reads.
        if (pick(0, 15) == 0) d |= 1u << 27;
        log.Add(d, m);
    }
    // Write's first stamp then falls at least one second after the last sample; GrowRng draws from
    // a stream of its own, seeded with Seed + 1.
    log.LastStamp = EndLocal - 60;
    log.GrowRng.seed(Seed + 1);
    return log;
}

void TSimZKLog::Grow(qint64 At) {
    // No growth when GrowPerRead is 0 or less; with GrowAnswers ≥ 0 only the first GrowAnswers
    // answers grow the ring, e.g. GrowAnswers 1 writes a single burst after the first answer.
    if (GrowPerRead <= 0) return;
    if (GrowAnswers >= 0 && GrownAnswers >= GrowAnswers) return;
    ++GrownAnswers;
    Write(GrowPerRead, At);
}

void TSimZKLog::Write(int Count, qint64 At) {
    for (int i = 0; i < Count; ++i) {
        // Stamps strictly increase: each is one past the previous unless At is later, so a burst
        // of 3 at At 1000 after LastStamp 999 gets 1000, 1001 and 1002.
        LastStamp = std::max(LastStamp + 1, At);
        quint8 bus = 0;
        quint16 m = 0;
        bool marker = false;
        // Positions start past the opening table, so grown events are always random ones; Grown
        // carries the position across calls.
        SampleEvent(GrowRng, OpeningCount + Grown++, bus, m, marker);
        Add(EntryWord(bus, marker ? MarkerClock(MarkReadFailed) : BoardClock(LastStamp)), m);
    }
}

QByteArray TSimZKLog::Answer(const QByteArray &Payload) {
    return Answer(Payload, Present());
}

QByteArray TSimZKLog::Answer(const QByteArray &Payload, qint64 At) {
    // Only command 9 is answered; a 1- or 2-byte payload reads with index 0 and code 0, which is
    // one entry from slot 0.
    if (Payload.isEmpty() || quint8(Payload[0]) != CmdJournal) return {};
    int index = 0, code = 0;
    if (Payload.size() >= 3) {
        // Index is 12 bits: byte 1 gives the low 8 and the low nibble of byte 2 the high 4, while
        // the high nibble of byte 2 is N for 2^N entries; e.g. bytes 09 10 32 give index 0x210 and
        // eight entries.
        index = quint8(Payload[1]) | (quint8(Payload[2]) & 0x0F) << 8;
        code = quint8(Payload[2]) >> 4;
    }
    const auto head = [this](int First) {
        // The header is the command byte followed by 3 little-endian bytes holding the first index
        // in bits 0..11 and Next in bits 12..23, so every answer carries the current write
        // position.
        const quint32 h = quint32(First) | quint32(Next) << 12;
        QByteArray a(1, char(CmdJournal));
        for (int i = 0; i < 3; ++i)
            a.append(char(h >> (8 * i)));
        return a;
    };
    // Index 0xFFF with code 0xF is the clear command: the ring is emptied, the header (Next now 0)
    // is the whole answer, and no growth follows.
    if (index == 0xFFF && code == 0xF) {
        Clear();
        return head(index);
    }
    QByteArray a = head(index);
    // Code 15 would ask for 32768 entries; the cap keeps the answer to 1024 × 6 bytes plus the
    // 4-byte header.
    int count = std::min(1 << code, MaxAnswerEntries);
    // Entries from the index up to the newest one, in ring order.
    if (Wrapped && StopAtNewest) count = std::min(count, (Next - 1 - index + 2 * Ring) % Ring + 1);
    for (int j = 0; j < count; ++j) {
        const int idx = index + j;
        // Before the ring wraps, reading stops at the first unwritten slot, so an index at or past
        // Next yields the header alone; after wrapping, idx % Ring runs from 4095 on into slot 0.
        if (!Wrapped && idx >= Next) break;
        const TEntry &e = Entries[std::size_t(idx % Ring)];
        for (int i = 0; i < 4; ++i)
            a.append(char(e.D >> (8 * i)));
        a.append(char(e.M & 0xFF));
        a.append(char(e.M >> 8));
    }
    // Events grown here appear only in later reads; the header already built still shows the old
    // Next.
    Grow(At);
    return a;
}

bool TSimZKLog::FromJson(const QJsonObject &O, TSimZKLog &Log, QString &Error) {
    // Missing keys take their defaults: no events, no growth, growth after every answer, and seed
    // 1.
    const int events = O.value(QStringLiteral("events")).toInt(0);
    const int grow = O.value(QStringLiteral("grow")).toInt(0);
    const int growAnswers = O.value(QStringLiteral("grow_answers")).toInt(-1);
    const int seed = O.value(QStringLiteral("seed")).toInt(1);
    if (events < 0 || events > 1000000) {
        Error = QStringLiteral("zklog events must be 0..1000000");
        return false;
    }
    // Up to more than twice the ring, so that one burst can overwrite every entry the monitor
    // holds (grow_answers 1 writes it once, right after the open answer).
    if (grow < 0 || grow > 10000) {
        Error = QStringLiteral("zklog grow must be 0..10000");
        return false;
    }
    if (growAnswers < -1) {
        Error = QStringLiteral("zklog grow_answers must be -1 (every answer) or more");
        return false;
    }
    // A default log supplies the present through the machine clock; Log is overwritten whole, so
    // any Now hook it held is not kept.
    TSimZKLog probe;
    Log = Sample(events, probe.Present(), quint32(seed));
    Log.GrowPerRead = grow;
    Log.GrowAnswers = growAnswers;
    return true;
}
