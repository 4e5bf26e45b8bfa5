// Switches the default locale for one scope, so number texts can be tested on ',' and '.' locales.
#pragma once

#include <QLocale>

class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale &l) : Saved(QLocale()) { QLocale::setDefault(l); }
    ~ScopedLocale() { QLocale::setDefault(Saved); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

    static QLocale Comma() { return QLocale(QLocale::Russian, QLocale::Russia); }
    static QLocale Dot() { return QLocale(QLocale::English, QLocale::UnitedStates); }

private:
    QLocale Saved;
};
