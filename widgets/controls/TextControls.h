// The controls that show or take a text: label, edit, push button, check box, radio button,
// combo box and group box.
#pragma once

#include "Control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Line edits of the layer share these: 0 as no length limit, and the whole text selected on an
// entry that does not come with the left button down.
void ApplyMaxLength(QLineEdit &E, int MaxLength);
void SelectOnEntry(QLineEdit &E, bool AutoSelect);

class TLabel : public TControlT<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent = nullptr);

    QString Caption() const override { return text(); }
    void SetCaption(const QString &V) override;
    // The label takes the size of its text (its height only, when it wraps).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool V);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment V);
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool V);
    // A transparent label, or one without a colour of its own, shows its parent through; otherwise
    // it is filled with its Color.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool V);
    void SetColor(const QColor &V) override;
    // The label names a control beside or below it (see PlacedLabel.h): its new texts rename it.
    void SetNamesControl() { FNamesControl = true; }

protected:
    void FontChanged() override { AdjustBounds(); }

private:
    void AdjustBounds();

    bool FAutoSize = true;
    bool FNamesControl = false;
    TAlignment FAlignment = taLeftJustify;
    bool FTransparent = false;
};

class TEdit : public TControlT<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Caption() const override { return text(); }
    void SetCaption(const QString &V) override { setText(V); }
    QString Text() const { return text(); }
    void SetText(const QString &V) { setText(V); }
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int V);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool V) { setReadOnly(V); }
    // The edit's height follows its font.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool V);
    // The whole text is selected when the edit is entered other than by a left click.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool V) { FAutoSelect = V; }

    // The text changed, by the operator or by code.
    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    void DoEnter() override;
    void FontChanged() override;

private:
    int FMaxLength = 0;
    bool FAutoSize = true;
    bool FAutoSelect = true;
};

class TButton : public TControlT<QPushButton> {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent = nullptr);
    QString Caption() const override { return text(); }
    void SetCaption(const QString &V) override {
        setText(V);
        ApplyName();
    }

protected:
    bool ClicksFromMouse() const override { return false; }
    QPalette::ColorRole ColorRole() const override { return QPalette::Button; }
    bool NamedByHint() const override { return true; }
};

// Its click handler runs whenever its state changes, by the operator or by code.
class TCheckBox : public TControlT<QCheckBox> {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget *parent = nullptr);
    QString Caption() const override { return text(); }
    void SetCaption(const QString &V) override { setText(V); }
    bool Checked() const { return checkState() == Qt::Checked; }
    void SetChecked(bool V) { setCheckState(V ? Qt::Checked : Qt::Unchecked); }
    TCheckBoxState State() const;
    void SetState(TCheckBoxState V);
    bool AllowGrayed() const { return isTristate(); }
    void SetAllowGrayed(bool V) { setTristate(V); }
    // taRightJustify (the usual): the box left of its caption; taLeftJustify: right of it.
    TAlignment Alignment() const {
        return layoutDirection() == Qt::RightToLeft ? taLeftJustify : taRightJustify;
    }
    void SetAlignment(TAlignment V) {
        setLayoutDirection(V == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    }

protected:
    bool ClicksFromMouse() const override { return false; }
};

// Its click handler runs when it becomes checked, by the operator or by code.
class TRadioButton : public TControlT<QRadioButton> {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget *parent = nullptr);
    QString Caption() const override { return text(); }
    void SetCaption(const QString &V) override { setText(V); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool V);

protected:
    bool ClicksFromMouse() const override { return false; }
};

// Setting the item index or the text by code runs no handler; the operator's choice runs the click
// and change handlers, typing into an editable one the change handler. In an editable one a text
// that equals an item selects it, and any other text selects nothing; typing is not completed.
class TComboBox : public TControlT<QComboBox> {
    Q_OBJECT
public:
    explicit TComboBox(QWidget *parent = nullptr);

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle V);
    QStringList Items() const;
    // The list is replaced and nothing is selected.
    void SetItems(const QStringList &V);
    // -1 when nothing is selected, also when an editable box holds a typed text that is no item.
    int ItemIndex() const;
    void SetItemIndex(int V);
    QString Text() const { return currentText(); }
    void SetText(const QString &V);
    QString Caption() const override { return Text(); }
    void SetCaption(const QString &V) override { SetText(V); }
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int V) { setMaxVisibleItems(V); }

    TNotifyEvent OnChange;

protected:
    bool ClicksFromMouse() const override { return false; }
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }

private:
    TComboBoxStyle FStyle = csDropDown;
};

class TGroupBox : public TControlT<QGroupBox> {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget *parent = nullptr);
    QString Caption() const override { return title(); }
    void SetCaption(const QString &V) override { setTitle(V); }
    // Inside the frame, below the caption.
    QRect ClientRect() const override;
};
