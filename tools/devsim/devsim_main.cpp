// devsim: plays a chain of devices on a loopback address until it is stopped.
#include "DevSim.h"
#include "SimFwImage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {
const char *ChainHelp =
    "A chain file is JSON: one device object, the one reached over Ethernet, with the devices\n"
    "behind its ports under \"children\", keyed by port (1..3 its channels, 0 its Ethernet port):\n"
    "  {\"id\": 3, \"name\": \"Блок А\", \"type\": 1, \"snmp\": true, \"community\": \"public\",\n"
    "   \"ip\": \"10.0.0.5\", \"mask\": \"255.255.255.0\", \"gw\": \"10.0.0.1\", \"snmp_ip\": \"10.0.0.9\",\n"
    "   \"mac\": \"12AB\", \"vlan\": 1, \"boards\": {\"4\": \"0100\"},\n"
    "   \"children\": {\"2\": {\"id\": 5, \"name\": \"Блок Б\", \"up\": 1, \"online\": true,\n"
    "                          \"children\": {\"0\": {\"id\": 6, \"name\": \"Блок В\"}}}}}\n"
    "\"up\" is the child's own port that leads back (0 Ethernet, 1..3 a channel; default 1, and 0\n"
    "behind an Ethernet port). Port 0 takes a device only on a device that hangs by one of its\n"
    "channels, and that device leads back through its own Ethernet port (\"up\": 0). A board of\n"
    "\"boards\" answers every request with its hex payload.\n"
    "The modem board, the amplifiers and the power supply are played from their state:\n"
    "  \"modem\": {\"version\": 9, \"fpga\": 3, \"clock\": \"set\"|\"unset\"|\"fail\",\n"
    "            \"battery_low\": false, \"correction\": 138,\n"
    "            \"channels\": [{\"mode\": 2, \"on\": true, \"tx\": 100, \"rx\": 120, \"state\": 1,\n"
    "                          \"level\": 60, \"errors\": 0, \"ber\": 35, \"rate\": 64,\n"
    "                          \"rate_max\": 160, \"transit_data\": true}, ...],\n"
    "            \"journal\": {\"events\": 600, \"grow\": 0, \"grow_answers\": -1, \"seed\": 1},\n"
    "            \"firmware\": {\"violate_at\": -1, \"end_at\": -1, \"other_at\": -1, \"other_block\": 0,\n"
    "                         \"end_on_last\": false, \"drop_acks\": 0, \"seed\": 1, \"delay_ms\": 0}},\n"
    "  \"amplifiers\": {\"10\": {\"version\": 7, \"alarms\": 8, \"level\": 40, \"temp\": 35,\n"
    "                          \"mask\": 0, \"two\": false}, \"12\": {...}},\n"
    "  \"power\": true\n"
    "Modes: 0 analog, 1 transit, 2 digital master, 3 digital slave; receiver states: 1 receiving\n"
    "data, 2 activation, 3 overload, 4 no signal. The preset chain gives every device all of them.\n"
    "The modem's journal holds \"events\" events of every kind in its ring of 4096 (more wrap it) and\n"
    "writes \"grow\" new ones after every journal read (after the first \"grow_answers\" reads only,\n"
    "-1 every read); the preset's journals hold a few hundred.\n"
    "The modem board takes firmware in sessions of 256-byte blocks and keeps the image written; its\n"
    "\"firmware\" faults answer the block of that number with a sequence violation, with the end of\n"
    "the session or with block other_block's number, the last block with the end of the session,\n"
    "lose that share of the acknowledgements, and let every firmware answer wait delay_ms.\n"
    "Termination boards (bus addresses 5..7) answer from their own state, under \"vt\":\n"
    "  \"vt\": {\"5\": {\"version\": \"2.10\", \"modules\": [13, 9, 0], \"serial\": \"1A2B\",\n"
    "         \"uptime\": 3600, \"contacts\": 1, \"poe\": 1, \"info_len\": 16, \"analog\": false,\n"
    "         \"line_len\": 43, \"tx_rate\": 128, \"rx_rate\": 128, \"service\": 2, \"telemech\": 0,\n"
    "         \"voice8k\": true, \"voice1\": 1, \"voice2\": 0, \"link\": true, \"loop\": 0,\n"
    "         \"level\": 16000, \"blank\": false}}\n"
    "(modules: 0 none, 7 FO, 9 FS, 13 K9P2; info_len 6, 8, 12 or 16; line_len 35, 39 or 43;\n"
    "rates in 100 bit/s; blank: the settings block was never written).\n";
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("devsim"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Device simulator: plays a chain of devices on loopback.\n") +
                                QString::fromUtf8(ChainHelp));
    p.addHelpOption();
    const QCommandLineOption addr({"a", "addr"}, "Loopback address of the first device.", "ip", "127.0.0.2");
    const QCommandLineOption port("port", "Device port.", "port", "12348");
    const QCommandLineOption chain("chain", "Chain file (JSON).", "file");
    const QCommandLineOption preset("preset", "A chain of N devices (1..14) on several levels.", "n", "4");
    const QCommandLineOption drop("drop", "Share of answers dropped (0..1).", "p", "0");
    const QCommandLineOption dup("duplicate", "Share of answers sent twice.", "p", "0");
    const QCommandLineOption badcs("bad-cs", "Share of answers with a wrong checksum.", "p", "0");
    const QCommandLineOption wport("wrong-port", "Share of answers sent from another port.", "p", "0");
    const QCommandLineOption waddr("wrong-addr", "Share of answers sent from another address.", "p", "0");
    const QCommandLineOption alt("alt-addr", "The other address for --wrong-addr.", "ip", "127.0.0.254");
    const QCommandLineOption delay("delay", "Delay of every answer in ms.", "ms", "0");
    const QCommandLineOption seed("seed", "Seed of the fault choices.", "n", "1");
    const QCommandLineOption flood("flood",
                                   "Load test: once the first request came, send its sender n long answers a "
                                   "second (the root's modem board) for --flood-seconds.",
                                   "n", "0");
    const QCommandLineOption floodSize("flood-size", "Bytes of each flood answer (4..8192).", "bytes",
                                       "8192");
    const QCommandLineOption floodSecs("flood-seconds", "How long the flood lasts.", "s", "900");
    const QCommandLineOption flash("flash-faults",
                                   "Share of the termination boards' flash answers dropped, and the same "
                                   "shares duplicated, corrupted and cut short.",
                                   "p", "0");
    const QCommandLineOption qrb("make-qrb", "Write a termination board update file and exit.", "file");
    const QCommandLineOption qrbBlocks("qrb-blocks", "Blocks of 512 bytes in that file.", "n", "64");
    const QCommandLineOption fwOut("fw-image-out",
                                   "At the end of each modem board firmware session (its short last block, "
                                   "or the board ending it), write the image the session left to this file, "
                                   "replacing it, and say so on the output.",
                                   "file");
    const QCommandLineOption verbose({"v", "verbose"}, "Print every request and answer.");
    p.addOptions({addr,  port, chain, preset,    drop,      dup,   badcs, wport,     waddr, alt,
                  delay, seed, flood, floodSize, floodSecs, flash, qrb,   qrbBlocks, fwOut, verbose});
    p.process(app);

    if (p.isSet(qrb)) {
        QFile f(p.value(qrb));
        const int blocks = qBound(0, p.value(qrbBlocks).toInt(), 1008);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(SimQrbFile(blocks)) < 0) {
            std::fprintf(stderr, "devsim: cannot write %s\n", qPrintable(p.value(qrb)));
            return 2;
        }
        return 0;
    }

    const QHostAddress a(p.value(addr));
    if (!a.isLoopback()) {
        std::fprintf(stderr, "devsim: %s is not a loopback address\n", qPrintable(p.value(addr)));
        return 2;
    }
    TSimChain c;
    if (p.isSet(chain)) {
        QFile f(p.value(chain));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "devsim: cannot read %s\n", qPrintable(p.value(chain)));
            return 2;
        }
        QString err;
        c = TSimChain::FromJson(f.read(1 << 20), err);
        if (c.Devices.isEmpty()) {
            std::fprintf(stderr, "devsim: %s: %s\n", qPrintable(p.value(chain)), qPrintable(err));
            return 2;
        }
    } else {
        c = TSimChain::Preset(p.value(preset).toInt());
    }
    TDevSim sim(c, a, quint16(p.value(port).toUInt()));
    sim.Faults.Drop = p.value(drop).toDouble();
    sim.Faults.Duplicate = p.value(dup).toDouble();
    sim.Faults.BadCS = p.value(badcs).toDouble();
    sim.Faults.WrongPort = p.value(wport).toDouble();
    sim.Faults.WrongAddr = p.value(waddr).toDouble();
    sim.Faults.DelayMs = p.value(delay).toInt();
    sim.Faults.Seed = p.value(seed).toUInt();
    sim.Flood.Rate = qBound(0, p.value(flood).toInt(), 100000);
    sim.Flood.Size = qBound(4, p.value(floodSize).toInt(), 8192);
    sim.Flood.Seconds = qBound(0, p.value(floodSecs).toInt(), 86400);
    const double ff = p.value(flash).toDouble();
    sim.Faults.Flash = {ff, ff, ff, ff};
    QTextStream out(stdout);
    if (p.isSet(fwOut))
        SimFwImageOut(sim.Chain, p.value(fwOut), [&out](const QString &l) { out << l << Qt::endl; });
    if (p.isSet(verbose)) sim.Log = [&out](const QString &l) { out << l << Qt::endl; };
    const QHostAddress altAddr(p.value(alt));
    if (!sim.Start(sim.Faults.WrongAddr > 0 && altAddr.isLoopback() ? altAddr : QHostAddress())) {
        std::fprintf(stderr, "devsim: cannot bind %s:%s\n", qPrintable(p.value(addr)),
                     qPrintable(p.value(port)));
        return 1;
    }
    out << "devsim: " << c.Devices.size() << " devices at " << a.toString() << ':' << p.value(port)
        << Qt::endl;
    return app.exec();
}
