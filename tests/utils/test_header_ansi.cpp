/*
 * Checks the paired state name and colour tables and the Windows-1251 conversions. ToAnsi and
 * FromAnsi must round-trip text one byte per character and match the platform decoder for every
 * byte. TextEncodingOfBom must name the encoding from a whole byte order mark and report the
 * mark's length. TTextDecoder must give the same text and encoding however the input bytes are
 * split into blocks before Finish.
 */
#include "Header.h"
#include "uAnsi.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <gtest/gtest.h>

TEST(Header, StateTablesPairNamesAndColours) {
    // A state's name and its colour share one index in their tables.
    EXPECT_EQ(ChanStateNames[1].toString(), QString::fromUtf8("приём данных"));
    EXPECT_EQ(ChanStateNames[4].toString(), QString::fromUtf8("нет сигнала"));
    EXPECT_EQ(ChanStateColors[2], 0x00FFFFU);
    EXPECT_EQ(PresenceNames[2].toString(), QString::fromUtf8("есть"));
    EXPECT_EQ(PresenceColors[1], 0x0000FFU);
}

TEST(Ansi, Windows1251BothWays) {
    const QString text = QString::fromUtf8("Плата модема ёЁ№•");
    const QByteArray bytes = ToAnsi(text);
    // Every character here, including ё, № and •, is in the code page, so each becomes exactly one
    // byte.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(quint8(bytes[0]), 0xCF);
    EXPECT_EQ(quint8(bytes.back()), 0x95);
    EXPECT_EQ(FromAnsi(bytes), text);
    // Characters outside the code page become '?', one byte each.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a中b😀c")), "a?b?c");
    // Every byte decodes to exactly one character.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // Each of the 256 bytes maps to one character, with none dropped or merged.
    EXPECT_EQ(FromAnsi(all).size(), 256);
    // Byte for byte as the platform's decoder reads any text.
    QByteArray mixed = all + all + "\xCF\xEB\xE0\xF2\xE0 1";
    // Reversing the first copy means the comparison does not depend on the bytes arriving in
    // ascending order.
    std::reverse(mixed.begin(), mixed.begin() + 256);
    // Stateless makes the platform decoder read the whole array on its own, the same as FromAnsi's
    // single call.
    QStringDecoder platform("windows-1251", QStringConverter::Flag::Stateless);
    EXPECT_EQ(FromAnsi(mixed), QString(platform.decode(mixed)));
    EXPECT_EQ(FromAnsi(QByteArray()), QString());
}

TEST(Ansi, ByteOrderMarkNamesTheEncoding) {
    struct Case {
        QByteArray head;
        TTextEncoding want;
        int bom;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "abc",
         TTextEncoding::Utf8, 3},
        {"\xFF\xFE", TTextEncoding::Utf16LE, 2},
        {"\xFE\xFF", TTextEncoding::Utf16BE, 2},
        // A cut mark is no mark.
        {"\xEF\xBB", TTextEncoding::Ansi, 0},
        {"", TTextEncoding::Ansi, 0},
        {"\xCF\xEB", TTextEncoding::Ansi, 0},
    };
    for (const auto &c : cases) {
        // Seeding -1 shows that the length is written on every call, including 0 when there is no
        // mark.
        int bom = -1;
        EXPECT_EQ(TextEncodingOfBom(c.head, bom), c.want) << c.head.toHex().constData();
        EXPECT_EQ(bom, c.bom) << c.head.toHex().constData();
    }
}

namespace {
// Feeds the slices [0, Cuts[0]), [Cuts[0], Cuts[1]) and so on into one decoder, then feeds the
// tail, which may be empty. Finish then flushes any bytes still held. Cuts must rise and stay
// within the array. Enc, if given, receives the encoding the decoder settled on.
QString DecodeInBlocks(const QByteArray &Bytes, const QList<qsizetype> &Cuts, TTextEncoding *Enc = nullptr) {
    TTextDecoder d;
    QString out;
    qsizetype from = 0;
    for (const qsizetype cut : Cuts) {
        d.Decode(QByteArrayView(Bytes).sliced(from, cut - from), out);
        from = cut;
    }
    d.Decode(QByteArrayView(Bytes).sliced(from), out);
    // Without Finish, bytes of an unfinished sequence or mark at the end would never reach out.
    d.Finish(out);
    if (Enc) *Enc = d.Encoding();
    return out;
}
} // namespace

TEST(Ansi, DecoderGivesOneTextHoweverTheBytesAreCut) {
    // The emoji is four bytes in UTF-8 and a surrogate pair in UTF-16, so many cuts fall inside
    // one character. In the ansi case it becomes '?', which is why the expected text is
    // FromAnsi(ToAnsi(text)).
    const QString text = QString::fromUtf8("Приёмник ё 😀 №\r\n");
    QStringEncoder le(QStringConverter::Utf16LE), be(QStringConverter::Utf16BE);
    struct Case {
        const char *name;
        QByteArray bytes;
        TTextEncoding enc;
        QString want;
    } cases[] = {
        {"ansi", ToAnsi(text), TTextEncoding::Ansi, FromAnsi(ToAnsi(text))},
        {"utf-8", "\xEF\xBB\xBF" + text.toUtf8(), TTextEncoding::Utf8, text},
        {"utf-16le", "\xFF\xFE" + QByteArray(le.encode(text)), TTextEncoding::Utf16LE, text},
        {"utf-16be", "\xFE\xFF" + QByteArray(be.encode(text)), TTextEncoding::Utf16BE, text},
        // Bytes that only began like a mark are Windows-1251 text.
        {"cut mark", "\xEF\xBB", TTextEncoding::Ansi, FromAnsi("\xEF\xBB")},
        {"mark alone", "\xFF\xFE", TTextEncoding::Utf16LE, ""},
        {"empty", "", TTextEncoding::Ansi, ""},
    };
    for (const auto &c : cases) {
        // One block, every cut into two blocks, and one byte a block.
        QList<QList<qsizetype>> cuts{{}};
        QList<qsizetype> bytewise;
        for (qsizetype i = 1; i < c.bytes.size(); ++i) {
            cuts.append(QList<qsizetype>{i});
            bytewise.append(i);
        }
        cuts.append(bytewise);
        for (const auto &cut : cuts) {
            TTextEncoding enc = TTextEncoding::Ansi;
            EXPECT_EQ(DecodeInBlocks(c.bytes, cut, &enc), c.want) << c.name << " cuts " << cut.size();
            EXPECT_EQ(enc, c.enc) << c.name;
        }
    }
}
