// Line edits and spin boxes as assistive technology reads them, as Qt's own interfaces for them
// give them (name, value, state, caret, selection, editable text), with the units of their text
// (a character, a word, a sentence...) computed by the project's own rules (TextUnits.h), whose
// searches always come back: Qt's own for a word or a sentence at the start or the end of such a
// text never return and stop the program with them.
#pragma once

#include "TextUnits.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <memory>

class QAbstractSpinBox;

class TLineEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TLineEditAccessible(QLineEdit *Edit);

    QString text(QAccessible::Text T) const override;
    void setText(QAccessible::Text T, const QString &Text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType T) override;

    // QAccessibleTextInterface
    void addSelection(int StartOffset, int EndOffset) override;
    QString attributes(int Offset, int *StartOffset, int *EndOffset) const override;
    int cursorPosition() const override;
    QRect characterRect(int Offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint &Point) const override;
    void selection(int SelectionIndex, int *StartOffset, int *EndOffset) const override;
    QString text(int StartOffset, int EndOffset) const override;
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                             int *EndOffset) const override;
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                            int *EndOffset) const override;
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                         int *EndOffset) const override;
    void removeSelection(int SelectionIndex) override;
    void setCursorPosition(int Position) override;
    void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int StartIndex, int EndIndex) override;

    // QAccessibleEditableTextInterface
    void deleteText(int StartOffset, int EndOffset) override;
    void insertText(int Offset, const QString &Text) override;
    void replaceText(int StartOffset, int EndOffset, const QString &Text) override;

private:
    QLineEdit *Edit() const { return static_cast<QLineEdit *>(widget()); }
    QString Unit(TUnitSide Side, int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                 int *EndOffset) const;
};

// A spin box: its value, and the text of its edit (which is not an element of its own).
class TSpinBoxAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TSpinBoxAccessible(QAbstractSpinBox *Box);

    QString text(QAccessible::Text T) const override;
    void *interface_cast(QAccessible::InterfaceType T) override;

    // QAccessibleValueInterface
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &Value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // QAccessibleTextInterface, as its edit gives it
    void addSelection(int StartOffset, int EndOffset) override;
    QString attributes(int Offset, int *StartOffset, int *EndOffset) const override;
    int cursorPosition() const override;
    QRect characterRect(int Offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint &Point) const override;
    void selection(int SelectionIndex, int *StartOffset, int *EndOffset) const override;
    QString text(int StartOffset, int EndOffset) const override;
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                             int *EndOffset) const override;
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                            int *EndOffset) const override;
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                         int *EndOffset) const override;
    void removeSelection(int SelectionIndex) override;
    void setCursorPosition(int Position) override;
    void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int StartIndex, int EndIndex) override;

    // QAccessibleEditableTextInterface
    void deleteText(int StartOffset, int EndOffset) override;
    void insertText(int Offset, const QString &Text) override;
    void replaceText(int StartOffset, int EndOffset, const QString &Text) override;

private:
    QAbstractSpinBox *Box() const;
    // The edit's text interface, made when first asked for.
    TLineEditAccessible *EditText() const;
    mutable std::unique_ptr<TLineEditAccessible> Edit;
};

// The edit a spin box keeps inside it, which Qt leaves out of the accessible tree.
bool IsSpinBoxEdit(const QObject *Object);
