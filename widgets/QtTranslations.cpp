/*
 * The translator is made as a child of App. If loading fails, unique_ptr deletes it; otherwise it
 * is installed and released to App.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>

QTranslator *InstallQtTranslations(QCoreApplication &App, const QString &Dir) {
    auto t = std::make_unique<QTranslator>(&App);
    if (!t->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                 Dir))
        return nullptr;
    QCoreApplication::installTranslator(t.get());
    return t.release();
}
