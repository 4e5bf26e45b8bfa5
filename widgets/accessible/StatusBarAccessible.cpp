/*
 * Exposes each panel of a status bar as a static-text child, created on first request and
 * registered with Qt; the bar's interface keeps their ids and deletes them when it is destroyed. A
 * panel holds a guarded pointer to the bar and its index, so it reports itself invalid once the
 * bar is gone or has fewer panels. PanelChanged announces a panel's new text.
 */
#include "StatusBarAccessible.h"

#include "AccessibleParts.h"

#include <QPointer>

namespace {
class TStatusPanelAccessible : public TAccessibleLeaf {
public:
    TStatusPanelAccessible(TStatusBar *B, int Index) : Bar(B), I(Index) {}

    bool isValid() const override { return Bar && I < Bar->PanelCount(); }
    QAccessibleInterface *parent() const override { return Parent(); }
    QString text(QAccessible::Text T) const override {
        return T == QAccessible::Name && isValid() ? Bar->Panel(I).Text : QString();
    }
    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect r = Bar->PanelRect(I);
        return QRect(Bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    // A hidden bar or a panel with no room is invisible, not invalid.
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        if (!isValid())
            s.invalid = true;
        else if (!Bar->isVisible() || Bar->PanelRect(I).isEmpty())
            s.invisible = true;
        return s;
    }

    const TStatusBar *Owner() const { return Bar; }
    int Index() const { return I; }

private:
    QAccessibleInterface *Parent() const {
        return Bar ? QAccessible::queryAccessibleInterface(Bar.data()) : nullptr;
    }

    QPointer<TStatusBar> Bar;
    int I;
};
} // namespace

TStatusBarAccessible::TStatusBarAccessible(TStatusBar *Bar)
    : QAccessibleWidget(Bar, QAccessible::StatusBar) {}

TStatusBarAccessible::~TStatusBarAccessible() {
    for (const QAccessible::Id id : std::as_const(Panels))
        QAccessible::deleteAccessibleInterface(id);
}

int TStatusBarAccessible::childCount() const {
    return Bar()->PanelCount();
}

QAccessibleInterface *TStatusBarAccessible::child(int Index) const {
    if (Index < 0 || Index >= childCount()) return nullptr;
    // Every index up to Index gets an interface, so a panel's place in Panels equals its index;
    // ids outlive panels the bar loses, whose interfaces then report invalid.
    while (Panels.size() <= Index)
        Panels.append(
            QAccessible::registerAccessibleInterface(new TStatusPanelAccessible(Bar(), int(Panels.size()))));
    return QAccessible::accessibleInterface(Panels.at(Index));
}

// Only a valid panel interface of this bar has an index; anything else gives -1.
int TStatusBarAccessible::indexOfChild(const QAccessibleInterface *Child) const {
    const auto *p = dynamic_cast<const TStatusPanelAccessible *>(Child);
    return p && p->Owner() == Bar() && p->isValid() ? p->Index() : -1;
}

QAccessibleInterface *TStatusBarAccessible::childAt(int X, int Y) const {
    const QPoint p = Bar()->mapFromGlobal(QPoint(X, Y));
    for (int i = 0; i < childCount(); ++i)
        if (Bar()->PanelRect(i).contains(p)) return child(i);
    return nullptr;
}

void TStatusBarAccessible::PanelChanged(TStatusBar *Bar, int I) {
    // Without a listening reader no event is built.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(Bar, QAccessible::NameChanged);
    e.setChild(I);
    QAccessible::updateAccessibility(&e);
}
