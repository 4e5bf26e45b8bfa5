// JournalFile: reads the lines of a journal text file. The text is decoded by its byte-order mark
// (TTextDecoder: UTF-8, UTF-16 or, without one, Windows-1251 as the monitor writes it). CR LF, LF
// and a lone CR each end a line.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

// Only the first five fields of a line are ever used, and each is kept to 200 characters, so the
// splitter keeps a line in a compact form that cuts into the same fields: runs of TABs become one
// TAB, each field keeps at most JournalFieldKeep characters and nothing after the fifth field is
// kept. A broken file with lines of megabytes then costs no more memory than a good one.
inline constexpr int JournalFieldKeep = 256;
inline constexpr int JournalFieldsKept = 5;

// The lines read, kept end to end in one text rather than as a text each.
class TJournalText {
public:
    int Count() const { return int(Ends.size()); }
    QStringView Line(int I) const;
    void Append(QStringView Line);
    QStringList ToList() const;

private:
    QString Chars;
    std::vector<qsizetype> Ends; // where each line ends in Chars
};

class TJournalLineSplitter {
public:
    explicit TJournalLineSplitter(int maxLines) : MaxLines(maxLines) {}
    void Push(QStringView Text);
    // Ends the text: a last line without a line end counts when it holds any character.
    void Finish();
    bool Full() const { return Lines.Count() >= MaxLines; }
    const TJournalText &Text() const { return Lines; }
    QStringList Result() const { return Lines.ToList(); }

private:
    void EndLine();

    int MaxLines;
    TJournalText Lines;
    // The compact line being built: five fields of JournalFieldKeep characters and four TABs.
    std::array<char16_t, JournalFieldsKept *(JournalFieldKeep + 1)> Line{};
    int LineLen = 0;
    int Field = 0;      // index of the field being read
    int FieldChars = 0; // characters kept of it
    bool InTabs = false;
    bool AfterCR = false;
    bool AnyChar = false; // the line as read holds a character other than a line end
};

// Reads at most MaxLines lines of FileName. KeepGoing runs between blocks (the window lets pending
// events run there); when it returns false the read stops and fails with an empty Error.
// Returns false with an operator's text in Error when the file cannot be opened or read.
bool ReadJournalLines(const QString &FileName, int MaxLines, TJournalText &Lines, QString &Error,
                      const std::function<bool()> &KeepGoing);
bool ReadJournalLines(const QString &FileName, int MaxLines, QStringList &Lines, QString &Error,
                      const std::function<bool()> &KeepGoing);
