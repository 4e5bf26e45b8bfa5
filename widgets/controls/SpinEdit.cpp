/*
 * Implements the spin button pair and the integer spin edit. TSpinButton draws itself through the
 * style's spin box control, using its host rectangle when it has one. A left press steps once and
 * starts FRepeat; each timeout steps again while the pointer stays on the pressed part, and a
 * release stops it. TSpinEdit gives QSpinBox the full int range and enforces its own limits in
 * CheckValue. Every step and set goes through CheckValue, so out-of-range typing is corrected only
 * by SetValue, a step or DoExit.
 */
#include "SpinEdit.h"

#include "TextControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>
#include <climits>

// ---- TSpinButton

TSpinButton::TSpinButton(QWidget *parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Mouse tracking and hover let mouseMoveEvent track the hovered part with no button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    resize(15, 17);
    FRepeat.setSingleShot(false);
    connect(&FRepeat, &QTimer::timeout, this, [this] { TimerExpired(); });
}

void TSpinButton::SetHostRect(const QRect &R) {
    FHost = R;
    update();
}

void TSpinButton::InitOption(QStyleOptionSpinBox &Opt) const {
    Opt.initFrom(this);
    // With a host rectangle the button is laid out as the whole framed spin box; otherwise it
    // fills its own rectangle without a frame.
    Opt.rect = FHost.isEmpty() ? rect() : FHost;
    Opt.frame = !FHost.isEmpty();
    Opt.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    // Both arrows are always enabled; the limits are enforced by whatever the step handlers call.
    Opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    Opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    // The pressed part is highlighted before the hovered part.
    Opt.activeSubControls = FPressed != QStyle::SC_None ? FPressed : FHover;
    if (FPressed != QStyle::SC_None) Opt.state |= QStyle::State_Sunken;
    if (FHover != QStyle::SC_None) Opt.state |= QStyle::State_MouseOver;
}

QStyle::SubControl TSpinButton::PartAt(const QPoint &P) const {
    if (!rect().contains(P)) return QStyle::SC_None;
    QStyleOptionSpinBox opt;
    InitOption(opt);
    for (const auto part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown})
        if (style()->subControlRect(QStyle::CC_SpinBox, &opt, part, this).contains(P)) return part;
    // Between the parts or outside their drawn rectangles: the nearer half.
    return P.y() < height() / 2 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
}

void TSpinButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QStyleOptionSpinBox opt;
    InitOption(opt);
    style()->drawComplexControl(QStyle::CC_SpinBox, &opt, &p, this);
}

void TSpinButton::Step(QStyle::SubControl Part) {
    const auto &f = Part == QStyle::SC_SpinBoxUp ? OnUpClick : OnDownClick;
    if (f) f();
}

void TSpinButton::mousePressEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton) return;
    // The focus moves before the step, so the focus control already has it when the handler runs.
    if (FFocusControl && FFocusControl->isEnabled()) FFocusControl->setFocus(Qt::MouseFocusReason);
    FPressed = PartAt(e->position().toPoint());
    FHover = FPressed;
    update();
    // The timer starts before the step, so the first repeat comes 400 ms after the press.
    FRepeat.start(FirstRepeatMs);
    const QPointer<QObject> alive(this);
    Step(FPressed);
    // The step handler may destroy the button, so the event is accepted only if the button still
    // exists.
    if (alive) e->accept();
}

void TSpinButton::mouseMoveEvent(QMouseEvent *e) {
    const auto part = PartAt(e->position().toPoint());
    if (part != FHover) {
        FHover = part;
        update();
    }
}

void TSpinButton::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton) return;
    FRepeat.stop();
    FPressed = QStyle::SC_None;
    update();
}

void TSpinButton::leaveEvent(QEvent *) {
    FHover = QStyle::SC_None;
    update();
}

void TSpinButton::TimerExpired() {
    // After the first 400 ms timeout, later repeats come every 100 ms.
    FRepeat.setInterval(RepeatMs);
    // Repeats only while the mouse stays on the part that was pressed.
    if (FPressed != QStyle::SC_None && FHover == FPressed) Step(FPressed);
}

// ---- TSpinEdit

TSpinEdit::TSpinEdit(QWidget *parent) : TControlT<QSpinBox>(parent) {
    // The limits are the control's own, applied on set and on exit as the old edit did.
    setRange(INT_MIN, INT_MAX);
    // The full int range keeps QSpinBox from clamping; the control's own limits live in
    // CheckValue.
    setValue(0);
    resize(121, sizeHint().height());
    connect(this, &QSpinBox::textChanged, this, [this] { Fire(OnChange); });
    Created();
}

int TSpinEdit::Value() const {
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    // Text that is not a number reads as MinValue.
    return ok ? v : FMinValue;
}

int TSpinEdit::CheckValue(qint64 V) const {
    // Equal limits skip the first clamp. The result is then bounded to int, so INT_MAX plus a step
    // of 1 stays INT_MAX.
    if (FMinValue != FMaxValue) V = qBound(qint64(FMinValue), V, qint64(FMaxValue));
    return int(qBound(qint64(INT_MIN), V, qint64(INT_MAX)));
}

void TSpinEdit::SetValue(int V) {
    const int v = CheckValue(V);
    setValue(v);
    // An unparsable text keeps the spin box's value: write the text in any case.
    if (lineEdit()->text() != QString::number(v)) lineEdit()->setText(QString::number(v));
}

void TSpinEdit::Step(qint64 By) {
    if (FReadOnly) {
        // A read-only edit beeps instead of stepping.
        Beep();
        return;
    }
    SetValue(CheckValue(qint64(Value()) + By));
}

void TSpinEdit::SetMaxLength(int V) {
    FMaxLength = qMax(0, V);
    ApplyMaxLength(*lineEdit(), FMaxLength);
}

void TSpinEdit::SetEditorEnabled(bool V) {
    FEditorEnabled = V;
    ApplyEditable();
}

void TSpinEdit::SetReadOnly(bool V) {
    FReadOnly = V;
    ApplyEditable();
}

void TSpinEdit::ApplyEditable() {
    // The text is read-only when either flag asks for it.
    lineEdit()->setReadOnly(FReadOnly || !FEditorEnabled);
}

void TSpinEdit::DoExit() {
    const int v = Value();
    // Leaving the edit corrects an out-of-range number; for example, limits 0..10 and text 15 give
    // 10. Unparsable text reads as MinValue, which passes the check, so it is left as typed.
    if (CheckValue(v) != v) SetValue(v);
    TControl::DoExit();
}

void TSpinEdit::wheelEvent(QWheelEvent *e) {
    // An ignored wheel event goes on to the parent widget, so scrolling never changes the value.
    e->ignore();
}

void TSpinEdit::Beep() {
    // Beep is virtual; this default calls the platform beep.
    QApplication::beep();
}
