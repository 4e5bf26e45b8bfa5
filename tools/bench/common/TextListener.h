// A screen reader's listener for text changes, for the benchmarks that measure what one costs the
// monitor: a program of its own (tools/bench/monitor/text_listener.py) on the desktop's
// accessibility bus, started here and stopped at the end.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QString>

namespace BenchKit {

// A screen reader's listener for text changes (LISTENER-PROGRAM, e.g. text_listener.py), running
// while it is alive; it prints "listening" once it has registered.
class TTextListener {
public:
    explicit TTextListener(const char *Program) {
        P.start(QString::fromLocal8Bit(Program), {});
        Listening = P.waitForStarted(5000);
        QByteArray said;
        QElapsedTimer t;
        t.start();
        while (Listening && !said.contains("listening")) {
            if (t.elapsed() > 10000 || P.state() == QProcess::NotRunning) Listening = false;
            P.waitForReadyRead(50);
            said += P.readAllStandardOutput();
            QCoreApplication::processEvents();
        }
        // The window's accessibility bridge learns of the new listener through the bus.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ~TTextListener() { Stop(); }
    // What it reports at its end: the events it received.
    QString Stop() {
        if (P.state() != QProcess::NotRunning) {
            P.terminate();
            P.waitForFinished(3000);
        }
        return QString::fromLocal8Bit(P.readAllStandardOutput()).trimmed();
    }
    bool Listening = false;

private:
    QProcess P;
};

} // namespace BenchKit
