// uStrUtils: padding, fixed-length byte fields of requests and answers, hex text, number texts
// with the locale's decimal separator and the lenient parser of the fractional edits.
// Byte fields and hex are QByteArray (one byte per character); display texts are QString.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

QString PadStr(const QString &S, int Len, const QString &Pad, bool AtLeft);

// R := exactly Len bytes of S, cut or padded with #0.
void FixLenStr(const QByteArray &S, int Len, QByteArray &R);
// An answer's fixed-length field to a text: #0 bytes dropped, all-#0 or all-0xFF gives '';
// R stays untouched when S is shorter than Len.
void FieldToStr(const QByteArray &S, int Len, QByteArray &R);

void StrToHex(const QByteArray &S, QByteArray &R);
// Pairs of hex digits to bytes; a pair with any other character is skipped whole.
void HexToStr(const QByteArray &S, QByteArray &R);

// Fixed-point text with Digits decimals after rounding to 7 significant digits; ties at the last
// shown digit round away from zero and a zero result never carries a sign. Integer parts of more
// than 7 digits come out in scientific notation.
QString FloatToStrFix(int Digits, double V);
// Mantissa and negative power of ten, e.g. "1,28•10^-3" (bit error rates).
void FloatToExpStr(int Digits, double V, QString &R);
// Accepts '.' or ',' as the decimal separator on any locale; V is written only on success.
bool TryStrToFloatPt(const QString &S, double &V);

// The locale's decimal separator (the default QLocale).
QChar DecimalSeparator();

// The decimal digits of |V| rounded to Significant digits, and the power of ten of the first one
// (all zeros and 0 for a zero V). Shared by the number texts.
int SignificantDigits(double V, int Significant, std::string &Digits);
// Scientific notation of such digits without trailing zeros, e.g. "1,5E20" or "-2E-7".
QString ScientificText(bool Negative, std::string Digits, int Exp10);

// Cuts the first Sep-separated field off S into Token. The separators after the field go with it,
// so a run of them counts as one; a separator at the very start gives an empty first field.
void CutToken(QString &S, QChar Sep, QString &Token);
// The same cut on a view of the text, without copying it: returns the field, S keeps the rest.
QStringView CutToken(QStringView &S, QChar Sep);
// True when one of List's items equals S exactly (case-sensitive).
bool InStrings(const QStringList &List, const QString &S);
