/*
 * Checks, converts and normalises dotted IPv4 text: IsValidIP parses strictly, StrToIP parses
 * leniently, and CanonicalIP passes text through four bytes and back, so leading zeros vanish.
 */
#include "UnitIP.h"

bool IsValidIP(const QString &S) {
    if (S.size() < 7 || S.size() > 255) return false;
    QString parts[4];
    int idx = 0;
    for (const QChar c : S) {
        if (c == u'.') {
            ++idx;
            continue;
        }
        if (c < u'0' || c > u'9') return false;
        // Digits after a fourth dot would form a fifth part, so they fail here, e.g. "1.2.3.4.5".
        if (idx >= 4) return false;
        parts[idx] += c;
    }
    for (const QString &p : parts) {
        if (p.isEmpty()) return false;
        // Leading zeros do not count towards the 32-bit limit of the conversion.
        qsizetype first = 0;
        // At least one digit is kept, so "000" leaves "0".
        while (first < p.size() - 1 && p[first] == u'0')
            ++first;
        const QStringView digits = QStringView(p).mid(first);
        if (digits.size() > 10) return false;
        bool ok = false;
        const qint64 v = digits.toLongLong(&ok);
        if (!ok || v > 2147483647 || v > 255) return false;
    }
    return true;
}

void IPToStr(const QByteArray &B, QString &R) {
    if (B.size() != 4) {
        R = QStringLiteral("0.0.0.0");
        return;
    }
    R = QString::number(quint8(B[0])) + u'.' + QString::number(quint8(B[1])) + u'.' +
        QString::number(quint8(B[2])) + u'.' + QString::number(quint8(B[3]));
}

void StrToIP(const QString &S, TIPBytes &B) {
    QStringView rest(S);
    for (int i = 0; i < 4; ++i) {
        // A part ends at the next dot or at the end of the text, and parts past the end read as 0,
        // e.g. "10.1" gives 10.1.0.0.
        qsizetype p = rest.indexOf(u'.');
        if (p < 0) p = rest.size();
        const QStringView part = rest.left(p);
        // Value of the leading decimal digits; unsigned arithmetic keeps the low bits on overflow.
        quint32 v = 0;
        for (const QChar c : part) {
            // Reading stops at the first non-digit, so "12a" counts as 12.
            if (c < u'0' || c > u'9') break;
            v = v * 10U + quint32(c.unicode() - u'0');
        }
        // e.g. a part "300" is stored as 300 & 0xFF = 44.
        B[size_t(i)] = quint8(v & 0xFF);
        rest = p < rest.size() ? rest.mid(p + 1) : QStringView();
    }
}

QByteArray IPBytes(const TIPBytes &B) {
    return QByteArray(reinterpret_cast<const char *>(B.data()), 4);
}

QString CanonicalIP(const QString &S) {
    TIPBytes b{};
    StrToIP(S, b);
    QString r;
    IPToStr(IPBytes(b), r);
    return r;
}
