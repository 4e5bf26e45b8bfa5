// Menus: the popup menu with its popup handler, and its items with caption, image, check mark,
// visibility and a click handler that gets the item as the sender.
#pragma once

#include "ControlTypes.h"

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMenu>

class TMenuItem : public QAction {
    Q_OBJECT
public:
    explicit TMenuItem(QObject *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &V) { setText(V); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool V) { setVisible(V); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool V) { setEnabled(V); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool V);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int V, const QList<QIcon> &Images);
    // The operator's choice, or Click by code.
    void Click();

    TNotifyEvent OnClick;

private:
    int FImageIndex = -1;
};

class TPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TPopupMenu(QWidget *parent = nullptr);

    // A new item at the end.
    TMenuItem *Add(const QString &Caption);
    QList<TMenuItem *> Items() const;
    int IndexOf(const QObject *Item) const;
    // Shows the menu at a screen point (the popup handler runs first); the call returns at once.
    void Popup(const QPoint &At);

    TNotifyEvent OnPopup;
};
