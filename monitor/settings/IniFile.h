// IniFile: the INI reader and writer of the settings file, with the behaviour of the Windows
// profile services the file was made with: sections and keys matched without regard to case,
// values trimmed and read up to 2047 characters, integers in decimal or with "0x"/"0X", every write
// going to the file at once, a key already there keeping its spelling, a new key at the end of its
// section, a new section at the end of the file, nothing ever deleted, every other line kept byte
// for byte, CR LF line ends, Windows-1251 (UTF-8 after a UTF-8 byte-order mark, which stays).
// A value ends at its first NUL; a line ends at CR LF, LF or a lone CR.
// QSettings rewrites and escapes files, so it does not fit.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class TIniFile {
public:
    // Longest value text a read returns, in characters (bytes of the file).
    static constexpr qsizetype MaxValueLength = 2047;
    // A settings file is a few kilobytes; anything beyond this is not read (and never overwritten).
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    // Reads the file at once; a missing file reads as empty.
    explicit TIniFile(QString fileName);

    const QString &FileName() const { return Name; }
    // False when the file exists but could not be read (no access, not a file, too large, UTF-16): reads
    // then give the defaults and writes fail without touching the file.
    bool Readable() const { return Loaded; }

    QString ReadString(const QString &Section, const QString &Key, const QString &Default) const;
    // Whether the key stands in its section, with any value (an empty one included).
    bool ValueExists(const QString &Section, const QString &Key) const;
    // A value that is no number (or does not fit 32 bits) gives Default.
    qint32 ReadInteger(const QString &Section, const QString &Key, qint32 Default) const;

    // Each write goes to the file before it returns; false when the file could not be written, in
    // which case the file keeps what it held. Control characters of Value are dropped, so a value
    // can never break its line. A key already in the file keeps its spelling there (only a new
    // key is written as Key is spelt), and a value equal to the one there leaves its line alone.
    bool WriteString(const QString &Section, const QString &Key, const QString &Value);
    bool WriteInteger(const QString &Section, const QString &Key, qint32 Value);

private:
    struct TLineInfo {
        enum Kind { Other, Section, Key } K = Other;
        QString Name;          // section or key name, trimmed
        qsizetype ValueAt = 0; // key lines: offset of the value text (after '=')
    };

    void Index();
    // Index of the header line of the first section named Section, or -1.
    qsizetype FindSection(const QString &Section) const;
    // Index of the first line of key Key inside the section whose header is at SecAt, or -1.
    qsizetype FindKey(qsizetype SecAt, const QString &Key) const;
    bool Commit(const QList<QByteArray> &NewLines);
    // The value text of key line At, trimmed and ended at its first NUL.
    QByteArray ValueOf(qsizetype At) const;
    QString Decode(const QByteArray &Bytes) const;
    QByteArray Encode(const QString &Text) const;

    QString Name;
    bool Loaded = false;
    bool Utf8 = false;       // the file starts with a UTF-8 byte-order mark
    QByteArray Mark;         // that mark, written back in front of the first line
    QList<QByteArray> Lines; // without their line ends
    QList<TLineInfo> Info;   // one per line
};

// Parses an integer the way the settings file's integers are read: optional sign and decimal
// digits, or "0x"/"0X" and up to eight hex digits (taken as a 32-bit pattern). Returns false for
// anything else, an empty text included.
bool ParseIniInteger(const QString &S, qint32 &V);
