#include "AccessibleControls.h"

#include "GridAccessible.h"
#include "LineEditAccessible.h"
#include "MemoAccessible.h"
#include "StatusBarAccessible.h"

#include <QAbstractSpinBox>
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
    // Every line edit and spin box, Qt's own too, with the units of its text computed here.
    if (auto *s = qobject_cast<QAbstractSpinBox *>(Object)) return new TSpinBoxAccessible(s);
    if (auto *e = qobject_cast<QLineEdit *>(Object))
        return IsSpinBoxEdit(e) ? nullptr : new TLineEditAccessible(e);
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
