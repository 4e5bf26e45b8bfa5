/*
 * Plays the board's end of a firmware write. Request passes each payload to Serve, which keeps the
 * session state and the image of each kind and returns the acknowledgement. Request then calls
 * SessionEnded when that call closed an open session. Every answer is three bytes built by Answer,
 * and Lose decides with its own generator whether a block acknowledgement goes missing.
 */
#include "SimFwZK.h"

#include <QJsonObject>
#include <QString>

bool TSimFwZK::Handles(const QByteArray &Payload) {
    return !Payload.isEmpty() && (quint8(Payload[0]) == CmdCpu || quint8(Payload[0]) == CmdFpga);
}

// Byte 2 holds the number's high 7 bits, with bit 7 set for a block and clear for a session
// answer. Block 5 of the FPGA gives 03 05 80, and SessionOver gives 03 FF FF.
QByteArray TSimFwZK::Answer(quint8 Cmd, quint16 N, bool Block) {
    QByteArray a(3, '\0');
    a[0] = char(Cmd);
    a[1] = char(N & 0xFF);
    a[2] = char(((N >> 8) & 0x7F) | (Block ? 0x80 : 0));
    return a;
}

// The generator is seeded on first use, after FromJson may have set Seed; with DropAcks at 0
// nothing is drawn.
bool TSimFwZK::Lose() {
    if (DropAcks <= 0) return false;
    if (!Seeded) {
        Rng.seed(Seed);
        Seeded = true;
    }
    if (std::uniform_real_distribution<double>(0, 1)(Rng) >= DropAcks) return false;
    ++Dropped;
    return true;
}

// Only a session request changes Kind, and it leaves Open true. So Kind after Serve is the closed
// session's kind, and a session replaced by a new request is never reported.
QList<QByteArray> TSimFwZK::Request(const QByteArray &Payload) {
    const bool wasOpen = Open;
    QList<QByteArray> answers = Serve(Payload);
    if (wasOpen && !Open && SessionEnded) {
        const std::size_t k = Kind == CmdFpga ? 1 : 0;
        SessionEnded(int(k), Image[k], Complete[k]);
    }
    return answers;
}

QList<QByteArray> TSimFwZK::Serve(const QByteArray &Payload) {
    if (Payload.size() < 3 || !Handles(Payload)) return {};
    const quint8 cmd = quint8(Payload[0]);
    const quint8 b2 = quint8(Payload[2]);
    // The number is 15 bits, low byte first; bit 7 of byte 2 tells a block from a session request.
    const quint16 n = quint16(quint8(Payload[1]) | (b2 & 0x7F) << 8);
    const int k = cmd == CmdFpga ? 1 : 0;

    if ((b2 & 0x80) == 0) {
        // A session request: a new write of this kind from block 0.
        Open = true;
        Kind = cmd;
        SessionNo = n;
        Next = 0;
        ++Sessions;
        // Only the image of the requested kind is cleared, so the other kind's last image stays.
        Image[std::size_t(k)].clear();
        Complete[std::size_t(k)] = false;
        return {Answer(cmd, n, false)};
    }

    const QByteArray data = Payload.mid(3);
    if (!Open || cmd != Kind) {
        // No session of this kind, or it ended with its last block: the session is over (also
        // for the last block sent again when its acknowledgement was lost).
        if (n == Next - 1) ++Repeats;
        return {Answer(cmd, SessionOver, true)};
    }
    // This is checked before the order rule, so a resent previous block is not a violation, and
    // its data is not stored again.
    if (n == Next - 1) {
        // The acknowledgement was lost, or the monitor sent the block again: it is acknowledged again.
        ++Repeats;
        // The repeated acknowledgement can be lost again.
        if (Lose()) return {};
        return {Answer(cmd, n, true)};
    }
    // A block out of order, over 256 bytes or past block 0x1FFF closes the session unstored, and
    // the hook gets the image so far with Complete false.
    if (n != Next || data.size() > BlockBytes || n >= MaxBlocks) {
        Open = false;
        return {Answer(cmd, SeqViolated, true)};
    }
    // ViolateAt and EndAt fire before the block is stored and reset to -1, so each fires once.
    if (n == ViolateAt) {
        ViolateAt = -1;
        Open = false;
        return {Answer(cmd, SeqViolated, true)};
    }
    if (n == EndAt) {
        EndAt = -1;
        Open = false;
        return {Answer(cmd, SessionOver, true)};
    }
    QByteArray &img = Image[std::size_t(k)];
    img.truncate(qsizetype(n) * BlockBytes);
    img.append(data);
    ++Stored;
    ++Next;
    // The short last block ends the session.
    const bool last = data.size() < BlockBytes;
    // A 600-byte image arrives as blocks 0 and 1 of 256 bytes and block 2 of 88 bytes, which ends
    // the session; an image of whole blocks needs an empty block to end it.
    if (last) {
        Complete[std::size_t(k)] = true;
        Open = false;
    }
    // An OtherAt answer comes after the block is stored and is never lost.
    if (n == OtherAt) {
        OtherAt = -1;
        return {Answer(cmd, quint16(OtherBlock), true)};
    }
    // A lost acknowledgement still leaves the block stored and Next advanced, so a resend is met
    // as a repeat.
    if (Lose()) return {};
    if (last && EndOnLast) return {Answer(cmd, SessionOver, true)};
    return {Answer(cmd, n, true)};
}

// Absent keys keep their current values. A present key of the wrong JSON type or out of range
// fails with Error, possibly after earlier keys were already set. seed and end_on_last are taken
// without checks.
bool TSimFwZK::FromJson(const QJsonObject &O, QString &Error) {
    for (const auto &[key, field] : {std::pair{"violate_at", &ViolateAt},
                                     {"end_at", &EndAt},
                                     {"other_at", &OtherAt},
                                     {"other_block", &OtherBlock}}) {
        const QJsonValue v = O.value(QLatin1String(key));
        if (v.isUndefined()) continue;
        const int n = v.toInt(-2);
        if (!v.isDouble() || n < -1 || n > 0x7FFF) {
            Error = QStringLiteral("firmware %1 must be -1..32767").arg(QLatin1String(key));
            return false;
        }
        *field = n;
    }
    const QJsonValue delay = O.value(QStringLiteral("delay_ms"));
    if (!delay.isUndefined()) {
        if (!delay.isDouble() || delay.toInt(-1) < 0 || delay.toInt(-1) > 60000) {
            Error = QStringLiteral("firmware delay_ms must be 0..60000");
            return false;
        }
        DelayMs = delay.toInt();
    }
    const QJsonValue drop = O.value(QStringLiteral("drop_acks"));
    if (!drop.isUndefined()) {
        if (!drop.isDouble() || drop.toDouble() < 0 || drop.toDouble() > 1) {
            Error = QStringLiteral("firmware drop_acks must be 0..1");
            return false;
        }
        DropAcks = drop.toDouble();
    }
    Seed = quint32(O.value(QStringLiteral("seed")).toInteger(Seed));
    EndOnLast = O.value(QStringLiteral("end_on_last")).toBool(EndOnLast);
    return true;
}
