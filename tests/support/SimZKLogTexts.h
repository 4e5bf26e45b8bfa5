// What the monitor must show of a simulated modem board's journal entry: its date, time, board,
// channel and event texts, as the journal grid and the journal text file give them.
#pragma once

#include "SimZKLog.h"
#include "ZKLog.h"
#include "uTimes.h"

#include <QDateTime>
#include <QStringList>

inline QStringList SimEntryTexts(const TSimZKLog &Board, int Index, const TClock &Clock) {
    const quint32 d = Board.Word(Index);
    const quint32 t = d & 0x7FFFFFF;
    QString ch, ev, date, time;
    ZKEventText(quint8(d >> 28), Board.Message(Index), ch, ev);
    if (t >> 21 == ZKClockReadFailed) {
        date = time = QStringLiteral("-");
    } else if (t >> 21 == ZKClockNotSet) {
        date = QStringLiteral("Не устан.");
        time = QStringLiteral("-");
    } else {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(DevTimeToUnix(t, Clock), Qt::UTC);
        date = DateToStr(at.date());
        time = TimeToStr(at.time());
    }
    return {date, time, BoardNameOfAddr(quint8(d >> 28)), ch, ev};
}
