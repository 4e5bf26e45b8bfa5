// The spin parts: TSpinButton, the small up/down button pair that steps once per press and, held
// down, again after 400 ms and then every 100 ms; and TSpinEdit, the integer spin edit.
#pragma once

#include "Control.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <functional>

class QStyleOptionSpinBox;

class TSpinButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int FirstRepeatMs = 400;
    static constexpr int RepeatMs = 100;

    explicit TSpinButton(QWidget *parent = nullptr);

    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;
    // The control that takes the focus when the button is pressed.
    void SetFocusControl(QWidget *W) { FFocusControl = W; }
    // Where the spin box the button belongs to lies, in the button's coordinates, so that the
    // button is drawn as that box's own buttons; an empty rectangle means the button stands alone.
    void SetHostRect(const QRect &R);

    // The repeat step; public so that time can be stepped in tests.
    void TimerExpired();
    const QTimer &RepeatTimer() const { return FRepeat; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    void InitOption(QStyleOptionSpinBox &Opt) const;
    QStyle::SubControl PartAt(const QPoint &P) const;
    void Step(QStyle::SubControl Part);

    QRect FHost;
    QPointer<QWidget> FFocusControl;
    QTimer FRepeat;
    QStyle::SubControl FPressed = QStyle::SC_None;
    QStyle::SubControl FHover = QStyle::SC_None;
};

// Equal limits mean no limits. The value is kept within the limits on every set and when the edit
// is left, not while the operator types.
class TSpinEdit : public TControlT<QSpinBox> {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int MinValue() const { return FMinValue; }
    void SetMinValue(int V) { FMinValue = V; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int V) { FMaxValue = V; }
    int Increment() const { return FIncrement; }
    void SetIncrement(int V) { FIncrement = V; }
    // What the text says, MinValue when it is no number.
    int Value() const;
    void SetValue(int V);
    int CheckValue(qint64 V) const;
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int V);
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool V);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool V);
    QString Caption() const override { return text(); }
    void SetCaption(const QString &V) override { lineEdit()->setText(V); }

    void UpClick() { Step(FIncrement); }
    void DownClick() { Step(-qint64(FIncrement)); }

    TNotifyEvent OnChange;

    void stepBy(int steps) override { Step(qint64(steps) * FIncrement); }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    void DoExit() override;
    void wheelEvent(QWheelEvent *e) override;
    virtual void Beep();

private:
    void Step(qint64 By);
    void ApplyEditable();

    int FMinValue = 0;
    int FMaxValue = 0;
    int FIncrement = 1;
    int FMaxLength = 0;
    bool FEditorEnabled = true;
    bool FReadOnly = false;
};
