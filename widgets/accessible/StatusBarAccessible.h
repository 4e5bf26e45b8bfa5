// The status bar as assistive technology reads it: a status bar whose children are its panels,
// each a label with the panel's text, as Qt's status bar with its labels gives it.
#pragma once

#include "controls/StatusBar.h"

#include <QAccessibleWidget>
#include <QList>

class TStatusBarAccessible : public QAccessibleWidget {
public:
    explicit TStatusBarAccessible(TStatusBar *Bar);
    ~TStatusBarAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int Index) const override;
    int indexOfChild(const QAccessibleInterface *Child) const override;
    QAccessibleInterface *childAt(int X, int Y) const override;

    // What the bar tells a listening assistive technology: panel I shows another text.
    static void PanelChanged(TStatusBar *Bar, int I);

private:
    TStatusBar *Bar() const { return static_cast<TStatusBar *>(widget()); }
    // The interfaces of the panels asked for, which this one owns.
    mutable QList<QAccessible::Id> Panels;
};
