// devsim: plays a chain of devices on a loopback address until it is stopped.
#include "DevSim.h"
#include "SimFwImage.h"
#include "SimOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {
// Appended to the program description, so --help prints it as the reference for the chain file's
// keys, including the nested modem, amplifier, power and termination board objects.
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
    "-1 every read). The preset chain's nth device (counted from 0) holds 400 + 60 x (n mod 4)\n"
    "events, so the monitor's first journal visit, which takes the newest 1023 at most, shows 400\n"
    "to 580 rows; every seventh from the fourth on (n mod 7 = 3: the 4th, the 11th) holds 5000,\n"
    "which wrap its ring, and shows 1023.\n"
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

// Reads every option first, then either writes a termination board update file and exits, or
// builds a chain from a file or the preset, starts the simulator and runs the event loop. Exit
// code 2 means a bad option or a file that cannot be read or written, 1 means the socket could not
// bind, and otherwise the event loop's code is returned.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("devsim"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Device simulator: plays a chain of devices on loopback.\n") +
                                QString::fromUtf8(ChainHelp));
    p.addHelpOption();
    // Each option with a value carries its default as the last argument, so the reader below
    // always has a value to check, even when the option is absent.
    const QCommandLineOption addr({"a", "addr"}, "Loopback address of the first device.", "ip", "127.0.0.2");
    const QCommandLineOption port("port", "Device port (1..65535).", "port", "12348");
    const QCommandLineOption chain("chain", "Chain file (JSON).", "file");
    // Only used when --chain is not given, yet it is range-checked in every run.
    const QCommandLineOption preset("preset", "A chain of N devices (1..14) on several levels.", "n", "4");
    const QCommandLineOption drop("drop", "Share of answers dropped (0..1).", "p", "0");
    const QCommandLineOption dup("duplicate", "Share of answers sent twice (0..1).", "p", "0");
    const QCommandLineOption badcs("bad-cs", "Share of answers with a wrong checksum (0..1).", "p", "0");
    const QCommandLineOption wport("wrong-port", "Share of answers sent from another port (0..1).", "p", "0");
    const QCommandLineOption waddr("wrong-addr", "Share of answers sent from another address (0..1).", "p",
                                   "0");
    const QCommandLineOption alt("alt-addr", "The other (loopback) address for --wrong-addr.", "ip",
                                 "127.0.0.254");
    const QCommandLineOption delay("delay", "Delay of every answer in ms (0..60000).", "ms", "0");
    const QCommandLineOption seed("seed", "Seed of the fault choices (0..4294967295).", "n", "1");
    const QCommandLineOption flood("flood",
                                   "Load test: once the first request came, send its sender n long answers a "
                                   "second (0..100000, 0 none; the root's modem board) for --flood-seconds.",
                                   "n", "0");
    const QCommandLineOption floodSize("flood-size", "Bytes of each flood answer (4..8192).", "bytes",
                                       "8192");
    const QCommandLineOption floodSecs("flood-seconds", "How long the flood lasts (0..86400).", "s", "900");
    const QCommandLineOption flash("flash-faults",
                                   "Share of the termination boards' flash answers dropped, and the same "
                                   "shares duplicated, corrupted and cut short (0..1).",
                                   "p", "0");
    const QCommandLineOption qrb("make-qrb", "Write a termination board update file and exit.", "file");
    const QCommandLineOption qrbBlocks("qrb-blocks", "Blocks of 512 bytes in that file (0..1008).", "n",
                                       "64");
    const QCommandLineOption fwOut("fw-image-out",
                                   "At the end of each modem board firmware session (its short last block, "
                                   "or the board ending it), write the image the session left to this file, "
                                   "replacing it, and say so on the output.",
                                   "file");
    const QCommandLineOption verbose({"v", "verbose"}, "Print every request and answer.");
    p.addOptions({addr,  port, chain, preset,    drop,      dup,   badcs, wport,     waddr, alt,
                  delay, seed, flood, floodSize, floodSecs, flash, qrb,   qrbBlocks, fwOut, verbose});
    p.process(app);

    // Every value is read before anything starts, so that a bad one is never half used.
    TSimOptionReader r(p);
    // The reader collects errors instead of stopping, so every bad value is reported together
    // below.
    const QHostAddress a = r.Loopback(addr);
    const quint16 devPort = quint16(r.Whole(port, 1, 65535));
    const int presetCount = int(r.Whole(preset, 1, 14));
    TSimFaults faults;
    faults.Drop = r.Share(drop);
    faults.Duplicate = r.Share(dup);
    faults.BadCS = r.Share(badcs);
    faults.WrongPort = r.Share(wport);
    faults.WrongAddr = r.Share(waddr);
    // Read even when --wrong-addr is 0, but passed to Start only when that share is above 0.
    const QHostAddress altAddr = r.Loopback(alt);
    faults.DelayMs = int(r.Whole(delay, 0, 60000));
    // The upper bound 0xFFFFFFFF is the largest quint32, so the cast keeps any value that passed
    // the check.
    faults.Seed = quint32(r.Whole(seed, 0, 0xFFFFFFFF));
    const double ff = r.Share(flash);
    // One share drives all four flash faults at once: dropped, duplicated, corrupted and cut
    // short.
    faults.Flash = {ff, ff, ff, ff};
    TSimFlood flooding;
    // Rate 0 means no flood, but Size and Seconds are still checked and stored.
    flooding.Rate = int(r.Whole(flood, 0, 100000));
    flooding.Size = int(r.Whole(floodSize, 4, 8192));
    flooding.Seconds = int(r.Whole(floodSecs, 0, 86400));
    // Checked even without --make-qrb, so a bad block count fails the run either way.
    const int blocks = int(r.Whole(qrbBlocks, 0, 1008));
    // Any reading error stops here with code 2, before a file is written or a socket opened.
    if (!r.Errors().isEmpty()) {
        for (const QString &e : r.Errors())
            std::fprintf(stderr, "devsim: %s\n", qPrintable(e));
        return 2;
    }

    // --make-qrb is a mode of its own: it writes SimQrbFile(blocks) and returns 0 without building
    // a chain or starting the simulator.
    if (p.isSet(qrb)) {
        QFile f(p.value(qrb));
        // Truncate replaces an existing file; a failed open or a write that returns −1 gives code
        // 2.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(SimQrbFile(blocks)) < 0) {
            std::fprintf(stderr, "devsim: cannot write %s\n", qPrintable(p.value(qrb)));
            return 2;
        }
        return 0;
    }

    TSimChain c;
    if (p.isSet(chain)) {
        QFile f(p.value(chain));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "devsim: cannot read %s\n", qPrintable(p.value(chain)));
            return 2;
        }
        QString err;
        // At most 1 MiB of the file is read, so a longer file is parsed from that prefix only; a
        // chain with no devices is taken as failure, and err is printed after the file name.
        c = TSimChain::FromJson(f.read(1 << 20), err);
        if (c.Devices.isEmpty()) {
            std::fprintf(stderr, "devsim: %s: %s\n", qPrintable(p.value(chain)), qPrintable(err));
            return 2;
        }
    } else {
        // Without --chain, the preset chain of presetCount devices, 4 by default.
        c = TSimChain::Preset(presetCount);
    }
    TDevSim sim(c, a, devPort);
    sim.Faults = faults;
    sim.Flood = flooding;
    QTextStream out(stdout);
    // The hook is installed on sim.Chain, the chain the simulator plays, before Start; it writes a
    // line to the same stdout stream that the log uses.
    if (p.isSet(fwOut))
        SimFwImageOut(sim.Chain, p.value(fwOut), [&out](const QString &l) { out << l << Qt::endl; });
    // Both hooks capture out by reference, which stays valid because app.exec() runs inside main
    // while out is alive.
    if (p.isSet(verbose)) sim.Log = [&out](const QString &l) { out << l << Qt::endl; };
    // The alternate address goes to Start only when wrong-address answers are wanted; otherwise a
    // null QHostAddress is passed.
    if (!sim.Start(faults.WrongAddr > 0 ? altAddr : QHostAddress())) {
        std::fprintf(stderr, "devsim: cannot bind %s:%s\n", qPrintable(p.value(addr)),
                     qPrintable(p.value(port)));
        return 1;
    }
    // Printed only after a successful bind; the address is shown as parsed, and the port as typed.
    out << "devsim: " << c.Devices.size() << " devices at " << a.toString() << ':' << p.value(port)
        << Qt::endl;
    // Runs until the process is stopped, and returns the event loop's exit code.
    return app.exec();
}
