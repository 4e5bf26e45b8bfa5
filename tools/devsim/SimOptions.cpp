/*
 * Reads option values from the parser and checks each against its range. A value that fails adds a
 * message to Refused, and the caller gets Lo, 0 or a null address, so every option can be read
 * before Errors is checked once.
 */
#include "SimOptions.h"

qint64 TSimOptionReader::Whole(const QCommandLineOption &Option, qint64 Lo, qint64 Hi) {
    bool ok = false;
    const qint64 v = Parser.value(Option).toLongLong(&ok);
    // Both "abc" (ok false) and 15 with Hi 14 are refused.
    if (ok && v >= Lo && v <= Hi) return v;
    Refuse(Option, QStringLiteral("not a whole number from %1 to %2").arg(Lo).arg(Hi));
    return Lo;
}

double TSimOptionReader::Share(const QCommandLineOption &Option) {
    bool ok = false;
    const double v = Parser.value(Option).toDouble(&ok);
    // Written so that a NaN fails too.
    if (ok && v >= 0 && v <= 1) return v;
    Refuse(Option, QStringLiteral("not a share from 0 to 1"));
    return 0;
}

QHostAddress TSimOptionReader::Loopback(const QCommandLineOption &Option) {
    const QHostAddress a(Parser.value(Option));
    if (a.isLoopback()) return a;
    Refuse(Option, QStringLiteral("not a loopback address"));
    return {};
}

void TSimOptionReader::Refuse(const QCommandLineOption &Option, const QString &Why) {
    Refused.append(QStringLiteral("--") + Option.names().constLast() + u' ' + Parser.value(Option) +
                   QStringLiteral(": ") + Why);
}
