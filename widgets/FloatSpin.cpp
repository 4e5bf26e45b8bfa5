/*
 * Implements the unit table and the float spin edit. The value lives in FValue in base units, but
 * the text is what gets read back: Value, UnitValue and every setter that touches units first
 * parse the text into FValue and FCurrentUnit. SetValue then limits and rounds the value, converts
 * it to the current unit and rewrites the text with the unit name. The spin button and arrow keys
 * step in the shown unit through UnitValue and SetUnitValue. Height and button placement come from
 * the style's own spin box.
 */
#include "FloatSpin.h"

#include "controls/SpinEdit.h"
#include "controls/TextControls.h"
#include "uStrUtils.h"

#include <QApplication>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// toLongLong accepts surrounding blanks, so the length check rejects " 5" even though its ok is
// true. The range check keeps the cast to qint32 exact.
bool ParseUnitFactor(const QString &S, qint32 &V) {
    bool ok = false;
    const qlonglong v = S.toLongLong(&ok, 10);
    // Digits with an optional sign, nothing else.
    if (!ok || S.isEmpty() || S.trimmed().size() != S.size() || v < INT32_MIN || v > INT32_MAX) return false;
    V = qint32(v);
    return true;
}

// The locale's own number form only: a '.' or ',' that is not its separator makes no number.
bool TryLocaleFloat(const QString &S, double &V) {
    // With ',' as the separator, "1.5" is refused here before the locale parse sees it.
    const QChar sep = DecimalSeparator();
    for (const QChar c : S)
        if ((c == u'.' || c == u',') && c != sep) return false;
    return TryStrToFloatPt(S, V);
}

bool IsNumberChar(QChar c) {
    // ParseText scans from the right with this to find where the number ends and the unit name
    // begins.
    return c == u'+' || c == u'-' || (c >= u'0' && c <= u'9') || c == DecimalSeparator();
}

QString TrimControls(const QString &S) {
    // Cuts the space and every control character below it from both ends of the text.
    qsizetype b = 0, e = S.size();
    while (b < e && S[b].unicode() <= 0x20)
        ++b;
    while (e > b && S[e - 1].unicode() <= 0x20)
        --e;
    return S.mid(b, e - b);
}

} // namespace

// Examples: digits "125" with exp10 -3 give 0.00125; with exp10 1 they give 12.5; digits "12" with
// exp10 4 give 12000.
QString FloatToGeneralStr(double V) {
    if (std::isnan(V)) return QStringLiteral("NAN");
    if (std::isinf(V)) return V > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (V == 0) return QStringLiteral("0");
    std::string digits;
    const int exp10 = SignificantDigits(V, 15, digits);
    if (exp10 < -5 || exp10 >= 15) return ScientificText(V < 0, digits, exp10);
    // Trailing zeros are trimmed only after the scientific branch, and the loop keeps at least one
    // digit.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const QChar sep = DecimalSeparator();
    QString r = V < 0 ? QStringLiteral("-") : QString();
    const auto part = [&](size_t from, size_t n) {
        return QString::fromLatin1(digits.data() + from, qsizetype(n));
    };
    // -exp10-1 zeros follow "0" and the separator: exp10 -3 gives "0.00" before the digits.
    if (exp10 < 0) return r + u'0' + sep + QString(-exp10 - 1, u'0') + part(0, digits.size());
    const size_t intDigits = size_t(exp10) + 1;
    // Every significant digit is in the integer part, so zeros pad it up to intDigits.
    if (digits.size() <= intDigits)
        return r + part(0, digits.size()) + QString(qsizetype(intDigits - digits.size()), u'0');
    return r + part(0, intDigits) + sep + part(intDigits, digits.size() - intDigits);
}

// ---- TUnitCalculator

void TUnitCalculator::ParseUnits(const QString &S) {
    const QStringList parts = S.split(u'|');
    // Integer division drops an incomplete tail: "mm|1000|1|cm" has 4 parts, so it gives one
    // triple.
    for (qsizetype t = 0; t < (parts.size()) / 3; ++t) {
        qint32 a = 0, b = 0;
        // Each triple is name, A, B. AddUnit builds the item in the struct's own field order,
        // Name, B, A.
        if (ParseUnitFactor(parts[3 * t + 1], a) && ParseUnitFactor(parts[3 * t + 2], b))
            AddUnit(parts[3 * t], a, b);
    }
}

QString TUnitCalculator::GetUnitsStr() const {
    // This writes the same name|A|B order, so parsing it gives back the accepted units; triples
    // that were skipped are gone.
    QStringList out;
    for (const TUnitItem &u : Items)
        out << u.Name << QString::number(u.A) << QString::number(u.B);
    return out.join(u'|');
}

int TUnitCalculator::IndexOfUnit(const QString &S) const {
    for (int i = 0; i < Count(); ++i)
        if (Items[i].Name == S) return i;
    return -1;
}

QString TUnitCalculator::UnitName(int I) const {
    return I >= 0 && I < Count() ? Items[I].Name : QString();
}

double TUnitCalculator::FromBase(int I, double V) const {
    if (I < 0 || I >= Count()) return V;
    const TUnitItem &u = Items[I];
    // For example, with A=1000 and B=1, a base value of 2.5 is shown as 2500.
    return u.B == 0 ? 0.0 : V * u.A / u.B;
}

double TUnitCalculator::ToBase(int I, double V) const {
    if (I < 0 || I >= Count()) return V;
    const TUnitItem &u = Items[I];
    // The inverse of FromBase: 2500 with A=1000 and B=1 gives 2.5 again.
    return u.A == 0 ? 0.0 : V * u.B / u.A;
}

// ---- TFloatSpinEdit

TFloatSpinEdit::TFloatSpinEdit(QWidget *parent) : TControlT<QLineEdit>(parent) {
    FButton = new TSpinButton(this);
    FButton->SetFocusControl(this);
    FButton->OnUpClick = [this] { UpClick(); };
    FButton->OnDownClick = [this] { DownClick(); };
    ApplyMaxLength(*this, 0);
    setText(QStringLiteral("0"));
    // textChanged also fires for setText, so every SetValue raises OnChange.
    connect(this, &QLineEdit::textChanged, this, [this] { Fire(OnChange); });
    UpdateMinHeight();
    // This sets the size before Resized so that the button's rectangles are taken for the real
    // box.
    resize(121, qMax(21, GetMinHeight()));
    Resized();
    Created();
}

void TFloatSpinEdit::SetEditorEnabled(bool V) {
    FEditorEnabled = V;
    ApplyEditable();
}

void TFloatSpinEdit::SetReadOnly(bool V) {
    FReadOnly = V;
    ApplyEditable();
}

// Without the editor or read-only, nothing reaches the text: no typing, paste, cut, drop or
// input method.
void TFloatSpinEdit::ApplyEditable() {
    // One Qt flag serves both properties; either one blocks every way of editing the text.
    setReadOnly(FReadOnly || !FEditorEnabled);
}

void TFloatSpinEdit::SetMaxLength(int V) {
    // A negative value becomes 0, which means no limit.
    FMaxLength = qMax(0, V);
    ApplyMaxLength(*this, FMaxLength);
}

double TFloatSpinEdit::RoundToPrecision(double V) const {
    // The default FPrecision of -2 gives a step of 0.01, so 1.234 becomes 123.4, then 123, then
    // 1.23.
    const double step = std::pow(10.0, FPrecision);
    const double q = V / step;
    // Beyond the range of the grid the value is already coarser than a step.
    if (!std::isfinite(q)) return V;
    return std::nearbyint(q) * step;
}

double TFloatSpinEdit::CheckValue(double V) const {
    // With equal limits, as both are 0 by default, the value is not limited at all; only an
    // infinity is replaced by the limit.
    if (std::isnan(V)) return FMinValue;
    if (FMinValue != FMaxValue) {
        if (V < FMinValue) return FMinValue;
        if (V > FMaxValue) return FMaxValue;
    } else if (std::isinf(V)) {
        return FMinValue;
    }
    return RoundToPrecision(V);
}

QString TFloatSpinEdit::FormatValue(double D) const {
    return FDigRound == -1 ? FloatToGeneralStr(D) : FloatToStrFix(FDigRound, D);
}

void TFloatSpinEdit::SetValue(double V) {
    FValue = CheckValue(V);
    // The converted value is rounded again, in the shown unit, before it is formatted.
    const double d = RoundToPrecision(FCalc.FromBase(FCurrentUnit, FValue));
    QString t = FormatValue(d);
    // The space and name come after the last number character, which is where ParseText looks for
    // them.
    if (FCurrentUnit != -1) t += u' ' + FCalc.UnitName(FCurrentUnit);
    setText(t);
}

void TFloatSpinEdit::ParseText(const QString &S) {
    // For example, "12,5 mm" with ',' as the separator gives the number "12,5" and, once trimmed,
    // the unit "mm".
    FValue = FMinValue;
    qsizetype last = S.size() - 1;
    while (last >= 0 && !IsNumberChar(S[last]))
        --last;
    // A text without a number character leaves FValue at the minimum and the current unit
    // unchanged.
    if (last < 0) return;
    double v = 0;
    if (!TryLocaleFloat(S.left(last + 1), v)) return;
    FValue = v;
    const int unit = FCalc.IndexOfUnit(TrimControls(S.mid(last + 1)));
    // A missing or unknown name means the default unit, which may be -1 (no conversion).
    FCurrentUnit = unit >= 0 ? unit : FDefaultUnit;
    if (FCurrentUnit != -1) FValue = FCalc.ToBase(FCurrentUnit, v);
}

double TFloatSpinEdit::Value() {
    ParseText(text());
    return FValue;
}

double TFloatSpinEdit::UnitValue() {
    ParseText(text());
    return FCalc.FromBase(FCurrentUnit, FValue);
}

void TFloatSpinEdit::SetPrecision(int P) {
    // The same precision returns early, so the text is not rewritten.
    if (P < MinPrecision || P > MaxPrecision || P == FPrecision) return;
    FPrecision = P;
    SetValue(FValue);
}

void TFloatSpinEdit::SetCurrentUnit(int I) {
    if (I < -1 || I >= FCalc.Count()) return;
    // The text is parsed in the old unit first, so an edit that was typed is kept and then shown
    // converted into the new unit.
    ParseText(text());
    if (I == FCurrentUnit) return;
    FCurrentUnit = I;
    SetValue(FValue);
}

void TFloatSpinEdit::SetDefaultUnit(int I) {
    if (I < -1 || I >= FCalc.Count()) return;
    ParseText(text());
    FDefaultUnit = I;
    // When no unit is shown, the new default also becomes the current unit.
    if (FCurrentUnit == -1) FCurrentUnit = I;
    SetValue(FValue);
}

void TFloatSpinEdit::SetUnites(const QString &S) {
    // The text's unit name must be looked up in the old list, before SetUnits replaces it.
    ParseText(text());
    FCalc.SetUnits(S);
    FUnites = FCalc.GetUnitsStr();
    // Neither unit may point past the new list.
    if (FCurrentUnit >= FCalc.Count()) FCurrentUnit = -1;
    if (FDefaultUnit >= FCalc.Count()) FDefaultUnit = -1;
    SetValue(FValue);
}

void TFloatSpinEdit::UpClick() {
    if (FReadOnly) {
        Beep();
        return;
    }
    // For example, with mm (A=1000, B=1) and a base value of 0.0025, the text shows 2.5; the step
    // gives 3.5, which is stored as 0.0035 after the limits are applied.
    SetUnitValue(UnitValue() + FIncrement);
}

void TFloatSpinEdit::DownClick() {
    if (FReadOnly) {
        Beep();
        return;
    }
    SetUnitValue(UnitValue() - FIncrement);
}

bool TFloatSpinEdit::IsValidChar(QChar Key) const {
    // Enter is never typed. Without the editor, only control characters other than backspace pass.
    if (Key == u'\r') return false;
    if (FEditorEnabled) return true;
    return Key.unicode() < 0x20 && Key != u'\b';
}

void TFloatSpinEdit::KeyDown(int &Key, Qt::KeyboardModifiers Shift) {
    const int key = Key;
    // The arrows step before the base handling sees the key.
    if (key == Qt::Key_Up) UpClick();
    if (key == Qt::Key_Down) DownClick();
    TControl::KeyDown(Key, Shift);
    // A one-line edit has nothing to do with them, and they must not reach its parent.
    if (key == Qt::Key_Up || key == Qt::Key_Down) Key = 0;
}

void TFloatSpinEdit::KeyPress(QChar &Key) {
    // Either key types the locale's separator.
    if (Key == u',' || Key == u'.') Key = DecimalSeparator();
    if (!IsValidChar(Key)) {
        Key = QChar();
        Beep();
    }
    // A refused key is made null so that the base never receives it.
    if (!Key.isNull()) TControl::KeyPress(Key);
}

void TFloatSpinEdit::DoEnter() {
    SelectOnEntry(*this, FAutoSelect);
    TControl::DoEnter();
}

void TFloatSpinEdit::DoExit() {
    // Leaving the edit normalises its text: it is parsed, limited, rounded and formatted again.
    ParseText(text());
    SetValue(FValue);
    TControl::DoExit();
}

int TFloatSpinEdit::GetMinHeight() const {
    return FMinHeight;
}

void TFloatSpinEdit::UpdateMinHeight() {
    // Exactly what a spin box of this font and style asks for.
    QSpinBox probe;
    probe.setFont(font());
    // The probe gets the style only when this widget's style differs from the application's.
    if (style() != QApplication::style()) probe.setStyle(style());
    FMinHeight = probe.sizeHint().height();
}

void TFloatSpinEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, qMax(AHeight, GetMinHeight()));
    Resized();
}

void TFloatSpinEdit::Resized() {
    // A box below the minimum height is first grown to it, so the button rectangles below are
    // never taken for a box that is too short.
    if (height() < GetMinHeight()) {
        resize(width(), GetMinHeight());
        return;
    }
    // The spin box's own button rectangles for a box of this size.
    QStyleOptionSpinBox opt;
    opt.initFrom(this);
    opt.rect = rect();
    opt.frame = true;
    opt.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, this);
    const QRect down = style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxDown, this);
    const QRect area = up.united(down);
    FButton->setGeometry(area);
    // This gives the button the edit's rectangle in the button's own coordinates.
    FButton->SetHostRect(rect().translated(-area.topLeft()));
    SetEditRect();
}

void TFloatSpinEdit::SetEditRect() {
    const QMargins m = textMargins();
    // The right margin reaches from the button's left edge to the edge of the box: a button at
    // x=100 in a box 121 wide leaves 21.
    setTextMargins(m.left(), m.top(), qMax(0, width() - FButton->x()), m.bottom());
}

void TFloatSpinEdit::FontChanged() {
    UpdateMinHeight();
    Resized();
}

void TFloatSpinEdit::Beep() {
    QApplication::beep();
}
