/*
 * Checks the string helpers: padding, fixed-length byte fields, reading stored fields back, hex in
 * both directions, and number formatting and parsing. Most numeric cases run under both a comma
 * and a dot locale through ScopedLocale. The text is expected to differ only in the decimal
 * separator.
 */
#include "test_locale.h"
#include "uStrUtils.h"

#include <gtest/gtest.h>

TEST(StrUtils, PadStr) {
    EXPECT_EQ(PadStr("7", 3, "0", true), "007");
    EXPECT_EQ(PadStr("7", 3, "0", false), "700");
    EXPECT_EQ(PadStr("1234", 3, "0", true), "1234");
    // The pad is added whole, so "xy" lengthens "ab" to four characters even though three were
    // asked for. An empty pad returns the string unchanged.
    EXPECT_EQ(PadStr("ab", 3, "xy", false), "abxy");
    EXPECT_EQ(PadStr("ab", 5, "", true), "ab");
}

TEST(StrUtils, FixLenStr) {
    QByteArray r("junk");
    // Short input is filled out with NUL bytes and long input is cut to length. The old contents
    // of r are replaced in both cases.
    FixLenStr("AB", 4, r);
    EXPECT_EQ(r, QByteArray("AB\0\0", 4));
    FixLenStr("ABCDEF", 4, r);
    EXPECT_EQ(r, "ABCD");
    FixLenStr("ABC", 0, r);
    EXPECT_TRUE(r.isEmpty());
}

TEST(StrUtils, FieldToStr) {
    struct Case {
        QByteArray s;
        int len;
        QByteArray want;
    } cases[] = {
        {QByteArray("AB\0CDEF", 7), 4, "ABC"},
        {QByteArray(4, '\0'), 4, ""},
        {QByteArray(4, char(0xFF)), 4, ""},
        {QByteArray("\0\xFF\xFF\xFF", 4), 4, QByteArray(3, char(0xFF))},
        {"ABCD", 0, ""},
        {QByteArray("\xCF\xF0\0\0", 4), 4, "\xCF\xF0"},
    };
    for (const auto &c : cases) {
        QByteArray r("old");
        FieldToStr(c.s, c.len, r);
        EXPECT_EQ(r, c.want) << c.s.toHex().constData();
    }
    QByteArray r("untouched");
    // A source shorter than len leaves r as it was.
    FieldToStr("ABC", 4, r);
    EXPECT_EQ(r, "untouched");
}

TEST(StrUtils, HexBothWays) {
    QByteArray r;
    StrToHex(QByteArray("\x00\xAB\x5F", 3), r);
    EXPECT_EQ(r, "00AB5F");
    StrToHex(QByteArray(), r);
    EXPECT_TRUE(r.isEmpty());
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    StrToHex(all, r);
    EXPECT_EQ(r, all.toHex().toUpper());

    struct Case {
        QByteArray s, want;
    } cases[] = {{"ABC", "\x0A\xBC"}, {"0G12", "\x12"}, {"", ""},
                 {"ab", "\xAB"},      {"AB", "\xAB"},   {"zz00", QByteArray(1, '\0')}};
    for (const auto &c : cases) {
        HexToStr(c.s, r);
        EXPECT_EQ(r, c.want) << c.s.constData();
    }
}

TEST(StrUtils, FloatToStrFixOnBothLocales) {
    struct Case {
        int digits;
        double v;
        const char *comma;
    } cases[] = {
        {1, 0.25, "0,3"},
        {1, -0.25, "-0,3"},
        {2, 1.25, "1,25"},
        {1, 1.25, "1,3"},
        {1, 0.15, "0,2"},
        {1, -0.04, "0,0"},
        {1, -0.0, "0,0"},
        {0, 2.5, "3"},
        {2, 3.14159, "3,14"},
        {3, 12.0, "12,000"},
        {1, 9.96, "10,0"},
        {2, 1234567.0, "1234567,00"},
        {1, 0.06, "0,1"},
        {6, 0.000001, "0,000001"},
        {2, 12345678.0, "1,234568E7"},
        {2, 123.456789, "123,46"},
        {0, -0.4, "0"},
        {4, 1e-20, "0,0000"},
    };
    for (const auto &c : cases) {
        {
            ScopedLocale l(ScopedLocale::Comma());
            EXPECT_EQ(FloatToStrFix(c.digits, c.v), QString::fromLatin1(c.comma)) << c.v;
        }
        {
            ScopedLocale l(ScopedLocale::Dot());
            EXPECT_EQ(FloatToStrFix(c.digits, c.v), QString::fromLatin1(c.comma).replace(u',', u'.')) << c.v;
        }
    }
}

TEST(StrUtils, FloatToExpStr) {
    ScopedLocale l(ScopedLocale::Comma());
    struct Case {
        double v;
        const char16_t *want;
    } cases[] = {{0.00128, u"1,28•10^-3"}, {0.00032, u"3,20•10^-4"}, {0.5, u"5,00•10^-1"},
                 {2.0, u"20,00•10^-1"},    {0.001, u"10,00•10^-4"},  {0.0, u"0,00•10^-10"}};
    for (const auto &c : cases) {
        QString r;
        FloatToExpStr(2, c.v, r);
        EXPECT_EQ(r, QString::fromUtf16(c.want)) << c.v;
    }
}

TEST(StrUtils, TryStrToFloatPtOnBothLocales) {
    struct Case {
        const char *s;
        bool ok;
        double v;
    } cases[] = {
        {"0.4", true, 0.4},  {" -25,2 ", true, -25.2}, {"1e2", true, 100},     {"1.5", true, 1.5},
        {"1,5", true, 1.5},  {"+3", true, 3},          {"2.5E-1", true, 0.25}, {".5", true, 0.5},
        {"5.", true, 5},     {"", false, 0},           {"1.2.3", false, 0},    {"12 dB", false, 0},
        {"1,2.3", false, 0}, {"1,2,3", false, 0},      {"-", false, 0},        {"1e", false, 0},
        {"e5", false, 0},    {"1 000", false, 0},      {"0x10", false, 0},     {"1e999", false, 0},
    };
    for (const QLocale &loc : {ScopedLocale::Comma(), ScopedLocale::Dot()}) {
        ScopedLocale l(loc);
        for (const auto &c : cases) {
            // On failure v must keep -777, so a caller's old value survives bad input.
            double v = -777;
            EXPECT_EQ(TryStrToFloatPt(QString::fromLatin1(c.s), v), c.ok)
                << c.s << " on " << loc.name().toStdString();
            if (c.ok)
                EXPECT_DOUBLE_EQ(v, c.v) << c.s;
            else
                EXPECT_EQ(v, -777) << c.s;
        }
    }
}
