// The one place where texts cross between QString and the ANSI code page (Windows-1251) of the
// wire, the settings file and the journal file.
#pragma once

#include <QByteArray>
#include <QString>

QString FromAnsi(const QByteArray &bytes);
// Characters that Windows-1251 cannot hold become '?'.
QByteArray ToAnsi(const QString &text);
