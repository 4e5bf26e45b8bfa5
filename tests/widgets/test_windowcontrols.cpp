// The controls the main window adds to the layer: the memo that keeps the newest lines, the tree
// view's moves, the splitter's limits and the status bar's panels.
#include "controls/Memo.h"
#include "controls/Splitter.h"
#include "controls/StatusBar.h"
#include "controls/TreeView.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

TEST(WindowControls, MemoKeepsTheNewestLines) {
    TMemo m;
    m.SetMaxLines(3);
    for (int i = 1; i <= 5; ++i)
        m.AddLine(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(m.LineCount(), 3);
    EXPECT_EQ(m.Line(0), QStringLiteral("line 3"));
    EXPECT_EQ(m.Line(2), QStringLiteral("line 5"));
    TMemo empty;
    EXPECT_EQ(empty.LineCount(), 0);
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

namespace {
// The lines at the top and at the bottom of what the memo shows.
int TopLine(const TMemo &M) {
    return M.cursorForPosition(QPoint(4, 2)).blockNumber();
}
int BottomLine(const TMemo &M) {
    return M.cursorForPosition(QPoint(4, M.viewport()->height() - 2)).blockNumber();
}
} // namespace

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
    EXPECT_EQ(BottomLine(m), 499);
    EXPECT_GT(TopLine(m), 480);
    add(10);
    EXPECT_EQ(BottomLine(m), 509);
    QScrollBar *bar = m.verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());

    // Scrolled up: new lines do not move the view, also while the oldest lines go.
    bar->setValue(bar->value() - 50);
    const QString top = m.Line(TopLine(m));
    const int value = bar->value();
    add(10);
    EXPECT_EQ(m.Line(TopLine(m)), top);
    EXPECT_EQ(bar->value(), value);
    m.SetMaxLines(m.LineCount());
    add(10);
    EXPECT_EQ(m.Line(TopLine(m)), top);
    m.SetMaxLines(0);
    m.SetMaxChars(int(m.Text().size()));
    add(30); // drops lines in a few cuts
    EXPECT_EQ(m.Line(TopLine(m)), top);

    // Back at the end, it follows again.
    bar->setValue(bar->maximum());
    add(5);
    EXPECT_EQ(BottomLine(m), m.LineCount() - 1);

    // A memo filled before it is first shown opens at its newest line too.
    TMemo later(&form);
    later.SetBounds(0, 0, 400, 200);
    later.hide();
    for (int i = 0; i < 300; ++i)
        later.AddLine(QStringLiteral("line %1").arg(i));
    later.show();
    QApplication::processEvents();
    EXPECT_EQ(BottomLine(later), 299);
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
