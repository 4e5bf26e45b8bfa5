/*
 * Answers UDP requests the way a chain of devices would. OnReadyRead takes each datagram and
 * Answer checks its leading 0 byte and checksum. Route then walks the nibble route through the
 * TSimChain to a probe, a device or a board bus address. The answer is framed with 0x80, the route
 * as read and a checksum, with the real ID written in where a probe or a new ID asks for it. Fault
 * injection then drops, duplicates, delays, corrupts or re-sources each answer, drawing from one
 * generator seeded at Start. A chain comes from Preset or from JSON through ReadDevice, and an
 * optional flood streams one fixed board answer to the first loopback sender.
 */
#include "DevSim.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>
#include <QUdpSocket>

namespace {
// Device names travel as windows-1251 bytes, one byte per character; FromAnsiBytes reads them back
// the same way.
QByteArray Ansi(const QString &S) {
    QStringEncoder enc("windows-1251");
    QByteArray b = enc.encode(S);
    return b;
}

QString FromAnsiBytes(const QByteArray &B) {
    QStringDecoder dec("windows-1251");
    return dec.decode(B);
}

// Nibble k (from 0) of the bytes: low nibble first.
quint8 Nibble(const QByteArray &B, qsizetype K) {
    // Element 3 of the bytes 21 43 is the high nibble of byte 1, which is 4.
    const quint8 b = quint8(B[K / 2]);
    return K % 2 == 0 ? b & 0x0F : b >> 4;
}

// Inverse of Nibble: element i goes into byte i/2, with even i in the low nibble. An odd count
// leaves the last high nibble 0, so elements 1, 4, 0 pack to 41 00. Only the low four bits of each
// element are kept.
QByteArray Pack(const QByteArray &Elements) {
    QByteArray r((Elements.size() + 1) / 2, '\0');
    for (qsizetype i = 0; i < Elements.size(); ++i)
        r[i / 2] = char(quint8(r[i / 2]) | ((quint8(Elements[i]) & 0x0F) << (i % 2 ? 4 : 0)));
    return r;
}

// Where a request goes, as the devices read its route.
struct TTarget {
    // None means no answer. Any element that does not fit the chain, an offline device, or a body
    // that ends before a target leaves Kind at None.
    enum TKind { None, Probe, Device, Board } Kind = None;
    // Dev indexes Chain.Devices; Addr is set only for a Board target.
    int Dev = -1;
    quint8 Addr = 0;
    QByteArray Route; // the elements read
    int IdPos = -1;   // the element that names the device (the probe's 15 for a probe)
};

// Reads the body's elements one at a time from the root. The root's ID comes first, then any hops:
// 1..3 a channel, followed by 0 and the ID of the device reached, or 0, 0 and an ID to go out of
// that device's Ethernet port. Last comes 0 for the device itself or 4..14 for a board on its bus.
// With root ID 1 and a device of ID 5 on its channel 2, the elements 1, 2, 0, 5, 6 reach bus
// address 6 of that device.
TTarget Route(const TSimChain &C, const QByteArray &Body) {
    TTarget t;
    if (C.Devices.isEmpty()) return t;
    // Each byte holds two elements, so an odd route leaves the high nibble of its last byte unread
    // here; Answer skips that whole byte before the payload.
    const qsizetype count = Body.size() * 2;
    qsizetype k = 0;
    // Returns -1 past the body's end, which no branch accepts, so a short body ends in None. Each
    // element read is kept in t.Route so the answer can repeat it.
    const auto next = [&]() -> int {
        if (k >= count) return -1;
        const int e = Nibble(Body, k++);
        t.Route.append(char(e));
        return e;
    };
    const auto online = [&](int d) { return d >= 0 && C.Devices[d].Online; };

    int e = next();
    // A probe 15, 0 right after the header reaches the root whatever its ID; IdPos 0 is where
    // Answer puts the real ID.
    if (e == 15) {
        if (next() != 0 || !online(0)) return t;
        t.Kind = TTarget::Probe;
        t.Dev = 0;
        t.IdPos = 0;
        return t;
    }
    if (e != C.Devices[0].ID || !online(0)) return t;
    int cur = 0;
    int idPos = 0;
    bool landed = false; // reached through a channel, its ID not read yet
    for (;;) {
        e = next();
        // A bus address names a board on the current device's bus and ends the route.
        if (e >= 4 && e <= 14) {
            t.Kind = TTarget::Board;
            t.Dev = cur;
            t.Addr = quint8(e);
            return t;
        }
        // A channel hop moves to the device behind that channel of the current one; that device
        // must be online, and its ID is still to be read.
        if (e >= 1 && e <= 3) {
            const int x = C.Devices[cur].Child[std::size_t(e)];
            if (!online(x)) return t;
            cur = x;
            landed = true;
            continue;
        }
        // Anything else, including the -1 at the body's end, is not a route.
        if (e != 0) return t;
        // A 0 after an ID that was read (the root's, or one after a hop) addresses the device
        // itself. IdPos marks that ID so a new ID can replace it in the answer.
        if (!landed) {
            t.Kind = TTarget::Device;
            t.Dev = cur;
            t.IdPos = idPos;
            return t;
        }
        // After a hop: 0, then the device's ID, or the probe 15, 0.
        const int f = next();
        if (f == 15) {
            if (next() != 0) return t;
            t.Kind = TTarget::Probe;
            t.Dev = cur;
            // The 15 sits two elements back from the 0 just read, and that is where Answer writes
            // the probed device's ID.
            t.IdPos = int(t.Route.size()) - 2;
            return t;
        }
        if (f == 0) {
            // Out of the device's Ethernet port: the device there is named by its ID, or probed.
            const int x = C.Devices[cur].Child[0];
            if (!online(x)) return t;
            cur = x;
            const int g = next();
            if (g == 15) {
                if (next() != 0) return t;
                t.Kind = TTarget::Probe;
                t.Dev = cur;
                t.IdPos = int(t.Route.size()) - 2;
                return t;
            }
            if (g != C.Devices[cur].ID) return t;
        } else if (f != C.Devices[cur].ID) {
            return t;
        }
        // The ID just matched is the last element read, and it becomes the position a later Device
        // target reports.
        idPos = int(t.Route.size()) - 1;
        landed = false;
    }
}

// Upstream port, board type, then the name in windows-1251, with no length byte or terminator.
QByteArray Identification(const TSimDevice &D) {
    QByteArray p;
    p.append(char(D.UpPort));
    p.append(char(D.BType));
    p.append(Ansi(D.Name));
    return p;
}

// This is the layout that the 0x11 request in Answer reads back: 0x11, two MAC bytes, the VLAN low
// byte first, then IP, mask and gateway, 17 bytes in all. Devices with SNMP add the manager's IP
// and the community. Each address is padded with zeros or cut to its width, so a stored value of
// another length still keeps the layout.
QByteArray Network(const TSimDevice &D) {
    QByteArray p(1, '\x11');
    p.append(D.Net.MacTail.leftJustified(2, '\0', true));
    p.append(char(D.Net.Vlan & 0xFF));
    p.append(char(D.Net.Vlan >> 8));
    p.append(D.Net.IP.leftJustified(4, '\0', true));
    p.append(D.Net.Mask.leftJustified(4, '\0', true));
    p.append(D.Net.GW.leftJustified(4, '\0', true));
    if (D.Net.HasSnmp) {
        p.append(D.Net.SnmpIP.leftJustified(4, '\0', true));
        p.append(D.Net.Community);
    }
    return p;
}
} // namespace

// Adds the bytes, folds every carry back into the low byte, and returns what the folded sum lacks
// to 0xFF. For the bytes FF 02 the sum 0x101 folds to 0x02, giving FD. With FD appended the folded
// sum is 0xFF, which SimChecksumOk reads as 0.
quint8 SimChecksum(const QByteArray &Data) {
    quint64 s = 0;
    for (const char c : Data)
        s += quint8(c);
    // End-around carry until one byte is left.
    while (s > 0xFF)
        s = (s & 0xFF) + (s >> 8);
    return quint8(0xFF - s);
}

// A datagram that ends in the SimChecksum of its other bytes folds to 0xFF as a whole, so its own
// checksum comes out 0.
bool SimChecksumOk(const QByteArray &Datagram) {
    return SimChecksum(Datagram) == 0;
}

// Puts the root first so it has index 0, as Route and the flood expect. UpPort 0 means it hangs by
// its Ethernet port, which keeps Add from hanging anything on the root's port 0.
int TSimChain::AddRoot(quint8 ID, const QString &Name) {
    TSimDevice d;
    d.ID = ID;
    d.Name = Name;
    d.UpPort = 0;
    Devices.prepend(d);
    return 0;
}

// The child goes at the end of Devices, so indices already stored in Child stay valid.
int TSimChain::Add(int Parent, quint8 Port, quint8 ID, quint8 UpPort, const QString &Name) {
    if (Parent < 0 || Parent >= Devices.size() || Port > 3) return -1;
    if (Devices[Parent].Child[Port] >= 0 || Devices[Parent].UpPort == Port) return -1;
    // A device behind an Ethernet port must lead upstream through its own Ethernet port.
    if (UpPort > 3 || (Port == 0 && UpPort != 0)) return -1;
    TSimDevice d;
    d.ID = ID;
    d.Name = Name;
    d.UpPort = UpPort;
    Devices.append(d);
    const int n = int(Devices.size()) - 1;
    Devices[Parent].Child[Port] = n;
    return n;
}

// Count outside 1..14 is clamped. Each device is appended in ID order, so its index is its ID
// minus 1.
TSimChain TSimChain::Preset(int Count) {
    static constexpr const char16_t *Names[] = {u"Центр", u"Север", u"Юг",     u"Запад", u"Восток",
                                                u"Берег", u"Гора",  u"Лес",    u"Поле",  u"Река",
                                                u"Озеро", u"Мыс",   u"Остров", u"Порт"};
    TSimChain c;
    Count = qBound(1, Count, 14);
    c.AddRoot(1, QStringLiteral("Блок ") + QString::fromUtf16(Names[0]));
    // Breadth first: every device takes children on its channels other than its upstream one,
    // alternating the children's upstream ports so that each kind occurs.
    for (int id = 2, parent = 0; id <= Count; ++parent) {
        for (quint8 ch = 1; ch <= 3 && id <= Count; ++ch) {
            // The parent's own upstream channel is skipped, as Add would refuse it. The root's
            // UpPort 0 skips nothing, so IDs 2..4 hang on its channels 1..3.
            if (ch == c.Devices[parent].UpPort) continue;
            // The child's upstream port cycles with its ID: ID 2 gets 3, ID 3 gets 1, ID 4 gets
            // Ethernet 0, and ID 5 gets 3 again.
            const quint8 up = quint8(id % 4 == 0 ? 0 : 1 + id % 3);
            c.Add(parent, ch, quint8(id), up, QStringLiteral("Блок ") + QString::fromUtf16(Names[id - 1]));
            ++id;
        }
    }
    for (int i = 0; i < c.Devices.size(); ++i) {
        TSimDevice &d = c.Devices[i];
        d.ZK = SimZKPreset(i, SimLocalNow());
        d.Net.HasSnmp = i % 2 == 0;
        d.Net.IP[3] = char(10 + i);
        if (d.Net.HasSnmp) d.Net.Community = "public";
        PresetSimVT(i, d.ID, d.VT);
    }
    return c;
}

namespace {
QByteArray IPv4(const QString &S) {
    const QHostAddress a(S);
    bool ok = false;
    const quint32 v = a.toIPv4Address(&ok);
    if (!ok) return {};
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// Adds the device described by O behind port Port of Parent (Parent -1 means the root), then its
// children depth first, each child taking the next index. Absent keys keep the defaults of
// TSimDevice and TSimNet; online and snmp default to true and type to 1. On any error it returns
// false with Error set and leaves the chain partly built.
bool ReadDevice(const QJsonObject &O, TSimChain &C, int Parent, quint8 Port, QString &Error) {
    const int id = O.value(QStringLiteral("id")).toInt(-1);
    if (id < 1 || id > 14) {
        Error = QStringLiteral("device id must be 1..14");
        return false;
    }
    const QString name = O.value(QStringLiteral("name")).toString();
    // Without "up", the root and a device behind an Ethernet port lead back through port 0, and a
    // device behind a channel leads back through channel 1.
    const int up = O.value(QStringLiteral("up")).toInt(Parent < 0 || Port == 0 ? 0 : 1);
    if (up < 0 || up > 3) {
        Error = QStringLiteral("\"up\" of device %1 must be 0..3").arg(id);
        return false;
    }
    const int n =
        Parent < 0 ? C.AddRoot(quint8(id), name) : C.Add(Parent, Port, quint8(id), quint8(up), name);
    // Add fails for a taken port, for the parent's upstream port, or for a device behind Ethernet
    // whose up is not 0.
    if (n < 0) {
        Error = QStringLiteral("device %1 cannot hang on port %2").arg(id).arg(Port);
        return false;
    }
    TSimDevice &d = C.Devices[n];
    d.BType = quint8(O.value(QStringLiteral("type")).toInt(1));
    d.Online = O.value(QStringLiteral("online")).toBool(true);
    d.Net.HasSnmp = O.value(QStringLiteral("snmp")).toBool(true);
    d.Net.Community = Ansi(O.value(QStringLiteral("community")).toString());
    for (const auto &[key, field] :
         {std::pair{"ip", &d.Net.IP}, {"mask", &d.Net.Mask}, {"gw", &d.Net.GW}, {"snmp_ip", &d.Net.SnmpIP}}) {
        // Only keys that are present are checked and set, so an absent address keeps its default.
        if (!O.contains(QLatin1String(key))) continue;
        const QByteArray b = IPv4(O.value(QLatin1String(key)).toString());
        if (b.isEmpty()) {
            Error = QStringLiteral("%1 of device %2 is not an IPv4 address").arg(QLatin1String(key)).arg(id);
            return false;
        }
        *field = b;
    }
    // The hex is taken at any length; Network pads or cuts it to two bytes when it is sent.
    if (O.contains(QStringLiteral("mac")))
        d.Net.MacTail = QByteArray::fromHex(O.value(QStringLiteral("mac")).toString().toLatin1());
    d.Net.Vlan = quint16(O.value(QStringLiteral("vlan")).toInt(d.Net.Vlan));
    const QJsonObject boards = O.value(QStringLiteral("boards")).toObject();
    for (auto it = boards.begin(); it != boards.end(); ++it) {
        // A key that is not a number reads as 0 and is refused along with the others outside
        // 4..14.
        const int addr = it.key().toInt();
        if (addr < 4 || addr > 14) {
            Error = QStringLiteral("board bus address %1 is not 4..14").arg(it.key());
            return false;
        }
        d.Boards[quint8(addr)] = QByteArray::fromHex(it.value().toString().toLatin1());
    }
    if (!SimZKFromJson(O, d.ZK, Error)) {
        Error = QStringLiteral("device %1: ").arg(id) + Error;
        return false;
    }
    if (!ReadSimVT(O.value(QStringLiteral("vt")).toObject(), d.ID, d.VT, Error)) return false;
    const QJsonObject children = O.value(QStringLiteral("children")).toObject();
    // Each child's whole subtree is added before its next sibling, so indices follow that
    // depth-first order.
    for (auto it = children.begin(); it != children.end(); ++it) {
        bool ok = false;
        const int port = it.key().toInt(&ok);
        if (!ok || port < 0 || port > 3) {
            Error = QStringLiteral("children of device %1 are keyed by port 0..3, not \"%2\"")
                        .arg(id)
                        .arg(it.key());
            return false;
        }
        if (!ReadDevice(it.value().toObject(), C, n, quint8(port), Error)) return false;
    }
    return true;
}
} // namespace

// On a parse error or a bad device, Error is set and the chain comes back empty. A document that
// is not an object reads as an empty one and fails on its id.
TSimChain TSimChain::FromJson(const QByteArray &Json, QString &Error) {
    TSimChain c;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(Json, &pe);
    if (doc.isNull()) {
        Error = pe.errorString();
        return c;
    }
    if (!ReadDevice(doc.object(), c, -1, 0, Error)) c.Devices.clear();
    return c;
}

TDevSim::TDevSim(TSimChain chain, QHostAddress address, quint16 port, QObject *parent)
    : QObject(parent), Chain(std::move(chain)), Address(std::move(address)), Port(port) {}

TDevSim::~TDevSim() = default;

// Seeds the fault generator from Faults.Seed, so Faults must be set before Start for a seed to
// repeat the same faults. Only the main socket must bind. A failure of the other port (Port + 1)
// or of the alternative address is only logged, and Send then never answers from that socket.
bool TDevSim::Start(const QHostAddress &AltAddress) {
    Rng.seed(Faults.Seed);
    Sock = new QUdpSocket(this);
    if (!Sock->bind(Address, Port)) return false;
    connect(Sock, &QUdpSocket::readyRead, this, &TDevSim::OnReadyRead);
    OtherPort = new QUdpSocket(this);
    if (!OtherPort->bind(Address, quint16(Port + 1)) && Log)
        Log(QStringLiteral("no socket at the other port"));
    if (!AltAddress.isNull()) {
        OtherAddr = new QUdpSocket(this);
        if (!OtherAddr->bind(AltAddress, Port) && Log) Log(QStringLiteral("no socket at the other address"));
    }
    return true;
}

void TDevSim::Stop() {
    // The sockets are closed but not deleted; they go with this object as their parent.
    if (FloodTimer) FloodTimer->stop();
    for (QUdpSocket *s : {Sock, OtherPort, OtherAddr})
        if (s) s->close();
}

// Only probabilities strictly between 0 and 1 draw from Rng, so a fault left at 0 or 1 does not
// shift the draws of the others.
bool TDevSim::Chance(double P) {
    if (P <= 0) return false;
    if (P >= 1) return true;
    return std::uniform_real_distribution<double>(0, 1)(Rng) < P;
}

QList<QByteArray> TDevSim::Answer(const QByteArray &Request) {
    int delay = 0;
    return Answer(Request, delay);
}

// A request is byte 0, the body (packed route, then payload) and a checksum byte over all of it.
// Each answer repeats the route, starts with 0x80 instead of 0, and gets its own checksum from the
// frame lambda.
QList<QByteArray> TDevSim::Answer(const QByteArray &Request, int &DelayMs) {
    DelayMs = 0;
    if (Request.size() < 2 || Request[0] != 0 || !SimChecksumOk(Request)) return {};
    const QByteArray body = Request.mid(1, Request.size() - 2);
    TTarget t = Route(Chain, body);
    if (t.Kind == TTarget::None) return {};
    // The payload starts at the byte after the route's last element, which skips the unused high
    // nibble of an odd route.
    const qsizetype routeBytes = (t.Route.size() + 1) / 2;
    const QByteArray payload = body.mid(routeBytes);
    TSimDevice &d = Chain.Devices[t.Dev];

    QByteArray answer;
    // frame captures this copy by reference, so IDs written into route below show in every answer
    // framed afterwards.
    QByteArray route = t.Route;
    const auto frame = [&route](const QByteArray &Payload) {
        QByteArray dg(1, '\x80');
        dg.append(Pack(route));
        dg.append(Payload);
        dg.append(char(SimChecksum(dg)));
        return dg;
    };
    // Termination boards in d.VT take a board request first, with the flash faults and the shared
    // generator. Their list, possibly empty, is the whole answer.
    if (t.Kind == TTarget::Board) {
        if (TSimVTBoard *vt = d.VT.Board(t.Addr)) {
            QList<QByteArray> out;
            for (const QByteArray &p : vt->Answer(payload, Faults.Flash, Rng))
                out.append(frame(p));
            return out;
        }
    }
    switch (t.Kind) {
    case TTarget::Probe:
        // The probe's 15 becomes the device's ID, so the answer names the device that answered.
        route[t.IdPos] = char(d.ID);
        answer = Identification(d);
        break;
    case TTarget::Device:
        if (payload.isEmpty()) {
            answer = Identification(d);
        } else if (quint8(payload[0]) == 0x11) {
            // The set request uses the layout Network sends. From 17 bytes the common fields are
            // taken. From 21 bytes, and only on an SNMP device, the manager's IP is taken and the
            // rest becomes the community. A shorter request changes nothing and just reads the
            // settings back.
            if (payload.size() >= 17) {
                d.Net.MacTail = payload.mid(1, 2);
                d.Net.Vlan = quint16(quint8(payload[3]) | quint8(payload[4]) << 8);
                d.Net.IP = payload.mid(5, 4);
                d.Net.Mask = payload.mid(9, 4);
                d.Net.GW = payload.mid(13, 4);
                if (d.Net.HasSnmp && payload.size() >= 21) {
                    d.Net.SnmpIP = payload.mid(17, 4);
                    d.Net.Community = payload.mid(21);
                }
            }
            answer = Network(d);
        } else if (quint8(payload[0]) >= 1 && quint8(payload[0]) <= 14) {
            // A new ID: the device answers from its new route.
            d.ID = quint8(payload[0]);
            // At most 32 bytes after the ID become the new name, decoded from windows-1251.
            d.Name = FromAnsiBytes(payload.mid(1, 32));
            route[t.IdPos] = char(d.ID);
            answer = Identification(d);
        } else {
            return {};
        }
        break;
    case TTarget::Board: {
        const auto it = d.Boards.find(t.Addr);
        // The modem board's firmware session answers with none, one or several payloads, maybe late.
        if (const std::optional<QList<QByteArray>> fw = SimZKFirmware(d.ZK, t.Addr, payload, DelayMs)) {
            QList<QByteArray> dgs;
            for (const QByteArray &p : *fw)
                dgs.append(frame(p));
            return dgs;
        }
        // A board that is neither played nor listed in Boards gets no answer, even when
        // BoardHandler is set. Otherwise the first nonempty payload wins, in this order: the
        // played state (at LocalNow or the wall clock), BoardHandler, then the fixed payload.
        const bool played = SimZKPlays(d.ZK, t.Addr);
        if (!played && it == d.Boards.end()) return {};
        if (played) answer = SimZKAnswer(d.ZK, t.Addr, payload, LocalNow ? LocalNow() : SimLocalNow());
        if (answer.isEmpty() && BoardHandler) answer = BoardHandler(d, t.Addr, payload);
        if (answer.isEmpty() && it != d.Boards.end()) answer = it->second;
        if (answer.isEmpty()) return {};
        break;
    }
    case TTarget::None:
        return {};
    }
    return {frame(answer)};
}

// Addresses board 4 of the root with command byte 0, then adds filler bytes that count their own
// offsets, up to exactly the clamped Size including the checksum. For root ID 1 the route byte is
// 41. At size 4 there is no filler: 80, 41, 00 and the checksum.
QByteArray TDevSim::FloodAnswer() const {
    const int size = qBound(4, Flood.Size, 8192);
    const quint8 root = Chain.Devices.isEmpty() ? 1 : Chain.Devices[0].ID;
    QByteArray dg(1, '\x80');
    QByteArray route;
    route.append(char(root));
    route.append('\x04');
    dg.append(Pack(route));
    dg.append('\0');
    for (int i = int(dg.size()); i < size - 1; ++i)
        dg.append(char(i & 0xFF));
    dg.append(char(SimChecksum(dg)));
    return dg;
}

void TDevSim::StartFlood(const QHostAddress &To, quint16 ToPort) {
    FloodTo = To;
    FloodPort = ToPort;
    FloodDatagram = FloodAnswer();
    // FloodTimer stays set after the flood ends, which keeps OnReadyRead from starting another
    // flood.
    FloodTimer = new QTimer(this);
    FloodTimer->setTimerType(Qt::PreciseTimer);
    connect(FloodTimer, &QTimer::timeout, this, &TDevSim::FloodTick);
    FloodClock.start();
    FloodTimer->start(5);
    if (Log)
        Log(QStringLiteral("flood: %1 answers a second to %2:%3")
                .arg(Flood.Rate)
                .arg(To.toString())
                .arg(ToPort));
}

void TDevSim::FloodTick() {
    // As many as the rate owes by now, so the stream keeps its rate whatever the timer's jitter.
    const qint64 elapsed = FloodClock.elapsed();
    if (elapsed >= qint64(Flood.Seconds) * 1000) {
        FloodTimer->stop();
        if (Log) Log(QStringLiteral("flood: ended after %1 answers").arg(FloodSent));
        return;
    }
    // At Rate 2000 and 1005 ms elapsed, 2010 answers are due, and a late tick sends the whole
    // backlog at once.
    const qint64 due = elapsed * Flood.Rate / 1000;
    while (FloodSent < due) {
        // Flood datagrams bypass the fault injection and are not counted in AnswersSent.
        Sock->writeDatagram(FloodDatagram, FloodTo, FloodPort);
        ++FloodSent;
    }
}

void TDevSim::OnReadyRead() {
    while (Sock->hasPendingDatagrams()) {
        // Datagrams longer than 8192 bytes are cut to that size.
        const QNetworkDatagram in = Sock->receiveDatagram(8192);
        ++Requests;
        if (Flood.Rate > 0 && !FloodTimer && in.senderAddress().isLoopback())
            StartFlood(in.senderAddress(), quint16(in.senderPort()));
        const QByteArray req = in.data();
        if (Log) Log(QStringLiteral("<< ") + QString::fromLatin1(req.toHex().toUpper()));
        int boardDelay = 0;
        const QList<QByteArray> answers = Answer(req, boardDelay);
        // The board's wait adds to the fault delay, and the sum applies to every answer of this
        // request.
        const int delay = Faults.DelayMs + boardDelay;
        for (const QByteArray &a : answers) {
            if (Chance(Faults.Drop)) {
                if (Log) Log(QStringLiteral("   dropped"));
                continue;
            }
            // Drop and Duplicate are drawn once per answer; BadCS and the sending socket are drawn
            // once per copy in Send.
            const int copies = Chance(Faults.Duplicate) ? 2 : 1;
            for (int i = 0; i < copies; ++i) {
                const QHostAddress to = in.senderAddress();
                const quint16 port = quint16(in.senderPort());
                if (delay > 0)
                    QTimer::singleShot(delay, this, [this, a, to, port] { Send(a, to, port); });
                else
                    Send(a, to, port);
            }
        }
    }
}

void TDevSim::Send(const QByteArray &Answer, const QHostAddress &To, quint16 ToPort) {
    QByteArray a = Answer;
    // Adds 1 to the last byte, the checksum, wrapping FF to 00.
    if (Chance(Faults.BadCS)) a[a.size() - 1] = char(quint8(a.back()) + 1);
    QUdpSocket *from = Sock;
    // WrongAddr is drawn only when the other port was not chosen, and a socket that failed to bind
    // is never used.
    if (OtherPort && OtherPort->state() == QAbstractSocket::BoundState && Chance(Faults.WrongPort))
        from = OtherPort;
    else if (OtherAddr && OtherAddr->state() == QAbstractSocket::BoundState && Chance(Faults.WrongAddr))
        from = OtherAddr;
    from->writeDatagram(a, To, ToPort);
    ++AnswersSent;
    if (Log) Log(QStringLiteral(">> ") + QString::fromLatin1(a.toHex().toUpper()));
}
