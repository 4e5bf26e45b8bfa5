// The memo as assistive technology reads it: a read-only multi-line text with its lines, the
// caret and the selection, as Qt's own read-only text box gives it. Every answer is built from
// the lines it concerns, so that its cost does not grow with the memo's text (the whole text
// only where the whole text is asked for).
#pragma once

#include "TextUnits.h"
#include "controls/Memo.h"

#include <QAccessibleWidget>

class TMemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TMemoAccessible(TMemo *Memo);

    QAccessible::State state() const override;
    QString text(QAccessible::Text T) const override;
    void *interface_cast(QAccessible::InterfaceType T) override;

    // QAccessibleTextInterface
    void selection(int SelectionIndex, int *StartOffset, int *EndOffset) const override;
    int selectionCount() const override;
    void addSelection(int StartOffset, int EndOffset) override;
    void removeSelection(int SelectionIndex) override;
    void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int Position) override;
    QString text(int StartOffset, int EndOffset) const override;
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                             int *EndOffset) const override;
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                            int *EndOffset) const override;
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                         int *EndOffset) const override;
    int characterCount() const override;
    QRect characterRect(int Offset) const override;
    int offsetAtPoint(const QPoint &Point) const override;
    void scrollToSubstring(int StartIndex, int EndIndex) override;
    QString attributes(int Offset, int *StartOffset, int *EndOffset) const override;

private:
    TMemo *Memo() const { return static_cast<TMemo *>(widget()); }
    QString Unit(TUnitSide Side, int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                 int *EndOffset) const;
};
