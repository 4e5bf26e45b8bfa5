/*
 * Gives line edits and spin boxes their accessible name, value, state and text interfaces, reading
 * the widget on every call. TLineEditAccessible maps caret, selection and editing requests onto
 * the QLineEdit's own calls. Its searches for characters, words and so on go through FindTextUnit
 * on the unhidden text only. TSpinBoxAccessible reads and sets the value through the box's value,
 * minimum, maximum and stepSize properties. It forwards every text request to a
 * TLineEditAccessible over the box's inner edit, which it creates on first use and owns.
 * IsSpinBoxEdit recognises that inner edit by the object name Qt gives it.
 */
#include "LineEditAccessible.h"

#include <QAbstractSpinBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QValidator>

namespace {
// The object name Qt gives the edit inside a spin box.
constexpr QLatin1StringView SpinBoxEditName("qt_spinbox_lineedit");
} // namespace

// A null object, or any other object name, gives false.
bool IsSpinBoxEdit(const QObject *Object) {
    return Object && Object->objectName() == SpinBoxEditName;
}

TLineEditAccessible::TLineEditAccessible(QLineEdit *Edit)
    : QAccessibleWidget(Edit, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

// For Value, a Normal edit gives its text. Password modes give one star per character, and NoEcho
// gives nothing. An empty result, even an empty edit's Value, falls back to the widget's text. A
// Description that is still empty then falls back to the placeholder.
QString TLineEditAccessible::text(QAccessible::Text T) const {
    QString s;
    if (T == QAccessible::Value) {
        // A hidden text shows as stars, or not at all.
        if (Edit()->echoMode() == QLineEdit::Normal)
            s = Edit()->text();
        else if (Edit()->echoMode() != QLineEdit::NoEcho)
            s = QString(Edit()->text().size(), u'*');
    }
    if (s.isEmpty()) s = QAccessibleWidget::text(T);
    if (s.isEmpty() && T == QAccessible::Description) s = Edit()->placeholderText();
    return s;
}

void TLineEditAccessible::setText(QAccessible::Text T, const QString &Text) {
    // Only Value is routed to the edit. Every other text kind goes to the widget's own handling.
    if (T != QAccessible::Value) {
        QAccessibleWidget::setText(T, Text);
        return;
    }
    // validate takes its text by reference, so a copy is passed, and whatever the validator leaves
    // in it is what gets set. A text that is Intermediate or Invalid is dropped silently.
    QString t = Text;
    if (const QValidator *v = Edit()->validator()) {
        int pos = 0;
        if (v->validate(t, pos) != QValidator::Acceptable) return;
    }
    Edit()->setText(t);
}

// An edit stays editable in its state even when it is read-only. Any echo mode other than Normal
// marks it as a password edit.
QAccessible::State TLineEditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    if (Edit()->isReadOnly()) s.readOnly = true;
    if (Edit()->echoMode() != QLineEdit::Normal) s.passwordEdit = true;
    s.selectableText = true;
    return s;
}

void *TLineEditAccessible::interface_cast(QAccessible::InterfaceType T) {
    if (T == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    if (T == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(T);
}

// The edit has a single selection, so adding one replaces it.
void TLineEditAccessible::addSelection(int StartOffset, int EndOffset) {
    setSelection(0, StartOffset, EndOffset);
}

QString TLineEditAccessible::attributes(int Offset, int *StartOffset, int *EndOffset) const {
    // The text has no attributes of its own.
    *StartOffset = *EndOffset = Offset;
    return QString();
}

int TLineEditAccessible::cursorPosition() const {
    return Edit()->cursorPosition();
}

// text() gives nothing for a hidden text or an offset past the end, and either case gives an empty
// rect.
QRect TLineEditAccessible::characterRect(int Offset) const {
    const QString ch = text(Offset, Offset + 1);
    if (ch.isEmpty()) return QRect();
    const QLineEdit *e = Edit();
    const QFontMetrics fm(e->font());
    const QString shown = e->displayText();
    // The caret's box is centred on the caret: the text's origin follows from it and the
    // advance of the text before the caret, whatever the alignment and the scrolling.
    const QRect caret = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Suppose the caret box has left 47 and width 2, so its centre is at 48, and the 3 characters
    // before the caret advance 30. Then the origin is 18, and offset 1, after one character of
    // width 10, lies at x 28.
    const int origin =
        caret.left() + caret.width() / 2 - fm.horizontalAdvance(shown.left(e->cursorPosition()));
    const int x = origin + fm.horizontalAdvance(shown.left(Offset));
    const int w = fm.horizontalAdvance(ch);
    if (w <= 0) return QRect();
    // The box starts at the caret's top and is one line of the font high.
    return QRect(e->mapToGlobal(QPoint(x, caret.top())), QSize(w, fm.height()));
}

int TLineEditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

int TLineEditAccessible::offsetAtPoint(const QPoint &Point) const {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(Point));
}

// Any index but 0 gives 0 and 0. With no selection, selectionStart is -1 and the selected text
// empty, so both offsets come back -1.
void TLineEditAccessible::selection(int SelectionIndex, int *StartOffset, int *EndOffset) const {
    *StartOffset = *EndOffset = 0;
    if (SelectionIndex != 0) return;
    *StartOffset = Edit()->selectionStart();
    *EndOffset = *StartOffset + int(Edit()->selectedText().size());
}

QString TLineEditAccessible::text(int StartOffset, int EndOffset) const {
    // A reversed range or a hidden text gives nothing. mid clips a range that runs past the end.
    if (StartOffset > EndOffset || Edit()->echoMode() != QLineEdit::Normal) return QString();
    return Edit()->text().mid(StartOffset, EndOffset - StartOffset);
}

// Both offsets stay -1 when the text is hidden or no unit is found at the offset.
QString TLineEditAccessible::Unit(TUnitSide Side, int Offset, QAccessible::TextBoundaryType Boundary,
                                  int *StartOffset, int *EndOffset) const {
    *StartOffset = *EndOffset = -1;
    // A hidden text gives nothing away.
    if (Edit()->echoMode() != QLineEdit::Normal) return QString();
    const QString t = Edit()->text();
    // -2 is the caret, -1 the end of the text.
    if (Offset == -2) Offset = cursorPosition();
    // -2 and -1 are resolved before the search, so FindTextUnit only ever sees real positions.
    if (Offset == -1) Offset = int(t.size());
    const TTextUnit u = FindTextUnit(t, Offset, Boundary, Side);
    if (!u.Found()) return QString();
    *StartOffset = u.Start;
    *EndOffset = u.End;
    return t.mid(u.Start, u.End - u.Start);
}

// These three calls differ only in the side they pass to Unit.
QString TLineEditAccessible::textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                              int *StartOffset, int *EndOffset) const {
    return Unit(TUnitSide::Before, Offset, Boundary, StartOffset, EndOffset);
}

QString TLineEditAccessible::textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                             int *StartOffset, int *EndOffset) const {
    return Unit(TUnitSide::After, Offset, Boundary, StartOffset, EndOffset);
}

QString TLineEditAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                          int *StartOffset, int *EndOffset) const {
    return Unit(TUnitSide::At, Offset, Boundary, StartOffset, EndOffset);
}

void TLineEditAccessible::removeSelection(int SelectionIndex) {
    // Only index 0 exists. Other indexes are ignored.
    if (SelectionIndex == 0) Edit()->deselect();
}

void TLineEditAccessible::setCursorPosition(int Position) {
    Edit()->setCursorPosition(Position);
}

void TLineEditAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset) {
    // The edit takes a start and a length, so the end offset becomes a length. Other indexes are
    // ignored.
    if (SelectionIndex == 0) Edit()->setSelection(StartOffset, EndOffset - StartOffset);
}

int TLineEditAccessible::characterCount() const {
    // Counts the real characters, even when the edit shows stars or nothing.
    return int(Edit()->text().size());
}

void TLineEditAccessible::scrollToSubstring(int StartIndex, int EndIndex) {
    // The edit scrolls to its caret: to the end of the range, then back to its start.
    Edit()->setCursorPosition(EndIndex);
    Edit()->setCursorPosition(StartIndex);
}

void TLineEditAccessible::deleteText(int StartOffset, int EndOffset) {
    // This edit, the insert and the replace below each rebuild the whole text through setText,
    // without the validator that setText for Value applies.
    Edit()->setText(Edit()->text().remove(StartOffset, EndOffset - StartOffset));
}

void TLineEditAccessible::insertText(int Offset, const QString &Text) {
    Edit()->setText(Edit()->text().insert(Offset, Text));
}

void TLineEditAccessible::replaceText(int StartOffset, int EndOffset, const QString &Text) {
    Edit()->setText(Edit()->text().replace(StartOffset, EndOffset - StartOffset, Text));
}

TSpinBoxAccessible::TSpinBoxAccessible(QAbstractSpinBox *Box) : QAccessibleWidget(Box, QAccessible::SpinBox) {
    // Which signals get registered depends on the box's concrete class, and any other kind of
    // QAbstractSpinBox registers none.
    if (qobject_cast<QSpinBox *>(Box)) {
        addControllingSignal(QStringLiteral("valueChanged(int)"));
        addControllingSignal(QStringLiteral("textChanged(QString)"));
    } else if (qobject_cast<QDoubleSpinBox *>(Box)) {
        addControllingSignal(QStringLiteral("valueChanged(double)"));
        addControllingSignal(QStringLiteral("textChanged(QString)"));
    }
}

QAbstractSpinBox *TSpinBoxAccessible::Box() const {
    return static_cast<QAbstractSpinBox *>(widget());
}

TLineEditAccessible *TSpinBoxAccessible::EditText() const {
    // Made on first use. Edit is mutable so that const text queries can create it.
    if (!Edit) {
        auto *e = Box()->findChild<QLineEdit *>(SpinBoxEditName, Qt::FindDirectChildrenOnly);
        // Falls back to any direct child edit when Qt's object name is not found.
        if (!e) e = Box()->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        // A spin box always has its edit.
        Q_ASSERT(e);
        Edit = std::make_unique<TLineEditAccessible>(e);
    }
    return Edit.get();
}

QString TSpinBoxAccessible::text(QAccessible::Text T) const {
    if (T == QAccessible::Value) {
        // A fractional value as it reads, without prefix and suffix.
        if (auto *box = qobject_cast<QDoubleSpinBox *>(Box())) return box->textFromValue(box->value());
        // Other boxes give the full text of their edit.
        return Box()->text();
    }
    return QAccessibleWidget::text(T);
}

void *TSpinBoxAccessible::interface_cast(QAccessible::InterfaceType T) {
    // Offers the value interface as well as both text interfaces.
    if (T == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
    if (T == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    if (T == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(T);
}

QVariant TSpinBoxAccessible::currentValue() const {
    // Reading through properties serves integer and fractional boxes alike, and the QVariant holds
    // an int or a double accordingly.
    return Box()->property("value");
}

void TSpinBoxAccessible::setCurrentValue(const QVariant &Value) {
    Box()->setProperty("value", Value);
}

QVariant TSpinBoxAccessible::maximumValue() const {
    return Box()->property("maximum");
}

QVariant TSpinBoxAccessible::minimumValue() const {
    return Box()->property("minimum");
}

QVariant TSpinBoxAccessible::minimumStepSize() const {
    return Box()->property("stepSize");
}

// Each text call from here on goes unchanged to the inner edit's interface, with offsets counted
// in the edit's text.
void TSpinBoxAccessible::addSelection(int StartOffset, int EndOffset) {
    EditText()->addSelection(StartOffset, EndOffset);
}

QString TSpinBoxAccessible::attributes(int Offset, int *StartOffset, int *EndOffset) const {
    return EditText()->attributes(Offset, StartOffset, EndOffset);
}

int TSpinBoxAccessible::cursorPosition() const {
    return EditText()->cursorPosition();
}

QRect TSpinBoxAccessible::characterRect(int Offset) const {
    return EditText()->characterRect(Offset);
}

int TSpinBoxAccessible::selectionCount() const {
    return EditText()->selectionCount();
}

int TSpinBoxAccessible::offsetAtPoint(const QPoint &Point) const {
    return EditText()->offsetAtPoint(Point);
}

void TSpinBoxAccessible::selection(int SelectionIndex, int *StartOffset, int *EndOffset) const {
    EditText()->selection(SelectionIndex, StartOffset, EndOffset);
}

QString TSpinBoxAccessible::text(int StartOffset, int EndOffset) const {
    return EditText()->text(StartOffset, EndOffset);
}

QString TSpinBoxAccessible::textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                             int *StartOffset, int *EndOffset) const {
    return EditText()->textBeforeOffset(Offset, Boundary, StartOffset, EndOffset);
}

QString TSpinBoxAccessible::textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary,
                                            int *StartOffset, int *EndOffset) const {
    return EditText()->textAfterOffset(Offset, Boundary, StartOffset, EndOffset);
}

QString TSpinBoxAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int *StartOffset,
                                         int *EndOffset) const {
    return EditText()->textAtOffset(Offset, Boundary, StartOffset, EndOffset);
}

void TSpinBoxAccessible::removeSelection(int SelectionIndex) {
    EditText()->removeSelection(SelectionIndex);
}

void TSpinBoxAccessible::setCursorPosition(int Position) {
    EditText()->setCursorPosition(Position);
}

void TSpinBoxAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset) {
    EditText()->setSelection(SelectionIndex, StartOffset, EndOffset);
}

int TSpinBoxAccessible::characterCount() const {
    return EditText()->characterCount();
}

void TSpinBoxAccessible::scrollToSubstring(int StartIndex, int EndIndex) {
    EditText()->scrollToSubstring(StartIndex, EndIndex);
}

void TSpinBoxAccessible::deleteText(int StartOffset, int EndOffset) {
    EditText()->deleteText(StartOffset, EndOffset);
}

void TSpinBoxAccessible::insertText(int Offset, const QString &Text) {
    EditText()->insertText(Offset, Text);
}

void TSpinBoxAccessible::replaceText(int StartOffset, int EndOffset, const QString &Text) {
    EditText()->replaceText(StartOffset, EndOffset, Text);
}
