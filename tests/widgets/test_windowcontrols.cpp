// The controls the main window adds to the layer: the memo that keeps the newest lines, the tree
// view's moves, the splitter's limits and the status bar's panels.
#include "controls/Memo.h"
#include "controls/Splitter.h"
#include "controls/StatusBar.h"
#include "controls/TreeView.h"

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
