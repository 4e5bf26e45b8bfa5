// The control layer: which changes made by code run a handler, the operator's actions, speed
// button groups, visibility without a parent, alignment in the parent, mouse clicks, hints and
// fonts, the combo box's selection, the grid's cells and current cell, the grid that shows a
// model, the integer spin edit.
#include "FloatSpin.h"
#include "controls/PageControl.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Counter {
    int Count = 0;
    QObject *Sender = nullptr;
    TNotifyEvent Handler() {
        return [this](QObject *s) {
            ++Count;
            Sender = s;
        };
    }
};

// Each case installs a fresh Counter's handler, makes one change by code and checks how often the
// handler ran. All cases share the same controls and run in array order, so a case can depend on
// the state an earlier one left. For example, "check box set unchanged" expects 0 runs only
// because the case before it has already checked the box.
TEST(Controls, ChangesMadeByCodeRunTheOldHandlers) {
    QWidget form;
    struct Case {
        const char *what;
        // arm puts the counting handler on the control, change makes the change by code, and runs
        // is the number of handler calls expected from that change.
        std::function<void(Counter &)> arm;
        std::function<void()> change;
        int runs;
    };
    TCheckBox check(&form);
    TRadioButton radio(&form);
    TComboBox combo(&form);
    combo.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    TPageControl pages(&form);
    // The sheets start without a control; the "first page added" case attaches both of them to
    // pages by calling SetPageControl.
    TTabSheet p1, p2;
    TEdit edit(&form);
    TSpinEdit spin(&form);
    TFloatSpinEdit fspin(&form);
    TSpeedButton speed(&form);
    // A group index with AllowAllUp lets SetDown(true) take effect. SpeedButtonGroups shows that a
    // button with no group never goes down.
    speed.SetGroupIndex(1);
    speed.SetAllowAllUp(true);
    // What the expected counts show: a check box runs OnClick when its state changes, but not when
    // it is set to the same state again. A radio button runs OnClick when checked, but not when
    // cleared. The combo box, the page control and the speed button run no handler for changes
    // made by code. The edit and both spin edits run OnChange when their value or text changes.
    const Case cases[] = {
        {"check box set and changed", [&](Counter &c) { check.OnClick = c.Handler(); },
         [&] { check.SetChecked(true); }, 1},
        {"check box set unchanged", [&](Counter &c) { check.OnClick = c.Handler(); },
         [&] { check.SetChecked(true); }, 0},
        {"check box cleared", [&](Counter &c) { check.OnClick = c.Handler(); },
         [&] { check.SetChecked(false); }, 1},
        {"radio button checked", [&](Counter &c) { radio.OnClick = c.Handler(); },
         [&] { radio.SetChecked(true); }, 1},
        {"radio button cleared", [&](Counter &c) { radio.OnClick = c.Handler(); },
         [&] { radio.SetChecked(false); }, 0},
        {"combo item index", [&](Counter &c) { combo.OnChange = c.Handler(); },
         [&] { combo.SetItemIndex(1); }, 0},
        {"first page added", [&](Counter &c) { pages.OnChange = c.Handler(); },
         [&] {
             p1.SetPageControl(&pages);
             p2.SetPageControl(&pages);
         },
         0},
        {"active page", [&](Counter &c) { pages.OnChange = c.Handler(); }, [&] { pages.SetActivePage(&p2); },
         0},
        {"edit text changed", [&](Counter &c) { edit.OnChange = c.Handler(); },
         [&] { edit.SetText(QStringLiteral("x")); }, 1},
        {"edit text same", [&](Counter &c) { edit.OnChange = c.Handler(); },
         [&] { edit.SetText(QStringLiteral("x")); }, 0},
        {"spin edit value", [&](Counter &c) { spin.OnChange = c.Handler(); }, [&] { spin.SetValue(7); }, 1},
        {"fractional spin edit value", [&](Counter &c) { fspin.OnChange = c.Handler(); },
         [&] { fspin.SetValue(2); }, 1},
        {"speed button down", [&](Counter &c) { speed.OnClick = c.Handler(); }, [&] { speed.SetDown(true); },
         0},
    };
    // Each case's arm assigns the control's handler, replacing whatever an earlier case on the
    // same control left there.
    for (const Case &c : cases) {
        Counter n;
        c.arm(n);
        c.change();
        EXPECT_EQ(n.Count, c.runs) << c.what;
    }
    // The code changes took effect even though they ran no handler.
    EXPECT_EQ(pages.ActivePage(), &p2);
    EXPECT_TRUE(speed.Down());
}

// Simulated input from the operator runs the handlers that changes made by code skip in the test
// above.
TEST(Controls, TheOperatorsActionsRunTheHandlers) {
    QWidget form;
    // The form is sized so that the controls placed below with SetTop and SetBounds lie inside it.
    form.resize(400, 300);
    TCheckBox check(&form);
    TComboBox combo(&form);
    // A drop-down list cannot be typed into, so the Down key moves the selection.
    combo.SetStyle(csDropDownList);
    combo.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    combo.SetTop(40);
    TPageControl pages(&form);
    pages.SetBounds(0, 80, 300, 100);
    TTabSheet p1, p2;
    // Captions give the tabs a size, so that tabRect(1) is a real area to click.
    p1.SetCaption(QStringLiteral("Один"));
    p2.SetCaption(QStringLiteral("Два"));
    p1.SetPageControl(&pages);
    p2.SetPageControl(&pages);
    TEdit edit(&form);
    edit.SetTop(200);
    // Mouse and key events are delivered to the controls only once the form is shown.
    form.show();

    Counter clicks, changes, pageChanges, edits;
    check.OnClick = clicks.Handler();
    combo.OnChange = changes.Handler();
    pages.OnChange = pageChanges.Handler();
    edit.OnChange = edits.Handler();
    // The click lands 5 pixels from the left edge, halfway down, so it hits the check box itself.
    QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(5, check.Height() / 2));
    EXPECT_EQ(clicks.Count, 1);
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(clicks.Sender, &check);
    // With no item selected (index -1), Down selects the first item, index 0, and this runs
    // OnChange once.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(combo.ItemIndex(), 0);
    QTabBar *bar = pages.tabBar();
    // Clicking the middle of the second tab switches to page index 1 and runs OnChange once.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(pageChanges.Count, 1);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    // keyClicks types one character at a time, so the two letters change the text twice and give
    // two OnChange calls.
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    EXPECT_EQ(edits.Count, 2);
}

// Buttons a, b, c and elsewhere share group index 1, but elsewhere sits on a different parent.
// loose has no group index set.
TEST(Controls, SpeedButtonGroups) {
    QWidget panel, other;
    TSpeedButton a(&panel), b(&panel), c(&panel), loose(&panel), elsewhere(&other);
    for (TSpeedButton *s : {&a, &b, &c, &elsewhere})
        s->SetGroupIndex(1);
    panel.show();
    other.show();
    Counter clicks;
    for (TSpeedButton *s : {&a, &b, &c, &loose})
        s->OnClick = clicks.Handler();
    // Setting a down by code runs no handler, as the first test shows, so only the mouse clicks
    // below add to the count.
    a.SetDown(true);
    elsewhere.SetDown(true);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks.Count, 1);
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());        // one down in a group and parent
    EXPECT_TRUE(elsewhere.Down()); // another parent is another group
    // Without AllowAllUp, clicking the button that is already down leaves it down.
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_TRUE(b.Down()); // stays down, and the click still counts
    EXPECT_EQ(clicks.Count, 2);
    // Without AllowAllUp, raising the last down button is refused by code as well as by a click.
    b.SetDown(false);
    EXPECT_TRUE(b.Down());
    b.SetAllowAllUp(true);
    // With AllowAllUp set, a click on the down button raises it, and that click still counts.
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_FALSE(b.Down());
    loose.SetDown(true); // no group: never down
    EXPECT_FALSE(loose.Down());
    QTest::mouseClick(&loose, Qt::LeftButton);
    EXPECT_FALSE(loose.Down());
    // The four clicks counted are: b twice before AllowAllUp, b once after it, and loose once. The
    // SetDown calls add nothing.
    EXPECT_EQ(clicks.Count, 4);
}

// Visible() reports the visibility the code asked for, while Qt's isVisible() reports whether the
// widget is actually on screen.
TEST(Controls, AControlWithoutAParentNeverBecomesAWindow) {
    QWidget form;
    TButton b;
    // Without a parent, the wish to be visible is recorded, but nothing is shown on its own.
    b.SetVisible(true);
    EXPECT_TRUE(b.Visible());
    EXPECT_FALSE(b.isVisible());
    form.show();
    b.SetParent(&form);
    EXPECT_TRUE(b.isVisible()); // shows where its parent shows
    TButton hidden;
    hidden.SetVisible(false);
    // A control hidden before it gets a parent stays hidden when it joins a parent that is
    // showing.
    hidden.SetParent(&form);
    EXPECT_FALSE(hidden.Visible());
    EXPECT_FALSE(hidden.isVisible());
    // No SetVisible call is made here, so a new control counts as visible by default.
    TButton late(&form); // made after the parent showed
    EXPECT_TRUE(late.isVisible());
    QWidget hiddenForm;
    TButton inHidden(&hiddenForm);
    EXPECT_TRUE(inHidden.Visible()); // its own visibility, whether or not the parent shows
}

// Aligned children share the parent's client area in this order: top, bottom, left and right
// edges, then whatever is left over.
TEST(Controls, AlignmentInTheParent) {
    TPanel parent;
    parent.SetBounds(0, 0, 200, 100);
    // With no bevel, the children use the parent's full 200x100 area.
    parent.SetBevelOuter(bvNone);
    // top2 is created before top1, but the layout below puts top1 first. So the order among alTop
    // controls follows their position, not the order they were created.
    TPanel top2(&parent), top1(&parent), bottom(&parent), left(&parent), right(&parent), client(&parent);
    top1.SetBounds(0, 0, 10, 20);
    top2.SetBounds(0, 50, 10, 15); // below top1 before alignment: stays below
    bottom.SetHeight(10);
    left.SetWidth(30);
    right.SetWidth(25);
    for (auto [c, a] : {std::pair<TPanel *, TAlign>{&top1, alTop},
                        {&top2, alTop},
                        {&bottom, alBottom},
                        {&left, alLeft},
                        {&right, alRight},
                        {&client, alClient}})
        c->SetAlign(a);
    struct Case {
        TPanel *c;
        QRect want;
    };
    auto check = [&](const std::vector<Case> &cases) {
        for (const Case &k : cases)
            EXPECT_EQ(k.c->geometry(), k.want) << k.c->Align();
    };
    // Traced for 200x100: top1 takes rows 0 to 20 and top2 rows 20 to 35. bottom takes its 10 rows
    // at y = 90. That leaves 100 - 20 - 15 - 10 = 55 rows starting at y = 35 for the sides. left
    // is 30 wide and right is 25 wide at x = 175. client fills x = 30 to 175, which is 145 wide.
    check({{&top1, QRect(0, 0, 200, 20)},
           {&top2, QRect(0, 20, 200, 15)},
           {&bottom, QRect(0, 90, 200, 10)},
           {&left, QRect(0, 35, 30, 55)},
           {&right, QRect(175, 35, 25, 55)},
           {&client, QRect(30, 35, 145, 55)}});
    parent.SetBounds(0, 0, 300, 200);
    // At 300x200: bottom moves to y = 190. client becomes 300 - 30 - 25 = 245 wide and 200 - 35 -
    // 10 = 155 high.
    check({{&bottom, QRect(0, 190, 300, 10)}, {&client, QRect(30, 35, 245, 155)}});
    top2.SetVisible(false);
    // With top2 hidden, its 15 rows go back to the sides: left starts at y = 20 and is 200 - 20 -
    // 10 = 170 high.
    check({{&left, QRect(0, 20, 30, 170)}});
    // A panel's bevel and border take room from its children.
    parent.SetBevelOuter(bvRaised);
    parent.SetBorderWidth(2);
    // The children are inset by 3 on each side (top1 is 300 - 6 = 294 wide): 2 for the border
    // width and 1 for the raised bevel.
    check({{&top1, QRect(3, 3, 294, 20)}});
}

TEST(Controls, HiddenAlignedControlsKeepTheirRank) {
    // Two buttons on the right edge, the outer one first, both hidden; the parent then grows. In
    // whatever order they show, they stand as designed, and again after hiding one.
    const struct {
        bool outerFirst;
        int width;
    } cases[] = {{true, 300}, {false, 300}, {true, 150}, {false, 150}};
    for (const auto &k : cases) {
        TPanel parent;
        parent.SetBevelOuter(bvNone);
        parent.SetBounds(0, 0, 200, 65);
        TSpeedButton outer(&parent), inner(&parent);
        // Before alignment, outer sits at the right edge (160 + 40 = 200) and inner sits just left
        // of it. This fixes their rank.
        outer.SetBounds(160, 0, 40, 65);
        inner.SetBounds(120, 0, 40, 65);
        for (TSpeedButton *b : {&outer, &inner}) {
            b->SetAlign(alRight);
            b->SetVisible(false);
        }
        parent.SetWidth(k.width);
        for (TSpeedButton *b : k.outerFirst ? std::vector{&outer, &inner} : std::vector{&inner, &outer})
            b->SetVisible(true);
        // For width 150, for example: outer is at 110 and inner at 70, whichever one was shown
        // first.
        EXPECT_EQ(outer.geometry(), QRect(k.width - 40, 0, 40, 65)) << k.outerFirst << " " << k.width;
        EXPECT_EQ(inner.geometry(), QRect(k.width - 80, 0, 40, 65)) << k.outerFirst << " " << k.width;
        outer.SetVisible(false);
        // With outer hidden, inner moves out to the edge. When outer shows again, it takes the
        // edge back and pushes inner in.
        EXPECT_EQ(inner.Left(), k.width - 40);
        outer.SetVisible(true);
        EXPECT_EQ(outer.Left(), k.width - 40);
        // Moved by code, a control takes the rank of its new place.
        outer.SetLeft(0);
        EXPECT_EQ(inner.Left(), k.width - 40);
        // Moved to x = 0, outer now ranks left of inner, so the two swap places: inner sits at the
        // edge and outer at width - 80.
        EXPECT_EQ(outer.Left(), k.width - 80);
    }
}

// FittingFont narrows a font until the text fits the given room. The point size stays the same,
// and the last check shows the narrowing is done through the font's stretch.
TEST(Controls, SpeedButtonCaptionsFit) {
    QFont f = QApplication::font();
    f.setPointSize(8);
    const QString text = QStringLiteral("Остановлен");
    const int wide = QFontMetrics(f).horizontalAdvance(text);
    EXPECT_EQ(FittingFont(f, text, wide), f);
    // The rooms are 1 pixel short, three quarters and six tenths of the full width. All of them
    // are above half, so a stretch of at least 50 can fit each one.
    for (const int room : {wide - 1, wide * 3 / 4, wide * 6 / 10}) {
        const QFont fit = FittingFont(f, text, room);
        EXPECT_LE(QFontMetrics(fit).horizontalAdvance(text), room) << room;
        EXPECT_EQ(fit.pointSize(), f.pointSize());
    }
    // No narrower than half its width, even where that does not fit.
    EXPECT_EQ(FittingFont(f, text, 1).stretch(), 50);
}

TEST(Controls, MouseClicksBelongToTheControlUnderTheMouse) {
    QWidget form;
    TPanel panel(&form);
    panel.resize(200, 100);
    TLabel label(&panel);
    label.SetCaption(QStringLiteral("Метка"));
    label.SetBounds(10, 10, 60, 20);
    // Auto size is off so the label keeps the 60x20 box set above. That makes x = 100 fall outside
    // it.
    label.SetAutoSize(false);
    form.show();
    std::vector<std::string> seen;
    // The x coordinate handed to the handler is relative to the label, so a press at (5, 5) is
    // recorded as "down 5".
    label.OnMouseDown = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int) {
        seen.push_back("down " + std::to_string(x));
    };
    label.OnClick = [&](QObject *) { seen.push_back("click"); };
    label.OnMouseUp = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        seen.push_back("up");
    };
    label.OnDblClick = [&](QObject *) { seen.push_back("dbl"); };
    panel.OnClick = [&](QObject *) { seen.push_back("panel click"); };
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    // The click handler runs between the press and the release handlers. The panel underneath gets
    // no click.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 5", "click", "up"}));
    seen.clear();
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(100, 5)); // released outside: no click
    EXPECT_EQ(seen, (std::vector<std::string>{"down 5", "up"}));
    seen.clear();
    // What a window system sends for a double click: press, release, double click, release.
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(6, 5));
    // The double-click event is built and sent by hand, so the label receives exactly the four
    // events described above.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(6, 5), label.mapToGlobal(QPointF(6, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &dbl);
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(6, 5));
    // The double click runs OnDblClick, then it counts as a new press ("down 6"). The release
    // after it gives "up" but no second click.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 6", "click", "up", "dbl", "down 6", "up"}));
    seen.clear();
    // A right-button click runs the down and up handlers but not OnClick.
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(seen, (std::vector<std::string>{"down 5", "up"}));
}

TEST(Controls, HintsFontsAndColours) {
    QWidget form;
    TButton b(&form);
    // The hint uses \r as its line separator, and its last line is text that looks like markup.
    b.SetHint(QStringLiteral("Допустимые значения:\r-25,2..0,0\r<b>"));
    // Line breaks kept, markup shown as typed.
    EXPECT_TRUE(b.toolTip().contains(QStringLiteral("значения:<br>"))) << b.toolTip().toStdString();
    EXPECT_TRUE(b.toolTip().contains(QStringLiteral("&lt;b&gt;")));
    // Turning ShowHint off empties the tooltip, but Hint() still returns the text as it was set.
    b.SetShowHint(false);
    EXPECT_TRUE(b.toolTip().isEmpty());
    EXPECT_EQ(b.Hint(), QStringLiteral("Допустимые значения:\r-25,2..0,0\r<b>"));

    TLabel l(&form);
    TFont f = l.Font();
    // TFont keeps the colour in Color, separate from the QFont in Face.
    f.Color = QColor(0x00, 0x00, 0xFF);
    f.Face.setBold(true);
    l.SetFont(f);
    EXPECT_EQ(l.Font().Color, QColor(0, 0, 255));
    EXPECT_TRUE(l.Font().Face.bold());
    l.SetEnabled(false);
    // Once disabled, the label is drawn with the palette's disabled text colour instead of its own
    // blue.
    EXPECT_NE(l.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(l.Enabled());
    // A child of a disabled parent keeps its own Enabled.
    TPanel p(&form);
    TEdit e(&p);
    p.SetEnabled(false);
    EXPECT_TRUE(e.Enabled());
    // Qt's isEnabled() includes the ancestors, so the edit is not usable while its panel is
    // disabled.
    EXPECT_FALSE(e.isEnabled());

    const int w = l.Width();
    l.SetCaption(QStringLiteral("Гораздо более длинный текст"));
    EXPECT_GT(l.Width(), w); // an auto-sized label follows its text
}

// The combo box is never shown, so the selection is checked only through the code interface.
TEST(Controls, ComboBoxSelection) {
    TComboBox c;
    c.SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("14")});
    EXPECT_EQ(c.ItemIndex(), -1);
    c.SetItemIndex(2);
    EXPECT_EQ(c.ItemIndex(), 2);
    c.SetText(QStringLiteral("typed"));
    // Setting text that matches an item selects it. Any other text clears the selection.
    EXPECT_EQ(c.ItemIndex(), -1); // typed text that is no item: nothing selected
    c.SetText(QStringLiteral("2"));
    EXPECT_EQ(c.ItemIndex(), 1);
    // An index outside the item list clears the selection instead of being kept.
    c.SetItemIndex(9);
    EXPECT_EQ(c.ItemIndex(), -1);
    // Replacing the items clears the selection, even though the old index 1 is past the end of the
    // new one-item list.
    c.SetItems({QStringLiteral("x")});
    EXPECT_EQ(c.ItemIndex(), -1);
    EXPECT_EQ(c.Items(), QStringList{QStringLiteral("x")});
}

TEST(Controls, EditableComboBoxFollowsTheTypedText) {
    QWidget form;
    TComboBox c(&form);
    c.SetItems({QStringLiteral("Все"), QStringLiteral("12"), QStringLiteral("2")});
    c.SetItemIndex(2);
    form.show();
    // The window is activated and focused so that the simulated keys reach the line edit.
    QApplication::setActiveWindow(&form);
    c.setFocus();
    Counter changes;
    c.OnChange = changes.Handler();
    const struct {
        const char *typed;
        int index;
    } steps[] = {{"5", -1}, {"1", -1}, {"12", 1}, {"2", 2}, {"123", -1}};
    int keys = 0;
    for (const auto &s : steps) {
        // Clearing the line edit adds nothing to the count: the expected total below counts only
        // the typed characters.
        c.lineEdit()->clear();
        QTest::keyClicks(c.lineEdit(), QString::fromLatin1(s.typed));
        // Each typed character runs OnChange once, so keys ends at 1 + 1 + 2 + 1 + 3 = 8.
        keys += int(qstrlen(s.typed));
        // A typed prefix is not completed to an item.
        EXPECT_EQ(c.Text(), QString::fromLatin1(s.typed));
        EXPECT_EQ(c.ItemIndex(), s.index) << s.typed;
        EXPECT_EQ(changes.Count, keys) << s.typed;
    }
    // Texts and items set by code run no handler.
    c.SetText(QStringLiteral("typed"));
    EXPECT_EQ(c.ItemIndex(), -1);
    c.SetItemIndex(2);
    // SetItemIndex also puts the item's text into the edit field.
    EXPECT_EQ(c.Text(), QStringLiteral("2"));
    EXPECT_EQ(changes.Count, keys);
}

// The grid has 4 columns and 50 rows. Cells outside that range read as empty.
TEST(Controls, GridCellsAndCurrentCell) {
    QWidget form;
    TStringGrid g(&form);
    g.SetBounds(0, 0, 300, 120);
    g.SetColCount(4);
    g.SetRowCount(50);
    form.show();
    g.SetCells(3, 49, QStringLiteral("last"));
    // A write to a cell outside the grid has no effect; the read below returns an empty string.
    g.SetCells(9, 9, QStringLiteral("nowhere"));
    EXPECT_EQ(g.Cells(3, 49), QStringLiteral("last"));
    EXPECT_EQ(g.Cells(9, 9), QString());
    int selects = 0;
    // The select handler refuses row 7 and allows every other row.
    g.OnSelectCell = [&](QObject *, int, int row, bool &can) {
        ++selects;
        can = row != 7;
    };
    g.SetRow(7);
    // The refused move leaves the current row where it started, at row 1.
    EXPECT_EQ(g.Row(), 1); // refused by the select handler
    g.SetRow(49);
    EXPECT_EQ(g.Row(), 49);
    // Moving to the last row scrolls the grid, because 50 rows do not fit in a height of 120.
    EXPECT_GT(g.TopRow(), 1);
    QRect r = g.CellRect(3, 49);
    ASSERT_FALSE(r.isEmpty());
    int col = 0, row = 0;
    // MouseToCell maps a point back to a cell; the middle of cell (3, 49)'s rectangle gives (3,
    // 49) again.
    g.MouseToCell(r.center().x(), r.center().y(), col, row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(3, 49));
    // A point above the grid (y = -5) maps to no cell, reported as (-1, -1).
    g.MouseToCell(299, -5, col, row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(-1, -1));
    QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.TopRow(), 1);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    // At least four select checks ran: SetRow(7), SetRow(49), Ctrl+Home and Down.
    EXPECT_GE(selects, 4);
    // Shrinking drops the cells past the end and keeps the current cell inside.
    g.SetRowCount(10);
    // Growing the grid back creates empty cells; the old text in row 49 does not come back.
    g.SetRowCount(50);
    EXPECT_EQ(g.Cells(3, 49), QString());
    // A row count of 0 is raised to 1, and the fixed rows drop to 0 so they do not fill the whole
    // grid.
    g.SetRowCount(0);
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.FixedRows(), 0);
}

TEST(Controls, GridShowsAModel) {
    QWidget form;
    TStringGrid g(&form);
    g.SetBounds(0, 0, 300, 120);
    // The model has 30 rows and 3 columns, with text only in column 1. Model row r holds the
    // number r.
    auto model = std::make_unique<QStandardItemModel>(30, 3);
    model->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    for (int r = 0; r < 30; ++r)
        model->setItem(r, 1, new QStandardItem(QString::number(r)));
    g.SetModel(model.get());
    form.show();
    // Row 0 is the header; the counts and texts are the model's, not what is set on the grid.
    EXPECT_EQ(g.ColCount(), 3);
    // The header adds one row to the model's 30, giving 31. So grid row 30 shows model row 29.
    EXPECT_EQ(g.RowCount(), 31);
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("B"));
    EXPECT_EQ(g.Cells(1, 30), QStringLiteral("29"));
    g.SetCells(1, 30, QStringLiteral("own"));
    // While a model is set, SetCells, SetRowCount and SetColCount change nothing; the checks below
    // prove it.
    g.SetRowCount(5);
    g.SetColCount(9);
    EXPECT_EQ(g.Cells(1, 30), QStringLiteral("29"));
    EXPECT_EQ(std::make_pair(g.ColCount(), g.RowCount()), std::make_pair(3, 31));
    g.SetFixedRows(40);
    // The fixed rows are capped at 30, which is RowCount() - 1, so at least one row stays
    // scrollable.
    EXPECT_EQ(g.FixedRows(), 30);
    g.SetFixedRows(1);

    // Texts and rows follow the model; the current row and the scroll place stay inside.
    g.SetRow(30);
    EXPECT_GT(g.TopRow(), 1);
    model->item(29, 1)->setText(QStringLiteral("changed"));
    EXPECT_EQ(g.Cells(1, 30), QStringLiteral("changed"));
    // Rows inserted at the end of the model (model row 30) leave grid row 30, which shows model
    // row 29, as the current row. The row count becomes 36.
    model->insertRows(30, 5);
    EXPECT_EQ(g.RowCount(), 36);
    EXPECT_EQ(g.Row(), 30);
    // Removing 25 rows from model row 10 leaves 35 - 25 = 10 rows, so the grid has 11. The current
    // row 30 no longer exists and is pulled back to the last row, 10.
    model->removeRows(10, 25);
    EXPECT_EQ(g.RowCount(), 11);
    EXPECT_EQ(g.Row(), 10);
    EXPECT_LE(g.TopRow(), 10);
    model->removeColumns(1, 2);
    EXPECT_EQ(g.ColCount(), 1);
    // With no model rows, only the header remains; the fixed rows drop to 0 as in the grid without
    // a model.
    model->setRowCount(0);
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.FixedRows(), 0);

    // A model that goes leaves the grid with its counts and no texts.
    model.reset();
    // After the model is destroyed, the grid no longer refers to it.
    EXPECT_EQ(g.Model(), nullptr);
    EXPECT_EQ(g.Cells(0, 0), QString());
    // The grid is painted again after the model is gone.
    g.repaint();
    // Its own texts again without a model.
    g.SetRowCount(3);
    g.SetCells(0, 2, QStringLiteral("own"));
    EXPECT_EQ(g.Cells(0, 2), QStringLiteral("own"));
}

TEST(Controls, IntegerSpinEditLimits) {
    struct Case {
        int min, max, set, want;
    } cases[] = {{0, 10, 20, 10}, {0, 10, -5, 0}, {0, 0, -5, -5}, {5, 5, 123, 123}};
    for (const Case &c : cases) {
        TSpinEdit s;
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        s.SetValue(c.set);
        EXPECT_EQ(s.Value(), c.want) << c.set;
    }
    TSpinEdit s;
    EXPECT_EQ(s.Value(), 0); // a new one starts at 0, whatever its limits will be
    s.SetValue(INT_MAX);
    // One step up from INT_MAX leaves the value at INT_MAX.
    s.UpClick();
    EXPECT_EQ(s.Value(), INT_MAX); // no overflow past the integer range
    s.SetMinValue(1);
    s.SetMaxValue(9);
    s.SetValue(5);
    s.SetIncrement(3);
    // 5 + 3 gives 8, and the next step would give 11, which is limited to 9.
    s.UpClick();
    s.UpClick();
    EXPECT_EQ(s.Value(), 9);
    // The caption is the typed text: 77 is read back even though it is outside 1..9.
    s.SetCaption(QStringLiteral("77"));
    EXPECT_EQ(s.Value(), 77); // typed: kept until the edit is left
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // A focus-out with the Tab reason counts as leaving the edit, so the value is then limited to
    // 9.
    QApplication::sendEvent(&s, &out);
    EXPECT_EQ(s.Value(), 9);
}

} // namespace
