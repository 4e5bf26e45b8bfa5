#include "uAnsi.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString FromAnsi(const QByteArray &bytes) {
    QStringDecoder dec("windows-1251", QStringConverter::Flag::Stateless);
    if (!dec.isValid()) return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

QByteArray ToAnsi(const QString &text) {
    QStringEncoder enc("windows-1251", QStringConverter::Flag::Stateless);
    if (!enc.isValid()) return text.toLatin1();
    // Encode character by character where needed, so an unmappable one becomes '?'.
    QByteArray out = enc.encode(text);
    if (!enc.hasError()) return out;
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one("windows-1251", QStringConverter::Flag::Stateless);
        const QByteArray b = one.encode(QStringView(text).mid(i, len));
        out += one.hasError() || b.isEmpty() ? QByteArray("?") : b;
        i += len - 1;
    }
    return out;
}
