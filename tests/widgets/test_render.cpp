// Renders the fractional spin edit and a few cloned controls offscreen and checks the pictures for
// what an operator would see (the button drawn at the right edge, the text clear of it, the clones
// in their places). With VEMRAK_RENDER_DIR set, the pictures are also written there as PNG files.
#include "FloatSpin.h"
#include "controls/Memo.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"
#include "test_locale.h"
#include "uClonesNew.h"
#include "uColor.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void Keep(const QImage &img, const char *name) {
    const QByteArray dir = qgetenv("VEMRAK_RENDER_DIR");
    if (dir.isEmpty()) return;
    const QDir d(QString::fromLocal8Bit(dir));
    img.save(d.filePath(QString::fromLatin1(name)));
    // Enlarged, to look at single pixels.
    img.scaled(img.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(d.filePath(QStringLiteral("x3_") + QString::fromLatin1(name)));
}

TEST(Render, SpinEditsBesideAnIntegerSpinBox) {
    ScopedLocale comma(ScopedLocale::Comma());
    QWidget form;
    form.resize(300, 120);
    TFloatSpinEdit tx(&form);
    tx.SetBounds(10, 10, 65, 22);
    tx.SetMinValue(-25.2);
    tx.SetMaxValue(0);
    tx.SetIncrement(0.4);
    tx.SetPrecision(-1);
    tx.SetDigRound(1);
    tx.SetValue(-3.14);
    TFloatSpinEdit rate(&form);
    rate.SetBounds(10, 44, 73, 22);
    rate.SetUnites(QStringLiteral("мВ|1000|1|В|1|1"));
    rate.SetCurrentUnit(0);
    rate.SetValue(0.5);
    TSpinEdit whole(&form);
    whole.SetBounds(100, 10, 73, whole.Height());
    whole.SetValue(42);
    form.show();
    const QImage img = form.grab().toImage();
    Keep(img, "spin_edits.png");

    EXPECT_EQ(tx.Text(), QStringLiteral("-3,1"));
    // The button sits inside the edit's right edge, and the text area ends before it.
    const QRect b = tx.Button()->geometry();
    EXPECT_GT(b.left(), tx.Width() / 2);
    EXPECT_LE(b.right(), tx.Width() - 1);
    EXPECT_GE(b.height(), tx.Height() / 2);
    EXPECT_GE(tx.textMargins().right(), b.width());
    // Same height as the integer spin box of the same font.
    EXPECT_EQ(tx.Height(), whole.Height());
}

TEST(Render, ClonedBoardButtonsAndStateShapes) {
    QWidget form;
    form.resize(260, 260);
    TPanel boards(&form);
    boards.SetBounds(5, 5, 105, 240);
    boards.SetBevelOuter(bvLowered);
    TSpeedButton tpl(&boards);
    tpl.SetBounds(4, 8, 97, 22);
    tpl.SetGroupIndex(1);
    tpl.SetVisible(false);
    const char *names[] = {"VT53 (к.1)", "VT53 (к.2)", "VT53 (к.3)", "ZK71", "XOFE"};
    std::vector<TSpeedButton *> clones;
    for (int i = 0; i < 5; ++i) {
        auto *b = CloneAs(&tpl, &form, &boards, tpl.Top() + i * (tpl.Height() - 1));
        ASSERT_NE(b, nullptr);
        b->SetCaption(QString::fromUtf8(names[i]));
        b->SetEnabled(i != 4);
        clones.push_back(b);
    }
    clones[3]->SetDown(true);
    TShape shTpl(&form);
    shTpl.SetBounds(130, 10, 100, 16);
    shTpl.SetBrushColor(BgrColor(0x00FF00));
    shTpl.SetVisible(false);
    TLabel labTpl(&form);
    labTpl.SetBounds(138, 10, 80, 16);
    labTpl.SetCaption(QStringLiteral("приём данных"));
    labTpl.SetVisible(false);
    for (int k = 0; k < 3; ++k) {
        auto *sh = CloneAs(&shTpl, &form, &form, 10 + 30 * k);
        sh->SendToBack();
        auto *lab = CloneAs(&labTpl, &form, &form, 10 + 30 * k);
        lab->SetTransparent(true);
    }
    form.show();
    const QImage img = form.grab().toImage();
    Keep(img, "clones.png");
    // The second shape clone is green where no label text covers it.
    EXPECT_EQ(img.pixelColor(132, 42), BgrColor(0x00FF00));
    EXPECT_EQ(clones[1]->Top(), tpl.Top() + tpl.Height() - 1);
    EXPECT_TRUE(clones[3]->Down());
}

TEST(Render, LabelsAndPanelsShowTheirParentUnlessColoured) {
    QWidget page;
    page.resize(200, 120);
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, Qt::white);
    page.setPalette(pal);
    TLabel plain(&page), coloured(&page), seeThrough(&page);
    TPanel panel(&page), colouredPanel(&page);
    const QColor blue = BgrColor(0xF0CAA6);
    coloured.SetColor(blue);
    seeThrough.SetColor(blue);
    seeThrough.SetTransparent(true);
    colouredPanel.SetColor(blue);
    const struct {
        TControl *c;
        QPoint at;
        QColor want;
    } cases[] = {{&plain, {5, 5}, Qt::white},
                 {&coloured, {5, 30}, blue},
                 {&seeThrough, {5, 55}, Qt::white},
                 {&panel, {100, 5}, Qt::white},
                 {&colouredPanel, {100, 60}, blue}};
    for (const auto &k : cases) {
        if (auto *l = dynamic_cast<TLabel *>(k.c)) l->SetCaption(QStringLiteral("   "));
        k.c->SetLeft(k.at.x());
        k.c->SetTop(k.at.y());
    }
    // A copy of a template without a colour of its own shows its parent too.
    TLabel *copy = CloneAs(&plain, &page, &page, 80, 5);
    page.show();
    const QImage img = page.grab().toImage();
    Keep(img, "parent_colour.png");
    for (const auto &k : cases)
        EXPECT_EQ(img.pixelColor(k.at + QPoint(2, 2)), k.want) << k.c->Widget()->metaObject()->className();
    EXPECT_TRUE(copy->ParentColor());
    EXPECT_EQ(img.pixelColor(7, 82), QColor(Qt::white));

    // A check box with a colour of its own is filled with it beside its box; one without shows
    // its parent.
    TCheckBox box(&page), colouredBox(&page);
    box.SetBounds(100, 30, 90, 17);
    colouredBox.SetBounds(100, 90, 90, 17);
    colouredBox.SetColor(blue);
    const QImage boxes = page.grab().toImage();
    EXPECT_EQ(boxes.pixelColor(180, 38), QColor(Qt::white));
    EXPECT_EQ(boxes.pixelColor(180, 98), blue);
}

TEST(Render, JournalLikeGrid) {
    // The same rows as the grid's own texts and through a model: the two look alike.
    const char *head[] = {" Дата", " Время", " Плата", " Канал", " Событие"};
    QStandardItemModel model(39, 5);
    for (int c = 0; c < 5; ++c)
        model.setHorizontalHeaderItem(c, new QStandardItem(QString::fromUtf8(head[c])));
    for (int r = 1; r < 40; ++r)
        model.setItem(r - 1, 4, new QStandardItem(QStringLiteral("Событие %1").arg(r)));
    QImage images[2];
    for (const bool modelled : {false, true}) {
        QWidget form;
        form.resize(420, 200);
        TStringGrid g(&form);
        g.SetBounds(5, 5, 410, 190);
        if (modelled) {
            g.SetModel(&model);
        } else {
            g.SetColCount(5);
            g.SetRowCount(40);
        }
        g.SetFixedCols(0);
        g.SetDefaultRowHeight(18);
        g.SetOptions(g.Options() | goRowSelect);
        const int widths[] = {79, 76, 59, 58, 302};
        for (int c = 0; c < 5; ++c) {
            g.SetColWidths(c, widths[c]);
            g.SetCells(c, 0, QString::fromUtf8(head[c]));
        }
        for (int r = 1; r < 40; ++r)
            g.SetCells(4, r, QStringLiteral("Событие %1").arg(r));
        form.show();
        g.SetRow(39);
        images[modelled] = form.grab().toImage();
        EXPECT_EQ(g.Row(), 39);
        EXPECT_GT(g.TopRow(), 1); // scrolled to the end, the header row still in place
        EXPECT_EQ(g.CellRect(0, 0).top(), 0);
    }
    Keep(images[0], "grid.png");
    EXPECT_EQ(images[1], images[0]);
}

TEST(Render, MemoLogLinesWithASelection) {
    QWidget form;
    form.resize(440, 150);
    TMemo m(&form);
    m.SetBounds(5, 5, 430, 140);
    TFont mono{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black};
    mono.Face.setPixelSize(13);
    m.SetFont(mono);
    for (int i = 0; i < 12; ++i)
        m.AddLine(QStringLiteral("[10:20:%1] << GET inf [8] 80235000010142C7").arg(i + 10));
    m.AddLine(QStringLiteral("[10:20:30]   Ответ: длинная строка ") + QString(80, u'='));
    form.show();
    QApplication::processEvents();
    // At the end, the newest line at the bottom; a drag selects from the middle of one line into
    // the next.
    EXPECT_EQ(m.BottomLine(), 12);
    const QFontMetrics fm(m.font());
    const int y = [&] {
        int v = 0;
        while (v < m.viewport()->height() && m.LineAt(v) != 9)
            ++v;
        return v + fm.lineSpacing() / 2;
    }();
    const qreal cw = QFontMetricsF(m.font()).horizontalAdvance(u'0');
    QTest::mousePress(m.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(qRound(3 + 11 * cw), y));
    QTest::mouseRelease(m.viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(qRound(3 + 10 * cw), y + fm.lineSpacing()));
    EXPECT_EQ(m.SelectedText(), m.Line(9).mid(11) + u'\n' + m.Line(10).first(10));
    const QImage img = form.grab().toImage();
    Keep(img, "memo.png");
    const QColor hi = m.palette().color(QPalette::Highlight);
    const QPoint origin = m.viewport()->mapTo(&form, QPoint(0, 0));
    // Highlighted pixels in columns C0..C1 of the line whose middle is at Y.
    const auto lit = [&](int Y, int C0, int C1) {
        int n = 0;
        for (int x = qCeil(3 + C0 * cw); x < qFloor(3 + C1 * cw); ++x)
            for (int dy = -3; dy <= 3; ++dy)
                n += img.pixelColor(origin + QPoint(x, Y + dy)) == hi;
        return n;
    };
    // From the start to the end of the first line, and up to the end on the second; nothing
    // before the start or after the end.
    EXPECT_GT(lit(y, 11, 43), 11 * cw * 7 / 2);
    EXPECT_GT(lit(y + fm.lineSpacing(), 0, 10), 5 * cw * 7 / 2);
    EXPECT_EQ(lit(y, 0, 11), 0);
    EXPECT_EQ(lit(y + fm.lineSpacing(), 10, 43), 0);
    EXPECT_EQ(lit(y - fm.lineSpacing(), 0, 43), 0);
    // The long line gives a horizontal scroll bar.
    EXPECT_GT(m.horizontalScrollBar()->maximum(), 0);
}

TEST(Render, MemoDrawsTheSameOfALongLineWhereverItIsScrolled) {
    // Of a long line only the columns in the view are drawn: scrolled by K columns, it shows what
    // the same line without its first K columns shows unscrolled (the font has a fixed pitch).
    QString hex;
    for (int i = 0; i < 8192; ++i)
        hex += QStringLiteral("%1").arg(i * 37 % 256, 2, 16, QChar(u'0')).toUpper();
    const QString line = QStringLiteral("[10:20:30] << GET inf [8192] ") + hex;
    // 64 columns of the font's advance (kept in 64ths of a pixel) are a whole number of pixels.
    const int k = 157 * 64;
    TFont mono{QFontDatabase::systemFont(QFontDatabase::FixedFont), Qt::black};
    mono.Face.setPixelSize(13);
    QWidget form;
    form.resize(640, 100);
    TMemo scrolled(&form), cut(&form);
    for (TMemo *m : {&scrolled, &cut}) {
        m->SetFont(mono);
        m->SetHeight(90);
        m->SetWidth(300);
    }
    cut.SetLeft(320);
    scrolled.AddLine(line);
    cut.AddLine(line.mid(k));
    form.show();
    QApplication::processEvents();
    const qreal cw = QFontMetricsF(scrolled.font()).horizontalAdvance(u'0');
    EXPECT_GE(scrolled.horizontalScrollBar()->maximum(), qreal(line.size() - 40) * cw);
    scrolled.horizontalScrollBar()->setValue(qRound(k * cw));
    const int w = qCeil(cw);
    const QImage a = scrolled.viewport()->grab().toImage();
    const QImage b = cut.viewport()->grab().toImage();
    Keep(a, "memo_scrolled.png");
    // Left of the first column the scrolled line shows the end of the column before it.
    EXPECT_EQ(a.copy(w, 0, a.width() - w, a.height()), b.copy(w, 0, b.width() - w, b.height()));
    // And it shows text, not an empty view.
    int dark = 0;
    for (int x = 0; x < a.width(); ++x)
        dark += qGray(a.pixel(x, 3 + QFontMetrics(scrolled.font()).ascent() - 3)) < 128;
    EXPECT_GT(dark, 20);
}

} // namespace
