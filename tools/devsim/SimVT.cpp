/*
 * Simulates the termination boards of one device. Small helpers write big-endian words. TSimFlash
 * keeps a sparse 1 MB memory in 4 KB pages. InitMemory seeds each board's memory with a settings
 * block, a seeded firmware image and its descriptor. Answer dispatches a request on its first
 * byte: info, a line state that advances counters on every read, an uptime reset, a loop mode
 * query, or a flash read or write with the configured faults. Boards come from a chain file's JSON
 * through ReadSimVT or from PresetSimVT, and both set a board's fields before calling InitMemory,
 * which reads them.
 */
#include "SimVT.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

namespace {
// Stores V high byte first at At and At + 1, so B must already be long enough.
void PutWord(QByteArray &B, int At, quint16 V) {
    B[At] = char(V >> 8);
    B[At + 1] = char(V & 0xFF);
}
// 32 bits, high byte first: 0x01020304 becomes 01 02 03 04.
void PutDWord(QByteArray &B, int At, quint32 V) {
    for (int i = 0; i < 4; ++i)
        B[At + i] = char((V >> (24 - 8 * i)) & 0xFF);
}
QByteArray Word(quint16 V) {
    QByteArray b(2, '\0');
    PutWord(b, 0, V);
    return b;
}
QByteArray DWord(quint32 V) {
    QByteArray b(4, '\0');
    PutDWord(b, 0, V);
    return b;
}
// A P of 0 or below never fires and 1 or above always fires, and neither draws from Rng, so a
// fault share of 0 leaves the random sequence untouched.
bool Chance(std::mt19937 &Rng, double P) {
    if (P <= 0) return false;
    if (P >= 1) return true;
    return std::uniform_real_distribution<double>(0, 1)(Rng) < P;
}
constexpr quint32 CfgAddr = 0xE0000;
constexpr quint32 DescAddr = 0x7E000;

// A pseudo-random image of Len bytes.
QByteArray Image(int Len, quint32 Seed) {
    // The same Seed always gives the same bytes, so an image and its CRC-16 can be rebuilt from
    // the seed alone. Only the low byte of each draw is kept.
    std::mt19937 g(Seed);
    QByteArray b(Len, '\0');
    for (char &c : b)
        c = char(g() & 0xFF);
    return b;
}
} // namespace

// Works bit by bit, least significant first: each byte is XORed into Crc, then eight right shifts
// follow, XORing 0x8C in whenever the dropped bit was 1. Empty Data returns Crc unchanged, so
// passing an earlier result continues a running check.
quint8 SimCrc8(const QByteArray &Data, quint8 Crc) {
    for (const char ch : Data) {
        Crc = quint8(Crc ^ quint8(ch));
        for (int k = 0; k < 8; ++k)
            Crc = (Crc & 1) ? quint8((Crc >> 1) ^ 0x8C) : quint8(Crc >> 1);
    }
    return Crc;
}

// The same bit-serial scheme as SimCrc8, over 16 bits with 0xA001.
quint16 SimCrc16(const QByteArray &Data, quint16 Crc) {
    for (const char ch : Data) {
        Crc = quint16(Crc ^ quint8(ch));
        for (int k = 0; k < 8; ++k)
            Crc = (Crc & 1) ? quint16((Crc >> 1) ^ 0xA001) : quint16(Crc >> 1);
    }
    return Crc;
}

// Layout: the 7-byte tag, Hw cut or padded to 2 and Ver to 3 ("1" becomes "10", "2110" becomes
// "211"), a zero, the block count, 512, two zero bytes, and the CRC-16 of the data, all words
// big-endian, then the data and the end tag. Blocks 2 gives 21 + 1024 + 7 = 1052 bytes.
QByteArray SimQrbFile(int Blocks, const QByteArray &Hw, const QByteArray &Ver, quint32 Seed) {
    const QByteArray data = Image(Blocks * 512, Seed);
    QByteArray f =
        QByteArrayLiteral("E5BVT53") + Hw.leftJustified(2, '0', true) + Ver.leftJustified(3, '0', true);
    f += char(0);
    f += Word(quint16(Blocks));
    f += Word(512);
    f += QByteArray(2, '\0');
    f += Word(SimCrc16(data));
    f += data;
    f += QByteArrayLiteral("VT53END");
    return f;
}

// Bytes at or past Size are left out, so the result can be shorter than Len. Pages never written
// read as 0xFF without being created.
QByteArray TSimFlash::Read(quint32 Addr, quint32 Len) const {
    QByteArray r;
    r.reserve(qsizetype(Len));
    for (quint32 a = Addr; a < Addr + Len && a < Size; ++a) {
        const auto it = Pages.find(a / Page);
        r.append(it == Pages.end() ? char(0xFF) : it->second[qsizetype(a % Page)]);
    }
    return r;
}

// Stops at the first address at or past Size and keeps what was already written. A page is
// created, filled with 0xFF, only on its first write, so the map holds only touched pages.
void TSimFlash::Write(quint32 Addr, const QByteArray &Bytes) {
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        const quint32 a = Addr + quint32(i);
        if (a >= Size) return;
        QByteArray &p = Pages[a / Page];
        if (p.isEmpty()) p = QByteArray(Page, char(0xFF));
        p[qsizetype(a % Page)] = Bytes[i];
    }
}

// Null when no board sits at Addr. The pointer stays valid while that key remains, since std::map
// does not move its elements.
TSimVTBoard *TSimVTBoards::Board(quint8 Addr) {
    const auto it = Boards.find(Addr);
    return it == Boards.end() ? nullptr : &it->second;
}

// Reads Service, Analog, Voice8k, Voice2, PoE, Mods and the version, so it must run after those
// fields are set.
void TSimVTBoard::InitMemory(quint8 DevId, bool Blank) {
    if (!Blank) {
        // 32-byte settings block. Bytes not set below keep 0x1F.
        QByteArray b(32, char(0x1F));
        b[2] = 0;                           // RS-232 packets
        b[3] = 0;                           // far-end signalling
        // A Service of 0 is written as 2.
        b[4] = char(Service ? Service : 2); // service channel rate
        b[5] = 0x04;                        // asynchronous 9600, no parity
        quint8 m = Analog ? 0x01 : 0x00;
        if (Voice8k) m |= 0x02;
        m |= 0x1C; // echo cancellers on
        if (Voice2) m |= 0x40;
        // Bit 7 is set when bit 0 of PoE is clear.
        if ((PoE & 1) == 0) m |= 0x80;
        b[6] = char(m);
        b[7] = char(0x80 | 3); // limiter on, band split at 2600 Hz
        // Each of the three module slots takes four bytes from offset 8 (8, 12, 16). The first
        // byte depends on the module type, the third is always 0xFF, and the fourth keeps 0x1F.
        for (int k = 0; k < 3; ++k) {
            const int o = 8 + 4 * k;
            switch (Mods[std::size_t(k)]) {
            case 13:
                b[o] = char(0x9A);     // K9P2: transparent, receive level "  0"
                b[o + 1] = char(0xA0); // transmit level "  0"
                break;
            case 9:
                b[o] = 0;
                break;
            case 7:
                b[o] = 0x02; // tonal
                break;
            default:
                break;
            }
            b[o + 2] = char(0xFF);
        }
        // Twelve bytes for offsets 20..31. The fourth is 10 + DevId, so each device gets its own
        // value. Replacing 12 bytes with 12 keeps the block at 32 bytes.
        const QByteArray net = QByteArray::fromHex("C0A805") + char(10 + DevId) +
                               QByteArray::fromHex("FFFFFF00") + QByteArray::fromHex("C0A80501");
        b.replace(20, 12, net);
        Flash.Write(CfgAddr, b);
    }
    // The firmware in the board: a few blocks and their descriptor.
    const int blocks = 4;
    // Seeded by 100 + DevId, so all boards of one device hold the same image.
    const QByteArray img = Image(blocks * 512, 100u + DevId);
    Flash.Write(0, img);
    // VerMajor's last digit, then VerMinor in two digits: 2 and 10 give "210", 1 and 7 give "107".
    // With truncation, a VerMinor over 99 keeps only its first two digits.
    QByteArray desc =
        QByteArray::number(VerMajor % 10) + QByteArray::number(VerMinor).rightJustified(2, '0', true);
    desc += char(0);
    desc += Word(blocks);
    desc += QByteArray(2, '\0');
    desc += Word(SimCrc16(img));
    Flash.Write(DescAddr, desc);
}

// The first byte selects the command. Codes that are not handled, or an empty P, get no answer.
// Faults apply only to 0x10.
QList<QByteArray> TSimVTBoard::Answer(const QByteArray &P, const TSimFlashFaults &F, std::mt19937 &Rng) {
    if (P.isEmpty()) return {};
    const quint8 cmd = quint8(P[0]);
    switch (cmd) {
    case 0x01: {
        // Fields are appended in order, so InfoLen decides how many are sent: 6 bytes are code,
        // version and three modules, 8 add Serial, 12 add Uptime, and 16 add the contact/PoE word.
        // Contacts 1 with PoE 1 give 0x00021000.
        QByteArray a(1, '\x01');
        a += char(VerMajor);
        a += char(VerMinor);
        for (quint8 m : Mods)
            a += char(m);
        if (InfoLen >= 8) a += Word(Serial);
        if (InfoLen >= 12) a += DWord(Uptime);
        if (InfoLen >= 16) a += DWord(quint32(Contacts & 0x0F) << 12 | quint32(PoE & 0x03) << 17);
        return {a};
    }
    case 0x02: {
        // A second byte of 0 clears the counters before the answer is built, so that answer
        // already shows zeros.
        if (P.size() >= 2 && P[1] == 0) {
            EthTx = EthRx = RsTx = RsRx = 0;
            ErrService = ErrData = 0;
        }
        if (Analog) {
            // 25 bytes: code, level, counter, zeros and a final 0x80. The counter still advances,
            // but the traffic counters do not.
            QByteArray a(25, '\0');
            a[0] = 2;
            PutWord(a, 1, Level);
            a[3] = char(Counter);
            a[24] = char(0x80);
            ++Counter;
            return {a};
        }
        // Any LineLen below 39 answers 35 bytes, and 39..42 answers 39.
        const int len = LineLen >= 43 ? 43 : LineLen >= 39 ? 39 : 35;
        QByteArray a(len, '\0');
        a[0] = 2;
        a[1] = char(Counter);
        // Bytes 1, 2 and 4 all come from one counter and wrap as quint8.
        a[2] = char(Counter / 2);
        a[4] = char(Counter / 3);
        a[6] = char(ErrService);
        // The one-byte rates saturate at 255. The full 16-bit rates come at offset 35, and only in
        // 39- and 43-byte answers.
        a[7] = char(qMin<quint16>(TxRate, 255));
        a[8] = char(qMin<quint16>(RxRate, 255));
        a[10] = char(ErrData);
        PutWord(a, 15, EthTx);
        PutWord(a, 17, EthRx);
        PutWord(a, 19, RsTx);
        PutWord(a, 21, RsRx);
        a[23] = char(Service);
        quint8 f = Voice8k ? 0x01 : 0x00;
        f |= quint8((Voice1 & 3) << 2);
        if (LinkUp) f |= 0x70;
        a[24] = char(f);
        const quint16 eth = LinkUp ? 460 : 0; // 10 bit/s
        PutWord(a, 25, eth);
        PutWord(a, 27, quint16(eth * 9 / 10));
        PutWord(a, 29, LinkUp ? 96 : 0);
        PutWord(a, 31, LinkUp ? 96 : 0);
        a[33] = char(Telemech);
        a[34] = char(Voice2 & 3);
        if (len >= 39) {
            PutWord(a, 35, TxRate);
            PutWord(a, 37, RxRate);
        }
        if (len >= 43)
            PutDWord(a, 39, quint32(PoEVolt & 0x3FFF) << 16 | (PoELoad ? 0x8000U : 0U) | (PoECurr & 0x3FFFU));
        // The traffic moves on between two reads.
        ++Counter;
        // The traffic counters wrap as quint16. With the link down, the service error count grows
        // instead.
        if (LinkUp) {
            EthTx = quint16(EthTx + 1460);
            EthRx = quint16(EthRx + 1230);
            RsTx = quint16(RsTx + 12);
            RsRx = quint16(RsRx + 10);
        } else {
            ErrService = quint8(ErrService + 1);
        }
        return {a};
    }
    case 0x04:
        Uptime = 0;
        return {QByteArray::fromHex("0400")};
    case 0x07:
        // Answers only when the second byte is 0x55: code, LoopMode and a fixed 5.
        if (P.size() >= 2 && quint8(P[1]) == 0x55) return {QByteArray(1, '\x07') + char(LoopMode) + char(5)};
        return {};
    case 0x10:
        break;
    default:
        return {};
    }

    // The flash memory.
    if (P.size() < 5) return {};
    // Decided before any read or write, so a dropped request changes neither memory nor counters.
    if (Chance(Rng, F.Drop)) return {};
    const quint32 addr =
        (quint32(quint8(P[1])) << 16 | quint32(quint8(P[2])) << 8 | quint8(P[3])) % TSimFlash::Size;
    // The answer echoes the code and the three address bytes.
    QByteArray a = P.left(4);
    if (P.size() == 5) {
        // Read: N + 1 words from the address, up to the end of the memory.
        quint32 len = (quint32(quint8(P[4])) + 1) * 4;
        len = qMin(len, TSimFlash::Size - addr);
        if (Chance(Rng, F.Shorten)) len = qMax<quint32>(1, len / 2);
        a += Flash.Read(addr, len);
        // The check byte covers the address and data, not the command code.
        a += char(SimCrc8(a.mid(1)));
        ++FlashReads;
    } else {
        // Write: the block is taken when its check byte is right; the acknowledgement carries the
        // check byte the board computed.
        const QByteArray data = P.mid(4, P.size() - 5);
        const quint8 c = SimCrc8(P.mid(1, P.size() - 2));
        // A bad check, or a block running past the end, leaves memory untouched. The
        // acknowledgement is still sent with the computed byte, so the sender can compare it with
        // its own.
        if (c == quint8(P.back()) && addr + quint32(data.size()) <= TSimFlash::Size) {
            Flash.Write(addr, data);
            ++FlashWrites;
        }
        a += char(c);
        if (Chance(Rng, F.Shorten)) a.chop(1);
    }
    // XOR with a value from 1 to 255 guarantees that the chosen byte changes.
    if (Chance(Rng, F.Corrupt) && a.size() > 1) {
        const int i = std::uniform_int_distribution<int>(1, int(a.size()) - 1)(Rng);
        a[i] = char(quint8(a[i]) ^ quint8(std::uniform_int_distribution<int>(1, 255)(Rng)));
    }
    // A duplicate only repeats the answer; a write still happened once.
    if (Chance(Rng, F.Duplicate)) return {a, a};
    return {a};
}

// Each key must parse to 5..7, and a key that is not a number parses to 0 and is refused. Absent
// fields take the default shown in the call or the board's own. The first bad board stops the
// read, but boards stored before it stay in VT.
bool ReadSimVT(const QJsonObject &O, quint8 DevId, TSimVTBoards &VT, QString &Error) {
    for (auto it = O.begin(); it != O.end(); ++it) {
        const int addr = it.key().toInt();
        if (addr < 5 || addr > 7) {
            Error = QStringLiteral("termination board bus address %1 is not 5..7").arg(it.key());
            return false;
        }
        const QJsonObject b = it.value().toObject();
        TSimVTBoard v;
        // "major.minor"; a missing part reads as 0.
        const QStringList ver =
            b.value(QStringLiteral("version")).toString(QStringLiteral("2.10")).split(u'.');
        v.VerMajor = quint8(ver.value(0).toUInt());
        v.VerMinor = quint8(ver.value(1).toUInt());
        const QJsonArray mods = b.value(QStringLiteral("modules")).toArray();
        for (int k = 0; k < 3 && k < mods.size(); ++k)
            v.Mods[std::size_t(k)] = quint8(mods[k].toInt());
        // A hex string: "1A2B" gives 0x1A2B, and text that does not parse gives 0.
        v.Serial =
            quint16(b.value(QStringLiteral("serial")).toString(QStringLiteral("1A2B")).toUInt(nullptr, 16));
        v.Uptime = quint32(b.value(QStringLiteral("uptime")).toDouble(v.Uptime));
        v.Contacts = quint8(b.value(QStringLiteral("contacts")).toInt(0));
        v.PoE = quint8(b.value(QStringLiteral("poe")).toInt(1));
        v.InfoLen = b.value(QStringLiteral("info_len")).toInt(16);
        v.Analog = b.value(QStringLiteral("analog")).toBool(false);
        v.LineLen = b.value(QStringLiteral("line_len")).toInt(43);
        v.Level = quint16(b.value(QStringLiteral("level")).toInt(v.Level));
        v.TxRate = quint16(b.value(QStringLiteral("tx_rate")).toInt(v.TxRate));
        v.RxRate = quint16(b.value(QStringLiteral("rx_rate")).toInt(v.RxRate));
        v.Service = quint8(b.value(QStringLiteral("service")).toInt(v.Service));
        v.Telemech = quint8(b.value(QStringLiteral("telemech")).toInt(0));
        v.Voice8k = b.value(QStringLiteral("voice8k")).toBool(true);
        v.Voice1 = quint8(b.value(QStringLiteral("voice1")).toInt(1));
        v.Voice2 = quint8(b.value(QStringLiteral("voice2")).toInt(0));
        v.LinkUp = b.value(QStringLiteral("link")).toBool(true);
        v.LoopMode = quint8(b.value(QStringLiteral("loop")).toInt(0));
        if (v.InfoLen != 6 && v.InfoLen != 8 && v.InfoLen != 12 && v.InfoLen != 16) {
            Error = QStringLiteral("info_len of board %1 is not 6, 8, 12 or 16").arg(addr);
            return false;
        }
        if (v.LineLen != 35 && v.LineLen != 39 && v.LineLen != 43) {
            Error = QStringLiteral("line_len of board %1 is not 35, 39 or 43").arg(addr);
            return false;
        }
        // Keys "5" and "05" both parse to 5, so the later one replaces the earlier board.
        v.InitMemory(DevId, b.value(QStringLiteral("blank")).toBool(false));
        VT.Boards[quint8(addr)] = std::move(v);
    }
    return true;
}

// Board a's serial and uptime follow DevId: DevId 2 gives 0x1A02 and 176523. Index 0 fills
// addresses 5..7, index 1 fills 5 and 6, and any other index fills only 5, with defaults.
void PresetSimVT(int DevIndex, quint8 DevId, TSimVTBoards &VT) {
    TSimVTBoard a;
    a.Serial = quint16(0x1A00 + DevId);
    a.Uptime = 86400u * DevId + 3723;
    switch (DevIndex) {
    case 0: {
        // Digital with the PoE tail; an analog one; a digital one with telemechanics and two
        // voice channels without the PoE tail.
        a.Contacts = 1;
        // Board a keeps the defaults apart from Contacts.
        a.InitMemory(DevId, false);
        VT.Boards[5] = a;
        TSimVTBoard b;
        b.Serial = 0x2B01;
        b.VerMajor = 1;
        b.VerMinor = 16;
        b.Mods = {7, 13, 13};
        b.PoE = 0;
        b.Contacts = 2;
        b.Analog = true;
        b.Level = 11612;
        b.InitMemory(DevId, false);
        VT.Boards[6] = b;
        TSimVTBoard c;
        c.Serial = 0x3C01;
        c.VerMajor = 2;
        c.VerMinor = 5;
        c.Mods = {7, 7, 9};
        c.InfoLen = 12;
        c.LineLen = 39;
        c.TxRate = 200;
        c.RxRate = 160;
        c.Service = 4;
        c.Telemech = 12;
        c.Voice8k = false;
        c.Voice1 = 1;
        c.Voice2 = 2;
        c.InitMemory(DevId, false);
        VT.Boards[7] = c;
        break;
    }
    case 1: {
        // An old board that answers the short info and line state, never configured; and one
        // with its PoE blocked, which its info reports.
        a.VerMajor = 1;
        a.VerMinor = 7;
        a.Mods = {13, 0, 0};
        a.InfoLen = 6;
        a.LineLen = 35;
        a.Voice1 = 0;
        a.InitMemory(DevId, true);
        VT.Boards[5] = a;
        TSimVTBoard b;
        b.Serial = 0x2B02;
        b.VerMajor = 2;
        b.VerMinor = 7;
        b.Mods = {9, 7, 0};
        b.PoE = 3;
        b.InitMemory(DevId, false);
        VT.Boards[6] = b;
        break;
    }
    default:
        a.InitMemory(DevId, false);
        VT.Boards[5] = a;
        break;
    }
}
