// The program block of the monitor: the application with its error handler, the title, the
// seven windows in their order, the hint settings and the message loop. The settings file lies
// beside the program; the working directory is the one the program was started in.
#include "CoreErrors.h"
#include "QtDialogs.h"
#include "QtTranslations.h"
#include "controls/WindowClose.h"
#include "forms/AppWindows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>
#include <exception>

namespace {
// Shows the program's own run-time errors in a message box and carries on.
class TMonitorApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *Receiver, QEvent *Event) override {
        try {
            return QApplication::notify(Receiver, Event);
        } catch (const std::exception &e) {
            QMessageBox::critical(activeWindow(), applicationName(), QString::fromUtf8(e.what()));
        }
        return false;
    }
};
} // namespace

int main(int argc, char **argv) {
    TMonitorApplication app(argc, argv);
    // Every close the window manager asks for reaches its window; declared before the windows,
    // so that it outlives them.
    TWindowClose windowClose(app);
    QApplication::setApplicationName(QStringLiteral("Vemrak Monitor"));
    InstallQtTranslations(app);
    TQtDialogs dialogs;
    const TClock clock;
    TMonitorPlaces places;
    places.ProgramPath = QCoreApplication::applicationFilePath();
    places.AppDir = QDir::currentPath();
    if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        places.Screen = primary->size();
        places.ScreenAreas.append(primary->availableGeometry());
        for (const QScreen *s : QGuiApplication::screens())
            if (s != primary) places.ScreenAreas.append(s->availableGeometry());
    }
    places.OpenDocument = [](const QString &Path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
    };
    TAppWindows windows(places, dialogs, clock);
    dialogs.SetOwner(windows.Fmain.get());
    ApplyHintSettings(app);
    windows.Fmain->show();
    return app.exec();
}
