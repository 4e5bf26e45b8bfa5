// The log viewer's program: one window, opened on the journal named by the first argument.
#include "LogViewer.h"
#include "QtDialogs.h"
#include "QtTranslations.h"
#include "controls/WindowClose.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // Every close the window manager asks for reaches its window, also while the start file loads.
    TWindowClose windowClose(app);
    QApplication::setApplicationDisplayName(QString::fromUtf16(ApplicationTitle));
    InstallQtTranslations(app);
    TQtDialogs dialogs;
    const TClock clock;
    TLogViewerForm LogViewerForm(dialogs, clock);
    dialogs.SetOwner(&LogViewerForm);
    // Shown before the start file loads, so that the load's progress can be seen.
    LogViewerForm.show();
    LogViewerForm.FormCreate(QApplication::arguments());
    // Closed while the start file was loading.
    if (!LogViewerForm.isVisible()) return 0;
    return app.exec();
}
