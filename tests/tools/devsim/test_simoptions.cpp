// The simulator program's option values: a value out of its range, a word where a number belongs
// or an address that is not loopback is refused with a message naming the option, and the program
// then exits with an error instead of running with a value it made up.
#include "SimOptions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {
// The reader over one option "--opt" (default "7") and the program's arguments.
struct TReading {
    // The value name "v" and the default "7" matter: with no arguments the option still has a
    // value, so the first case of the whole-number test reads 7 rather than refusing an empty
    // value.
    QCommandLineOption Opt{QStringLiteral("opt"), QStringLiteral("An option."), QStringLiteral("v"),
                           QStringLiteral("7")};
    QCommandLineParser Parser;
    // QCommandLineParser::parse takes the first list element as the program name, so "devsim" is
    // put in front; the parse must succeed, so only the reader's checks can produce the messages
    // compared later.
    explicit TReading(const QStringList &Args) {
        Parser.addOption(Opt);
        EXPECT_TRUE(Parser.parse(QStringList{QStringLiteral("devsim")} + Args));
    }
};

// The output of the program until it exits, or a line that starts with Prefix shows that it runs.
struct TRun {
    // Stays -1 when the program did not start, did not exit normally, or was killed once Prefix
    // was seen, so any test that expects an exit code fails in those cases.
    int Code = -1;
    QString Out, Err;
};
// Reads standard output every 100 ms for at most 10 s. With a non-empty Prefix it kills the
// program as soon as that text appears and returns only what was read so far; otherwise it waits
// for the exit and then collects the rest of both streams.
TRun RunDevsim(const QStringList &Args, const QString &Prefix = {}) {
    QProcess p;
    p.start(QStringLiteral(DEVSIM_PATH), Args);
    TRun r;
    if (!p.waitForStarted()) return r;
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 10000) {
        p.waitForReadyRead(100);
        r.Out += QString::fromUtf8(p.readAllStandardOutput());
        // An empty Prefix means "run to the end", so a program that refuses its options is
        // expected to exit by itself.
        if (!Prefix.isEmpty() && r.Out.contains(Prefix)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
    }
    // Output written between the last poll and the exit is read again here; without it the last
    // lines could be lost.
    p.waitForFinished(1000);
    r.Out += QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() == QProcess::NormalExit) r.Code = p.exitCode();
    return r;
}
} // namespace

// On a refusal Whole returns Lo and records one message. For example, "--opt 15" with range 1 to
// 14 gives 1, and "--opt -3" with range 0 to 100 gives 0. The top end of 4294967295 shows that the
// range is checked on 64 bits.
TEST(DevSimOptions, WholeNumbersOfTheirRangeOnly) {
    const struct {
        QStringList Args;
        qint64 Lo, Hi;
        qint64 Value;
        const char *Error;
    } cases[] = {
        {{}, 1, 14, 7, ""},
        {{"--opt", "14"}, 1, 14, 14, ""},
        {{"--opt", "1"}, 1, 14, 1, ""},
        {{"--opt", "15"}, 1, 14, 1, "--opt 15: not a whole number from 1 to 14"},
        {{"--opt", "0"}, 1, 14, 1, "--opt 0: not a whole number from 1 to 14"},
        {{"--opt", "-3"}, 0, 100, 0, "--opt -3: not a whole number from 0 to 100"},
        {{"--opt", "many"}, 0, 100, 0, "--opt many: not a whole number from 0 to 100"},
        {{"--opt", "2.5"}, 0, 100, 0, "--opt 2.5: not a whole number from 0 to 100"},
        {{"--opt", ""}, 0, 100, 0, "--opt : not a whole number from 0 to 100"},
        // Not cut to 32 bits: the seed's whole range, and no more.
        {{"--opt", "4294967295"}, 0, 0xFFFFFFFF, 0xFFFFFFFF, ""},
        {{"--opt", "4294967296"},
         0,
         0xFFFFFFFF,
         0,
         "--opt 4294967296: not a whole number from 0 to 4294967295"},
        {{"--opt", "70000"}, 1, 65535, 1, "--opt 70000: not a whole number from 1 to 65535"},
    };
    // A new parser and reader for each case keep the messages from piling up; joining them with
    // '|' makes "no messages" an empty string and shows where two messages would meet.
    for (const auto &c : cases) {
        TReading t(c.Args);
        TSimOptionReader r(t.Parser);
        EXPECT_EQ(r.Whole(t.Opt, c.Lo, c.Hi), c.Value) << c.Args.join(' ').toStdString();
        EXPECT_EQ(r.Errors().join(u'|'), QString::fromUtf8(c.Error)) << c.Args.join(' ').toStdString();
    }
}

// Share accepts 0 to 1 with both ends included and returns 0 on a refusal; Loopback returns a null
// address on a refusal. A host name such as "localhost" is refused like an address outside the
// loopback range.
TEST(DevSimOptions, SharesAndLoopbackAddresses) {
    const struct {
        QStringList Args;
        // A predicate is used because Share and Loopback return different types.
        std::function<bool(TSimOptionReader &, const QCommandLineOption &)> Read;
        const char *Error;
    } cases[] = {
        {{"--opt", "0.25"}, [](auto &R, auto &O) { return R.Share(O) == 0.25; }, ""},
        {{"--opt", "1"}, [](auto &R, auto &O) { return R.Share(O) == 1; }, ""},
        {{"--opt", "0"}, [](auto &R, auto &O) { return R.Share(O) == 0; }, ""},
        {{"--opt", "1.5"},
         [](auto &R, auto &O) { return R.Share(O) == 0; },
         "--opt 1.5: not a share from 0 to 1"},
        {{"--opt", "-0.1"},
         [](auto &R, auto &O) { return R.Share(O) == 0; },
         "--opt -0.1: not a share from 0 to 1"},
        {{"--opt", "nan"},
         [](auto &R, auto &O) { return R.Share(O) == 0; },
         "--opt nan: not a share from 0 to 1"},
        {{"--opt", "half"},
         [](auto &R, auto &O) { return R.Share(O) == 0; },
         "--opt half: not a share from 0 to 1"},
        {{"--opt", "127.0.0.9"},
         [](auto &R, auto &O) { return R.Loopback(O) == QHostAddress(QStringLiteral("127.0.0.9")); },
         ""},
        {{"--opt", "192.168.0.254"},
         [](auto &R, auto &O) { return R.Loopback(O).isNull(); },
         "--opt 192.168.0.254: not a loopback address"},
        {{"--opt", "localhost"},
         [](auto &R, auto &O) { return R.Loopback(O).isNull(); },
         "--opt localhost: not a loopback address"},
    };
    for (const auto &c : cases) {
        TReading t(c.Args);
        TSimOptionReader r(t.Parser);
        EXPECT_TRUE(c.Read(r, t.Opt)) << c.Args.join(' ').toStdString();
        EXPECT_EQ(r.Errors().join(u'|'), QString::fromUtf8(c.Error)) << c.Args.join(' ').toStdString();
    }
}

// Every refusal must end with exit code 2, print nothing on standard output, and print exactly one
// "devsim: " line per bad option on standard error, in the order shown.
TEST(DevSimProgram, RefusesBadOptionValuesWithAMessage) {
    QTemporaryDir dir;
    const QString qrb = dir.filePath(QStringLiteral("t.qrb"));
    const struct {
        QStringList Args;
        const char *Message;
    } cases[] = {
        {{"--preset", "15"}, "devsim: --preset 15: not a whole number from 1 to 14"},
        {{"--preset", "0"}, "devsim: --preset 0: not a whole number from 1 to 14"},
        {{"--port", "70000"}, "devsim: --port 70000: not a whole number from 1 to 65535"},
        {{"--drop", "2"}, "devsim: --drop 2: not a share from 0 to 1"},
        {{"--flash-faults", "x"}, "devsim: --flash-faults x: not a share from 0 to 1"},
        {{"--delay", "-5"}, "devsim: --delay -5: not a whole number from 0 to 60000"},
        {{"--flood", "200000"}, "devsim: --flood 200000: not a whole number from 0 to 100000"},
        {{"--flood-size", "2"}, "devsim: --flood-size 2: not a whole number from 4 to 8192"},
        {{"--flood-seconds", "100000"}, "devsim: --flood-seconds 100000: not a whole number from 0 to 86400"},
        {{"--addr", "10.0.0.5"}, "devsim: --addr 10.0.0.5: not a loopback address"},
        {{"--wrong-addr", "0.5", "--alt-addr", "10.0.0.6"},
         "devsim: --alt-addr 10.0.0.6: not a loopback address"},
        // Every bad value is named, not only the first.
        {{"--preset", "20", "--seed", "-1"},
         "devsim: --preset 20: not a whole number from 1 to 14\n"
         "devsim: --seed -1: not a whole number from 0 to 4294967295"},
        {{"--make-qrb", qrb, "--qrb-blocks", "1009"},
         "devsim: --qrb-blocks 1009: not a whole number from 0 to 1008"},
    };
    for (const auto &c : cases) {
        const TRun r = RunDevsim(QStringList{QStringLiteral("--addr"), QStringLiteral("127.0.8.4")} + c.Args);
        EXPECT_EQ(r.Code, 2) << c.Args.join(' ').toStdString();
        // trimmed drops the final newline; when there are several messages they are separated by
        // single newlines.
        EXPECT_EQ(r.Err.trimmed(), QString::fromUtf8(c.Message)) << c.Args.join(' ').toStdString();
        EXPECT_EQ(r.Out, QString()) << c.Args.join(' ').toStdString();
    }
    // The refused update file was not written.
    EXPECT_FALSE(QFile::exists(qrb));
}

// Each range end must be accepted: the largest block count writes the file, and preset 14, drop
// share 1 and flood size 4 start the device.
TEST(DevSimProgram, TakesTheEndsOfTheRanges) {
    QTemporaryDir dir;
    const QString qrb = dir.filePath(QStringLiteral("t.qrb"));
    TRun r = RunDevsim(
        {QStringLiteral("--make-qrb"), qrb, QStringLiteral("--qrb-blocks"), QStringLiteral("1008")});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    // 21 bytes before the blocks, 1008 blocks of 512 bytes and 7 bytes after them: 21 + 516096 + 7
    // = 516124 bytes.
    EXPECT_EQ(QFile(qrb).size(), 21 + 1008 * 512 + 7);
    // This run never exits by itself; it is killed once the start line appears, so only standard
    // output is checked.
    r = RunDevsim({QStringLiteral("--addr"), QStringLiteral("127.0.8.4"), QStringLiteral("--preset"),
                   QStringLiteral("14"), QStringLiteral("--drop"), QStringLiteral("1"),
                   QStringLiteral("--flood-size"), QStringLiteral("4")},
                  QStringLiteral("devsim: 14 devices at 127.0.8.4:12348"));
    EXPECT_TRUE(r.Out.contains(QStringLiteral("devsim: 14 devices at 127.0.8.4:12348")))
        << r.Out.toStdString();
}
