// The fractional spin edit: rounding and limits, the text formats, units, the keys it takes and
// refuses, paste and cut, focus entry and exit, the spin button with its repeat, change events.
#include "FloatSpin.h"
#include "controls/SpinEdit.h"
#include "test_locale.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the beeps instead of sounding them.
class TBeepingSpin : public TFloatSpinEdit {
public:
    using TFloatSpinEdit::TFloatSpinEdit;
    // Beeps counts the calls to Beep, so the tests can check each refused action without sound.
    int Beeps = 0;

protected:
    void Beep() override { ++Beeps; }
};

// The modem level edits: -25.2 .. 0 in steps of 0.4, one decimal.
void AsLevelEdit(TFloatSpinEdit &e) {
    e.SetMinValue(-25.2);
    e.SetMaxValue(0);
    e.SetIncrement(0.4);
    // As RoundingLimitsAndTexts shows, precision -1 rounds to tenths and DigRound 1 shows one
    // decimal, so -3.14 becomes "-3,1".
    e.SetPrecision(-1);
    e.SetDigRound(1);
}

void Leave(TFloatSpinEdit &e) {
    // The Tab reason makes this count as leaving the edit; a focus-out caused by losing the window
    // does not (see FocusEntryAndExit).
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&e, &out);
}

TEST(FloatSpin, RoundingLimitsAndTexts) {
    ScopedLocale comma(ScopedLocale::Comma());
    struct Case {
        double min, max;
        int precision, digRound;
        double set;
        const char *text;
        double value;
    } cases[] = {
        {-25.2, 0, -1, 1, -3.14, "-3,1", -3.1},
        {-25.2, 0, -1, 1, -3.16, "-3,2", -3.2},
        {-25.2, 0, -1, 1, -30, "-25,2", -25.2}, // the limit itself
        {-25.2, 0, -1, 1, 5, "0,0", 0},
        {0, 0, -2, -1, 123.456, "123,46", 123.46}, // equal limits: none
        {0, 0, 0, -1, 2.5, "2", 2},                // ties to the even integer
        {0, 0, 0, -1, 3.5, "4", 4},
        {0, 0, 0, -1, -0.5, "0", 0},
        {0, 0, 1, -1, 25, "20", 20},
        {0, 0, -2, 2, 1234567.891, "1234568,00", 1234568}, // fixed text: seven significant digits
        {0, 0, -6, -1, 0.000001, "1E-6", 0.000001},
        {0, 0, -6, -1, 0.00002, "0,00002", 0.00002},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TFloatSpinEdit e;
        e.SetMinValue(c.min);
        e.SetMaxValue(c.max);
        e.SetPrecision(c.precision);
        e.SetDigRound(c.digRound);
        e.SetValue(c.set);
        EXPECT_EQ(e.Text(), QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(e.Value(), c.value);
    }
}

// Values below MinValue come back as the limit itself, without rounding: 0.15, not 0.1 or 0.2.
// Values inside the limits are rounded, so 0.44 becomes 0.4. NaN gives MinValue.
TEST(FloatSpin, ALimitIsReturnedUnrounded) {
    TFloatSpinEdit e;
    e.SetMinValue(0.15);
    e.SetMaxValue(1);
    e.SetPrecision(-1);
    EXPECT_DOUBLE_EQ(e.CheckValue(0.1), 0.15);
    EXPECT_DOUBLE_EQ(e.CheckValue(0.44), 0.4);
    EXPECT_DOUBLE_EQ(e.CheckValue(std::nan("")), 0.15);
}

// From the cases: up to 15 significant digits, no trailing zeros, and the locale's decimal
// separator. Exponent form is used from 1E15 up and below 0.00001, written without a plus sign or
// leading zeros.
TEST(FloatSpin, GeneralNumberFormat) {
    struct Case {
        double v;
        const char *comma, *dot;
    } cases[] = {
        {0, "0", "0"},
        {-0.5, "-0,5", "-0.5"},
        {100, "100", "100"},
        {1.0 / 3, "0,333333333333333", "0.333333333333333"},
        {2.0 / 3, "0,666666666666667", "0.666666666666667"},
        {0.00001, "0,00001", "0.00001"},
        {0.0000015, "1,5E-6", "1.5E-6"},
        {999999999999999, "999999999999999", "999999999999999"},
        {1e15, "1E15", "1E15"},
        {-1.25e20, "-1,25E20", "-1.25E20"},
    };
    for (const Case &c : cases) {
        {
            ScopedLocale l(ScopedLocale::Comma());
            EXPECT_EQ(FloatToGeneralStr(c.v), QString::fromLatin1(c.comma));
        }
        ScopedLocale l(ScopedLocale::Dot());
        EXPECT_EQ(FloatToGeneralStr(c.v), QString::fromLatin1(c.dot));
    }
}

// SetText sets Value() straight from the text, neither rounded nor limited. Only leaving the edit
// formats the text with rounding and limits.
TEST(FloatSpin, ReadingNeitherRoundsNorLimits) {
    ScopedLocale comma(ScopedLocale::Comma());
    TFloatSpinEdit e;
    AsLevelEdit(e);
    struct Case {
        const char *text;
        double value;
        const char *afterExit;
    } cases[] = {
        {"-40", -40, "-25,2"},      {"-3,14", -3.14, "-3,1"}, {"abc", -25.2, "-25,2"}, // no number: MinValue
        {"1.5", -25.2, "-25,2"}, // another locale's separator is no number here
        {"12 dB3", -25.2, "-25,2"}, {" -1e1 ", -10, "-10,0"}, {"", -25.2, "-25,2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        e.SetText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(e.Value(), c.value);
        EXPECT_EQ(e.Text(), QString::fromUtf8(c.text));
        Leave(e);
        EXPECT_EQ(e.Text(), QString::fromUtf8(c.afterExit));
    }
}

TEST(FloatSpin, Units) {
    ScopedLocale comma(ScopedLocale::Comma());
    TFloatSpinEdit e;
    // Units are listed as groups of three fields; the first two are the name and its factor to the
    // base value, so 0.5 shows as 500 in мВ.
    e.SetUnites(QStringLiteral("мВ|1000|1|В|1|1"));
    EXPECT_EQ(e.Calculator().Count(), 2);
    e.SetCurrentUnit(0);
    e.SetValue(0.5);
    EXPECT_EQ(e.Text(), QStringLiteral("500 мВ"));
    EXPECT_DOUBLE_EQ(e.UnitValue(), 500);

    // A unit name typed after the number selects that unit when the edit is left, and the number
    // is converted from it: 2 В gives a base value of 2.
    e.SetText(QStringLiteral("2 В"));
    Leave(e);
    EXPECT_DOUBLE_EQ(e.Value(), 2);
    EXPECT_EQ(e.CurrentUnit(), 1);
    EXPECT_EQ(e.Text(), QStringLiteral("2 В"));

    e.SetDefaultUnit(0);
    // A number typed without a unit is read in the default unit, so 3 in мВ gives a base value of
    // 0.003.
    e.SetText(QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(e.Value(), 0.003);
    Leave(e);
    EXPECT_EQ(e.Text(), QStringLiteral("0 мВ"));

    // The same base value shown in another unit.
    e.SetValue(1.5);
    e.SetCurrentUnit(1);
    EXPECT_EQ(e.Text(), QStringLiteral("1,5 В"));
    e.SetCurrentUnit(5); // no such unit: ignored
    EXPECT_EQ(e.CurrentUnit(), 1);

    // A shorter list takes the units past its end back to none.
    e.SetUnites(QStringLiteral("x|1|1"));
    // The current unit, 1, is past the end of the new one-unit list, so it returns to -1; the
    // default unit 0 is still valid and stays.
    EXPECT_EQ(e.CurrentUnit(), -1);
    EXPECT_EQ(e.DefaultUnit(), 0);
    e.SetUnites(QString());
    EXPECT_EQ(e.CurrentUnit(), -1);
    EXPECT_EQ(e.DefaultUnit(), -1);
    EXPECT_EQ(e.Text(), QStringLiteral("1,5"));
}

TEST(FloatSpin, UnitListText) {
    struct Case {
        const char *in, *normal;
        int count;
    } cases[] = {
        {"a|1|x|b|2|3|c", "b|2|3", 1},
        {"мВ|1000|1|В|1|1", "мВ|1000|1|В|1|1", 2},
        {"", "", 0},
        {"a|1", "", 0},
        {"a| 1|1|b|1|1 ", "", 0},
        {"a|+5|-2", "a|5|-2", 1},
        {"a|99999999999|1", "", 0},
    };
    for (const Case &c : cases) {
        TUnitCalculator calc;
        calc.SetUnits(QString::fromUtf8(c.in));
        EXPECT_EQ(calc.Count(), c.count) << c.in;
        EXPECT_EQ(calc.GetUnitsStr(), QString::fromUtf8(c.normal)) << c.in;
    }
    TUnitCalculator calc;
    // A zero factor is accepted here. Both conversions then give 0, and index -1 (no unit) passes
    // the value through unchanged.
    calc.AddUnit(QStringLiteral("z"), 0, 0);
    EXPECT_EQ(calc.FromBase(0, 5), 0);
    EXPECT_EQ(calc.ToBase(0, 5), 0);
    EXPECT_EQ(calc.FromBase(-1, 5), 5);
    // Unit names are matched with case sensitivity. An index past the end gives an empty name.
    EXPECT_EQ(calc.IndexOfUnit(QStringLiteral("Z")), -1);
    EXPECT_EQ(calc.UnitName(7), QString());
}

TEST(FloatSpin, Keys) {
    struct Case {
        bool comma, editorEnabled;
        Qt::Key key;
        const char *textAfter;
        int beeps;
    } cases[] = {
        {true, true, Qt::Key_Period, "0,", 0},    {true, true, Qt::Key_Comma, "0,", 0},
        {false, true, Qt::Key_Comma, "0.", 0},    {true, true, Qt::Key_Return, "0", 1},
        {true, true, Qt::Key_Enter, "0", 1},      {true, true, Qt::Key_5, "05", 0},
        {true, true, Qt::Key_M, "0m", 0}, // letters, for unit names
        {true, false, Qt::Key_5, "0", 1},         {true, false, Qt::Key_Period, "0", 1},
        {true, false, Qt::Key_Backspace, "0", 1}, {true, true, Qt::Key_Backspace, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " editor " << c.editorEnabled);
        ScopedLocale l(c.comma ? ScopedLocale::Comma() : ScopedLocale::Dot());
        TBeepingSpin e;
        e.SetEditorEnabled(c.editorEnabled);
        e.setCursorPosition(1);
        QTest::keyClick(&e, c.key);
        EXPECT_EQ(e.Text(), QString::fromUtf8(c.textAfter));
        EXPECT_EQ(e.Beeps, c.beeps);
    }
}

TEST(FloatSpin, ArrowKeysAndSpinButtonStepOrBeep) {
    ScopedLocale comma(ScopedLocale::Comma());
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        TBeepingSpin e;
        AsLevelEdit(e);
        e.SetValue(-3.2);
        e.SetReadOnly(readOnly);
        int downs = 0;
        // OnKeyDown is called even when the edit is read-only.
        e.OnKeyDown = [&](QObject *, int &key, Qt::KeyboardModifiers) { downs += key == Qt::Key_Up; };
        QTest::keyClick(&e, Qt::Key_Up);
        EXPECT_EQ(downs, 1); // the key-down handler still sees the key
        // Each step is 0.4: -3.2 becomes -2.8, then two steps down give -3.6, and a click on the
        // button's upper part brings it back to -3.2.
        EXPECT_EQ(e.Text(), readOnly ? QStringLiteral("-3,2") : QStringLiteral("-2,8"));
        QTest::keyClick(&e, Qt::Key_Down);
        QTest::keyClick(&e, Qt::Key_Down);
        EXPECT_EQ(e.Text(), readOnly ? QStringLiteral("-3,2") : QStringLiteral("-3,6"));
        TSpinButton *b = e.Button();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, 2));
        EXPECT_EQ(e.Text(), readOnly ? QStringLiteral("-3,2") : QStringLiteral("-3,2"));
        // Read-only, each of the four steps (one Up, two Down, one button click) beeps and changes
        // nothing.
        EXPECT_EQ(e.Beeps, readOnly ? 4 : 0);
        // Stepping past a limit stops at it.
        e.SetReadOnly(false);
        e.SetValue(-0.2);
        // -0.2 + 0.4 would be 0.2, which is above MaxValue 0, so the value stops at 0.
        e.UpClick();
        EXPECT_EQ(e.Text(), QStringLiteral("0,0"));
    }
}

TEST(FloatSpin, SpinButtonRepeatsWhileHeld) {
    ScopedLocale comma(ScopedLocale::Comma());
    QWidget form;
    TFloatSpinEdit e(&form);
    e.SetBounds(0, 0, 80, 22);
    form.show();
    TSpinButton *b = e.Button();
    const QPoint upPart(b->width() / 2, 2), downPart(b->width() / 2, b->height() - 2);
    QTest::mousePress(b, Qt::LeftButton, {}, upPart);
    // The edit starts at 0, and the press itself steps to 1.
    EXPECT_EQ(e.Text(), QStringLiteral("1")); // the press steps once
    EXPECT_TRUE(b->RepeatTimer().isActive());
    EXPECT_EQ(b->RepeatTimer().interval(), TSpinButton::FirstRepeatMs);
    // TimerExpired is called directly instead of waiting for the timer. After the first repeat,
    // the interval changes from FirstRepeatMs to RepeatMs.
    b->TimerExpired();
    EXPECT_EQ(e.Text(), QStringLiteral("2"));
    EXPECT_EQ(b->RepeatTimer().interval(), TSpinButton::RepeatMs);
    b->TimerExpired();
    EXPECT_EQ(e.Text(), QStringLiteral("3"));
    // Moved off the pressed part: no repeat until it comes back.
    QTest::mouseMove(b, downPart);
    b->TimerExpired();
    EXPECT_EQ(e.Text(), QStringLiteral("3"));
    QTest::mouseRelease(b, Qt::LeftButton, {}, downPart);
    EXPECT_FALSE(b->RepeatTimer().isActive());
    EXPECT_EQ(e.Text(), QStringLiteral("3")); // the release steps no more
    // A full click on the lower part steps down once.
    QTest::mouseClick(b, Qt::LeftButton, {}, downPart);
    EXPECT_EQ(e.Text(), QStringLiteral("2"));
}

TEST(FloatSpin, PasteAndCutOnlyWithAnEditableText) {
    ScopedLocale comma(ScopedLocale::Comma());
    struct Case {
        bool editorEnabled, readOnly, allowed;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.editorEnabled << c.readOnly);
        TFloatSpinEdit e;
        e.SetText(QStringLiteral("12"));
        e.SetEditorEnabled(c.editorEnabled);
        e.SetReadOnly(c.readOnly);
        QApplication::clipboard()->setText(QStringLiteral("7"));
        e.selectAll();
        QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(e.Text(), c.allowed ? QString() : QStringLiteral("12"));
        EXPECT_EQ(QApplication::clipboard()->text(), c.allowed ? QStringLiteral("12") : QStringLiteral("7"));
        QApplication::clipboard()->setText(QStringLiteral("3,5"));
        QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e.Text(), c.allowed ? QStringLiteral("3,5") : QStringLiteral("12"));
        // Copying is always possible.
        e.selectAll();
        QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), e.Text());
    }
}

TEST(FloatSpin, FocusEntryAndExit) {
    ScopedLocale comma(ScopedLocale::Comma());
    QWidget form;
    TFloatSpinEdit first(&form);
    TFloatSpinEdit e(&form);
    e.SetBounds(0, 30, 80, 22);
    AsLevelEdit(e);
    form.show();
    QApplication::setActiveWindow(&form);
    // Waiting for the window to become active makes the focus changes below deliver their focus
    // events.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QString seenOnExit;
    int enters = 0;
    // The exit handler records the text at the moment it runs, to show the order of formatting and
    // exit.
    e.OnExit = [&](QObject *s) { seenOnExit = static_cast<TFloatSpinEdit *>(s)->Text(); };
    e.OnEnter = [&](QObject *) { ++enters; };
    e.SetText(QStringLiteral("-3,14"));
    e.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(e.selectedText(), QStringLiteral("-3,14")); // entered by the keyboard: all selected
    first.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(seenOnExit, QStringLiteral("-3,1")); // formatted before the exit handler runs
    EXPECT_DOUBLE_EQ(e.Value(), -3.1);

    // Entered with the left button down: the click places the cursor, nothing is selected.
    QTest::mousePress(&e, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(e.hasFocus());
    EXPECT_EQ(e.selectedText(), QString());
    QTest::mouseRelease(&e, Qt::LeftButton, {}, QPoint(10, 10));

    // Losing the window is no exit.
    seenOnExit.clear();
    e.SetText(QStringLiteral("-3,14"));
    // The ActiveWindowFocusReason focus-out runs no OnExit and leaves the typed text unformatted.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&e, &away);
    EXPECT_EQ(seenOnExit, QString());
    EXPECT_EQ(e.Text(), QStringLiteral("-3,14"));

    // With AutoSelect off, entering by the keyboard selects nothing.
    e.SetAutoSelect(false);
    first.setFocus(Qt::TabFocusReason);
    e.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(e.selectedText(), QString());
}

TEST(FloatSpin, ChangeEventOnlyWhenTheTextChanges) {
    ScopedLocale comma(ScopedLocale::Comma());
    TFloatSpinEdit e;
    AsLevelEdit(e);
    int changes = 0;
    QObject *sender = nullptr;
    e.OnChange = [&](QObject *s) {
        ++changes;
        sender = s;
    };
    // SetValue(-1) changes the text to "-1,0" and runs OnChange once with the edit as the sender.
    e.SetValue(-1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, &e);
    // -1.04 rounds to -1.0, which is the text already shown, so OnChange does not run.
    e.SetValue(-1.04); // the same text
    EXPECT_EQ(changes, 1);
    // A typed digit changes the text and runs OnChange.
    QTest::keyClick(&e, Qt::Key_5);
    EXPECT_EQ(changes, 2);
    e.SetPrecision(99); // outside -37..37: ignored, no new text
    EXPECT_EQ(e.Precision(), -1);
    EXPECT_EQ(changes, 2);
}

TEST(FloatSpin, HeightNeverBelowASpinBoxOfItsFont) {
    TFloatSpinEdit e;
    // A height below the minimum is raised to GetMinHeight().
    e.SetHeight(5);
    EXPECT_EQ(e.Height(), e.GetMinHeight());
    QFont big = e.font();
    big.setPointSize(20);
    TSpinEdit reference;
    TFont f = e.Font();
    f.Face = big;
    e.SetFont(f);
    reference.SetFont(f);
    // The minimum height equals the size hint of a TSpinEdit with the same font, so a larger font
    // raises it.
    EXPECT_EQ(e.GetMinHeight(), reference.sizeHint().height());
    EXPECT_GE(e.Height(), e.GetMinHeight());
    // A height above the minimum is kept as set.
    e.SetHeight(60);
    EXPECT_EQ(e.Height(), 60);
}

} // namespace
