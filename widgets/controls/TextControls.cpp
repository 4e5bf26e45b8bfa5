/*
 * Builds the layer's text controls on Qt widgets. Each constructor sets a starting size and Qt
 * options, connects a Qt signal to the layer's Click or Fire handlers, and calls Created() last.
 * TLabel recomputes its geometry through AdjustBounds whenever its caption, wrapping, auto size or
 * font changes. TComboBox maps the layer's styles onto an editable or fixed Qt combo box.
 */
#include "TextControls.h"

#include "accessible/PlacedLabel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>

void ApplyMaxLength(QLineEdit &E, int MaxLength) {
    // A length of 0 or less becomes 32767, QLineEdit's own default, so the layer's 0 sets no limit
    // of its own.
    E.setMaxLength(MaxLength > 0 ? MaxLength : 32767);
}

void SelectOnEntry(QLineEdit &E, bool AutoSelect) {
    // A left button held at entry means the edit was entered by a click, which places the caret
    // itself. With AutoSelect off, any earlier selection is cleared.
    if (AutoSelect && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        E.selectAll();
    else if (!AutoSelect)
        E.deselect();
}

// ---- TLabel

TLabel::TLabel(QWidget *parent) : TControlT<QLabel>(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    // FAutoSize starts true, so a new empty label already takes one line's height.
    AdjustBounds();
    Created();
}

void TLabel::SetCaption(const QString &V) {
    setText(V);
    AdjustBounds();
    // Only labels marked by SetNamesControl pass their new text on.
    if (FNamesControl) LabelTextChanged(this);
}

void TLabel::SetAutoSize(bool V) {
    FAutoSize = V;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment V) {
    FAlignment = V;
    const Qt::Alignment h = V == taRightJustify ? Qt::AlignRight
                            : V == taCenter     ? Qt::AlignHCenter
                                                : Qt::AlignLeft;
    // Text always stays at the top, whatever the horizontal alignment.
    setAlignment(h | Qt::AlignTop);
}

void TLabel::SetWordWrap(bool V) {
    setWordWrap(V);
    AdjustBounds();
}

void TLabel::SetTransparent(bool V) {
    FTransparent = V;
    // The background is filled only when the label is neither transparent nor following its
    // parent's colour.
    setAutoFillBackground(!V && !ParentColor());
    update();
}

void TLabel::SetColor(const QColor &V) {
    TControl::SetColor(V);
    // An explicit colour fills the background unless the label is transparent, even where
    // ParentColor() held before.
    setAutoFillBackground(!FTransparent);
}

void TLabel::AdjustBounds() {
    // Without AutoSize, code keeps the geometry it set.
    if (!FAutoSize) return;
    const QFontMetrics fm(font());
    // An empty caption still takes the height of a line.
    const QString t = text().isEmpty() ? QStringLiteral(" ") : text();
    QSize s;
    if (wordWrap()) {
        // The label is measured at its current width (at least 1) against a height of 1<<20, so
        // the text is never cut. A wrapped label keeps its width and takes only the new height.
        const QRect r = fm.boundingRect(QRect(0, 0, qMax(1, width()), 1 << 20), Qt::TextWordWrap, t);
        s = QSize(width(), r.height());
    } else {
        s = fm.size(0, t);
    }
    int x = this->x();
    // A right-aligned label keeps its right edge.
    if (FAlignment == taRightJustify && !wordWrap()) x += width() - s.width();
    setGeometry(x, y(), s.width(), s.height());
}

// ---- TEdit

TEdit::TEdit(QWidget *parent) : TControlT<QLineEdit>(parent) {
    ApplyMaxLength(*this, 0);
    resize(121, sizeHint().height());
    // textChanged is also emitted for setText, so OnChange runs for changes made by code.
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange); });
    Created();
}

void TEdit::SetMaxLength(int V) {
    // A negative length is stored as 0, meaning no limit.
    FMaxLength = qMax(0, V);
    ApplyMaxLength(*this, FMaxLength);
}

void TEdit::SetAutoSize(bool V) {
    FAutoSize = V;
    FontChanged();
}

void TEdit::FontChanged() {
    // With AutoSize off, the height is left as it is.
    if (FAutoSize) SetHeight(sizeHint().height());
}

void TEdit::DoEnter() {
    SelectOnEntry(*this, FAutoSelect);
    TControl::DoEnter();
}

// ---- TButton

TButton::TButton(QWidget *parent) : TControlT<QPushButton>(parent) {
    // Enter presses no button of its own accord.
    setAutoDefault(false);
    resize(75, 25);
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
    Created();
}

// ---- TCheckBox

TCheckBox::TCheckBox(QWidget *parent) : TControlT<QCheckBox>(parent) {
    resize(97, 17);
    // Qt fills a check box from its button role; its Color is the window role's, as for labels.
    setBackgroundRole(QPalette::Window);
    // stateChanged is also emitted for setCheckState, so SetChecked and SetState run Click too.
    connect(this, &QCheckBox::stateChanged, this, [this] { Click(); });
    Created();
}

TCheckBoxState TCheckBox::State() const {
    switch (checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState V) {
    // Tristate is switched on only when grayed is asked for; checking or clearing leaves it as it
    // is.
    if (V == cbGrayed) setTristate(true);
    setCheckState(V == cbChecked ? Qt::Checked : V == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

// ---- TRadioButton

TRadioButton::TRadioButton(QWidget *parent) : TControlT<QRadioButton>(parent) {
    resize(113, 17);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // toggled is emitted both on and off; only becoming checked runs Click.
        if (on) Click();
    });
    Created();
}

void TRadioButton::SetChecked(bool V) {
    // Checking, or clearing a button that is already clear, needs no help.
    if (V || !isChecked()) {
        setChecked(V);
        return;
    }
    // Qt keeps the one checked button of a group checked; the old library lets code clear it.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

// ---- TComboBox

TComboBox::TComboBox(QWidget *parent) : TControlT<QComboBox>(parent) {
    // A new QComboBox is not editable, so this call makes it editable and connects its line edit.
    SetStyle(csDropDown);
    resize(145, sizeHint().height());
    // activated comes only from the operator's choice, so setting the index by code runs neither
    // handler.
    connect(this, &QComboBox::activated, this, [this] {
        // Click may destroy the box; the guard then turns null and OnChange is skipped.
        const QPointer<QObject> alive(this);
        Click();
        if (alive) Fire(OnChange);
    });
    Created();
}

void TComboBox::SetStyle(TComboBoxStyle V) {
    FStyle = V;
    const bool editable = V != csDropDownList;
    // When editability does not change, only FStyle is stored, so the line edit is never connected
    // twice.
    if (editable == isEditable()) return;
    setEditable(editable);
    if (editable) {
        // Typed text is never added as an item and is not completed.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        // textEdited comes only from typing, not from setEditText.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Fire(OnChange); });
    }
}

QStringList TComboBox::Items() const {
    QStringList r;
    r.reserve(count());
    for (int i = 0; i < count(); ++i)
        r << itemText(i);
    return r;
}

void TComboBox::SetItems(const QStringList &V) {
    clear();
    addItems(V);
    // Adding items to an empty box makes the first one current; this clears that again.
    setCurrentIndex(-1);
}

int TComboBox::ItemIndex() const {
    const int i = currentIndex();
    // In an editable box, the current index counts only while its text still matches. With items
    // "a","b", index 0 and "b" typed, the search below gives 1; with "c" typed, it gives -1.
    if (!isEditable() || (i >= 0 && itemText(i) == currentText())) return i;
    return findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TComboBox::SetItemIndex(int V) {
    // An index out of range clears the selection.
    setCurrentIndex(V >= 0 && V < count() ? V : -1);
}

void TComboBox::SetText(const QString &V) {
    if (isEditable()) {
        setEditText(V);
        return;
    }
    const int i = findText(V, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // In a fixed list, a text that is no item leaves the selection as it was.
    if (i >= 0) setCurrentIndex(i);
}

// ---- TGroupBox

TGroupBox::TGroupBox(QWidget *parent) : TControlT<QGroupBox>(parent) {
    resize(185, 105);
    Created();
}

QRect TGroupBox::ClientRect() const {
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    // The style reports the contents rectangle inside the frame and below the title.
    return style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, this);
}
