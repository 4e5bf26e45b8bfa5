/*
 * Wraps Qt actions and menus so that handlers receive the item or the menu as sender: each item
 * relays its triggered signal to OnClick, and the popup menu relays aboutToShow to OnPopup.
 */
#include "Menus.h"

TMenuItem::TMenuItem(QObject *parent) : QAction(parent) {
    connect(this, &QAction::triggered, this, [this] {
        if (OnClick) OnClick(this);
    });
}

void TMenuItem::SetChecked(bool V) {
    // A QAction that is not checkable ignores setChecked, so checking makes it checkable first;
    // unchecking leaves it checkable.
    if (V) setCheckable(true);
    setChecked(V);
}

void TMenuItem::SetImageIndex(int V, const QList<QIcon> &Images) {
    FImageIndex = V;
    // An index outside the list, such as -1, is still stored but shows no icon.
    setIcon(V >= 0 && V < Images.size() ? Images[V] : QIcon());
}

void TMenuItem::Click() {
    if (isEnabled()) trigger();
}

TPopupMenu::TPopupMenu(QWidget *parent) : QMenu(parent) {
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (OnPopup) OnPopup(this);
    });
}

TMenuItem *TPopupMenu::Add(const QString &Caption) {
    auto *i = new TMenuItem(this);
    i->SetCaption(Caption);
    addAction(i);
    return i;
}

QList<TMenuItem *> TPopupMenu::Items() const {
    QList<TMenuItem *> r;
    for (QAction *a : actions())
        if (auto *i = qobject_cast<TMenuItem *>(a)) r.append(i);
    return r;
}

int TPopupMenu::IndexOf(const QObject *Item) const {
    const QList<TMenuItem *> items = Items();
    for (int i = 0; i < items.size(); ++i)
        if (items[i] == Item) return i;
    return -1;
}

void TPopupMenu::Popup(const QPoint &At) {
    popup(At);
}
