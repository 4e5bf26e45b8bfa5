/*
 * Text helpers for fixed byte fields, hex and numbers. FloatToStrFix takes seven digits from
 * SignificantDigits and rounds in the digit string, not in floating point, handing large values to
 * ScientificText. TryStrToFloatPt rewrites lenient input into the plain form from_chars reads.
 * Both number texts use DecimalSeparator.
 */
#include "uStrUtils.h"

#include <QLocale>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

QChar DecimalSeparator() {
    const QString dp = QLocale().decimalPoint();
    return dp.isEmpty() ? QChar(u'.') : dp.at(0);
}

QString PadStr(const QString &S, int Len, const QString &Pad, bool AtLeft) {
    // Pad is repeated once per missing character, e.g. S "7", Len 3, Pad "0" at the left gives
    // "007".
    if (S.length() >= Len || Pad.isEmpty()) return S;
    const QString fill = Pad.repeated(Len - S.length());
    return AtLeft ? fill + S : S + fill;
}

void FixLenStr(const QByteArray &S, int Len, QByteArray &R) {
    if (Len <= 0) {
        R.clear();
        return;
    }
    R = S.left(Len);
    // Short input is padded with zero bytes, e.g. "AB" with Len 4 gives "AB" followed by two #0
    // bytes.
    if (R.size() < Len) R.append(Len - R.size(), '\0');
}

void FieldToStr(const QByteArray &S, int Len, QByteArray &R) {
    if (Len < 0 || S.size() < Len) return;
    QByteArray T;
    T.reserve(Len);
    int zeros = 0, ffs = 0;
    for (int i = 0; i < Len; ++i) {
        const char c = S.at(i);
        if (c == '\0') {
            ++zeros;
            continue;
        }
        // 0xFF bytes are counted but kept, so only a field made entirely of 0xFF is blanked.
        if (quint8(c) == 0xFF) ++ffs;
        T.append(c);
    }
    if (zeros == Len || ffs == Len) T.clear();
    R = T;
}

void StrToHex(const QByteArray &S, QByteArray &R) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    QByteArray h(2 * S.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < S.size(); ++i) {
        const quint8 b = quint8(S[i]);
        h[2 * i] = Digits[b >> 4];
        h[2 * i + 1] = Digits[b & 0x0F];
    }
    R = h;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
} // namespace

void HexToStr(const QByteArray &S, QByteArray &R) {
    // An odd-length text gets a leading '0', so "ABC" reads as the bytes 0x0A, 0xBC.
    const QByteArray src = (S.size() % 2) ? QByteArray(1, '0') + S : S;
    QByteArray out;
    out.reserve(src.size() / 2);
    for (qsizetype i = 0; i + 1 < src.size(); i += 2) {
        const int hi = HexDigit(src.at(i)), lo = HexDigit(src.at(i + 1));
        if (hi < 0 || lo < 0) continue;
        out.append(char(hi << 4 | lo));
    }
    R = out;
}

int SignificantDigits(double V, int Significant, std::string &Digits) {
    Significant = qBound(1, Significant, 17);
    char buf[48];
    // The sign is dropped here; callers take it from signbit. e.g. 1234.5 with 3 digits prints
    // "1.23e+03".
    std::snprintf(buf, sizeof buf, "%.*e", Significant - 1, std::fabs(V));
    // "d.ddde+XX" (no point when only one digit is asked for).
    Digits.assign(1, buf[0]);
    const char *p = buf + 1;
    if (*p == '.') {
        Digits.append(p + 1, size_t(Significant - 1));
        // p now points at 'e', and atoi reads the signed exponent after it.
        p += Significant;
    }
    return std::atoi(p + 1);
}

QString ScientificText(bool Negative, std::string Digits, int Exp10) {
    // e.g. "1500000" with Exp10 20 gives "1.5E20" where the separator is '.'.
    while (Digits.size() > 1 && Digits.back() == '0')
        Digits.pop_back();
    QString r = Negative ? QStringLiteral("-") : QString();
    r += QChar(QLatin1Char(Digits[0]));
    if (Digits.size() > 1)
        r += DecimalSeparator() + QString::fromLatin1(Digits.data() + 1, qsizetype(Digits.size() - 1));
    return r + u'E' + QString::number(Exp10);
}

namespace {
// Adds one unit in the last place of a string of decimal digits; returns false on a carry out.
bool IncrementDigits(std::string &d) {
    // e.g. "1299" becomes "1300"; "99" becomes "00" and returns false.
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}
} // namespace

QString FloatToStrFix(int Digits, double V) {
    if (std::isnan(V)) return QStringLiteral("NAN");
    if (std::isinf(V)) return V > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (Digits < 0) Digits = 0;
    if (Digits > 18) Digits = 18;
    const QChar sep = DecimalSeparator();

    // Seven significant digits, as the shortest decimal the value rounds to.
    std::string mant;
    const int exp10 = SignificantDigits(V, 7, mant);
    const bool negative = std::signbit(V);
    const bool isZero = mant == "0000000";

    // The power of ten of the first digit gives the number of integer digits: 1234.567 has exp10
    // 3, so 4 digits; 0.0123 has exp10 -2, so -1, meaning one zero after the point before the
    // digits.
    const int intDigits = isZero ? 1 : exp10 + 1;
    // Too large for fixed point: mantissa and a power of ten.
    if (intDigits > 7) return ScientificText(negative, mant, exp10);

    std::string intPart, frac;
    if (isZero) {
        intPart = "0";
        frac.clear();
    } else if (intDigits > 0) {
        intPart = mant.substr(0, size_t(intDigits));
        frac = mant.substr(size_t(intDigits));
    } else {
        intPart = "0";
        frac = std::string(size_t(-intDigits), '0') + mant;
    }
    if (int(frac.size()) > Digits) {
        // The first dropped digit decides, e.g. 1.005 at two decimals has digits "1005000"; frac
        // "005000" cut to "00" rounds up, giving 1.01.
        const bool roundUp = frac[size_t(Digits)] >= '5';
        frac.resize(size_t(Digits));
        if (roundUp) {
            std::string all = intPart + frac;
            // A carry out of every digit adds a leading '1', e.g. 9.99 at one decimal: "99"
            // becomes "00", then "100", split as 10.0.
            if (!IncrementDigits(all)) all.insert(all.begin(), '1');
            intPart = all.substr(0, all.size() - frac.size());
            frac = all.substr(all.size() - frac.size());
        }
    } else {
        frac.append(size_t(Digits) - frac.size(), '0');
    }
    while (intPart.size() > 1 && intPart.front() == '0')
        intPart.erase(intPart.begin());

    // A value that rounds to zero, e.g. -0.0004 at two decimals, prints "0.00" without a minus.
    const bool allZero = intPart == "0" && frac.find_first_not_of('0') == std::string::npos;
    QString r = (negative && !allZero) ? QStringLiteral("-") : QString();
    r += QString::fromLatin1(intPart.data(), qsizetype(intPart.size()));
    if (Digits > 0) r += sep + QString::fromLatin1(frac.data(), qsizetype(frac.size()));
    return r;
}

void FloatToExpStr(int Digits, double V, QString &R) {
    int n = 0;
    // Scales V by ten until it exceeds 1, at most ten times, counting steps as the negative
    // exponent, e.g. 0.00128 takes 3 steps and prints as 1.28 with 10^-3.
    for (int i = 0; i < 10; ++i) {
        V = V * 10.0;
        ++n;
        if (V > 1.0) break;
    }
    R = FloatToStrFix(Digits, V) + QChar(0x2022) + QStringLiteral("10^-") + QString::number(n);
}

bool TryStrToFloatPt(const QString &S, double &V) {
    const QChar sep = DecimalSeparator();
    QString t = S;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Only the first '.' or ',' is changed to the locale separator, so a second separator ends
        // the digits and the trailing check fails, e.g. "1.2.3".
        if (t[i] == u'.' || t[i] == u',') {
            t[i] = sep;
            break;
        }
    }
    // Strict form: [spaces][sign]digits[sep digits][(E|e)[sign]digits][spaces].
    std::string norm;
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && t[i] == u' ')
        ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') norm.push_back('-');
        ++i;
    }
    int digits = 0;
    bool seenSep = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            norm.push_back(char(c.unicode()));
            ++digits;
        } else if (c == sep && !seenSep) {
            seenSep = true;
            // norm is written with '.', the fixed form from_chars reads, whatever the locale uses.
            norm.push_back('.');
        } else {
            break;
        }
    }
    // Text with no digit before the exponent, such as "-" or ",", is rejected.
    if (digits == 0) return false;
    if (i < n && (t[i] == u'E' || t[i] == u'e')) {
        norm.push_back('e');
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) norm.push_back(char(t[i++].unicode()));
        int expDigits = 0;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') {
            norm.push_back(char(t[i++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    while (i < n && t[i] == u' ')
        ++i;
    if (i != n) return false;
    double value = 0;
    const auto res = std::from_chars(norm.data(), norm.data() + norm.size(), value);
    // Out-of-range values such as 1E400 are rejected rather than stored as infinity.
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size() || !std::isfinite(value)) return false;
    V = value;
    return true;
}

void CutToken(QString &S, QChar Sep, QString &Token) {
    const qsizetype p = S.indexOf(Sep);
    if (p < 0) {
        Token = S;
        S.clear();
        return;
    }
    Token = S.left(p);
    qsizetype next = p + 1;
    // A run of separators goes with the field, e.g. "a" followed by two TABs and "b" leaves "b".
    while (next < S.size() && S.at(next) == Sep)
        ++next;
    S.remove(0, next);
}

QStringView CutToken(QStringView &S, QChar Sep) {
    // A plain walk: the fields of a journal line are short, shorter than a library search's set-up.
    const qsizetype n = S.size();
    qsizetype p = 0;
    while (p < n && S[p] != Sep)
        ++p;
    const QStringView token = S.first(p);
    if (p == n) {
        // The last field empties S, so further cuts return empty fields; JournalFields relies on
        // this for a line with fewer than five fields.
        S = {};
        return token;
    }
    qsizetype next = p + 1;
    while (next < n && S[next] == Sep)
        ++next;
    S = S.sliced(next);
    return token;
}

bool InStrings(const QStringList &List, const QString &S) {
    return List.contains(S, Qt::CaseSensitive);
}
