// The controls the main window adds to the layer: the memo that keeps the newest lines, the tree
// view's moves, the splitter's limits and the status bar's panels.
#include "controls/LazyCaption.h"
#include "controls/Memo.h"
#include "controls/Splitter.h"
#include "controls/StatusBar.h"
#include "controls/TreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(WindowControls, MemoKeepsTheNewestLines) {
    TMemo m;
    m.SetMaxLines(3);
    for (int i = 1; i <= 5; ++i)
        m.AddLine(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(m.LineCount(), 3);
    EXPECT_EQ(m.Line(0), QStringLiteral("line 3"));
    EXPECT_EQ(m.Line(2), QStringLiteral("line 5"));
    EXPECT_EQ(m.Line(3), QString());
    EXPECT_EQ(m.Line(-1), QString());
    TMemo empty;
    EXPECT_EQ(empty.LineCount(), 0);
    EXPECT_EQ(empty.Text(), QString());

    // A text with line breaks (LF, CR LF, CR) gives a line for each; the text comes back joined
    // by line feeds, empty lines included.
    m.SetMaxLines(0);
    m.AddLine(QStringLiteral("a\nb\r\nc\rd\n"));
    ASSERT_EQ(m.LineCount(), 8);
    EXPECT_EQ(m.Line(3), QStringLiteral("a"));
    EXPECT_EQ(m.Line(6), QStringLiteral("d"));
    EXPECT_EQ(m.Line(7), QString());
    EXPECT_EQ(m.Text(), QStringLiteral("line 3\nline 4\nline 5\na\nb\nc\nd\n"));
    EXPECT_EQ(m.TextLength(), m.Text().size());
    m.Clear();
    EXPECT_EQ(m.LineCount(), 0);
    EXPECT_EQ(m.Text(), QString());
    m.AddLine(QString());
    EXPECT_EQ(m.LineCount(), 1);
}

TEST(WindowControls, MemoTextStaysWithinItsSize) {
    // Lines of 1000 characters into 64 kB: the text never grows past the cap, and once trimmed it
    // keeps at least seven eighths of it, the newest lines.
    TMemo m;
    m.SetMaxChars(64 * 1024);
    const auto line = [](int I) {
        return QStringLiteral("%1 ").arg(I, 5, 10, QChar(u'0')).leftJustified(1000, u'x');
    };
    for (int i = 0; i < 2000; ++i) {
        m.AddLine(line(i));
        ASSERT_LE(m.Text().size(), 64 * 1024) << i;
    }
    EXPECT_GE(m.Text().size(), 64 * 1024 * 7 / 8 - 1000);
    EXPECT_EQ(m.Line(m.LineCount() - 1), line(1999));
    EXPECT_EQ(m.Line(0), line(2000 - m.LineCount()));

    // A line longer than the cap stays whole while it is the newest; the line cap still holds.
    m.SetMaxChars(3000);
    EXPECT_LE(m.Text().size(), 3000);
    m.AddLine(QString(5000, u'L'));
    ASSERT_EQ(m.LineCount(), 1);
    EXPECT_EQ(m.Line(0).size(), 5000);
    m.AddLine(QStringLiteral("short"));
    EXPECT_EQ(m.Text(), QStringLiteral("short"));
    m.SetMaxLines(2);
    for (int i = 0; i < 3; ++i)
        m.AddLine(line(i).left(10));
    EXPECT_EQ(m.LineCount(), 2);
    m.SetMaxChars(0); // no size cap
    m.SetMaxLines(0);
    for (int i = 0; i < 10; ++i)
        m.AddLine(line(i));
    EXPECT_EQ(m.LineCount(), 12);
}

TEST(WindowControls, MemoFollowsNewLinesWhileAtTheEnd) {
    QWidget form;
    form.resize(400, 300);
    TMemo m(&form);
    m.SetBounds(0, 0, 400, 1); // collapsed, as the log is out of debug mode
    const auto add = [&](int N) {
        for (int i = 0; i < N; ++i)
            m.AddLine(QStringLiteral("line %1").arg(m.LineCount()));
    };
    add(100); // before the window shows
    form.show();
    add(400);
    m.SetHeight(200); // opened: at the newest line, not the oldest
    QApplication::processEvents();
    EXPECT_EQ(m.BottomLine(), 499);
    EXPECT_GT(m.TopLine(), 480);
    add(10);
    EXPECT_EQ(m.BottomLine(), 509);
    QScrollBar *bar = m.verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());

    // Scrolled up: new lines do not move the view, also while the oldest lines go.
    bar->setValue(bar->value() - 50);
    const QString top = m.Line(m.TopLine());
    const int value = bar->value();
    add(10);
    EXPECT_EQ(m.Line(m.TopLine()), top);
    EXPECT_EQ(bar->value(), value);
    m.SetMaxLines(m.LineCount());
    add(10);
    EXPECT_EQ(m.Line(m.TopLine()), top);
    m.SetMaxLines(0);
    m.SetMaxChars(int(m.Text().size()));
    add(30); // drops lines in a few cuts
    EXPECT_EQ(m.Line(m.TopLine()), top);

    // Back at the end, it follows again.
    bar->setValue(bar->maximum());
    add(5);
    EXPECT_EQ(m.BottomLine(), m.LineCount() - 1);

    // The wheel and the keys scroll it: up, the view stays; End, it follows again.
    QWheelEvent wheel(QPointF(50, 50), m.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m.viewport(), &wheel);
    const QString shown = m.Line(m.TopLine());
    EXPECT_LT(m.BottomLine(), m.LineCount() - 1);
    add(5);
    EXPECT_EQ(m.Line(m.TopLine()), shown);
    const int top0 = m.TopLine();
    QTest::keyClick(&m, Qt::Key_PageUp);
    EXPECT_LT(m.TopLine(), top0);
    QTest::keyClick(&m, Qt::Key_End, Qt::ControlModifier);
    add(1);
    EXPECT_EQ(m.BottomLine(), m.LineCount() - 1);

    // A memo filled before it is first shown opens at its newest line too.
    TMemo later(&form);
    later.SetBounds(0, 0, 400, 200);
    later.hide();
    for (int i = 0; i < 300; ++i)
        later.AddLine(QStringLiteral("line %1").arg(i));
    later.show();
    QApplication::processEvents();
    EXPECT_EQ(later.BottomLine(), 299);
}

TEST(WindowControls, MemoSelectsAndCopiesLikeALogView) {
    // With a fixed-pitch and a proportional font: the columns are found from the mouse either way.
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed);
        QWidget form;
        form.resize(500, 300);
        TMemo m(&form);
        m.SetBounds(0, 0, 500, 300);
        TFont f{fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                      : QFont(QStringLiteral("DejaVu Sans")),
                Qt::black};
        f.Face.setPixelSize(13);
        m.SetFont(f);
        for (int i = 0; i < 10; ++i)
            m.AddLine(QStringLiteral("[10:20:3%1] <<  GET inf word_%1 end").arg(i));
        form.show();
        QApplication::processEvents();
        const QFontMetrics fm(m.font());
        const int lineH = fm.lineSpacing();
        // The point inside line L (from the top) just right of the left edge of column C.
        const auto at = [&](int L, int C) {
            const QString t = m.Line(L);
            int y = 0;
            while (y < m.viewport()->height() && m.LineAt(y) != L)
                ++y;
            return QPoint(3 + fm.horizontalAdvance(t.first(C)) + 1, y + lineH / 2);
        };
        QTest::mousePress(m.viewport(), Qt::LeftButton, Qt::NoModifier, at(1, 12));
        QTest::mouseMove(m.viewport(), at(3, 4));
        QTest::mouseRelease(m.viewport(), Qt::LeftButton, Qt::NoModifier, at(3, 4));
        EXPECT_EQ(m.SelectedText(), m.Line(1).mid(12) + u'\n' + m.Line(2) + u'\n' + m.Line(3).first(4));
        QApplication::clipboard()->clear();
        QTest::keyClick(&m, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), m.SelectedText());
        // Shift+click moves the end of the selection.
        QTest::mouseClick(m.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(1, 16));
        EXPECT_EQ(m.SelectedText(), m.Line(1).mid(12, 4));
        // A double click takes the word.
        QTest::mouseDClick(m.viewport(), Qt::LeftButton, Qt::NoModifier, at(5, 26));
        EXPECT_EQ(m.SelectedText(), QStringLiteral("word_5"));
        QTest::keyClick(&m, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(m.SelectedText(), m.Text());
        // Lines that go take their part of the selection with them.
        m.SetMaxLines(4);
        EXPECT_EQ(m.SelectedText(), m.Text());
        QTest::mouseClick(m.viewport(), Qt::LeftButton, Qt::NoModifier, at(0, 3));
        EXPECT_FALSE(m.HasSelection());
        QTest::mousePress(m.viewport(), Qt::LeftButton, Qt::NoModifier, at(0, 3));
        QTest::mouseMove(m.viewport(), at(2, 0));
        QTest::mouseRelease(m.viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 0));
        const QString rest = m.Line(1) + u'\n';
        m.AddLine(QStringLiteral("new"));
        EXPECT_EQ(m.SelectedText(), rest);
        m.Clear();
        EXPECT_EQ(m.SelectedText(), QString());
    }
}

TEST(WindowControls, LazyCaptionShowsTheNewestTextOnceATurnAndOnlyWhileShown) {
    QWidget form;
    TLabel l(&form);
    l.SetCaption(QStringLiteral("Ответ:"));
    TLazyCaption c(&l);
    // Not shown: the label keeps its caption until it shows.
    c.SetText(QStringLiteral("one"));
    QApplication::processEvents();
    EXPECT_EQ(l.Caption(), QStringLiteral("Ответ:"));
    EXPECT_EQ(c.Text(), QStringLiteral("one"));
    form.show();
    EXPECT_EQ(l.Caption(), QStringLiteral("one"));
    // Shown: the newest of the texts of a turn, once the event loop runs; the label sizes itself.
    c.SetText(QStringLiteral("two"));
    c.SetText(QStringLiteral("three, a longer one"));
    EXPECT_EQ(l.Caption(), QStringLiteral("one"));
    QApplication::processEvents();
    EXPECT_EQ(l.Caption(), QStringLiteral("three, a longer one"));
    EXPECT_EQ(l.Width(), QFontMetrics(l.font()).size(0, l.Caption()).width());
    // Hidden again (its parent hidden): the text waits for the next show.
    form.hide();
    c.SetText(QStringLiteral("four"));
    QApplication::processEvents();
    EXPECT_EQ(l.Caption(), QStringLiteral("three, a longer one"));
    form.show();
    EXPECT_EQ(l.Caption(), QStringLiteral("four"));
}

TEST(WindowControls, TreeMovesSubtreesButNeverIntoThemselves) {
    TTreeView t;
    TTreeNode *a = t.AddChild(nullptr, QStringLiteral("a"));
    TTreeNode *b = t.AddChild(nullptr, QStringLiteral("b"));
    TTreeNode *bc = t.AddChild(b, QStringLiteral("b.c"));
    TTreeNode *ac = t.AddChild(a, QStringLiteral("a.c"));
    EXPECT_TRUE(t.MoveTo(b, ac, true));
    EXPECT_EQ(b->parent(), ac);
    EXPECT_EQ(bc->parent(), b);
    EXPECT_EQ(t.topLevelItemCount(), 1);
    EXPECT_FALSE(t.MoveTo(a, bc, false));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(t.Count(), 4);
    t.SetSelected(bc);
    EXPECT_EQ(t.Selected(), bc);
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Selected(), nullptr);
}

TEST(WindowControls, SplitterResizesItsNeighbourWithinLimits) {
    QWidget form;
    form.resize(400, 300);
    auto *l = new TStatusBar(&form); // any aligned control will do
    l->SetAlign(alLeft);
    l->SetWidth(100);
    auto *s = new TSplitter(&form);
    s->SetLeft(100);
    EXPECT_EQ(s->ResizedControl(), l);
    s->SetMinSize(60);
    int moved = 0;
    s->OnMoved = [&](QObject *) { ++moved; };
    s->DragBy(50);
    EXPECT_EQ(l->Width(), 150);
    s->DragBy(-140);
    EXPECT_EQ(l->Width(), 60);
    EXPECT_EQ(moved, 2);
    s->OnCanResize = [](QObject *, int &, bool &Accept) { Accept = false; };
    s->DragBy(30);
    EXPECT_EQ(l->Width(), 60);
    EXPECT_EQ(moved, 2);
}

TEST(WindowControls, StatusBarLastPanelTakesTheRest) {
    TStatusBar b;
    b.resize(500, 19);
    b.AddPanel(200);
    b.AddPanel(50);
    b.SetPanelText(1, QStringLiteral("x"));
    EXPECT_EQ(b.Panel(1).Text, QStringLiteral("x"));
    EXPECT_EQ(b.PanelRect(0).width(), 200);
    EXPECT_EQ(b.PanelRect(1).left(), 202);
    EXPECT_EQ(b.PanelRect(1).width(), 500 - 202);
}
