// Control: what every control of the layer publishes on top of its Qt widget: place and size,
// parent, visibility, enabled state, hint, font with colour, colour, tag, cursor, popup menu,
// alignment in the parent, and the mouse, key and focus handlers; and the old library's rules for
// them (a control without a parent never becomes a window; a click is a press and release inside
// the control; focus changes between windows are no entry or exit).
//
// A control class is a Qt widget class wrapped by TControlT, e.g. class TEdit : public
// TControlT<QLineEdit>. A property X is read with X() and set with SetX(...); handlers are public
// members (OnClick = [](QObject *Sender) {...}).
#pragma once

#include "ControlTypes.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWidget>
#include <memory>

class TControl {
public:
    virtual ~TControl() = default;
    TControl(const TControl &) = delete;
    TControl &operator=(const TControl &) = delete;

    QWidget *Widget() const { return Self; }

    int Left() const { return Self->x(); }
    int Top() const { return Self->y(); }
    int Width() const { return Self->width(); }
    int Height() const { return Self->height(); }
    QSize Size() const { return Self->size(); }
    void SetLeft(int V) { SetBounds(V, Top(), Width(), Height()); }
    void SetTop(int V) { SetBounds(Left(), V, Width(), Height()); }
    void SetWidth(int V) { SetBounds(Left(), Top(), V, Height()); }
    void SetHeight(int V) { SetBounds(Left(), Top(), Width(), V); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    int ClientWidth() const { return ClientRect().width(); }
    int ClientHeight() const { return ClientRect().height(); }
    // The area aligned children share.
    virtual QRect ClientRect() const { return Self->rect(); }

    QWidget *Parent() const { return Self->parentWidget(); }
    // The control keeps its own visibility across the change: it shows where its parent shows.
    void SetParent(QWidget *P);

    // The control's own visibility, whether or not its parent shows.
    bool Visible() const { return Self->parentWidget() ? !Self->isHidden() : FVisible; }
    void SetVisible(bool V);
    bool Enabled() const { return !Self->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool V) { Self->setEnabled(V); }

    const QString &Hint() const { return FHint; }
    void SetHint(const QString &V);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool V);

    TFont Font() const;
    void SetFont(const TFont &V);
    QColor Color() const { return Self->palette().color(ColorRole()); }
    virtual void SetColor(const QColor &V);
    // True until the control gets a colour of its own; until then it shows its parent's colour
    // (labels and panels are see-through to their parent).
    bool ParentColor() const { return FParentColor; }

    int Tag() const { return FTag; }
    void SetTag(int V) { FTag = V; }
    QString Name() const { return Self->objectName(); }
    void SetName(const QString &V) { Self->setObjectName(V); }
    Qt::CursorShape Cursor() const { return Self->cursor().shape(); }
    void SetCursor(Qt::CursorShape V) { Self->setCursor(V); }
    QMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu *V) { FPopupMenu = V; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode V) { FDragMode = V; }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign V);
    const TSizeConstraints &Constraints() const { return FConstraints; }
    void SetConstraints(const TSizeConstraints &V);

    // The control's text: the caption of labels, buttons, boxes and panels, the text of edits.
    virtual QString Caption() const { return QString(); }
    virtual void SetCaption(const QString &) {}

    void BringToFront() { Self->raise(); }
    void SendToBack() { Self->lower(); }
    void Invalidate() { Self->update(); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TContextPopupEvent OnContextPopup;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // Lays the aligned children of Parent out again (done by itself on every resize of Parent).
    static void Realign(QWidget *Parent);

protected:
    explicit TControl(QWidget *self) : Self(self) {}

    // The palette role that Color sets.
    virtual QPalette::ColorRole ColorRole() const { return QPalette::Window; }
    // False for controls whose Qt widget reports its own clicks (buttons, boxes).
    virtual bool ClicksFromMouse() const { return true; }
    // Once the control's own Qt class is built: shows it at once where its parent already shows.
    void Created();

    virtual void Click() { Fire(OnClick); }
    virtual void DblClick() { Fire(OnDblClick); }
    virtual void KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    virtual void KeyPress(QChar &Key);
    virtual void KeyUp(int &Key, Qt::KeyboardModifiers Shift);
    virtual void DoEnter() { Fire(OnEnter); }
    virtual void DoExit() { Fire(OnExit); }
    virtual void Resized() {}
    virtual void FontChanged() {}

    void Fire(const TNotifyEvent &E) {
        if (E) E(Self);
    }

    // Called by TControlT's event overrides.
    void MousePressed(QMouseEvent *E);
    void MouseReleased(QMouseEvent *E);
    void MouseMoved(QMouseEvent *E);
    void BeginDoubleClick(QMouseEvent *E);
    void EndDoubleClick() { FDoubleClicking = false; }
    bool ContextMenuAsked(QContextMenuEvent *E);
    // Runs the key-down and key-press steps; false when the key was swallowed. Replacement, when
    // set, is the event to pass on instead (a replaced character).
    bool KeyPressed(QKeyEvent *E, std::unique_ptr<QKeyEvent> &Replacement);
    void KeyReleased(QKeyEvent *E);
    static bool CountsAsEntryOrExit(Qt::FocusReason R) {
        return R != Qt::ActiveWindowFocusReason && R != Qt::PopupFocusReason;
    }
    void AfterResize();
    void AfterChange(QEvent *E);
    void AfterShow();
    // A control that may show no text of its own (a button with a glyph alone) is named by its
    // hint while its caption is empty; called again when the caption changes.
    virtual bool NamedByHint() const { return false; }
    void ApplyName();
    // Lays out this control's aligned children, where it has any.
    void RealignChildren();

private:
    void ApplyHint();
    // A disabled text that reads on the control's own colour.
    void ApplyDisabledText();
    void RealignParent() const;

    QWidget *Self;
    bool FVisible = true;
    QString FHint;
    bool FShowHint = true;
    bool FParentColor = true;
    int FTag = 0;
    QPointer<QMenu> FPopupMenu;
    TDragMode FDragMode = dmManual;
    TAlign FAlign = alNone;
    TSizeConstraints FConstraints;
    bool FPressedInside = false;
    bool FDoubleClicking = false;
};

template <class Base> class TControlT : public Base, public TControl {
public:
    explicit TControlT(QWidget *parent = nullptr) : Base(parent), TControl(this) {}

protected:
    void mousePressEvent(QMouseEvent *e) override {
        Base::mousePressEvent(e);
        MousePressed(e);
        // The old library gives a click to the control under the mouse alone, never its parent.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        // A button's own click may free it (a handler that closes its window).
        const QPointer<QObject> alive(this);
        Base::mouseReleaseEvent(e);
        if (alive) MouseReleased(e);
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        Base::mouseMoveEvent(e);
        MouseMoved(e);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override {
        const QPointer<QObject> alive(this);
        BeginDoubleClick(e);
        if (!alive) return;
        Base::mouseDoubleClickEvent(e);
        if (alive) EndDoubleClick();
        e->accept();
    }
    void contextMenuEvent(QContextMenuEvent *e) override {
        if (!ContextMenuAsked(e)) Base::contextMenuEvent(e);
    }
    void keyPressEvent(QKeyEvent *e) override {
        std::unique_ptr<QKeyEvent> replacement;
        if (!KeyPressed(e, replacement)) {
            e->accept();
            return;
        }
        if (replacement) {
            Base::keyPressEvent(replacement.get());
            e->setAccepted(replacement->isAccepted());
            return;
        }
        Base::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent *e) override {
        KeyReleased(e);
        Base::keyReleaseEvent(e);
    }
    void focusInEvent(QFocusEvent *e) override {
        Base::focusInEvent(e);
        if (CountsAsEntryOrExit(e->reason())) DoEnter();
    }
    void focusOutEvent(QFocusEvent *e) override {
        if (CountsAsEntryOrExit(e->reason())) DoExit();
        Base::focusOutEvent(e);
    }
    void resizeEvent(QResizeEvent *e) override {
        Base::resizeEvent(e);
        AfterResize();
    }
    void showEvent(QShowEvent *e) override {
        Base::showEvent(e);
        AfterShow();
    }
    void changeEvent(QEvent *e) override {
        Base::changeEvent(e);
        AfterChange(e);
    }
};
