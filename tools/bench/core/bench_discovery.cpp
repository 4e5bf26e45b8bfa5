// Discovery of a simulated chain of 14 devices on loopback with the real timers: the time until
// the last device is registered against its floor, one second for each probe that the pair order
// of discovery needs for this chain (the root probe, then the device-port pairs in table order up
// to the one behind which the last device hangs). The probes the monitor sent must be exactly
// those; the program exits non-zero when it sent more, when a device was not found, or when the
// time is more than 5 % above the floor.
//   bench_discovery [devices of the chain, 1..14; default 14]
#include "BenchKit.h"
#include "CoreRig.h"
#include "DevSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace {
constexpr double GoalRatio = 1.05;

// What discovery needs for Chain when every answer arrives before the next probe: the devices it
// registers (those behind channels; one behind the Ethernet port of a device on a channel answers
// but is not registered) and the probes until the last of them has answered. The table takes the
// devices in the order they register; each one's pairs are its ports 0..3 but the one that leads
// back, numbered after the pairs of the devices before it.
struct TDiscoveryFloor {
    int Devices = 0;
    int Probes = 0;
};
TDiscoveryFloor PairOrderFloor(const TSimChain &Chain) {
    TDiscoveryFloor f;
    if (Chain.Devices.isEmpty()) return f;
    int registrable = 0;
    std::vector<int> todo{0};
    while (!todo.empty()) {
        const int d = todo.back();
        todo.pop_back();
        ++registrable;
        for (int p = 1; p <= 3; ++p)
            if (Chain.Devices[d].Child[std::size_t(p)] >= 0)
                todo.push_back(Chain.Devices[d].Child[std::size_t(p)]);
    }
    f.Devices = registrable;
    std::vector<int> table{0};
    f.Probes = 1; // the root probe
    for (int step = 0; int(table.size()) < registrable; ++step) {
        int n = 0, dev = -1, port = -1;
        for (std::size_t k = 0; k < table.size() && dev < 0; ++k)
            for (int p = 0; p <= 3 && dev < 0; ++p) {
                if (p == Chain.Devices[table[k]].UpPort) continue;
                if (++n == step + 1) {
                    dev = table[k];
                    port = p;
                }
            }
        if (dev < 0) break; // every pair probed
        ++f.Probes;
        const int child = Chain.Devices[dev].Child[std::size_t(port)];
        if (port >= 1 && child >= 0) table.push_back(child);
    }
    return f;
}
} // namespace

int main(int argc, char **argv) {
    const BenchKit::TUsage usage{"bench_discovery", "[devices of the chain, 1..14; default 14]"};
    if (BenchKit::AskedForHelp(argc, argv, usage)) return 0;
    if (BenchKit::TooMany(argc, 1, usage)) return 2;
    const auto devices = BenchKit::NumberArg(argc, argv, 1, "the chain's devices", 1, 14, 14, usage);
    if (!devices) return 2;
    const int count = int(*devices);
    QCoreApplication app(argc, argv);
    const QHostAddress addr(QStringLiteral("127.0.9.2"));
    TDevSim sim(TSimChain::Preset(count), addr);
    const TDiscoveryFloor floor = PairOrderFloor(sim.Chain);
    if (!sim.Start()) {
        std::fprintf(stderr, "bench_discovery: cannot bind the simulator at %s:12348\n",
                     qPrintable(addr.toString()));
        return 1;
    }
    // The view counts the probes sent and the devices added, and keeps no log line.
    TRecView view(0);
    const TClock clock;
    TCoreRig rig(view, nullptr, TRigClocks::Real(clock));
    TMonitorCore &core = rig.Core;
    rig.St.SrvPort = 0;
    rig.St.AutoFindMax = 255;
    core.SetCurIP(addr.toString());
    core.StartUdpServer();
    if (!core.UdpActive()) return 1;
    QElapsedTimer t;
    t.start();
    core.StartTimers();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (int(view.Added.size()) >= floor.Devices || t.elapsed() > 120000) app.quit();
    });
    watch.start(5);
    app.exec();
    const double secs = double(t.elapsed()) / 1000.0;
    const double ratio = secs / floor.Probes;
    const bool found = int(view.Added.size()) >= floor.Devices;
    const bool fewest = view.Sent == floor.Probes;
    std::printf("devices discovered      %d of %d (goal: all)\n", int(view.Added.size()), floor.Devices);
    std::printf("probes sent             %d (the pair order needs %d; goal: exactly those)%s\n", view.Sent,
                floor.Probes, fewest ? "" : ": NOT the fewest");
    std::printf("time to discover        %.3f s (goal: the ratio below)\n", secs);
    std::printf("floor (%d probes x 1 s)  %d.000 s\n", floor.Probes, floor.Probes);
    std::printf("ratio                   %.4f (goal at most %.2f: %s)\n", ratio, GoalRatio,
                ratio <= GoalRatio ? "met" : "MISSED");
    std::printf("device table            %zu bytes before texts (no goal)\n", sizeof(TDevModel));
    return found && fewest && ratio <= GoalRatio ? 0 : 1;
}
