// Checked conversions of the values a board request carries: a value that does not fit its field
// stops the request with a range error that names the value and its limits.
#pragma once

#include "CoreErrors.h"
#include "uStrUtils.h"

#include <QString>
#include <cmath>

// X rounded to the nearest integer, halves to even, when it lies in Lo..Hi; otherwise a range
// error "<What> <Shown><Unit> вне пределов <Lo×Scale>..<Hi×Scale><Unit>" (NaN is out of range).
inline int FitField(double X, int Lo, int Hi, const QString &What, double Shown, const QString &Unit,
                    double Scale) {
    const double r = std::nearbyint(X);
    if (!(r >= Lo && r <= Hi)) {
        const double a = Lo * Scale, b = Hi * Scale;
        throw ERangeError(What + u' ' + FloatToStrFix(1, Shown) + Unit + QStringLiteral(" вне пределов ") +
                          FloatToStrFix(1, qMin(a, b)) + QStringLiteral("..") + FloatToStrFix(1, qMax(a, b)) +
                          Unit);
    }
    return int(r);
}

// V itself when it lies in Lo..Hi; otherwise a range error "<What> <V> вне пределов <Lo>..<Hi>".
inline int FitInt(int V, int Lo, int Hi, const QString &What) {
    if (V < Lo || V > Hi)
        throw ERangeError(What + u' ' + QString::number(V) + QStringLiteral(" вне пределов ") +
                          QString::number(Lo) + QStringLiteral("..") + QString::number(Hi));
    return V;
}
