// The simulator program's option values, each read as a value of its range. One that is not (a
// word where a number belongs, a number out of the range, an address that is not loopback) is
// refused with a message that names the option, instead of being taken as 0 or moved into the
// range without a word.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHostAddress>
#include <QString>
#include <QStringList>

class TSimOptionReader {
public:
    explicit TSimOptionReader(const QCommandLineParser &Options) : Parser(Options) {}

    // A whole number from Lo to Hi; Lo when refused.
    qint64 Whole(const QCommandLineOption &Option, qint64 Lo, qint64 Hi);
    // A share from 0 to 1; 0 when refused.
    double Share(const QCommandLineOption &Option);
    // A loopback address; a null one when refused.
    QHostAddress Loopback(const QCommandLineOption &Option);

    // The values refused so far, a message each ("--preset 15: not a whole number from 1 to 14").
    const QStringList &Errors() const { return Refused; }

private:
    void Refuse(const QCommandLineOption &Option, const QString &Why);

    const QCommandLineParser &Parser;
    QStringList Refused;
};
