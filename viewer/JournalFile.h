// JournalFile: reads the lines of a journal text file. A byte-order mark selects UTF-8 or UTF-16;
// without one the text is Windows-1251, as the monitor writes it. CR LF, LF and a lone CR each end
// a line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

enum class TJournalEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The encoding named by the byte-order mark at the start of Head, and the mark's length.
TJournalEncoding JournalEncoding(const QByteArray &Head, int &BomLength);

// Only the first five fields of a line are ever used, and each is kept to 200 characters, so the
// splitter keeps a line in a compact form that cuts into the same fields: runs of TABs become one
// TAB, each field keeps at most JournalFieldKeep characters and nothing after the fifth field is
// kept. A broken file with lines of megabytes then costs no more memory than a good one.
inline constexpr int JournalFieldKeep = 256;
inline constexpr int JournalFieldsKept = 5;

class TJournalLineSplitter {
public:
    explicit TJournalLineSplitter(int maxLines) : MaxLines(maxLines) {}
    void Push(QStringView Text);
    // Ends the text: a last line without a line end counts when it holds any character.
    void Finish();
    bool Full() const { return Lines.size() >= MaxLines; }
    const QStringList &Result() const { return Lines; }

private:
    void EndLine();

    int MaxLines;
    QStringList Lines;
    QString Line;
    int Field = 0;      // index of the field being read
    int FieldChars = 0; // characters kept of it
    bool InTabs = false;
    bool AfterCR = false;
    qint64 RawChars = 0; // characters of the line as read
};

// Reads at most MaxLines lines of FileName. KeepGoing runs between blocks (the window lets pending
// events run there); when it returns false the read stops and fails with an empty Error.
// Returns false with an operator's text in Error when the file cannot be opened or read.
bool ReadJournalLines(const QString &FileName, int MaxLines, QStringList &Lines, QString &Error,
                      const std::function<bool()> &KeepGoing);
