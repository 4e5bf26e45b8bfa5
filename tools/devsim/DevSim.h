// The device simulator: plays a chain of devices behind one loopback address for the tests and
// the demonstration. It decodes requests and builds answers on its own, from the wire protocol,
// without the monitor's framing code.
#pragma once

#include "SimVT.h"
#include "SimZK.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <random>

class QTimer;
class QUdpSocket;

// Network settings a device reports and takes.
struct TSimNet {
    QByteArray MacTail = QByteArray::fromHex("12AB");
    quint16 Vlan = 1;
    QByteArray IP = QByteArray::fromHex("0A000005");
    QByteArray Mask = QByteArray::fromHex("FFFFFF00");
    QByteArray GW = QByteArray::fromHex("0A000001");
    bool HasSnmp = true; // older devices answer without the SNMP manager and community
    QByteArray SnmpIP = QByteArray::fromHex("00000000");
    QByteArray Community;
};

struct TSimDevice {
    quint8 ID = 1;
    QString Name;
    quint8 UpPort = 0; // the device's own port that leads upstream: 0 Ethernet, 1..3 a channel
    quint8 BType = 1;
    TSimNet Net;
    bool Online = true;
    // Devices behind ports 0..3 (index into the chain, -1 none): 1..3 the channels; 0 the Ethernet
    // port, free only on a device that hangs by one of its channels, its device on Ethernet too.
    std::array<int, 4> Child{-1, -1, -1, -1};
    // Bus address -> the payload a board answers to every request.
    std::map<quint8, QByteArray> Boards;
    // The modem board, amplifiers and power supply, played from their state.
    TSimZKBoards ZK;
    // The termination boards, which answer their commands from their own state.
    TSimVTBoards VT;
};

// A chain: device 0 is the one reached over Ethernet.
class TSimChain {
public:
    int AddRoot(quint8 ID, const QString &Name);
    // Hangs a device behind port Port of device Parent (1..3 a channel, 0 its Ethernet port);
    // returns its index, or -1 when the port is taken, leads upstream, or a device behind an
    // Ethernet port does not lead back through its own (UpPort 0).
    int Add(int Parent, quint8 Port, quint8 ID, quint8 UpPort, const QString &Name);
    // A chain of Count devices (1..14) with IDs 1..Count, names with Cyrillic letters, spread over
    // several levels behind the channels, every device with a modem board.
    static TSimChain Preset(int Count);
    // Reads a chain from JSON (see the program's --help); Error tells what is wrong.
    static TSimChain FromJson(const QByteArray &Json, QString &Error);

    QList<TSimDevice> Devices;
};

struct TSimFaults {
    double Drop = 0;
    double Duplicate = 0;
    double BadCS = 0;
    double WrongPort = 0; // answer from the device address at another port
    double WrongAddr = 0; // answer from another address at the device port
    int DelayMs = 0;
    quint32 Seed = 1;
    TSimFlashFaults Flash; // of the termination boards' flash answers
};

// A stream of long answers for load tests: once the first request has come from a loopback
// sender, Rate answers a second go to it for Seconds, each Size bytes (4..8192): the root's modem
// board with command 0 and filler.
struct TSimFlood {
    int Rate = 0; // 0: off
    int Size = 8192;
    int Seconds = 900;
};

// The checksum byte that makes the datagram's folded sum complete.
quint8 SimChecksum(const QByteArray &Data);
bool SimChecksumOk(const QByteArray &Datagram);

class TDevSim : public QObject {
    Q_OBJECT
public:
    TDevSim(TSimChain Chain, QHostAddress Address, quint16 Port = 12348, QObject *Parent = nullptr);
    ~TDevSim() override;

    // Binds the device socket (and the sockets that fault injection answers from).
    bool Start(const QHostAddress &AltAddress = {});
    void Stop();

    // The answer datagrams to one request, without faults (empty: no answer); DelayMs is the wait
    // the answering board asks for.
    QList<QByteArray> Answer(const QByteArray &Request);
    QList<QByteArray> Answer(const QByteArray &Request, int &DelayMs);
    // One datagram of the flood.
    QByteArray FloodAnswer() const;

    TSimChain Chain;
    TSimFaults Faults;
    TSimFlood Flood;
    // Later board kinds plug their commands in here; an empty result falls back to the fixed payload.
    std::function<QByteArray(TSimDevice &Dev, quint8 Addr, const QByteArray &Payload)> BoardHandler;
    std::function<void(const QString &)> Log;
    // The simulator's local time in Unix seconds (the boards' clocks); unset, the wall clock.
    std::function<qint64()> LocalNow;
    int Requests = 0;
    int AnswersSent = 0;
    qint64 FloodSent = 0;

private:
    void OnReadyRead();
    void Send(const QByteArray &Answer, const QHostAddress &To, quint16 Port);
    bool Chance(double P);
    void StartFlood(const QHostAddress &To, quint16 ToPort);
    void FloodTick();

    QHostAddress Address;
    quint16 Port;
    QUdpSocket *Sock = nullptr;
    QUdpSocket *OtherPort = nullptr;
    QUdpSocket *OtherAddr = nullptr;
    std::mt19937 Rng;
    QTimer *FloodTimer = nullptr;
    QElapsedTimer FloodClock;
    QHostAddress FloodTo;
    quint16 FloodPort = 0;
    QByteArray FloodDatagram;
};
