// FloatSpin: TFloatSpinEdit, the edit for fractional values with a spin button at its right edge:
// lower and upper limits, rounding to a chosen decimal digit, a chosen number of decimals in the
// text, and optional display units with integer factors (TUnitCalculator). The value is kept in
// base units; the text shows it in the current unit.
#pragma once

#include "controls/Control.h"

#include <QLineEdit>
#include <QList>
#include <QString>

class TSpinButton;

// One display unit: a shown value is the base value × A / B.
struct TUnitItem {
    QString Name;
    qint32 B = 1;
    qint32 A = 1;
};

class TUnitCalculator {
public:
    int Count() const { return int(Items.size()); }
    const QList<TUnitItem> &UnitItems() const { return Items; }

    void Clear() { Items.clear(); }
    void AddUnit(const QString &Name, qint32 A, qint32 B) { Items.append(TUnitItem{Name, B, A}); }
    // Appends the units of a text "name|A|B|name|A|B..."; a triple whose A or B is no integer is
    // skipped, parts that do not complete a triple are ignored.
    void ParseUnits(const QString &S);
    void SetUnits(const QString &S) {
        Clear();
        ParseUnits(S);
    }
    QString GetUnitsStr() const;
    // Exact, case-sensitive; -1 when none.
    int IndexOfUnit(const QString &S) const;
    QString UnitName(int I) const;
    // Index -1 (or one outside the list) converts nothing; a zero factor to divide by gives 0.
    double FromBase(int I, double V) const;
    double ToBase(int I, double V) const;

private:
    QList<TUnitItem> Items;
};

class TFloatSpinEdit : public TControlT<QLineEdit> {
    Q_OBJECT
public:
    static constexpr int MinPrecision = -37;
    static constexpr int MaxPrecision = 37;

    explicit TFloatSpinEdit(QWidget *parent = nullptr);

    double MinValue() const { return FMinValue; }
    void SetMinValue(double V) { FMinValue = V; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double V) { FMaxValue = V; }
    // The step of the spin button and the arrow keys, in the shown unit.
    double Increment() const { return FIncrement; }
    void SetIncrement(double V) { FIncrement = V; }
    // Typing, paste and cut allowed.
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool V);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool V);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool V) { FAutoSelect = V; }
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int V);

    const QString &Unites() const { return FUnites; }
    void SetUnites(const QString &S);
    int CurrentUnit() const { return FCurrentUnit; }
    void SetCurrentUnit(int I);
    int DefaultUnit() const { return FDefaultUnit; }
    void SetDefaultUnit(int I);
    // Values are rounded to multiples of 10^Precision; a Precision outside -37..37 is ignored.
    int Precision() const { return FPrecision; }
    void SetPrecision(int P);
    // -1: the text in the general number format; otherwise the number of decimals it shows.
    int DigRound() const { return FDigRound; }
    void SetDigRound(int V) { FDigRound = V; }

    // Reading parses the text, without rounding or limits.
    double Value();
    void SetValue(double V);
    double UnitValue();
    void SetUnitValue(double V) { SetValue(FCalc.ToBase(FCurrentUnit, V)); }

    QString Caption() const override { return text(); }
    void SetCaption(const QString &V) override { setText(V); }
    QString Text() const { return text(); }
    void SetText(const QString &V) { setText(V); }

    virtual void UpClick();
    virtual void DownClick();
    virtual bool IsValidChar(QChar Key) const;
    // Reads a text into the value and the current unit; a text that is no number leaves MinValue.
    void ParseText(const QString &S);
    // Rounded and limited.
    double CheckValue(double V) const;
    // Keeps the text clear of the spin button.
    void SetEditRect();
    // The height a spin box of this font has.
    int GetMinHeight() const;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TSpinButton *Button() const { return FButton; }
    const TUnitCalculator &Calculator() const { return FCalc; }

    // The text changed, by the operator or by code.
    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    void KeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar &Key) override;
    void DoEnter() override;
    void DoExit() override;
    void Resized() override;
    void FontChanged() override;
    virtual void Beep();

private:
    double RoundToPrecision(double V) const;
    QString FormatValue(double D) const;
    void ApplyEditable();
    void UpdateMinHeight();

    TSpinButton *FButton = nullptr;
    int FMinHeight = 0;
    double FValue = 0;
    TUnitCalculator FCalc;
    double FMinValue = 0;
    double FMaxValue = 0;
    double FIncrement = 1.0;
    bool FEditorEnabled = true;
    bool FReadOnly = false;
    bool FAutoSelect = true;
    int FMaxLength = 0;
    QString FUnites;
    int FCurrentUnit = -1;
    int FPrecision = -2;
    int FDefaultUnit = -1;
    int FDigRound = -1;
};

// The general number format: up to 15 significant digits, no trailing zeros, scientific notation
// only below 0.00001 or with more than 15 integer digits; the locale's decimal separator.
QString FloatToGeneralStr(double V);
