// The grid's text widths equal those of the font's own metrics, whether a text is summed from its
// characters or measured whole, for several fonts and every kind of cell text.
#include "TextWidths.h"

#include <QApplication>
#include <QFontDatabase>
#include <gtest/gtest.h>

TEST(TextWidths, EqualTheFontMetricsOfTheWholeText) {
    QStringList texts = {QString(),
                         QStringLiteral("00:00:00"),
                         QStringLiteral("23:59:59"),
                         QStringLiteral("11:11:11"),
                         QStringLiteral("05.03.2024"),
                         QStringLiteral("-"),
                         QStringLiteral("*"),
                         QStringLiteral(" 1 "),
                         QStringLiteral("Не устан."),
                         QStringLiteral("ZK71      "),
                         QStringLiteral("Канал 2"),
                         QStringLiteral("fi 1:1")};
    for (int s = 0; s < 86400; s += 997)
        texts.append(QStringLiteral("%1:%2:%3")
                         .arg(s / 3600, 2, 10, QLatin1Char('0'))
                         .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(s % 60, 2, 10, QLatin1Char('0')));
    QList<QFont> fonts;
    for (const int size : {7, 8, 9, 12, 17}) {
        QFont f = QApplication::font();
        f.setPointSize(size);
        fonts.append(f);
    }
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonts.append(fixed);
    QFont bold = QApplication::font();
    bold.setBold(true);
    fonts.append(bold);
    for (const QFont &f : fonts) {
        TTextWidths widths(f);
        const QFontMetrics whole(f);
        for (const QString &t : texts)
            EXPECT_EQ(widths.Width(t), whole.horizontalAdvance(t))
                << t.toStdString() << ' ' << f.key().toStdString();
        // Where the font gives every time one width, each time has it.
        const int uniform = TTextWidths(f).UniformTimeWidth();
        if (uniform < 0) continue;
        for (const QString &t : texts) {
            if (t.size() != 8 || t[2] != u':' || t[5] != u':') continue;
            EXPECT_EQ(whole.horizontalAdvance(t), uniform) << t.toStdString() << ' ' << f.key().toStdString();
        }
    }
}
