#include "AccessibleControls.h"

#include "GridAccessible.h"
#include "MemoAccessible.h"
#include "StatusBarAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {
QAccessibleInterface *ControlsFactory(const QString &Key, QObject *Object) {
    if (Key == QLatin1String("TMemo")) {
        if (auto *m = qobject_cast<TMemo *>(Object)) return new TMemoAccessible(m);
    } else if (Key == QLatin1String("TStringGrid")) {
        if (auto *g = qobject_cast<TStringGrid *>(Object)) return new TGridAccessible(g);
    } else if (Key == QLatin1String("TStatusBar")) {
        if (auto *b = qobject_cast<TStatusBar *>(Object)) return new TStatusBarAccessible(b);
    } else if (Key == QLatin1String("QWidget")) {
        // A window of no kind of its own (the monitor's main window) is a frame, as a main
        // window is, not a filler inside one.
        auto *w = qobject_cast<QWidget *>(Object);
        if (w && w->isWindow()) return new QAccessibleWidget(w, QAccessible::Window);
    }
    return nullptr;
}
} // namespace

void InstallAccessibleControls() {
    static const bool Installed = [] {
        QAccessible::installFactory(&ControlsFactory);
        return true;
    }();
    Q_UNUSED(Installed);
}
