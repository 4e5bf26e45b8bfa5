// The control cloner: each class's row of copied properties and handlers, what is not copied, the
// parent and visibility rules, exact classes only, the owner, and the two property setters.
#include "FloatSpin.h"
#include "controls/PageControl.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"
#include "test_locale.h"
#include "uClonesNew.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// Records which control a shared handler was called for.
struct Calls {
    // Every handler made by Notify or Mouse appends its sender here, so one Calls object can serve
    // several controls, and LastWas tells which control fired most recently.
    std::vector<QObject *> Senders;
    TNotifyEvent Notify() {
        // The lambda captures this, so every handler it returns writes into this same Calls
        // object.
        return [this](QObject *s) { Senders.push_back(s); };
    }
    TMouseEvent Mouse() {
        // The button, modifiers and coordinates are dropped and only the sender is recorded, so a
        // mouse handler and a notify handler on the same control leave identical entries.
        return [this](QObject *s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { Senders.push_back(s); };
    }
    // Returns false on an empty list, so a check fails cleanly when no handler ran instead of
    // reading a missing element.
    bool LastWas(QObject *o) const { return !Senders.empty() && Senders.back() == o; }
};

// Bold, 11 point and red are the three marks that ExpectFont compares.
TFont OddFont() {
    TFont f;
    f.Face = QApplication::font();
    f.Face.setBold(true);
    f.Face.setPointSize(11);
    f.Color = QColor(200, 0, 0);
    return f;
}

// Marks of a template that a copy must not take over.
void MakeTemplate(TControl &c) {
    // Name, tag, disabled and hidden are the marks a copy must reset; the hint, the ShowHint flag,
    // the font and the place at 12,34 are what it must take.
    c.SetName(QStringLiteral("Template"));
    c.SetTag(7);
    c.SetEnabled(false);
    c.SetVisible(false);
    c.SetHint(QStringLiteral("Подсказка"));
    c.SetShowHint(false);
    c.SetFont(OddFont());
    c.SetBounds(12, 34, 90, 30);
}

// The copy is of the same class, has no name, no tag, is enabled and visible, and took the
// template's place, hint and font.
void ExpectCommon(TControl &src, TControl *copy, QWidget *parent) {
    ASSERT_NE(copy, nullptr);
    // typeid on the dereferenced pointer yields the dynamic class, so a copy built as a base class
    // fails here.
    EXPECT_EQ(typeid(*copy), typeid(src));
    EXPECT_EQ(copy->Name(), QString());
    EXPECT_EQ(copy->Tag(), 0);
    EXPECT_TRUE(copy->Enabled());
    // The third CloneAs argument becomes the parent, while the second (Form) is the owner, so a
    // copy's parent differs from its template's parent.
    EXPECT_EQ(copy->Parent(), parent);
    // Only the position is checked here; each case checks the size itself, because a spin edit
    // keeps its own height and a grid its own width.
    EXPECT_EQ(copy->Left(), src.Left());
    EXPECT_EQ(copy->Top(), src.Top());
    EXPECT_EQ(copy->Hint(), src.Hint());
    EXPECT_EQ(copy->ShowHint(), src.ShowHint());
}

void ExpectFont(TControl &src, TControl *copy) {
    // Only bold, point size and colour are compared, which are exactly the marks OddFont sets.
    EXPECT_EQ(copy->Font().Face.bold(), src.Font().Face.bold());
    EXPECT_EQ(copy->Font().Face.pointSize(), src.Font().Face.pointSize());
    EXPECT_EQ(copy->Font().Color, src.Font().Color);
}

class CloneTest : public ::testing::Test {
protected:
    // Form is a fixture member, so each TEST_F starts from a fresh window, and every copy made
    // with Form as owner lives until that test ends.
    QWidget Form;
    TPanel *Target = nullptr;
    void SetUp() override {
        Form.resize(600, 400);
        Target = new TPanel(&Form);
        Target->SetBounds(0, 0, 600, 400);
        // The window is shown so that setFocus and the simulated key and mouse events in the tests
        // reach the copies.
        Form.show();
    }
};

// Each case builds a template on Form, marks it, sets class-specific values and handlers, clones
// it under Target, and checks which values and handlers the copy took and which it left behind.
TEST_F(CloneTest, EachClassTakesItsRowAndNothingElse) {
    Calls calls;
    struct Case {
        const char *cls;
        std::function<void()> test;
    };
    // Each template is a local inside its lambda and is destroyed when the lambda returns, while
    // its copy stays on Target until the fixture is torn down.
    const Case cases[] = {
        {"TComboBox",
         [&] {
             TComboBox src(&Form);
             MakeTemplate(src);
             src.SetStyle(csDropDownList);
             src.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
             // Index 2 selects "c", the third item; the copy is expected to show index 0 instead.
             src.SetItemIndex(2);
             src.OnChange = calls.Notify();
             src.OnClick = calls.Notify();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->Width(), src.Width());
             EXPECT_EQ(c->Style(), csDropDownList);
             EXPECT_EQ(c->Items(), src.Items());
             EXPECT_EQ(c->ItemIndex(), 0); // the first item, whatever the template shows
             EXPECT_TRUE(c->Visible());
             EXPECT_FALSE(c->OnClick); // not in the row
             c->setFocus();
             // On a drop-down list at index 0, Key_Down moves to item 1. That change fires the
             // copied OnChange with the copy as sender, because OnClick was not copied.
             QTest::keyClick(c, Qt::Key_Down);
             EXPECT_TRUE(calls.LastWas(c));
         }},
        {"TCheckBox",
         [&] {
             TCheckBox src(&Form);
             MakeTemplate(src);
             src.SetCaption(QStringLiteral("Канал 1"));
             src.SetColor(QColor(1, 2, 3));
             src.SetChecked(true);
             src.OnClick = calls.Notify();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->Size(), src.Size());
             EXPECT_EQ(c->Caption(), src.Caption());
             EXPECT_EQ(c->Color(), QColor(1, 2, 3));
             EXPECT_FALSE(c->Checked()); // the checked state is not copied
             // The copy starts unchecked, so setting it true is a real change and fires the copied
             // OnClick.
             c->SetChecked(true);
             EXPECT_TRUE(calls.LastWas(c));
         }},
        {"TLabel",
         [&] {
             TLabel src(&Form);
             MakeTemplate(src);
             src.SetCursor(Qt::PointingHandCursor);
             src.SetAutoSize(false);
             src.SetAlignment(taRightJustify);
             src.SetWordWrap(true);
             src.SetCaption(QStringLiteral("приём данных"));
             src.SetColor(QColor(9, 9, 9));
             src.SetTransparent(true);
             src.SetDragMode(dmAutomatic);
             // The menu lives only for this lambda, and the copy stores the same pointer, as the
             // check on PopupMenu shows.
             QMenu menu;
             src.SetPopupMenu(&menu);
             src.OnClick = calls.Notify();
             src.OnMouseDown = calls.Mouse();
             src.OnDblClick = calls.Notify();
             src.OnContextPopup = [](QObject *, QPoint, bool &) {};
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->Cursor(), Qt::PointingHandCursor);
             EXPECT_FALSE(c->AutoSize());
             EXPECT_EQ(c->Alignment(), taRightJustify);
             EXPECT_EQ(c->Size(), src.Size());
             EXPECT_TRUE(c->WordWrap());
             EXPECT_EQ(c->Caption(), src.Caption());
             EXPECT_EQ(c->Color(), QColor(9, 9, 9));
             EXPECT_TRUE(c->Transparent());
             EXPECT_EQ(c->PopupMenu(), &menu);
             EXPECT_EQ(c->DragMode(), dmAutomatic);
             EXPECT_TRUE(c->OnContextPopup);
             EXPECT_FALSE(c->OnDblClick); // the double-click handler is not copied
             QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(2, 2));
             // end()[-2] is the entry before the last, which needs at least two entries: one from
             // OnMouseDown and one from OnClick.
             EXPECT_EQ(calls.Senders.end()[-2], c); // the mouse-down handler, then the click
             EXPECT_TRUE(calls.LastWas(c));
             // The copy outlives this lambda but menu does not, so the copy's pointer is cleared
             // before the menu is destroyed.
             c->SetPopupMenu(nullptr);
         }},
        {"TSpinEdit",
         [&] {
             TSpinEdit src(&Form);
             MakeTemplate(src);
             src.SetMinValue(1);
             src.SetMaxValue(60);
             src.SetMaxLength(2);
             src.SetIncrement(5);
             // The value 30 lies inside 1..60; the copy is still expected to start at its own
             // value rather than 30.
             src.SetValue(30);
             src.OnChange = calls.Notify();
             src.OnExit = calls.Notify();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->MinValue(), 1);
             EXPECT_EQ(c->MaxValue(), 60);
             EXPECT_EQ(c->MaxLength(), 2);
             EXPECT_EQ(c->Increment(), 5);
             EXPECT_EQ(c->Width(), src.Width());
             EXPECT_NE(c->Height(), src.Height());         // keeps its own height
             EXPECT_EQ(c->Caption(), QStringLiteral("0")); // not the template's value
             EXPECT_TRUE(c->OnExit);
             // 10 differs from the copy's starting value, so the change fires the copied OnChange.
             c->SetValue(10);
             EXPECT_TRUE(calls.LastWas(c));
         }},
        {"TEdit",
         [&] {
             TEdit src(&Form);
             MakeTemplate(src);
             src.SetText(QStringLiteral("10.0.0.1"));
             src.SetAutoSize(false);
             src.SetMaxLength(15);
             // The bounds are reset to a height of 40 with AutoSize off, so the Size check
             // compares 90 by 40.
             src.SetBounds(12, 34, 90, 40);
             src.SetColor(QColor(255, 255, 200));
             // ReadOnly is set only to show that it is not taken; the copy is expected to be
             // writable.
             src.SetReadOnly(true);
             src.OnChange = calls.Notify();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->Text(), src.Text());
             EXPECT_FALSE(c->AutoSize());
             EXPECT_EQ(c->MaxLength(), 15);
             EXPECT_EQ(c->Size(), src.Size());
             EXPECT_EQ(c->Color(), QColor(255, 255, 200));
             EXPECT_FALSE(c->ReadOnly());
             EXPECT_FALSE(c->OnChange); // no handler in the row
         }},
        {"TPanel",
         [&] {
             TPanel src(&Form);
             MakeTemplate(src);
             src.SetCaption(QStringLiteral("Панель"));
             src.SetColor(QColor(10, 20, 30));
             src.SetBevelInner(bvLowered);
             src.SetBevelOuter(bvNone);
             src.SetBevelWidth(2);
             src.SetBorderWidth(3);
             src.SetBorderStyle(bsSingle);
             src.OnClick = calls.Notify();
             src.OnMouseUp = calls.Mouse();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->Caption(), src.Caption());
             EXPECT_EQ(c->Size(), src.Size());
             EXPECT_EQ(c->Color(), QColor(10, 20, 30));
             EXPECT_EQ(c->BevelInner(), bvLowered);
             EXPECT_EQ(c->BevelOuter(), bvNone);
             EXPECT_EQ(c->BevelWidth(), 2);
             EXPECT_EQ(c->BorderWidth(), 3);
             EXPECT_EQ(c->BorderStyle(), bsSingle);
             EXPECT_TRUE(c->findChildren<QWidget *>().isEmpty()); // the contents are cloned one by one
             // The click fires both OnMouseUp and OnClick, and each records c, so LastWas holds
             // whichever runs last.
             QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5));
             EXPECT_TRUE(calls.LastWas(c));
         }},
        {"TButton",
         [&] {
             TButton src(&Form);
             MakeTemplate(src);
             src.SetCaption(QStringLiteral("Чтение"));
             src.OnClick = calls.Notify();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->Caption(), src.Caption());
             EXPECT_EQ(c->Size(), src.Size());
             // With no position given, QTest clicks the centre of the widget.
             QTest::mouseClick(c, Qt::LeftButton);
             EXPECT_TRUE(calls.LastWas(c));
         }},
        {"TShape",
         [&] {
             TShape src(&Form);
             MakeTemplate(src);
             // TBrush and TPen are compared whole with ==, so the colour, the style and, for the
             // pen, the width all have to match.
             src.SetBrush(TBrush{QColor(0, 255, 0), bsCross});
             src.SetPen(TPen{QColor(0, 0, 255), 3, psDot});
             src.SetShape(stCircle);
             src.OnMouseDown = calls.Mouse();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             EXPECT_EQ(c->Brush(), src.Brush());
             EXPECT_EQ(c->Pen(), src.Pen());
             EXPECT_EQ(c->Shape(), stCircle);
             EXPECT_EQ(c->Size(), src.Size());
             // Only a press is sent, so the recorded sender must come from OnMouseDown. The
             // release follows so the shape is not left with a button held down.
             QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
             EXPECT_TRUE(calls.LastWas(c));
             QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5));
         }},
        {"TGroupBox",
         [&] {
             TGroupBox src(&Form);
             MakeTemplate(src);
             src.SetCaption(QStringLiteral("Общее"));
             src.SetColor(QColor(5, 5, 5));
             src.SetAlign(alNone);
             src.OnClick = calls.Notify();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->Caption(), src.Caption());
             EXPECT_EQ(c->Size(), src.Size());
             EXPECT_EQ(c->Color(), QColor(5, 5, 5));
             // The handler is only checked for presence; no event is simulated for a group box.
             EXPECT_TRUE(c->OnClick);
         }},
        {"TSpeedButton",
         [&] {
             // The template is created on Target rather than Form, so the template and its copy
             // share a parent, which is what lets the shared group index make them exclusive.
             TSpeedButton src(Target);
             MakeTemplate(src);
             src.SetCaption(QStringLiteral("ZK71      "));
             src.SetGroupIndex(1);
             // A 48 by 24 pixmap holds two 24-wide images for the NumGlyphs value of 2; only its
             // size is compared on the copy.
             QPixmap glyph(48, 24);
             glyph.fill(Qt::blue);
             src.SetGlyph(glyph);
             src.SetNumGlyphs(2);
             src.SetAllowAllUp(true);
             src.SetFlat(true);
             src.SetCursor(Qt::PointingHandCursor);
             src.SetTransparent(false);
             src.SetLayout(blGlyphTop);
             src.OnClick = calls.Notify();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->Caption(), src.Caption());
             EXPECT_EQ(c->Size(), src.Size());
             EXPECT_EQ(c->GroupIndex(), 1);
             EXPECT_EQ(c->Glyph().size(), glyph.size());
             EXPECT_EQ(c->NumGlyphs(), 2);
             EXPECT_TRUE(c->AllowAllUp());
             EXPECT_TRUE(c->Flat());
             EXPECT_EQ(c->Cursor(), Qt::PointingHandCursor);
             EXPECT_FALSE(c->Transparent());
             EXPECT_EQ(c->Layout(), blGlyphTop);
             // The copy shares the template's group and click handler.
             src.SetAllowAllUp(false);
             // With AllowAllUp off on both buttons, one button in the group must stay down. With
             // src down, clicking c moves the down state to c and releases src.
             c->SetAllowAllUp(false);
             src.SetDown(true);
             QTest::mouseClick(c, Qt::LeftButton);
             EXPECT_TRUE(calls.LastWas(c));
             EXPECT_TRUE(c->Down());
             EXPECT_FALSE(src.Down());
         }},
        {"TImage",
         [&] {
             TImage src(&Form);
             MakeTemplate(src);
             QPixmap pic(20, 10);
             pic.fill(Qt::red);
             src.SetPicture(pic);
             src.SetConstraints(TSizeConstraints{10, 10, 200, 100});
             src.SetCenter(true);
             src.SetProportional(true);
             src.SetStretch(true);
             src.SetTransparent(true);
             src.OnDblClick = calls.Notify();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             EXPECT_EQ(c->Size(), src.Size());
             EXPECT_EQ(c->Picture().size(), pic.size());
             EXPECT_EQ(c->Constraints(), src.Constraints());
             EXPECT_TRUE(c->Center() && c->Proportional() && c->Stretch() && c->Transparent());
             // MakeTemplate hid the template, so unlike every other class in this list, the image
             // copy is expected hidden.
             EXPECT_FALSE(c->Visible()); // an image copies its visibility
             EXPECT_TRUE(c->OnDblClick);
         }},
        {"TRadioButton",
         [&] {
             TRadioButton src(&Form);
             MakeTemplate(src);
             src.SetCaption(QStringLiteral("Режим 1"));
             src.SetChecked(true);
             src.OnClick = calls.Notify();
             auto *c = CloneAs(&src, &Form, Target);
             ExpectCommon(src, c, Target);
             ExpectFont(src, c);
             EXPECT_EQ(c->Size(), src.Size());
             EXPECT_EQ(c->Caption(), src.Caption());
             EXPECT_TRUE(c->Checked()); // a radio button's checked state is copied
             // The copy starts checked, so SetChecked(true) alone would change nothing. Unchecking
             // first makes the second call a real change that fires OnClick.
             c->SetChecked(false);
             c->SetChecked(true);
             EXPECT_TRUE(calls.LastWas(c));
         }},
    };
    for (const Case &c : cases) {
        // All classes run in one test, so the trace labels each failure with the class name.
        SCOPED_TRACE(c.cls);
        c.test();
    }
}

TEST_F(CloneTest, FractionalSpinEdit) {
    // The scope switches the decimal separator to a comma for this test, so one decimal shows as
    // "2,0".
    ScopedLocale comma(ScopedLocale::Comma());
    Calls calls;
    struct Case {
        double min, max;
        const char *copyText;
    } cases[] = {{0, 25.4, "0"}, {-25.2, 0, "0"}, {1, 5, "1"}};
    for (const Case &k : cases) {
        TFloatSpinEdit src(&Form);
        MakeTemplate(src);
        src.SetMinValue(k.min);
        src.SetMaxValue(k.max);
        src.SetMaxLength(6);
        src.SetIncrement(0.1);
        // Precision and DigRound are only checked to come across unchanged.
        src.SetPrecision(-1);
        src.SetDigRound(1);
        src.SetValue(3.3);
        src.OnChange = calls.Notify();
        src.OnExit = calls.Notify();
        auto *c = CloneAs(&src, &Form, Target);
        ExpectCommon(src, c, Target);
        ExpectFont(src, c);
        EXPECT_EQ(c->MinValue(), k.min);
        EXPECT_EQ(c->MaxValue(), k.max);
        EXPECT_EQ(c->MaxLength(), 6);
        // Exact equality on doubles holds because the copy is expected to carry the same 0.1
        // value, not a recomputed one.
        EXPECT_EQ(c->Increment(), 0.1);
        EXPECT_EQ(c->Precision(), -1);
        EXPECT_EQ(c->DigRound(), 1);
        EXPECT_EQ(c->CurrentUnit(), -1);
        EXPECT_EQ(c->Width(), src.Width());
        // Starts at 0 brought within the limits; the decimals show from the next value on.
        EXPECT_EQ(c->Text(), QString::fromLatin1(k.copyText));
        c->SetValue(2);
        EXPECT_TRUE(calls.LastWas(c));
        // With max 0, the value 2 is above the range and is brought down to 0, shown as "0,0". In
        // the other two ranges 2 fits and shows as "2,0".
        EXPECT_EQ(c->Text(), k.max == 0 ? QStringLiteral("0,0") : QStringLiteral("2,0"));
        EXPECT_TRUE(c->OnExit);
    }
    // With units in the template the copy still gets none.
    TFloatSpinEdit src(&Form);
    // The units string is set only on this fresh template, without MakeTemplate, so only the unit
    // fields are checked.
    src.SetUnites(QStringLiteral("мВ|1000|1"));
    src.SetCurrentUnit(0);
    src.SetDefaultUnit(0);
    auto *c = CloneAs(&src, &Form, Target);
    EXPECT_EQ(c->CurrentUnit(), -1);
    EXPECT_EQ(c->DefaultUnit(), -1);
    EXPECT_EQ(c->Unites(), QString());
}

TEST_F(CloneTest, TabSheetJoinsTheTemplatesPageControl) {
    TPageControl pc(&Form);
    // The sheet has no parent until SetPageControl adds it to pc as page 0.
    TTabSheet src;
    src.SetCaption(QStringLiteral("Журнал"));
    src.SetPageControl(&pc);
    src.SetImageIndex(2);
    int changes = 0;
    pc.OnChange = [&](QObject *) { ++changes; };
    // A top and left are passed, but the test checks only page membership and properties, not the
    // position.
    auto *c = CloneAs(&src, &Form, Target, 50, 60);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->PageControl(), &pc);
    // The template is page 0 and the copy is appended as page 1, so the count goes from 1 to 2.
    EXPECT_EQ(pc.PageCount(), 2);
    EXPECT_EQ(c->PageIndex(), 1);
    EXPECT_EQ(c->ImageIndex(), 2);
    EXPECT_EQ(c->Caption(), QString()); // the caption is not in the row
    EXPECT_FALSE(c->Visible());
    // Adding the copied page must not raise pc's OnChange.
    EXPECT_EQ(changes, 0);
}

TEST_F(CloneTest, StringGridTakesColumnsButNoCellsAndNoPlace) {
    // The grid template sits on Target at 40,50 with a size of 300 by 150, and the checks below
    // compare against these numbers.
    TStringGrid src(Target);
    src.SetBounds(40, 50, 300, 150);
    src.SetColCount(5);
    src.SetRowCount(8);
    src.SetFixedCols(1);
    src.SetFixedRows(1);
    src.SetDefaultRowHeight(18);
    src.SetFixedColor(QColor(1, 1, 1));
    // goRowSelect is added to the existing options, so the copy must match the whole combined set.
    src.SetOptions(src.Options() | goRowSelect);
    src.SetBorderStyle(bsNone);
    for (int i = 0; i < 5; ++i)
        src.SetColWidths(i, 40 + i);
    src.SetRowHeights(3, 40);
    src.SetCells(1, 1, QStringLiteral("text"));
    src.SetVisible(false);
    std::vector<QObject *> drawnFor;
    // Each draw-cell call records its sender, so the painting below shows whether the copy carries
    // the handler with itself as sender.
    src.OnDrawCell = [&](QObject *s, int, int, const QRect &, TGridDrawState, QPainter &) {
        drawnFor.push_back(s);
    };
    auto *c = CloneAs(&src, &Form, Target, 100, 100);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Parent(), Target);
    EXPECT_EQ(c->Left(), 0); // ATop and ALeft have no effect on a grid
    EXPECT_EQ(c->Top(), 0);
    // The height of 150 is kept while the width is expected to differ from 300.
    EXPECT_EQ(c->Height(), 150);
    EXPECT_NE(c->Width(), 300);
    EXPECT_EQ(c->ColCount(), 5);
    EXPECT_EQ(c->RowCount(), 8);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c->ColWidths(i), 40 + i);
    EXPECT_EQ(c->RowHeights(3), 18); // row heights are not copied
    EXPECT_EQ(c->Cells(1, 1), QString());
    EXPECT_EQ(c->FixedColor(), QColor(1, 1, 1));
    EXPECT_EQ(c->Options(), src.Options());
    EXPECT_EQ(c->BorderStyle(), bsNone);
    EXPECT_TRUE(c->Visible());
    // grab() renders the widget, which paints its cells and so calls OnDrawCell; the first
    // recorded sender must be the copy.
    c->grab();
    ASSERT_FALSE(drawnFor.empty());
    EXPECT_EQ(drawnFor.front(), c);

    // More fixed columns than a new grid has columns still copy whole.
    TStringGrid wide(Target);
    wide.SetColCount(9);
    wide.SetFixedCols(7);
    // Here the position defaults to -1, -1 and only the two counts are checked.
    auto *w = CloneAs(&wide, &Form, Target);
    EXPECT_EQ(w->ColCount(), 9);
    EXPECT_EQ(w->FixedCols(), 7);
}

// A top or left of -1 keeps the template's coordinate, and any other value, 0 included, replaces
// it. For example, {-1, 100} keeps top 40 and sets left to 100.
TEST_F(CloneTest, PositionRules) {
    TButton src(Target);
    src.SetBounds(30, 40, 75, 25);
    struct Case {
        int top, left, wantTop, wantLeft;
    } cases[] = {{-1, -1, 40, 30}, {-1, 100, 40, 100}, {7, -1, 7, 30}, {0, 0, 0, 0}};
    for (const Case &k : cases) {
        // CloneAs takes the top before the left, while SetBounds takes the left first.
        auto *c = CloneAs(&src, &Form, Target, k.top, k.left);
        EXPECT_EQ(QPoint(c->Left(), c->Top()), QPoint(k.wantLeft, k.wantTop));
        // The size 75 by 25 is kept in every case, whatever the position.
        EXPECT_EQ(c->Size(), src.Size());
    }
}

TEST_F(CloneTest, OnlyExactClassesAreCloned) {
    // TIPEdit adds nothing to TEdit, yet the cloner must still refuse it, because only exact
    // classes are matched.
    class TIPEdit : public TEdit {
    public:
        using TEdit::TEdit;
    };
    TIPEdit derived(Target);
    // Comparing the child count before and after shows that a refused clone leaves nothing behind
    // on Target.
    const auto before = Target->children().size();
    EXPECT_EQ(CloneControl(&derived, &Form, Target, -1, -1), nullptr);
    // A null source also returns null without touching Target.
    EXPECT_EQ(CloneControl(nullptr, &Form, Target, -1, -1), nullptr);
    EXPECT_EQ(Target->children().size(), before);
}

// The owner decides the copy's lifetime separately from its parent.
TEST_F(CloneTest, TheOwnerTakesTheCopyWithIt) {
    TButton src(Target);
    QPointer<QWidget> copy;
    {
        QObject owner;
        // Widget() gives the underlying QWidget. QPointer becomes null once that widget is
        // deleted, which is how the check below detects the free.
        copy = CloneControl(&src, &owner, Target, -1, -1)->Widget();
        ASSERT_TRUE(copy);
    }
    EXPECT_FALSE(copy); // freed with its owner though its parent lives on
    // With a null owner, the copy is left to Target, its parent.
    auto *kept = CloneControl(&src, nullptr, Target, -1, -1);
    EXPECT_EQ(kept->Parent(), Target); // its parent frees it
}

// NoChange in the four geometry slots leaves those coordinates alone. The false flag makes
// SetShapeProps ignore stCircle, and null brush and pen pointers keep the current ones.
TEST(SetProps, NoChangeMarkersLeaveEverythingAlone) {
    TShape sh;
    sh.SetBounds(1, 2, 3, 4);
    const TBrush b = sh.Brush();
    const TPen p = sh.Pen();
    SetShapeProps(&sh, NoChange, NoChange, NoChange, NoChange, false, stCircle, nullptr, nullptr);
    EXPECT_EQ(sh.geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(sh.Shape(), stRectangle);
    EXPECT_EQ(sh.Brush(), b);
    EXPECT_EQ(sh.Pen(), p);
    const TBrush green{QColor(0, 255, 0), bsSolid};
    const TPen thick{QColor(1, 2, 3), 4, psDash};
    // Left 10 and width 30 produce the geometry 10,2,30,4, which confirms the slot order: left,
    // top, width, height.
    SetShapeProps(&sh, 10, NoChange, 30, NoChange, true, stEllipse, &green, &thick);
    EXPECT_EQ(sh.geometry(), QRect(10, 2, 30, 4));
    EXPECT_EQ(sh.Shape(), stEllipse);
    EXPECT_EQ(sh.Brush(), green);
    EXPECT_EQ(sh.Pen(), thick);

    TButton btn;
    btn.SetBounds(5, 6, 70, 20);
    btn.SetCaption(QStringLiteral("Чтение"));
    // An italic font is set first, so the later checks can show that style flags survive
    // SetCtrlProps.
    TFont before = btn.Font();
    before.Face.setItalic(true);
    btn.SetFont(before);
    // An empty caption and a null font pointer leave the caption and font as they were.
    SetCtrlProps(&btn, NoChange, NoChange, NoChange, NoChange, QString(), nullptr);
    EXPECT_EQ(btn.geometry(), QRect(5, 6, 70, 20));
    EXPECT_EQ(btn.Caption(), QStringLiteral("Чтение"));
    TFont f;
    // The new font is bold 12 point blue, but only its name, size and colour are applied, so the
    // button stays not bold.
    f.Face = QFont(QStringLiteral("DejaVu Serif"), 12);
    f.Face.setBold(true);
    f.Color = QColor(0, 0, 255);
    // Width 190 and height 49 change while the place stays at 5,6, because left and top are
    // NoChange.
    SetCtrlProps(&btn, NoChange, NoChange, 190, 49, QStringLiteral("Открыть плату "), &f);
    EXPECT_EQ(btn.geometry(), QRect(5, 6, 190, 49));
    EXPECT_EQ(btn.Caption(), QStringLiteral("Открыть плату "));
    EXPECT_EQ(btn.Font().Name(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(btn.Font().Size(), 12);
    EXPECT_EQ(btn.Font().Color, QColor(0, 0, 255));
    // Only name, colour and size: the style stays.
    EXPECT_TRUE(btn.Font().Face.italic());
    EXPECT_FALSE(btn.Font().Face.bold());
}

} // namespace
