// The one place where texts cross between QString and the ANSI code page (Windows-1251) of the
// wire, the settings file and the journal file, and where a text file's byte-order mark is read.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

QString FromAnsi(const QByteArray &bytes);
// Characters that Windows-1251 cannot hold become '?'.
QByteArray ToAnsi(const QString &text);

enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The encoding named by the byte-order mark at the start of Head, and the mark's length; without
// a mark the text is Windows-1251 and the length 0.
TTextEncoding TextEncodingOfBom(QByteArrayView Head, int &BomLength);

// Decodes a text file that arrives in blocks: a byte-order mark at its start selects UTF-8 or
// UTF-16 and is dropped, otherwise the text is Windows-1251. A sequence split across two blocks
// decodes whole; an incomplete one at the very end is dropped.
class TTextDecoder {
public:
    // The characters of the next block, appended to Out.
    void Decode(QByteArrayView Block, QString &Out);
    // Ends the text: bytes held back while they could still begin a mark are decoded.
    void Finish(QString &Out);
    // The encoding chosen (Ansi until the start of the text has been seen).
    TTextEncoding Encoding() const { return FEncoding; }

private:
    void Start(QByteArrayView Head, QString &Out);
    void Append(QByteArrayView Bytes, QString &Out);

    QStringDecoder Decoder;
    QByteArray Held; // the first bytes, while they are a prefix of a mark
    bool Started = false;
    TTextEncoding FEncoding = TTextEncoding::Ansi;
};
