// JournalFile: reads the lines of a journal text file (JournalText) fast. The text is decoded by
// its byte-order mark (TTextDecoder: UTF-8, UTF-16 or, without one, Windows-1251 as the monitor
// writes it). CR LF, LF and a lone CR each end a line.
#pragma once

#include "JournalText.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

// Only the first five fields of a line are ever used, and each is kept to 200 characters, so the
// splitter keeps a line in a compact form that cuts into the same fields: runs of TABs become one
// TAB, each field keeps at most JournalFieldKeep characters and nothing after the fifth field is
// kept. A broken file with lines of megabytes then costs no more memory than a good one.
inline constexpr int JournalFieldKeep = 256;
inline constexpr int JournalFieldsKept = JournalFieldCount;

// The lines read, kept end to end in one text rather than as a text each, with the places of
// their TABs.
class TJournalText {
public:
    int Count() const { return int(Ends.size()); }
    QStringView Line(int I) const;
    // The fields of line I, as JournalFields cuts them from the compact line.
    TJournalFields Fields(int I) const;
    QStringList ToList() const;

private:
    friend class TJournalLineSplitter;
    // A line's TABs, as offsets into the line; NoTab where it has no more. A compact line is at
    // most five fields of JournalFieldKeep characters and four TABs long.
    using TTabs = std::array<quint16, JournalFieldsKept - 1>;
    static constexpr quint16 NoTab = 0xFFFF;
    static_assert(JournalFieldsKept * (JournalFieldKeep + 1) < NoTab);

    QString Chars;               // its size may run ahead of the last line's end
    std::vector<qsizetype> Ends; // where each line ends in Chars
    std::vector<TTabs> Tabs;
};

class TJournalLineSplitter {
public:
    explicit TJournalLineSplitter(int maxLines) : MaxLines(maxLines) { Tabs.fill(TJournalText::NoTab); }
    void Push(QStringView Text);
    // Ends the text: a last line without a line end counts when it holds any character.
    void Finish();
    bool Full() const { return Lines.Count() >= MaxLines; }
    const TJournalText &Text() const { return Lines; }
    QStringList Result() const { return Lines.ToList(); }

private:
    void EndLine();

    int MaxLines;
    // The compact lines are written straight into the text: a compact line is never longer than
    // the line it was cut from, so the text grows by at most the characters pushed.
    TJournalText Lines;
    qsizetype Len = 0;          // characters of Lines.Chars in use, the line being built included
    TJournalText::TTabs Tabs{}; // of the line being built
    int Field = 0;              // index of the field being read, at most JournalFieldsKept
    int FieldChars = 0;         // characters kept of it
    bool InTabs = false;
    bool AfterCR = false;
    bool AnyChar = false; // the line as read holds a character other than a line end
};

class QIODevice;

struct TJournalRead {
    int MaxLines = 15000;
    // Bytes taken from the file at a time.
    qint64 BlockSize = 64 * 1024;
    // Runs after every block with the bytes read so far and the size of the file (the window shows
    // the progress and lets pending events run there); when it returns false the read stops and
    // fails with an empty Error.
    std::function<bool(qint64 Done, qint64 Total)> KeepGoing;
};

// Reads at most How.MaxLines lines of FileName. Returns false with an operator's text in Error
// when the file cannot be opened or read.
bool ReadJournalLines(const QString &FileName, const TJournalRead &How, TJournalText &Lines, QString &Error);
bool ReadJournalLines(const QString &FileName, const TJournalRead &How, QStringList &Lines, QString &Error);
// The same from a device open for reading; Total is the size the progress is measured against.
bool ReadJournalLines(QIODevice &Device, qint64 Total, const TJournalRead &How, TJournalText &Lines,
                      QString &Error);
