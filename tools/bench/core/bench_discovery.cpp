// Discovery of a simulated chain of 14 devices on loopback with the real timers: the time until
// the last device is registered against the one-probe-a-second pacing (probes sent x 1 s).
#include "CoreAccess.h"
#include "DevSim.h"
#include "MainCore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {
class TCountView : public TNullMonitorView {
public:
    int Added = 0;
    int Probes = 0;
    void AddLogLine(const QString &L) override { Probes += L.contains(QStringLiteral(" >> ")); }
    void DevAdded(quint16) override { ++Added; }
};
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? qBound(1, atoi(argv[1]), 14) : 14;
    const QHostAddress addr(QStringLiteral("127.0.9.2"));
    TDevSim sim(TSimChain::Preset(count), addr);
    if (!sim.Start()) {
        std::fprintf(stderr, "bench_discovery: cannot bind the simulator at %s:12348\n",
                     qPrintable(addr.toString()));
        return 1;
    }
    TCountView view;
    TScriptedDialogs dlg;
    TClock clock;
    TMonitorCore core(view, dlg, clock);
    TCoreAccess::St(core).SrvPort = 0;
    TCoreAccess::St(core).AutoFindMax = 255;
    core.SetCurIP(addr.toString());
    core.StartUdpServer();
    if (!core.UdpActive()) return 1;
    QElapsedTimer t;
    t.start();
    core.StartTimers();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (view.Added >= count || t.elapsed() > 120000) app.quit();
    });
    watch.start(5);
    app.exec();
    const double secs = double(t.elapsed()) / 1000.0;
    const int probes = view.Probes;
    std::printf("devices discovered      %d of %d\n", view.Added, count);
    std::printf("probes sent             %d\n", probes);
    std::printf("time to discover        %.3f s\n", secs);
    std::printf("pacing (probes x 1 s)   %d.000 s\n", probes);
    std::printf("ratio                   %.4f\n", probes ? secs / probes : 0.0);
    std::printf("device table            %zu bytes before texts\n", sizeof(TDevModel));
    return view.Added >= count ? 0 : 1;
}
