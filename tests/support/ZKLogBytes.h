// The modem journal's answer as the board sends it: its entries and the answer that carries them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <tuple>

// One journal entry: bus address in bits 28..31 of the clock word, clock value, message code.
inline QByteArray ZKEntry(quint8 Bus, quint32 Clock, quint16 M) {
    const quint32 d = quint32(Bus) << 28 | (Clock & 0xFFFFFFF);
    QByteArray e;
    for (int i = 0; i < 4; ++i)
        e.append(char(d >> (8 * i)));
    e.append(char(M & 0xFF));
    e.append(char(M >> 8));
    return e;
}

// A journal answer: the first entry's ring index, LastN and the entries.
inline QByteArray ZKAnswer(int CurAnswN, int LastN, const QByteArray &Entries = {}) {
    const quint32 h = quint32(CurAnswN & 0xFFF) | quint32(LastN & 0xFFF) << 12;
    QByteArray a(1, '\x09');
    for (int i = 0; i < 3; ++i)
        a.append(char(h >> (8 * i)));
    return a + Entries;
}

// The same answer in hex, its entries given as bus address, clock value and message code.
inline QByteArray ZKAnswerHex(int CurAnswN, int LastN,
                              const QList<std::tuple<int, quint32, int>> &Entries = {}) {
    QByteArray e;
    for (const auto &[bus, clock, m] : Entries)
        e.append(ZKEntry(quint8(bus), clock, quint16(m)));
    return ZKAnswer(CurAnswN, LastN, e).toHex();
}
