// Small file helpers of the settings tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray FileBytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return f.readAll();
}

inline bool PutFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file's text with its line ends made visible, for readable failure output.
inline std::string Shown(const QByteArray &b) {
    QByteArray s = b;
    s.replace("\r", "\\r").replace("\n", "\\n\n");
    return s.toStdString();
}
