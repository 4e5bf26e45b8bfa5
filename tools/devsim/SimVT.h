// The simulator's termination boards (bus addresses 5..7): each with its info, a line state that
// moves on with every read, a loop mode, and a 1 MB flash memory that holds the settings block at
// $E0000 and a firmware image with its descriptor at $7E000. Reads and writes of the memory follow
// the CRC-8 rules of the flash command; its answers can be dropped, duplicated, corrupted or cut.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <array>
#include <map>
#include <random>

// Faults of the flash answers only, each a share of the answers (0..1).
struct TSimFlashFaults {
    double Drop = 0;
    double Duplicate = 0;
    double Corrupt = 0; // one byte after the command code changed
    double Shorten = 0; // a read answers half its block, a write acknowledgement loses its last byte
};

// A board's memory: 1 MB, erased ($FF) where nothing was written, kept in 4 KB pages.
class TSimFlash {
public:
    static constexpr quint32 Size = 0x100000;
    QByteArray Read(quint32 Addr, quint32 Len) const;
    void Write(quint32 Addr, const QByteArray &Bytes);

private:
    static constexpr quint32 Page = 4096;
    std::map<quint32, QByteArray> Pages;
};

struct TSimVTBoard {
    // Info answer: its length (6, 8, 12 or 16 bytes) and fields.
    int InfoLen = 16;
    quint8 VerMajor = 2;
    quint8 VerMinor = 10;
    std::array<quint8, 3> Mods{13, 9, 0}; // 0 none, 7 FO, 9 FS, 13 K9P2
    quint16 Serial = 0x1A2B;
    quint32 Uptime = 277200;
    quint8 Contacts = 0; // bit 0 the input contact, bit 1 the output contact
    quint8 PoE = 1;      // bit 0 the board has PoE, bit 1 PoE blocked

    // Line state: analog (25 bytes) or digital of 35, 39 or 43 bytes.
    bool Analog = false;
    int LineLen = 43;
    quint16 Level = 16000; // analog input level code
    quint16 TxRate = 128;  // HF rates, 100 bit/s
    quint16 RxRate = 128;
    quint8 Service = 2;  // service channel, 100 bit/s
    quint8 Telemech = 0; // telemechanics, 100 bit/s, 0 none
    bool Voice8k = true; // 8000 bit/s, else 6400
    quint8 Voice1 = 1;   // module of the first voice channel, 0 none
    quint8 Voice2 = 0;   // of the second
    bool LinkUp = true;  // service channel and data receive states
    bool PoELoad = true; // a load on the PoE port
    quint16 PoEVolt = 8446, PoECurr = 3277;
    quint16 EthTx = 0, EthRx = 0, RsTx = 0, RsRx = 0;
    quint8 ErrService = 0, ErrData = 0;
    quint8 Counter = 0; // diagnostic counters
    quint8 LoopMode = 0;

    TSimFlash Flash;
    int FlashReads = 0;
    int FlashWrites = 0;

    // The answers to one request payload (none, one, or a duplicate).
    QList<QByteArray> Answer(const QByteArray &Payload, const TSimFlashFaults &Faults, std::mt19937 &Rng);
    // The settings block of a configured board (for its module types) and the small firmware
    // image with its descriptor, written into the memory; Blank leaves the settings block erased.
    void InitMemory(quint8 DevId, bool Blank);
};

// The termination boards of one device by bus address.
struct TSimVTBoards {
    std::map<quint8, TSimVTBoard> Boards;
    TSimVTBoard *Board(quint8 Addr);
};

// A device's "vt" object of the chain file: bus address -> board fields. Error tells what is wrong.
bool ReadSimVT(const QJsonObject &O, quint8 DevId, TSimVTBoards &VT, QString &Error);
// The termination boards of the preset chain: both line modes, info answers of 6, 12 and 16
// bytes, every line length.
void PresetSimVT(int DevIndex, quint8 DevId, TSimVTBoards &VT);

// CRC-8 of the flash command (reflected polynomial $8C, start $FF) and CRC-16/MODBUS, the
// simulator's own.
quint8 SimCrc8(const QByteArray &Data, quint8 Crc = 0xFF);
quint16 SimCrc16(const QByteArray &Data, quint16 Crc = 0xFFFF);
// A termination board update file (".qrb") of Blocks blocks of 512 bytes for the hardware suffix
// Hw and the version Ver (three characters), with a pseudo-random image.
QByteArray SimQrbFile(int Blocks, const QByteArray &Hw = "01", const QByteArray &Ver = "211",
                      quint32 Seed = 7);
