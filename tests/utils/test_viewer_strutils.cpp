/*
 * Checks CutToken, which takes the text before the first separator as the field and removes it
 * together with the whole run of separators that follows. One form works on a QString in place,
 * the other on a QStringView. Also checks that InStrings matches whole strings exactly.
 */
#include "uStrUtils.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(ViewerStrUtils, CutTokenTakesFieldsAndSwallowsSeparatorRuns) {
    struct Case {
        const char *s, *token, *rest;
    } cases[] = {
        {"", "", ""},       {"abc", "abc", ""},
        {"a\tb", "a", "b"}, {"a\t\t\tb\tc", "a", "b\tc"},
        {"\tb", "", "b"},   {"\t\t\tb", "", "b"},
        {"a\t", "a", ""},   {"a\t\t", "a", ""},
        {"\t", "", ""},     {"ZK71      \tx", "ZK71      ", "x"},
    };
    for (const auto &c : cases) {
        QString s = QString::fromUtf8(c.s), token = QStringLiteral("old");
        CutToken(s, u'\t', token);
        EXPECT_EQ(token, QString::fromUtf8(c.token)) << c.s;
        EXPECT_EQ(s, QString::fromUtf8(c.rest)) << c.s;
        // The cut on a view gives the same field and rest.
        const QString text = QString::fromUtf8(c.s);
        QStringView v = text;
        EXPECT_EQ(CutToken(v, u'\t'), QString::fromUtf8(c.token)) << c.s;
        EXPECT_EQ(v, QString::fromUtf8(c.rest)) << c.s;
    }
}

TEST(ViewerStrUtils, CutTokenWalksAJournalLine) {
    // The double tab after the date leaves no empty field. After five cuts the rest is empty, so
    // the sixth field is "".
    QString s = QString::fromUtf8("01.02.2024\t\t10:20:30\tZK71      \tКанал 1\tПриёмник активирован\t");
    QStringList fields;
    for (int i = 0; i < 6; ++i) {
        QString t;
        CutToken(s, u'\t', t);
        fields << t;
    }
    EXPECT_EQ(fields, QStringList({"01.02.2024", "10:20:30", "ZK71      ", QString::fromUtf8("Канал 1"),
                                   QString::fromUtf8("Приёмник активирован"), ""}));
}

TEST(ViewerStrUtils, InStringsComparesExactly) {
    const QStringList list{QString::fromUtf8("Все"), "ZK71      ", ""};
    struct Case {
        const char *s;
        bool want;
    } cases[] = {
        {"ZK71      ", true}, {"ZK71", false}, {"zk71      ", false},
        {"Все", true},        {"все", false},  {"", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InStrings(list, QString::fromUtf8(c.s)), c.want) << c.s;
    // An empty list holds nothing, not even "".
    EXPECT_FALSE(InStrings({}, ""));
}
