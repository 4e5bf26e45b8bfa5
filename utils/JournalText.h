// JournalText: the journal text file, the one thing that passes from the monitor to the log
// viewer. A line per journal row: its five fields (date, time, board, channel, event), each
// followed by a TAB, then CR LF; Windows-1251, no byte-order mark, no header line. A date and a
// time are in the monitor's formats (ShortDateFormat, LongTimeFormat of uTimes) or one of the
// texts below. The monitor writes the file (GridTextBytes); the log viewer reads it back more
// leniently (JournalFields, and the viewer's fast line splitter on the same constants): a
// byte-order mark selects UTF-8 or UTF-16, CR LF, LF and CR each end a line, and a run of TABs
// ends one field.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <functional>

inline constexpr int JournalFieldCount = 5;
inline constexpr char16_t JournalFieldEnd = u'\t';
inline constexpr QStringView JournalLineEnd = u"\r\n";

// The field texts both programs rely on.
// The date and time of an entry whose clock the board failed to read, and of one written before
// its clock was ever set.
inline constexpr QStringView DateClockFailed = u"-";
inline constexpr QStringView DateClockNotSet = u"Не устан.";
inline constexpr QStringView TimeNoClock = u"-";
// The time of a row asked for again and not answered yet.
inline constexpr QStringView TimeAsked = u"*";
// The channel of an event that belongs to none, and the modem's three channels.
inline constexpr QStringView NoChannel = u"-";
inline constexpr std::array<QStringView, 3> ChannelNames{u"Канал 1", u"Канал 2", u"Канал 3"};
// The receiver events that the viewer filters on and counts.
inline constexpr QStringView MsgNotActivated = u"Приёмник не активирован";
inline constexpr QStringView MsgActivated = u"Приёмник активирован";

// The fields of a line, empty where it has fewer.
using TJournalFields = std::array<QStringView, JournalFieldCount>;

// The cells of a string grid as the journal file takes them: rows 1 .. RowCount - 1 (row 0 is the
// header), columns 0 .. ColCount - 1.
struct TGridText {
    int RowCount = 0;
    int ColCount = 0;
    std::function<QString(int Col, int Row)> Cell;
};

// The file's bytes: one line per row whose first cell is not empty, in grid order.
QByteArray GridTextBytes(const TGridText &Grid);

// The fields of one line as the viewer cuts them: a field ends at a TAB and the TABs that follow
// it, a missing field is empty, and what follows the fifth field is not used.
TJournalFields JournalFields(QStringView Line);
