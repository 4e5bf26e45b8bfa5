// The modem board's side of the firmware write, for the simulator: a session opened by a session
// request, then the image's 256-byte blocks in order, each acknowledged with its number, until the
// short last block ends the session. The board keeps the image written for each kind, so a test can
// compare it with the file. Faults: a block answered with a sequence violation, with the end of the
// session or with another block's number, acknowledgements lost at random, and slow answers.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <random>

class QJsonObject;
class QString;

class TSimFwZK {
public:
    // The command codes: MCU and FPGA image.
    static constexpr quint8 CmdCpu = 0x02;
    static constexpr quint8 CmdFpga = 0x03;
    static constexpr quint16 SeqViolated = 0x7FFE;
    static constexpr quint16 SessionOver = 0x7FFF;
    static constexpr int BlockBytes = 256;
    static constexpr int MaxBlocks = 0x2000; // 2 MB

    static bool Handles(const QByteArray &Payload);
    // The faults of a chain file's "firmware" object (see the program's help); false with Error
    // when a value is wrong.
    bool FromJson(const QJsonObject &O, QString &Error);
    // The answer payloads to one request payload (command code first); empty when the board does
    // not answer (too short a request, or a lost acknowledgement).
    QList<QByteArray> Request(const QByteArray &Payload);

    // Faults: the block with this number (first time it arrives) is answered with a sequence
    // violation, with the end of the session, or acknowledged as block OtherBlock; -1 none. Each
    // fires once.
    int ViolateAt = -1;
    int EndAt = -1;
    int OtherAt = -1;
    int OtherBlock = 0;
    // The last block is answered with the end of the session instead of its number.
    bool EndOnLast = false;
    // Share of block acknowledgements lost (0..1), drawn from Seed.
    double DropAcks = 0;
    quint32 Seed = 1;
    // Every answer of this board waits this long (the simulator's sockets honour it).
    int DelayMs = 0;

    // The images written, by kind (0 MCU, 1 FPGA), and whether the last session of that kind ended
    // with its short last block.
    std::array<QByteArray, 2> Image;
    std::array<bool, 2> Complete{false, false};

    // The session: open, of which kind (command code), its number, the next block expected.
    bool Open = false;
    quint8 Kind = 0;
    quint16 SessionNo = 0;
    int Next = 0;
    // Counters: sessions opened, blocks stored, blocks that came again, acknowledgements lost.
    int Sessions = 0;
    int Stored = 0;
    int Repeats = 0;
    int Dropped = 0;

    // Called when a session ends, by its short last block or by the board (a sequence violation or
    // the end of the session), with the kind (0 MCU, 1 FPGA) and the image that session left.
    std::function<void(int Kind, const QByteArray &Image, bool Complete)> SessionEnded;

private:
    QList<QByteArray> Serve(const QByteArray &Payload);
    static QByteArray Answer(quint8 Cmd, quint16 N, bool Block);
    bool Lose();
    std::mt19937 Rng;
    bool Seeded = false;
};
