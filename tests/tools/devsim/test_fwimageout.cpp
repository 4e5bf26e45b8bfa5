// The simulator program gives back the firmware image a write left in its modem board: a whole
// MCU write ends byte for byte in the file, and an FPGA session that the board ends early leaves
// what it stored.
#include "DevSim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {
const QHostAddress Sim(QStringLiteral("127.0.8.2"));

// One firmware request to the modem board of the root (ID 3, bus address 4) and its answer's
// payload; empty when none came.
QByteArray Ask(QUdpSocket &S, const QByteArray &Payload) {
    QByteArray d = QByteArray::fromHex("0043") + Payload;
    d.append(char(SimChecksum(d)));
    S.writeDatagram(d, Sim, 12348);
    if (!S.waitForReadyRead(5000)) return {};
    const QByteArray a = S.receiveDatagram().data();
    return a.size() > 3 ? a.mid(2, a.size() - 3) : QByteArray();
}
QByteArray Block(quint8 Cmd, quint16 N, const QByteArray &Data) {
    return QByteArray(1, char(Cmd)) + char(N & 0xFF) + char((N >> 8) | 0x80) + Data;
}
// The program's output until a line that starts with Prefix, or 5 s.
QString LineOf(QProcess &P, const QString &Prefix) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        while (P.canReadLine()) {
            const QString l = QString::fromUtf8(P.readLine()).trimmed();
            if (l.startsWith(Prefix)) return l;
        }
        P.waitForReadyRead(100);
    }
    return {};
}
} // namespace

TEST(DevSimProgram, WritesTheFirmwareImageAtTheEndOfEachSession) {
    QTemporaryDir dir;
    const QString chain = dir.filePath(QStringLiteral("chain.json")),
                  out = dir.filePath(QStringLiteral("fw.bin"));
    {
        QFile f(chain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"id": 3, "name": "A", "modem": {}})");
    }
    QProcess p;
    p.start(QStringLiteral(DEVSIM_PATH), {QStringLiteral("--addr"), Sim.toString(), QStringLiteral("--chain"),
                                          chain, QStringLiteral("--fw-image-out"), out});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_FALSE(LineOf(p, QStringLiteral("devsim: 1 devices")).isEmpty()); // bound
    QUdpSocket s;
    ASSERT_TRUE(s.bind(QHostAddress::LocalHost));

    QByteArray image;
    for (int i = 0; i < 3 * 256 + 100; ++i)
        image.append(char((i * 7 + i / 256) & 0xFF));
    ASSERT_EQ(Ask(s, QByteArray::fromHex("023412")).toHex(), "023412");
    for (quint16 n = 0; n * 256 < image.size(); ++n)
        ASSERT_EQ(Ask(s, Block(2, n, image.mid(n * 256, 256))), Block(2, n, {})) << n;
    EXPECT_EQ(LineOf(p, QStringLiteral("devsim: MCU")),
              QStringLiteral("devsim: MCU image of 868 bytes (the whole session) from device 3 written to ") +
                  out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), image);
    f.close();

    // A block skipped: the board ends the session with what it stored.
    ASSERT_EQ(Ask(s, QByteArray::fromHex("030100")).toHex(), "030100");
    ASSERT_EQ(Ask(s, Block(3, 0, image.left(256))), Block(3, 0, {}));
    ASSERT_EQ(Ask(s, Block(3, 2, image.left(256))).toHex(), "03feff");
    EXPECT_EQ(LineOf(p, QStringLiteral("devsim: FPGA")),
              QStringLiteral(
                  "devsim: FPGA image of 256 bytes (a session that ended early) from device 3 written to ") +
                  out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), image.left(256));
    p.terminate();
    p.waitForFinished(3000);
}
