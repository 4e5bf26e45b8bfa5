// Qt's own texts in Russian: the standard buttons of message boxes, the file dialogs and the
// input box speak the programs' language.
#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;
class QTranslator;

// Installs Qt's Russian translation from Dir into App, which owns it; nullptr, with nothing
// changed, where Dir has no such translation.
QTranslator *InstallQtTranslations(QCoreApplication &App,
                                   const QString &Dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
