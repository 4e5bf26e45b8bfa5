// The modem board's event journal as the board keeps it: a ring of 4096 entries of 6 bytes written
// at LastN, its next write index, wrapping from 4095 to 0. It answers the journal command: a read
// of 2^N entries from an index (only written entries; the ring wraps once it is full), the open
// request (the one entry at 4095, there only once the ring has wrapped) and the clear command. It
// can write new events after every read, as a board does while the monitor reads it, or a burst of
// any size at once.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <array>
#include <functional>
#include <random>

class TSimZKLog {
public:
    static constexpr int Ring = 4096;
    // Clock marker codes in bits 21..26: the clock could not be read, the clock was never set.
    static constexpr quint32 MarkReadFailed = 62;
    static constexpr quint32 MarkNotSet = 63;
    // More than this many entries do not fit one answer datagram.
    static constexpr int MaxAnswerEntries = 1024;

    // The 32-bit clock word of an entry: the board's bus address in bits 28..31 and the clock
    // value (local seconds modulo the four-year period) in bits 0..26.
    static quint32 EntryWord(quint8 BusAddr, quint32 Clock);
    // The clock value of local Unix seconds.
    static quint32 BoardClock(qint64 LocalUnix);
    // The clock value of a marker code.
    static quint32 MarkerClock(quint32 Code);

    void Add(quint32 D, quint16 M);
    void Clear();
    // The answer payload to a journal request (byte 0 the command 9); empty for any other payload.
    // Events written after it are stamped with Present (local Unix seconds), or with Now().
    QByteArray Answer(const QByteArray &Payload);
    QByteArray Answer(const QByteArray &Payload, qint64 Present);

    quint16 LastN() const { return Next; }
    bool Full() const { return Wrapped; }
    // Entries written and still held.
    int Count() const { return Wrapped ? Ring : Next; }
    quint32 Word(int Index) const { return Entries[std::size_t(Index % Ring)].D; }
    quint16 Message(int Index) const { return Entries[std::size_t(Index % Ring)].M; }

    // Count events of the sample's mix written now, stamped one second apart up to At (local Unix
    // seconds); more than the ring overwrites it again.
    void Write(int Count, qint64 At);

    // A read of a full ring answers the whole count, running on from the newest entry into the
    // oldest; with this set it stops at the newest entry, as some firmware does.
    bool StopAtNewest = false;
    // Events written after each read answer, stamped with the present (Now).
    int GrowPerRead = 0;
    // How many answers are followed by those events, counted from the first; -1 for every one.
    // A board writes a burst of events faster than the journal is read, then calms down.
    int GrowAnswers = -1;
    // The present as local Unix seconds (the machine's local clock by default).
    std::function<qint64()> Now;

    // A journal of Count events of every kind (board power of the modem and of the termination
    // boards, receiver activation, transit signal, error rate, input level and receiver rate
    // changes of the three channels, amplifier alarms, unknown codes and boards, and the clock
    // markers), the last one a little before EndLocal. More than 4096 events wrap the ring.
    static TSimZKLog Sample(int Count, qint64 EndLocal, quint32 Seed = 1);
    // A journal from a chain file's "journal" object:
    // {"events": 600, "grow": 0, "grow_answers": -1, "seed": 1}.
    static bool FromJson(const QJsonObject &O, TSimZKLog &Log, QString &Error);

    // One event of the sample's mix, by its position in the sequence.
    static void SampleEvent(std::mt19937 &Rng, int K, quint8 &BusAddr, quint16 &M, bool &Marker);

private:
    struct TEntry {
        quint32 D = 0;
        quint16 M = 0;
    };
    qint64 Present() const;
    void Grow(qint64 At);

    std::array<TEntry, Ring> Entries{};
    quint16 Next = 0;
    bool Wrapped = false;
    qint64 LastStamp = 0;
    int Grown = 0;
    int GrownAnswers = 0;
    std::mt19937 GrowRng{7};
};
