/*
 * Converts between QString and Windows-1251 and decodes text files that arrive in blocks. FromAnsi
 * maps each byte through a table built once from the platform decoder; ToAnsi encodes in one pass
 * and goes character by character only when that pass reports an error. TTextDecoder holds back
 * the first bytes while they could still be a byte-order mark, then fixes its decoder and appends
 * each later block straight into the caller's string.
 */
#include "uAnsi.h"

#include <QStringEncoder>
#include <array>

namespace {
// Windows-1251 gives one character a byte, so the platform decoder's answer for the 256 bytes,
// taken once, decodes any text without opening a decoder each time (answers are decoded at the
// rate they arrive).
struct TAnsiTable {
    bool Valid = false;
    std::array<char16_t, 256> Chars{};
};

const TAnsiTable &AnsiTable() {
    // A function-local static, so the table is built on first use and, under C++11 rules, only
    // once even when callers race.
    static const TAnsiTable table = [] {
        TAnsiTable t;
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder dec("windows-1251", QStringConverter::Flag::Stateless);
        // Without the codec, Latin-1 maps each byte to the code point of the same number.
        const QString chars = dec.isValid() ? QString(dec.decode(all)) : QString::fromLatin1(all);
        // Any result other than one character per byte leaves the table invalid, and FromAnsi then
        // opens a decoder on each call.
        if (chars.size() != 256) return t;
        for (int i = 0; i < 256; ++i)
            t.Chars[size_t(i)] = chars[i].unicode();
        t.Valid = true;
        return t;
    }();
    return table;
}
} // namespace

QString FromAnsi(const QByteArray &bytes) {
    const TAnsiTable &table = AnsiTable();
    if (!table.Valid) {
        QStringDecoder dec("windows-1251", QStringConverter::Flag::Stateless);
        if (!dec.isValid()) return QString::fromLatin1(bytes);
        return dec.decode(bytes);
    }
    // One output character per input byte, so the string is sized once and filled in place.
    QString r(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(r.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = table.Chars[quint8(bytes[i])];
    return r;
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
        // A surrogate pair is encoded together, so an unmappable pair yields one '?' rather than
        // two.
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one("windows-1251", QStringConverter::Flag::Stateless);
        const QByteArray b = one.encode(QStringView(text).mid(i, len));
        out += one.hasError() || b.isEmpty() ? QByteArray("?") : b;
        i += len - 1;
    }
    return out;
}

namespace {
struct TBom {
    QByteArrayView Mark;
    TTextEncoding Encoding;
};
// None of the marks is a prefix of another, so their order here does not change the result.
constexpr std::array<TBom, 3> Boms{{{"\xEF\xBB\xBF", TTextEncoding::Utf8},
                                    {"\xFF\xFE", TTextEncoding::Utf16LE},
                                    {"\xFE\xFF", TTextEncoding::Utf16BE}}};
} // namespace

TTextEncoding TextEncodingOfBom(QByteArrayView Head, int &BomLength) {
    for (const TBom &b : Boms) {
        if (Head.startsWith(b.Mark)) {
            BomLength = int(b.Mark.size());
            return b.Encoding;
        }
    }
    BomLength = 0;
    return TTextEncoding::Ansi;
}

void TTextDecoder::Start(QByteArrayView Head, QString &Out) {
    int bom = 0;
    FEncoding = TextEncodingOfBom(Head, bom);
    switch (FEncoding) {
    case TTextEncoding::Utf8:
        Decoder = QStringDecoder(QStringConverter::Utf8);
        break;
    case TTextEncoding::Utf16LE:
        Decoder = QStringDecoder(QStringConverter::Utf16LE);
        break;
    case TTextEncoding::Utf16BE:
        Decoder = QStringDecoder(QStringConverter::Utf16BE);
        break;
    case TTextEncoding::Ansi:
        Decoder = QStringDecoder("windows-1251");
        break;
    }
    // A decoder that fails to open is replaced by Latin-1, so Append has a valid decoder.
    if (!Decoder.isValid()) Decoder = QStringDecoder(QStringConverter::Latin1);
    Started = true;
    Held.clear();
    // The mark is cut off; the rest of the first bytes are the text's first characters.
    Append(Head.sliced(bom), Out);
}

void TTextDecoder::Append(QByteArrayView Bytes, QString &Out) {
    if (Bytes.isEmpty()) return;
    // Straight into Out, without a temporary text per block.
    const qsizetype had = Out.size();
    // requiredSpace is an upper bound covering these bytes and any partial sequence carried from
    // the previous block; the string is then shrunk to what appendToBuffer actually wrote.
    Out.resize(had + Decoder.requiredSpace(Bytes.size()));
    QChar *end = Decoder.appendToBuffer(Out.data() + had, Bytes);
    Out.resize(end - Out.constData());
}

void TTextDecoder::Decode(QByteArrayView Block, QString &Out) {
    if (Started) {
        Append(Block, Out);
        return;
    }
    const QByteArray head = Held + QByteArray(Block.data(), Block.size());
    // Until three bytes are seen, a start that may still grow into a mark waits.
    if (head.size() < 3) {
        for (const TBom &b : Boms) {
            if (b.Mark.startsWith(head)) {
                Held = head;
                return;
            }
        }
    }
    Start(head, Out);
}

void TTextDecoder::Finish(QString &Out) {
    // A text of one or two bytes that matched the start of a mark is decoded here, since no later
    // block came to settle it.
    if (!Started && !Held.isEmpty()) Start(QByteArray(Held), Out);
}
