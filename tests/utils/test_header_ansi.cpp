#include "Header.h"
#include "uAnsi.h"

#include <gtest/gtest.h>

TEST(Header, StateTablesPairNamesAndColours) {
    EXPECT_EQ(ChanStateNames[1].toString(), QString::fromUtf8("приём данных"));
    EXPECT_EQ(ChanStateNames[4].toString(), QString::fromUtf8("нет сигнала"));
    EXPECT_EQ(ChanStateColors[2], 0x00FFFFU);
    EXPECT_EQ(PresenceNames[2].toString(), QString::fromUtf8("есть"));
    EXPECT_EQ(PresenceColors[1], 0x0000FFU);
}

TEST(Ansi, Windows1251BothWays) {
    const QString text = QString::fromUtf8("Плата модема ёЁ№•");
    const QByteArray bytes = ToAnsi(text);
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
    EXPECT_EQ(FromAnsi(all).size(), 256);
}
