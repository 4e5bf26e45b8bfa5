// Pieces the controls' accessible interfaces share: an element with no object and no children of
// its own (a grid cell, a status bar panel).
#pragma once

#include <QAccessible>
#include <QString>

// An element inside the interface that parent() gives; its text cannot be set.
class TAccessibleLeaf : public QAccessibleInterface {
public:
    QObject *object() const override { return nullptr; }
    QWindow *window() const override {
        const QAccessibleInterface *p = parent();
        return p ? p->window() : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
};
