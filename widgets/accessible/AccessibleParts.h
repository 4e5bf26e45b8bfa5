// Pieces the controls' accessible interfaces share: an element with no object and no children of
// its own (a grid cell, a status bar panel), and a plain text that Qt's own rules for characters,
// words and sentences can run on.
#pragma once

#include <QAccessible>
#include <QAccessibleTextInterface>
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

// A text and nothing else: no caret, no selection, no place on the screen.
class TPlainAccessibleText : public QAccessibleTextInterface {
public:
    explicit TPlainAccessibleText(QString T) : Text(std::move(T)) {}
    void selection(int, int *S, int *E) const override { *S = *E = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int S, int E) const override { return Text.mid(S, E - S); }
    int characterCount() const override { return int(Text.size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *S, int *E) const override {
        *S = *E = 0;
        return QString();
    }

private:
    QString Text;
};
