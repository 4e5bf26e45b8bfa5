// What the controls drawn by hand give to assistive technology, read through Qt's accessibility
// as a screen reader reads it: the memo's text, lines, caret, selection and the notices of lines
// that come and go (also those dropped by its caps), the grid's table of cells with its headers
// and selected row, the status bar's panels.
#include "AccessibilityOn.h"
#include "Watchdog.h"
#include "accessible/AccessibleControls.h"
#include "controls/Memo.h"
#include "controls/SpinEdit.h"
#include "controls/StatusBar.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

// GoogleTest looks for a PrintTo overload of the printed type, so a failed expectation on two
// QStrings shows both as their UTF-8 text in quotes rather than as raw bytes.
inline void PrintTo(const QString &S, std::ostream *Os) {
    *Os << '"' << S.toStdString() << '"';
}

namespace {

// A text and nothing else (no caret, no selection, no place on the screen), on which Qt's own
// rules for the units of a text run: what the memo's answers equal where those rules come back.
class TPlainAccessibleText : public QAccessibleTextInterface {
public:
    explicit TPlainAccessibleText(QString T) : Text(std::move(T)) {}
    // No selection: any index reads as the empty range 0 to 0, and a count of none; the setters
    // below do nothing, so the reference keeps no state beyond its text.
    void selection(int, int *S, int *E) const override { *S = *E = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // Always offset 0 and never moved. The reference is only asked about explicit offsets; the
    // memo is asked about -2 (the caret) elsewhere.
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // QAccessibleTextInterface's own textAtOffset, textBeforeOffset and textAfterOffset build on
    // text() and characterCount(), so these two members are all that carry content; an end is
    // exclusive, as text(3, 40) reads 37 characters from offset 3.
    QString text(int S, int E) const override { return Text.mid(S, E - S); }
    int characterCount() const override { return int(Text.size()); }
    // No place on the screen: an empty rectangle for every character, and no offset under any
    // point.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // No attributes anywhere: the run they would cover is the empty range at 0.
    QString attributes(int, int *S, int *E) const override {
        *S = *E = 0;
        return QString();
    }

private:
    // Set once by the constructor and never changed, so every answer is about the same text.
    QString Text;
};

// Each test gets its own TAccessibilityOn for its whole run and reads the notices it gathered
// through On.
class Accessible : public ::testing::Test {
protected:
    // GoogleTest still calls TearDown after a skip in SetUp, and On is only made after the check,
    // so TearDown then resets an empty pointer.
    void SetUp() override {
        if (!TAccessibilityOn::Available()) GTEST_SKIP() << "the platform has no accessibility";
        On = std::make_unique<TAccessibilityOn>();
    }
    // Ends accessibility for this test before the next test's SetUp makes its own.
    void TearDown() override { On.reset(); }
    // The interface a screen reader would get for a widget; the tests compare it against the
    // widget's own accessors.
    static QAccessibleInterface *Of(QObject *O) { return QAccessible::queryAccessibleInterface(O); }

    // Null only in a skipped test, whose body does not run.
    std::unique_ptr<TAccessibilityOn> On;
};

// The memo's text as its notices build it: each insertion and removal applied in turn.
QString Replayed(const std::vector<TAccessibilityOn::TEvent> &Events, QObject *Memo, QString Shadow = {}) {
    // Notices of every other object are passed over, so the form or other controls cannot change
    // the shadow.
    for (const auto &e : Events) {
        if (e.Object != Memo) continue;
        if (e.Type == QAccessible::TextInserted) {
            // An insertion must land within the text held so far; past its end QString::insert
            // would pad the shadow with blanks instead of failing.
            EXPECT_LE(e.Position, Shadow.size());
            Shadow.insert(e.Position, e.Inserted);
        } else if (e.Type == QAccessible::TextRemoved) {
            // The removed text must match what the shadow holds there, so a notice that is right
            // in length but wrong in text fails too.
            EXPECT_EQ(Shadow.mid(e.Position, e.Removed.size()), e.Removed);
            Shadow.remove(e.Position, e.Removed.size());
        }
    }
    // Callers feed it back as the Shadow of the next call, so the replay runs on across turns.
    return Shadow;
}

// The caps run on a text already added: lines first, then a line cap of 5 with eight lines given
// (the last AddLine gives two), then a character cap of 120.
TEST_F(Accessible, MemoReadsAsItsTextLineByLineAfterTheCapsDroppedLines) {
    QWidget form;
    TMemo m(&form);
    m.SetBounds(0, 0, 300, 120);
    form.show();
    m.SetMaxLines(5);
    for (const char *l : {"dropped by the line cap", "[10:20:30] >> 0043 09FF0F", "",
                          "Two sentences. On one line", "word_with_underscores and, commas", "last"})
        m.AddLine(QString::fromUtf8(l));
    // The CR LF inside a single AddLine is expected to make two lines, as the notices test also
    // expects for "lines in one text".
    m.AddLine(QStringLiteral("Кириллица: слово\r\nи ещё одна строка"));
    m.SetMaxChars(120);
    // More than 30 of the characters added are no longer held, so every check below runs on a text
    // whose start the caps have cut.
    ASSERT_GT(m.AddedChars(), m.TextLength() + 30); // both caps dropped lines

    // The memo is found from its window, as a screen reader walks the tree.
    QAccessibleInterface *form_ = Of(&form);
    // The memo is taken from among the form's children, not queried directly, so the check also
    // proves a reader walking down from the window reaches it.
    QAccessibleInterface *a = nullptr;
    for (int i = 0; i < form_->childCount(); ++i)
        if (form_->child(i)->object() == &m) a = form_->child(i);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().readOnly);
    EXPECT_TRUE(a->state().multiLine);
    // The Value text and the text interface must give the same text as the memo holds.
    EXPECT_EQ(a->text(QAccessible::Value), m.Text());
    QAccessibleTextInterface *t = a->textInterface();
    ASSERT_NE(t, nullptr);
    const QString text = m.Text();
    // characterCount counts UTF-16 units like QString::size, so the Cyrillic and the CR LF line
    // count the same on both sides.
    ASSERT_EQ(t->characterCount(), text.size());
    EXPECT_EQ(t->text(0, t->characterCount()), text);
    // text(S, E) takes the end as exclusive: from 3 to 40 is 37 characters.
    EXPECT_EQ(t->text(3, 40), text.mid(3, 37));

    // Every line, and every unit at, before and after every offset, as Qt gives them for the
    // same text.
    for (int i = 0; i < m.LineCount(); ++i) {
        int s = -1, e = -1;
        // Every line but the last ends in its line break; the last has none, since the memo's text
        // ends without one.
        const QString line = m.Line(i) + (i + 1 < m.LineCount() ? QStringLiteral("\n") : QString());
        // The test expects LineStart to give the text's length for the index one past the last
        // line, so the last line's range ends at the text's end.
        EXPECT_EQ(t->textAtOffset(int(m.LineStart(i)), QAccessible::LineBoundary, &s, &e), line) << i;
        EXPECT_EQ(std::make_pair(s, e), std::make_pair(int(m.LineStart(i)), int(m.LineStart(i + 1))));
    }
    // Qt's own rules for the units of a text, run on the whole text: what the memo's answers must
    // equal.
    const TPlainAccessibleText whole(text);
    for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
        // The offset equal to the length is included: it is where a caret after the last character
        // stands.
        for (int o = 0; o <= text.size(); ++o) {
            int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
            // At the very end, the unit that ends there (Qt's rules never return for a word or a
            // sentence there).
            const bool end = o == text.size() && (boundary == QAccessible::WordBoundary ||
                                                  boundary == QAccessible::SentenceBoundary);
            // The qualified calls run the base class's own rules directly, not through the virtual
            // call.
            EXPECT_EQ(t->textAtOffset(o, boundary, &s1, &e1),
                      end ? whole.QAccessibleTextInterface::textBeforeOffset(o, boundary, &s2, &e2)
                          : whole.QAccessibleTextInterface::textAtOffset(o, boundary, &s2, &e2))
                << boundary << " at " << o;
            EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << boundary << " at " << o;
            EXPECT_EQ(t->textBeforeOffset(o, boundary, &s1, &e1),
                      whole.QAccessibleTextInterface::textBeforeOffset(o, boundary, &s2, &e2))
                << boundary << " before " << o;
            // Where no unit lies before the offset Qt's rules give -1 and 0, the memo -1 and -1.
            if (s2 < 0) e2 = -1;
            EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << boundary << " before " << o;
            // After the last unit the reference answers -1 and -1 itself, so no adjustment is made
            // here.
            EXPECT_EQ(t->textAfterOffset(o, boundary, &s1, &e1),
                      whole.QAccessibleTextInterface::textAfterOffset(o, boundary, &s2, &e2))
                << boundary << " after " << o;
            EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << boundary << " after " << o;
        }
    }
    // Outside the text there is no unit (-1 is its end, -2 the caret).
    int s = 0, e = 0;
    // -3 and one past the length are chosen because -1 and -2 have meanings of their own.
    for (const int o : {-3, int(text.size()) + 1}) {
        EXPECT_EQ(t->textAtOffset(o, QAccessible::WordBoundary, &s, &e), QString());
        EXPECT_EQ(t->textAfterOffset(o, QAccessible::LineBoundary, &s, &e), QString());
        EXPECT_EQ(std::make_pair(s, e), std::make_pair(-1, -1));
    }
    // NoBoundary has a single unit, the whole text, wherever the offset lies inside it.
    EXPECT_EQ(t->textAtOffset(5, QAccessible::NoBoundary, &s, &e), text);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, int(text.size())));

    // Where a character is drawn and which one is under a point, in the lines on screen.
    m.resize(300, 200);
    QCoreApplication::processEvents();
    // Only the lines from TopLine to BottomLine are drawn, so only their characters are expected
    // to have a rectangle.
    for (int i = m.TopLine(); i <= m.BottomLine(); ++i)
        for (int o = int(m.LineStart(i)); o < int(m.LineStart(i)) + m.Line(i).size(); ++o) {
            const QRect r = t->characterRect(o);
            ASSERT_FALSE(r.isEmpty()) << o;
            // The centre of each character's rectangle must lead back to that character, so the
            // two lookups agree on every visible offset.
            EXPECT_EQ(t->offsetAtPoint(r.center()), o);
        }
    // A point five pixels left of the viewport is outside every character.
    EXPECT_EQ(t->offsetAtPoint(m.viewport()->mapToGlobal(QPoint(-5, 5))), -1);
}

// Every unit at, before and after every kind of offset of texts that begin with a bracket (as
// every log line does), with a blank (the flash dialog's log), with a digit, an empty text and
// one of blanks only, as the memo and the line edits give them. Qt's own rules never come back
// for a word or a sentence at the start of such a text, nor at the end of any: the watchdog
// ends the run with the case where that happens. Where Qt's rules come back, these are their
// answers, but that nothing before a unit that starts the text gives -1 and -1 (Qt's gives -1
// and 0). -1 is the end of the text and -2 the caret, as Qt's text boxes take them.
namespace units {
// Lines is checked as both a line and a paragraph; Whole is NoBoundary.
enum TKind { Char, Word, Sentence, Lines, Whole };
struct TRange {
    // -1 and -1 is the range given where there is no unit, and the expected text is then empty.
    int Start = -1;
    int End = -1;
};
const TRange None;
// Indexes both Texts and Carets, in the same order.
enum TTextId { Bracket, Blank, Digit, Empty, Blanks };
// One offset and one kind of unit, with the ranges expected at, before and after it.
struct TCase {
    TTextId Text;
    int Offset;
    TKind Kind;
    TRange At, Before, After;
};
// Worked offsets for the bracket text: it is 37 units long, its line break at 23; the first line
// with its break runs 0 to 24, the second 24 to 37.
const char *const Texts[] = {"[12:00] Связь есть. Нет\n[12:01] ответ", " Запись 1\n Готово",
                             "12 блоков. Конец", "", "   "};
// The caret, where -2 asks for it.
const int Carets[] = {9, 3, 3, 0, 1};
// Per text, offsets at the start, inside words, at and around a line break, at the last character,
// at the end, one past the end, -1 and -2, each with every kind. Example: in the bracket text the
// sentence at 23 is 20 to 24, the run from after "есть. " through the line break, and the sentence
// before it 0 to 20. One past the end gives no unit at all, while the end itself still has units
// at and before it.
const TCase Cases[] = {
    // Bracket
    {Bracket, 0, Char, {0, 1}, None, {1, 2}},
    {Bracket, 0, Word, {0, 1}, None, {1, 3}},
    {Bracket, 0, Sentence, {0, 20}, None, {20, 24}},
    {Bracket, 0, Lines, {0, 24}, None, {24, 37}},
    {Bracket, 0, Whole, {0, 37}, None, None},
    {Bracket, 3, Char, {3, 4}, {2, 3}, {4, 5}},
    {Bracket, 3, Word, {3, 4}, {1, 3}, {4, 6}},
    {Bracket, 3, Sentence, {0, 20}, None, {20, 24}},
    {Bracket, 3, Lines, {0, 24}, None, {24, 37}},
    {Bracket, 3, Whole, {0, 37}, None, None},
    {Bracket, 7, Char, {7, 8}, {6, 7}, {8, 9}},
    {Bracket, 7, Word, {6, 8}, {4, 6}, {8, 13}},
    {Bracket, 7, Sentence, {0, 20}, None, {20, 24}},
    {Bracket, 7, Lines, {0, 24}, None, {24, 37}},
    {Bracket, 7, Whole, {0, 37}, None, None},
    {Bracket, 10, Char, {10, 11}, {9, 10}, {11, 12}},
    {Bracket, 10, Word, {8, 13}, {6, 8}, {13, 14}},
    {Bracket, 10, Sentence, {0, 20}, None, {20, 24}},
    {Bracket, 10, Lines, {0, 24}, None, {24, 37}},
    {Bracket, 10, Whole, {0, 37}, None, None},
    {Bracket, 18, Char, {18, 19}, {17, 18}, {19, 20}},
    {Bracket, 18, Word, {18, 20}, {14, 18}, {20, 23}},
    {Bracket, 18, Sentence, {0, 20}, None, {20, 24}},
    {Bracket, 18, Lines, {0, 24}, None, {24, 37}},
    {Bracket, 18, Whole, {0, 37}, None, None},
    {Bracket, 23, Char, {23, 24}, {22, 23}, {24, 25}},
    {Bracket, 23, Word, {23, 25}, {20, 23}, {25, 27}},
    {Bracket, 23, Sentence, {20, 24}, {0, 20}, {24, 37}},
    {Bracket, 23, Lines, {0, 24}, None, {24, 37}},
    {Bracket, 23, Whole, {0, 37}, None, None},
    {Bracket, 24, Char, {24, 25}, {23, 24}, {25, 26}},
    {Bracket, 24, Word, {23, 25}, {20, 23}, {25, 27}},
    {Bracket, 24, Sentence, {24, 37}, {20, 24}, None},
    {Bracket, 24, Lines, {24, 37}, {0, 24}, None},
    {Bracket, 24, Whole, {0, 37}, None, None},
    {Bracket, 25, Char, {25, 26}, {24, 25}, {26, 27}},
    {Bracket, 25, Word, {25, 27}, {23, 25}, {27, 28}},
    {Bracket, 25, Sentence, {24, 37}, {20, 24}, None},
    {Bracket, 25, Lines, {24, 37}, {0, 24}, None},
    {Bracket, 25, Whole, {0, 37}, None, None},
    {Bracket, 36, Char, {36, 37}, {35, 36}, None},
    {Bracket, 36, Word, {32, 37}, {30, 32}, None},
    {Bracket, 36, Sentence, {24, 37}, {20, 24}, None},
    {Bracket, 36, Lines, {24, 37}, {0, 24}, None},
    {Bracket, 36, Whole, {0, 37}, None, None},
    {Bracket, 37, Char, None, {36, 37}, None},
    {Bracket, 37, Word, {32, 37}, {32, 37}, None},
    {Bracket, 37, Sentence, {24, 37}, {24, 37}, None},
    {Bracket, 37, Lines, {24, 37}, {0, 24}, None},
    {Bracket, 37, Whole, {0, 37}, None, None},
    {Bracket, 38, Char, None, None, None},
    {Bracket, 38, Word, None, None, None},
    {Bracket, 38, Sentence, None, None, None},
    {Bracket, 38, Lines, None, None, None},
    {Bracket, 38, Whole, None, None, None},
    {Bracket, -1, Char, None, {36, 37}, None},
    {Bracket, -1, Word, {32, 37}, {32, 37}, None},
    {Bracket, -1, Sentence, {24, 37}, {24, 37}, None},
    {Bracket, -1, Lines, {24, 37}, {0, 24}, None},
    {Bracket, -1, Whole, {0, 37}, None, None},
    {Bracket, -2, Char, {9, 10}, {8, 9}, {10, 11}},
    {Bracket, -2, Word, {8, 13}, {6, 8}, {13, 14}},
    {Bracket, -2, Sentence, {0, 20}, None, {20, 24}},
    {Bracket, -2, Lines, {0, 24}, None, {24, 37}},
    {Bracket, -2, Whole, {0, 37}, None, None},
    // Blank
    {Blank, 0, Char, {0, 1}, None, {1, 2}},
    {Blank, 0, Word, {0, 1}, None, {1, 7}},
    {Blank, 0, Sentence, {0, 10}, None, {10, 17}},
    {Blank, 0, Lines, {0, 10}, None, {10, 17}},
    {Blank, 0, Whole, {0, 17}, None, None},
    {Blank, 1, Char, {1, 2}, {0, 1}, {2, 3}},
    {Blank, 1, Word, {1, 7}, {0, 1}, {7, 8}},
    {Blank, 1, Sentence, {0, 10}, None, {10, 17}},
    {Blank, 1, Lines, {0, 10}, None, {10, 17}},
    {Blank, 1, Whole, {0, 17}, None, None},
    {Blank, 3, Char, {3, 4}, {2, 3}, {4, 5}},
    {Blank, 3, Word, {1, 7}, {0, 1}, {7, 8}},
    {Blank, 3, Sentence, {0, 10}, None, {10, 17}},
    {Blank, 3, Lines, {0, 10}, None, {10, 17}},
    {Blank, 3, Whole, {0, 17}, None, None},
    {Blank, 7, Char, {7, 8}, {6, 7}, {8, 9}},
    {Blank, 7, Word, {7, 8}, {1, 7}, {8, 9}},
    {Blank, 7, Sentence, {0, 10}, None, {10, 17}},
    {Blank, 7, Lines, {0, 10}, None, {10, 17}},
    {Blank, 7, Whole, {0, 17}, None, None},
    {Blank, 9, Char, {9, 10}, {8, 9}, {10, 11}},
    {Blank, 9, Word, {9, 11}, {8, 9}, {11, 17}},
    {Blank, 9, Sentence, {0, 10}, None, {10, 17}},
    {Blank, 9, Lines, {0, 10}, None, {10, 17}},
    {Blank, 9, Whole, {0, 17}, None, None},
    {Blank, 10, Char, {10, 11}, {9, 10}, {11, 12}},
    {Blank, 10, Word, {9, 11}, {8, 9}, {11, 17}},
    {Blank, 10, Sentence, {10, 17}, {0, 10}, None},
    {Blank, 10, Lines, {10, 17}, {0, 10}, None},
    {Blank, 10, Whole, {0, 17}, None, None},
    {Blank, 11, Char, {11, 12}, {10, 11}, {12, 13}},
    {Blank, 11, Word, {11, 17}, {9, 11}, None},
    {Blank, 11, Sentence, {10, 17}, {0, 10}, None},
    {Blank, 11, Lines, {10, 17}, {0, 10}, None},
    {Blank, 11, Whole, {0, 17}, None, None},
    {Blank, 16, Char, {16, 17}, {15, 16}, None},
    {Blank, 16, Word, {11, 17}, {9, 11}, None},
    {Blank, 16, Sentence, {10, 17}, {0, 10}, None},
    {Blank, 16, Lines, {10, 17}, {0, 10}, None},
    {Blank, 16, Whole, {0, 17}, None, None},
    {Blank, 17, Char, None, {16, 17}, None},
    {Blank, 17, Word, {11, 17}, {11, 17}, None},
    {Blank, 17, Sentence, {10, 17}, {10, 17}, None},
    {Blank, 17, Lines, {10, 17}, {0, 10}, None},
    {Blank, 17, Whole, {0, 17}, None, None},
    {Blank, 18, Char, None, None, None},
    {Blank, 18, Word, None, None, None},
    {Blank, 18, Sentence, None, None, None},
    {Blank, 18, Lines, None, None, None},
    {Blank, 18, Whole, None, None, None},
    {Blank, -1, Char, None, {16, 17}, None},
    {Blank, -1, Word, {11, 17}, {11, 17}, None},
    {Blank, -1, Sentence, {10, 17}, {10, 17}, None},
    {Blank, -1, Lines, {10, 17}, {0, 10}, None},
    {Blank, -1, Whole, {0, 17}, None, None},
    {Blank, -2, Char, {3, 4}, {2, 3}, {4, 5}},
    {Blank, -2, Word, {1, 7}, {0, 1}, {7, 8}},
    {Blank, -2, Sentence, {0, 10}, None, {10, 17}},
    {Blank, -2, Lines, {0, 10}, None, {10, 17}},
    {Blank, -2, Whole, {0, 17}, None, None},
    // Digit
    {Digit, 0, Char, {0, 1}, None, {1, 2}},
    {Digit, 0, Word, {0, 2}, None, {2, 3}},
    {Digit, 0, Sentence, {0, 11}, None, {11, 16}},
    {Digit, 0, Lines, {0, 16}, None, None},
    {Digit, 0, Whole, {0, 16}, None, None},
    {Digit, 1, Char, {1, 2}, {0, 1}, {2, 3}},
    {Digit, 1, Word, {0, 2}, None, {2, 3}},
    {Digit, 1, Sentence, {0, 11}, None, {11, 16}},
    {Digit, 1, Lines, {0, 16}, None, None},
    {Digit, 1, Whole, {0, 16}, None, None},
    {Digit, 2, Char, {2, 3}, {1, 2}, {3, 4}},
    {Digit, 2, Word, {2, 3}, {0, 2}, {3, 9}},
    {Digit, 2, Sentence, {0, 11}, None, {11, 16}},
    {Digit, 2, Lines, {0, 16}, None, None},
    {Digit, 2, Whole, {0, 16}, None, None},
    {Digit, 5, Char, {5, 6}, {4, 5}, {6, 7}},
    {Digit, 5, Word, {3, 9}, {2, 3}, {9, 11}},
    {Digit, 5, Sentence, {0, 11}, None, {11, 16}},
    {Digit, 5, Lines, {0, 16}, None, None},
    {Digit, 5, Whole, {0, 16}, None, None},
    {Digit, 9, Char, {9, 10}, {8, 9}, {10, 11}},
    {Digit, 9, Word, {9, 11}, {3, 9}, {11, 16}},
    {Digit, 9, Sentence, {0, 11}, None, {11, 16}},
    {Digit, 9, Lines, {0, 16}, None, None},
    {Digit, 9, Whole, {0, 16}, None, None},
    {Digit, 10, Char, {10, 11}, {9, 10}, {11, 12}},
    {Digit, 10, Word, {9, 11}, {3, 9}, {11, 16}},
    {Digit, 10, Sentence, {0, 11}, None, {11, 16}},
    {Digit, 10, Lines, {0, 16}, None, None},
    {Digit, 10, Whole, {0, 16}, None, None},
    {Digit, 15, Char, {15, 16}, {14, 15}, None},
    {Digit, 15, Word, {11, 16}, {9, 11}, None},
    {Digit, 15, Sentence, {11, 16}, {0, 11}, None},
    {Digit, 15, Lines, {0, 16}, None, None},
    {Digit, 15, Whole, {0, 16}, None, None},
    {Digit, 16, Char, None, {15, 16}, None},
    {Digit, 16, Word, {11, 16}, {11, 16}, None},
    {Digit, 16, Sentence, {11, 16}, {11, 16}, None},
    {Digit, 16, Lines, {0, 16}, None, None},
    {Digit, 16, Whole, {0, 16}, None, None},
    {Digit, 17, Char, None, None, None},
    {Digit, 17, Word, None, None, None},
    {Digit, 17, Sentence, None, None, None},
    {Digit, 17, Lines, None, None, None},
    {Digit, 17, Whole, None, None, None},
    {Digit, -1, Char, None, {15, 16}, None},
    {Digit, -1, Word, {11, 16}, {11, 16}, None},
    {Digit, -1, Sentence, {11, 16}, {11, 16}, None},
    {Digit, -1, Lines, {0, 16}, None, None},
    {Digit, -1, Whole, {0, 16}, None, None},
    {Digit, -2, Char, {3, 4}, {2, 3}, {4, 5}},
    {Digit, -2, Word, {3, 9}, {2, 3}, {9, 11}},
    {Digit, -2, Sentence, {0, 11}, None, {11, 16}},
    {Digit, -2, Lines, {0, 16}, None, None},
    {Digit, -2, Whole, {0, 16}, None, None},
    // Empty
    {Empty, 0, Char, None, None, None},
    {Empty, 0, Word, None, None, None},
    {Empty, 0, Sentence, None, None, None},
    {Empty, 0, Lines, None, None, None},
    {Empty, 0, Whole, None, None, None},
    {Empty, 1, Char, None, None, None},
    {Empty, 1, Word, None, None, None},
    {Empty, 1, Sentence, None, None, None},
    {Empty, 1, Lines, None, None, None},
    {Empty, 1, Whole, None, None, None},
    {Empty, -1, Char, None, None, None},
    {Empty, -1, Word, None, None, None},
    {Empty, -1, Sentence, None, None, None},
    {Empty, -1, Lines, None, None, None},
    {Empty, -1, Whole, None, None, None},
    {Empty, -2, Char, None, None, None},
    {Empty, -2, Word, None, None, None},
    {Empty, -2, Sentence, None, None, None},
    {Empty, -2, Lines, None, None, None},
    {Empty, -2, Whole, None, None, None},
    // Blanks
    {Blanks, 0, Char, {0, 1}, None, {1, 2}},
    {Blanks, 0, Word, {0, 3}, None, None},
    {Blanks, 0, Sentence, {0, 3}, None, None},
    {Blanks, 0, Lines, {0, 3}, None, None},
    {Blanks, 0, Whole, {0, 3}, None, None},
    {Blanks, 1, Char, {1, 2}, {0, 1}, {2, 3}},
    {Blanks, 1, Word, {0, 3}, None, None},
    {Blanks, 1, Sentence, {0, 3}, None, None},
    {Blanks, 1, Lines, {0, 3}, None, None},
    {Blanks, 1, Whole, {0, 3}, None, None},
    {Blanks, 2, Char, {2, 3}, {1, 2}, None},
    {Blanks, 2, Word, {0, 3}, None, None},
    {Blanks, 2, Sentence, {0, 3}, None, None},
    {Blanks, 2, Lines, {0, 3}, None, None},
    {Blanks, 2, Whole, {0, 3}, None, None},
    {Blanks, 3, Char, None, {2, 3}, None},
    {Blanks, 3, Word, {0, 3}, None, None},
    {Blanks, 3, Sentence, {0, 3}, {0, 3}, None},
    {Blanks, 3, Lines, {0, 3}, None, None},
    {Blanks, 3, Whole, {0, 3}, None, None},
    {Blanks, 4, Char, None, None, None},
    {Blanks, 4, Word, None, None, None},
    {Blanks, 4, Sentence, None, None, None},
    {Blanks, 4, Lines, None, None, None},
    {Blanks, 4, Whole, None, None, None},
    {Blanks, -1, Char, None, {2, 3}, None},
    {Blanks, -1, Word, {0, 3}, None, None},
    {Blanks, -1, Sentence, {0, 3}, {0, 3}, None},
    {Blanks, -1, Lines, {0, 3}, None, None},
    {Blanks, -1, Whole, {0, 3}, None, None},
    {Blanks, -2, Char, {1, 2}, {0, 1}, {2, 3}},
    {Blanks, -2, Word, {0, 3}, None, None},
    {Blanks, -2, Sentence, {0, 3}, None, None},
    {Blanks, -2, Lines, {0, 3}, None, None},
    {Blanks, -2, Whole, {0, 3}, None, None},
};
} // namespace units

TEST_F(Accessible, EveryUnitAtEveryOffsetComesBackFromTheMemoAndTheEdits) {
    using namespace units;
    // Called before any control's interface is queried below, so the interfaces read come from
    // what it sets up.
    InstallAccessibleControls();
    QWidget form;
    TMemo memo(&form);
    // Qt's own line edit answers the same cases as the hand-made edit, so the table checks both
    // against one set of answers.
    QLineEdit qtEdit(&form);
    TEdit edit(&form);
    form.show();
    // Made after the form and before the first query; its own thread ends the run if a query below
    // takes more than five seconds.
    TWatchdog watchdog;
    // Indexed by TKind: the second entry is only checked where it has a name, so the line case
    // runs for both line and paragraph boundaries with the same expected ranges.
    const std::pair<QAccessible::TextBoundaryType, const char *> boundaries[][2] = {
        {{QAccessible::CharBoundary, "char"}, {QAccessible::CharBoundary, nullptr}},
        {{QAccessible::WordBoundary, "word"}, {QAccessible::WordBoundary, nullptr}},
        {{QAccessible::SentenceBoundary, "sentence"}, {QAccessible::SentenceBoundary, nullptr}},
        {{QAccessible::LineBoundary, "line"}, {QAccessible::ParagraphBoundary, "paragraph"}},
        {{QAccessible::NoBoundary, "no boundary"}, {QAccessible::NoBoundary, nullptr}},
    };
    for (const TCase &c : Cases) {
        const QString text = QString::fromUtf8(Texts[c.Text]);
        const int caret = Carets[c.Text];
        // The memo is rebuilt for each case; an empty text adds no line, since splitting it would
        // give one empty string and AddLine would get an empty line.
        memo.Clear();
        if (!text.isEmpty())
            for (const QString &l : text.split(u'\n'))
                memo.AddLine(l);
        ASSERT_EQ(memo.Text(), text);
        // Sets the caret, so -2 asks for the unit at the place given in Carets.
        memo.Select(caret, caret);
        std::vector<std::pair<const char *, QObject *>> clients = {{"memo", &memo}};
        // A line edit holds a single line, so only texts without a line break are given to the
        // edits as well.
        if (!text.contains(u'\n')) {
            qtEdit.setText(text);
            qtEdit.setCursorPosition(caret);
            edit.setText(text);
            edit.setCursorPosition(caret);
            clients.push_back({"Qt's line edit", &qtEdit});
            clients.push_back({"edit", &edit});
        }
        for (const auto &[client, object] : clients) {
            QAccessibleTextInterface *t = Of(object)->textInterface();
            ASSERT_NE(t, nullptr) << client;
            for (const auto &[boundary, name] : boundaries[c.Kind]) {
                if (!name) continue;
                // Each side compares with its own expected range from the case; None on a side
                // means no unit there.
                for (const auto &[side, expected] : {std::pair<const char *, TRange>{"at", c.At},
                                                     {"before", c.Before},
                                                     {"after", c.After}}) {
                    const std::string what = std::string(client) + ": the " + name + " " + side + " " +
                                             std::to_string(c.Offset) + " of \"" + Texts[c.Text] + "\"";
                    // Armed before every single call, so a hang is reported with the client, unit,
                    // side, offset and text it happened on.
                    watchdog.Arm(what);
                    int s = 0, e = 0;
                    // "at" and "after" share their first letter, so the second letter tells them
                    // apart.
                    const QString got = side[0] == 'a' && side[1] == 't'
                                            ? t->textAtOffset(c.Offset, boundary, &s, &e)
                                        : side[0] == 'b' ? t->textBeforeOffset(c.Offset, boundary, &s, &e)
                                                         : t->textAfterOffset(c.Offset, boundary, &s, &e);
                    EXPECT_EQ(std::make_pair(s, e), std::make_pair(expected.Start, expected.End)) << what;
                    // Where a unit is expected its text is read from the case's own text, so the
                    // ranges alone fix the expected strings.
                    EXPECT_EQ(got, expected.Start < 0
                                       ? QString()
                                       : text.mid(expected.Start, expected.End - expected.Start))
                        << what;
                }
            }
        }
    }
}

// A word or sentence unit may span many lines (the run between two words over empty lines, of
// blanks or of brackets): the memo's answers reach past the lines around the offset as far as
// the unit does, as Qt's rules give them for the whole text.
TEST_F(Accessible, MemoUnitsReachAcrossLinesWithoutWords) {
    QWidget form;
    TMemo m(&form);
    form.show();
    // Empty lines, lines of blanks and lines of brackets lie between the words, so a word or
    // sentence unit here can span several lines.
    for (const char *l : {"ab", "", "  ", "[", "", "", "", "] .", "", "", "cd. e", "", "", "", "", "["})
        m.AddLine(QString::fromLatin1(l));
    QAccessibleTextInterface *t = Of(&m)->textInterface();
    ASSERT_NE(t, nullptr);
    const QString text = m.Text();
    const TPlainAccessibleText whole(text);
    TWatchdog watchdog;
    for (const auto boundary : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
        // Qt's rules come back at every offset but the very start and end (the table above).
        for (int o = 1; o < text.size(); ++o) {
            // Armed per offset, so a memo that does not return names the kind and the offset it
            // stuck on.
            watchdog.Arm("the unit of kind " + std::to_string(boundary) + " at " + std::to_string(o));
            int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
            EXPECT_EQ(t->textAtOffset(o, boundary, &s1, &e1),
                      whole.QAccessibleTextInterface::textAtOffset(o, boundary, &s2, &e2));
            EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << boundary << " at " << o;
            // Only the ranges are compared for before and after; the texts read from equal ranges
            // of one text are equal.
            t->textBeforeOffset(o, boundary, &s1, &e1);
            whole.QAccessibleTextInterface::textBeforeOffset(o, boundary, &s2, &e2);
            if (s2 < 0) e2 = -1;
            EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << boundary << " before " << o;
            t->textAfterOffset(o, boundary, &s1, &e1);
            whole.QAccessibleTextInterface::textAfterOffset(o, boundary, &s2, &e2);
            EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << boundary << " after " << o;
        }
    }
}

// Qt's spin boxes and the edits of its combo boxes ask the same rules of the units of their text:
// they come back for a word at the start and at the end of a text.
TEST_F(Accessible, EveryKindOfEditAnswersForTheWordAtItsEnds) {
    InstallAccessibleControls();
    QWidget form;
    QSpinBox spin(&form);
    // The prefix makes the shown text begin with a blank, " 12", so the first word unit is the
    // blank alone.
    spin.setPrefix(QStringLiteral(" "));
    spin.setValue(12);
    TSpinEdit spinEdit(&form);
    spinEdit.setValue(7);
    QComboBox combo(&form);
    combo.setEditable(true);
    // The combo box's text begins with a bracket, so its first word unit is the bracket alone and
    // the last the "x".
    combo.setEditText(QStringLiteral("[x"));
    form.show();
    TWatchdog watchdog;
    struct TEditCase {
        const char *What;
        QObject *Object;
        QString Text;
        // The units of a word at the start and at the end.
        std::pair<int, int> First, Last;
    };
    // First is the word unit at offset 0, Last the one at the end: for " 12" these are 0 to 1 and
    // 1 to 3, for "7" both 0 to 1.
    const TEditCase cases[] = {
        {"a spin box", &spin, QStringLiteral(" 12"), {0, 1}, {1, 3}},
        {"the spin edit", &spinEdit, QStringLiteral("7"), {0, 1}, {0, 1}},
        {"a combo box's edit", combo.lineEdit(), QStringLiteral("[x"), {0, 1}, {1, 2}},
    };
    for (const TEditCase &c : cases) {
        QAccessibleInterface *a = Of(c.Object);
        ASSERT_NE(a, nullptr) << c.What;
        QAccessibleTextInterface *t = a->textInterface();
        ASSERT_NE(t, nullptr) << c.What;
        // The text the interface reads must be the one the case names, including the spin box's
        // prefix.
        ASSERT_EQ(t->text(0, t->characterCount()), c.Text) << c.What;
        // The caret at the end makes -2 ask about the same place as the length and -1, all of
        // which expect Last.
        t->setCursorPosition(int(c.Text.size()));
        for (const int o : {0, int(c.Text.size()), -1, -2}) {
            watchdog.Arm(std::string(c.What) + ": the word at " + std::to_string(o));
            int s = 0, e = 0;
            t->textAtOffset(o, QAccessible::WordBoundary, &s, &e);
            EXPECT_EQ(std::make_pair(s, e), o == 0 ? c.First : c.Last) << c.What << " at " << o;
            watchdog.Arm(std::string(c.What) + ": the sentence at " + std::to_string(o));
            t->textAtOffset(o, QAccessible::SentenceBoundary, &s, &e);
            // Neither text holds a full stop, so the sentence is the whole text at every offset
            // asked.
            EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, int(c.Text.size()))) << c.What << " at " << o;
        }
    }
    // The spin boxes keep their value and their role.
    QAccessibleInterface *a = Of(&spin);
    EXPECT_EQ(a->role(), QAccessible::SpinBox);
    ASSERT_NE(a->valueInterface(), nullptr);
    EXPECT_EQ(a->valueInterface()->currentValue().toInt(), 12);
    // Setting the value through the interface changes the spin box itself, and the Value text
    // follows with the prefix: " 20".
    a->valueInterface()->setCurrentValue(20);
    EXPECT_EQ(spin.value(), 20);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral(" 20"));
}

// A line edit reads as Qt's own does: its label's text as its name, its text as its value, a
// hidden text as stars and never its units, its caret and selection, and its text changed
// through the interface.
TEST_F(Accessible, LineEditAnswersAsQtsOwn) {
    InstallAccessibleControls();
    QWidget form;
    // The ampersand marks a mnemonic, and the expected name leaves it out.
    QLabel label(QStringLiteral("&Имя блока"), &form);
    TEdit edit(&form);
    // The label names the edit because it is the edit's buddy; the edit has no name of its own.
    label.setBuddy(&edit);
    edit.setText(QStringLiteral("Блок 1"));
    QLineEdit hidden(&form);
    hidden.setEchoMode(QLineEdit::Password);
    hidden.setText(QStringLiteral("secret"));
    form.show();
    QAccessibleInterface *a = Of(&edit);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Имя блока"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Блок 1"));
    EXPECT_TRUE(a->state().editable);
    EXPECT_TRUE(a->state().selectableText);
    EXPECT_FALSE(a->state().readOnly);
    // The read-only state is read afresh after each change, so the same interface reports it both
    // ways.
    edit.setReadOnly(true);
    EXPECT_TRUE(a->state().readOnly);
    edit.setReadOnly(false);

    QAccessibleTextInterface *t = a->textInterface();
    ASSERT_NE(t, nullptr);
    // Selection 0 from 1 to 4: the three characters after the first, as the selected text shows.
    t->setSelection(0, 1, 4);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("лок"));
    int s = 0, e = 0;
    EXPECT_EQ(t->selectionCount(), 1);
    t->selection(0, &s, &e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(1, 4));
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
    t->setCursorPosition(2);
    EXPECT_EQ(edit.cursorPosition(), 2);
    EXPECT_EQ(t->cursorPosition(), 2);
    // Where a character is drawn and which caret place is at a point of it.
    const QRect r = t->characterRect(2);
    ASSERT_FALSE(r.isEmpty());
    // A point one pixel inside the left edge of character 2 is the caret place 2, before that
    // character.
    EXPECT_EQ(t->offsetAtPoint(QPoint(r.left() + 1, r.center().y())), 2);

    QAccessibleEditableTextInterface *w = a->editableTextInterface();
    ASSERT_NE(w, nullptr);
    // Traced: "Блок 1" becomes "[Блок 1"; replacing 6 to 7, the "1", gives "[Блок 22]"; deleting 1
    // to 2 takes the "Б", giving "[лок 22]".
    w->insertText(0, QStringLiteral("["));
    w->replaceText(6, 7, QStringLiteral("22]"));
    w->deleteText(1, 2);
    EXPECT_EQ(edit.text(), QStringLiteral("[лок 22]"));
    // Setting the Value text replaces the whole text of the edit.
    a->setText(QAccessible::Value, QStringLiteral("Другой"));
    EXPECT_EQ(edit.text(), QStringLiteral("Другой"));

    QAccessibleInterface *h = Of(&hidden);
    EXPECT_TRUE(h->state().passwordEdit);
    // One star per character of the six-character text.
    EXPECT_EQ(h->text(QAccessible::Value), QStringLiteral("******"));
    // The hidden text gives neither its characters nor its units, and the unit range is -1 and -1.
    EXPECT_EQ(h->textInterface()->text(0, 6), QString());
    EXPECT_EQ(h->textInterface()->textAtOffset(2, QAccessible::WordBoundary, &s, &e), QString());
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(-1, -1));
}

TEST_F(Accessible, MemoTellsOfTheLinesThatComeAndGoOnlyWhileSomeoneListens) {
    QWidget form;
    TMemo m(&form);
    form.show();
    QAccessibleTextInterface *t = Of(&m)->textInterface();
    ASSERT_NE(t, nullptr);
    // A named change to the memo, run as one step of the loop below.
    struct Step {
        const char *what;
        std::function<void()> change;
    };
    // The steps run in this order and each builds on the memo left by the one before, the caps
    // included.
    const Step steps[] = {
        {"first line", [&] { m.AddLine(QStringLiteral("one")); }},
        {"lines in one text", [&] { m.AddLine(QStringLiteral("two\r\nthree\nfour")); }},
        {"an empty line", [&] { m.AddLine(QString()); }},
        {"the line cap set", [&] { m.SetMaxLines(3); }},
        {"lines past the line cap", [&] { m.AddLine(QStringLiteral("five\nsix")); }},
        {"more lines at once than the cap", [&] { m.AddLine(QStringLiteral("a\nb\nc\nd\ne")); }},
        {"the character cap set", [&] { m.SetMaxChars(4); }},
        {"a line past the character cap", [&] { m.AddLine(QStringLiteral("a long line")); }},
        {"cleared", [&] { m.Clear(); }},
        {"a line after the clearing", [&] { m.AddLine(QStringLiteral("again")); }},
    };
    // Carried from step to step: each step's notices are applied to the text the earlier ones
    // built.
    QString shadow;
    bool removed = false;
    for (const Step &s : steps) {
        // Cleared before each step, so the replay below only applies that step's notices.
        On->Events.clear();
        s.change();
        // The notices of a turn of the event loop go out at its end.
        QCoreApplication::processEvents();
        // Removals only come from the caps and the clearing; across all steps at least one must be
        // seen.
        removed = removed || !On->Of(QAccessible::TextRemoved).empty();
        shadow = Replayed(On->Events, &m, shadow);
        EXPECT_EQ(shadow, m.Text()) << s.what;
        // The interface's count must match the replayed text after every step.
        EXPECT_EQ(t->characterCount(), shadow.size()) << s.what;
        // The caret the notices give is the memo's.
        for (const auto &e : On->Events) {
            if (e.Type == QAccessible::TextInserted || e.Type == QAccessible::TextRemoved) {
                // Checked on every insertion and removal notice of the step: its caret lies within
                // the memo's text.
                EXPECT_LE(e.Cursor, m.TextLength()) << s.what;
            }
        }
    }
    EXPECT_TRUE(removed);

    // Nobody listening: no notice is made.
    On->Events.clear();
    // Switches listening off for everything below; no notice may reach the list even after the
    // event loop has run.
    TAccessibilityOn::SetListening(false);
    m.AddLine(QStringLiteral("unheard\nlines"));
    m.SelectAll();
    m.Clear();
    QCoreApplication::processEvents();
    // Neither the added lines, the selection nor the clearing may produce a notice here.
    EXPECT_TRUE(On->Events.empty());
}

// Lines added in one turn of the event loop go out as one notice, so that a stream of log lines
// costs a listener one notice a turn; the lines the caps drop and a clearing go out before it,
// so that a listener that applies the notices in their order holds the memo's text after every
// turn, whatever came and went in it.
TEST_F(Accessible, MemoTellsOfATurnsLinesInOneNotice) {
    QWidget form;
    TMemo m(&form);
    form.show();
    // The first line's notice goes out before the turns, so it is not counted in the first turn.
    m.AddLine(QStringLiteral("before"));
    QCoreApplication::processEvents();
    struct Turn {
        const char *What;
        std::function<void()> Changes;
        // The number of insertion notices expected in the turn, counted after it ends.
        int Inserts; // notices of added text
    };
    // Adds N lines "[0] Tag", "[1] Tag" and so on, each its own AddLine call.
    const auto lines = [&m](int N, const char *Tag) {
        for (int i = 0; i < N; ++i)
            m.AddLine(QStringLiteral("[%1] %2").arg(i).arg(QLatin1String(Tag)));
    };
    const Turn turns[] = {
        {"sixteen lines", [&] { lines(16, "a"); }, 1},
        {"lines in one text and an empty one",
         [&] {
             m.AddLine(QStringLiteral("b\r\nc\nd"));
             m.AddLine({});
         },
         1},
        {"lines past a line cap set in the turn",
         [&] {
             // A cap set inside the turn applies to lines added in that same turn.
             m.SetMaxLines(5);
             lines(3, "e");
         },
         1},
        {"more lines than the cap", [&] { lines(12, "f"); }, 1},
        {"the cap that drops every line held",
         [&] {
             m.SetMaxLines(2);
             lines(2, "g");
         },
         1},
        {"no cap",
         [&] {
             // The turn's own name takes 0 as no cap; the four lines must still come out in one
             // notice.
             m.SetMaxLines(0);
             lines(4, "h");
         },
         1},
        {"lines past a character cap",
         [&] {
             m.SetMaxChars(40);
             lines(9, "i");
         },
         1},
        {"a line longer than the character cap",
         [&] {
             // A single line of 60 characters under a cap of 40, followed by a short line in the
             // same turn.
             m.AddLine(QString(60, u'j'));
             lines(1, "k");
         },
         1},
        {"lines, a clearing and lines",
         [&] {
             // The character cap goes back to 0 first, so the lines before and after the clearing
             // are not cut.
             m.SetMaxChars(0);
             lines(3, "l");
             m.Clear();
             lines(2, "m");
         },
         1},
        {"lines and a clearing",
         [&] {
             // Lines added and cleared within one turn leave nothing to insert, so no insertion
             // notice is expected.
             lines(3, "n");
             m.Clear();
         },
         0},
        {"a clearing of nothing and lines",
         [&] {
             m.Clear();
             lines(2, "o");
         },
         1},
        {"the caret moved between lines",
         [&] {
             // Moving the caret between the two groups of lines splits them: two insertion notices
             // are expected.
             lines(2, "p");
             m.Select(1, 3);
             lines(2, "q");
         },
         2},
    };
    // Starts from the memo's text as it is now, the first line included.
    QString shadow = m.Text();
    for (const Turn &t : turns) {
        On->Events.clear();
        t.Changes();
        QCoreApplication::processEvents();
        shadow = Replayed(On->Events, &m, shadow);
        EXPECT_EQ(shadow, m.Text()) << t.What;
        // However many lines a turn adds, the count of insertion notices must equal Inserts.
        EXPECT_EQ(int(On->Of(QAccessible::TextInserted).size()), t.Inserts) << t.What;
    }
    // A caret notice comes after the notices of the lines before it: its offset is one in the
    // text the listener holds by then.
    On->Events.clear();
    // Three lines, then the caret moved to the end, all in one turn.
    lines(3, "r");
    m.Select(m.TextLength(), m.TextLength());
    QCoreApplication::processEvents();
    // The first caret notice of the turn is the one checked.
    const auto caret = std::find_if(On->Events.begin(), On->Events.end(),
                                    [](const auto &E) { return E.Type == QAccessible::TextCaretMoved; });
    ASSERT_NE(caret, On->Events.end());
    // Only the notices before the caret notice are replayed: its offset must be the end of the
    // text they build, not of a later text.
    EXPECT_EQ(caret->Cursor,
              Replayed(std::vector<TAccessibilityOn::TEvent>(On->Events.begin(), caret), &m, shadow).size());
}

// The offset at a point is the character that holds the point, its right half too, with a
// fixed-pitch font and a proportional one; past a line's end it is the line break.
TEST_F(Accessible, MemoOffsetAtAPointIsTheCharacterThatHoldsIt) {
    // Based on the application's font, so the proportional case differs from the fixed one only
    // where the font does.
    QFont proportional = QApplication::font();
    proportional.setFixedPitch(false);
    // Each font gets its own form and memo, so nothing laid out for one font carries over to the
    // other.
    for (const QFont &font : {QFontDatabase::systemFont(QFontDatabase::FixedFont), proportional}) {
        QWidget form;
        TMemo m(&form);
        m.SetBounds(0, 0, 400, 120);
        m.setFont(font);
        form.show();
        // Wide and thin letters in one line make the character widths differ in the proportional
        // font.
        for (const char *l : {"[12:00] Wide MW and thin il", "second"})
            m.AddLine(QString::fromLatin1(l));
        QCoreApplication::processEvents();
        QAccessibleTextInterface *t = Of(&m)->textInterface();
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < m.LineCount(); ++i) {
            const int start = int(m.LineStart(i)), end = start + int(m.Line(i).size());
            for (int o = start; o < end; ++o) {
                const QRect r = t->characterRect(o);
                ASSERT_FALSE(r.isEmpty()) << o;
                // The left edge, the centre and the right edge of each character must all give
                // that character.
                for (const QPoint p : {r.topLeft(), r.center(), QPoint(r.right(), r.center().y())})
                    EXPECT_EQ(t->offsetAtPoint(p), o) << font.family().toStdString() << " at " << o << " x "
                                                      << p.x() - r.left() << " of " << r.width();
            }
            const QRect last = t->characterRect(end - 1);
            // 30 pixels right of the last character of a line gives the offset just past it, the
            // line break.
            EXPECT_EQ(t->offsetAtPoint(QPoint(last.right() + 30, last.center().y())), end) << i;
        }
    }
}

TEST_F(Accessible, MemoCaretAndSelection) {
    QWidget form;
    TMemo m(&form);
    m.SetBounds(0, 0, 300, 120);
    form.show();
    for (const char *l : {"first line", "second line", "third words here"})
        m.AddLine(QString::fromLatin1(l));
    QCoreApplication::processEvents();
    QAccessibleTextInterface *t = Of(&m)->textInterface();
    ASSERT_NE(t, nullptr);
    // A memo with text but no selection made reports none.
    EXPECT_EQ(t->selectionCount(), 0);

    // Select all leaves the caret at the end, and the last selection notice must give the same
    // range as the interface.
    m.SelectAll();
    int s = -1, e = -1;
    ASSERT_EQ(t->selectionCount(), 1);
    t->selection(0, &s, &e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, int(m.TextLength())));
    EXPECT_EQ(t->cursorPosition(), m.TextLength());
    const auto sel = On->Of(QAccessible::TextSelectionChanged);
    ASSERT_FALSE(sel.empty());
    EXPECT_EQ(std::make_pair(sel.back().SelectionStart, sel.back().SelectionEnd), std::make_pair(s, e));

    // A selection made through the interface is the memo's, either way round.
    const int from = int(m.LineStart(1)) + 7, to = int(m.LineStart(2)) + 5;
    // Given the wrong way round: the caret goes to from, and the selection still reads as from to
    // to.
    t->setSelection(0, to, from);
    EXPECT_EQ(m.SelectedText(), m.Text().mid(from, to - from));
    EXPECT_EQ(t->cursorPosition(), from);
    t->selection(0, &s, &e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(from, to));
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
    EXPECT_FALSE(m.HasSelection());

    // A double click selects the word under the mouse; the interface tells where.
    const int word = int(m.LineStart(2)) + 6; // "words"
    // The click goes to the centre of the word's second character, inside the word.
    const QRect r = m.CharacterRect(word + 1);
    QTest::mouseDClick(m.viewport(), Qt::LeftButton, {}, r.center());
    t->selection(0, &s, &e);
    EXPECT_EQ(t->text(s, e), QStringLiteral("words"));
    // The last caret notice stands at the end of the selected word.
    EXPECT_EQ(On->Of(QAccessible::TextCaretMoved).back().Cursor, e);

    // The oldest line dropped: the selection keeps its text at offsets moved with it.
    m.SetMaxLines(2);
    QCoreApplication::processEvents();
    int s2 = -1, e2 = -1;
    t->selection(0, &s2, &e2);
    EXPECT_EQ(t->text(s2, e2), QStringLiteral("words"));
    EXPECT_EQ(s - s2, QStringLiteral("first line\n").size());
    // The removal notice carries the caret at the moved end of the selection.
    EXPECT_EQ(On->Of(QAccessible::TextRemoved).back().Cursor, e2);
    // Offsets past the text are clamped to it.
    t->setCursorPosition(100000);
    EXPECT_EQ(t->cursorPosition(), m.TextLength());
    EXPECT_EQ(t->text(-5, 100000), m.Text());
}

TEST_F(Accessible, GridReadsAsATableOfItsCellsWithHeaders) {
    QWidget form;
    // Four columns and 30 rows of its own texts, one fixed row and one fixed column; SetCells
    // takes the column before the row.
    TStringGrid own(&form);
    own.SetBounds(0, 0, 300, 120);
    own.SetColCount(4);
    own.SetRowCount(30);
    own.SetFixedRows(1);
    own.SetFixedCols(1);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 30; ++r)
            own.SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    // The second grid reads a model of 20 rows by 3 columns with header labels, no fixed column
    // and whole rows selected.
    TStringGrid shown(&form);
    shown.SetBounds(0, 130, 300, 120);
    QStandardItemModel model(20, 3);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("Дата"), QStringLiteral("Время"), QStringLiteral("Событие")});
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
    shown.SetModel(&model);
    shown.SetFixedCols(0);
    shown.SetOptions(shown.Options() | goRowSelect);
    form.show();

    struct Case {
        const char *what;
        TStringGrid &g;
        int headerRows, headerCols;
    };
    // The model's grid has one header row and no header column; its grid is expected to count the
    // header as a row.
    for (const Case &k : {Case{"own texts", own, 1, 1}, Case{"a model's", shown, 1, 0}}) {
        QAccessibleInterface *a = Of(&k.g);
        ASSERT_NE(a, nullptr) << k.what;
        EXPECT_EQ(a->role(), QAccessible::Table) << k.what;
        QAccessibleTableInterface *t = a->tableInterface();
        ASSERT_NE(t, nullptr) << k.what;
        // The table leaves the header rows and columns out: the first grid reads as 29 rows by 3
        // columns.
        ASSERT_EQ(t->rowCount(), k.g.RowCount() - k.headerRows) << k.what;
        ASSERT_EQ(t->columnCount(), k.g.ColCount() - k.headerCols) << k.what;
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                QAccessibleInterface *cell = t->cellAt(r, c);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->role(), QAccessible::Cell);
                // Table cell r, c is grid cell c plus the header columns and r plus the header
                // rows, column first as Cells takes them.
                EXPECT_EQ(cell->text(QAccessible::Name), k.g.Cells(c + k.headerCols, r + k.headerRows))
                    << k.what << " " << r << "," << c;
                QAccessibleTableCellInterface *ci = cell->tableCellInterface();
                ASSERT_NE(ci, nullptr);
                EXPECT_EQ(std::make_pair(ci->rowIndex(), ci->columnIndex()), std::make_pair(r, c));
                EXPECT_EQ(ci->table(), a);
                EXPECT_EQ(cell->parent(), a);
                // Each grid has one header row, so one column header cell per cell and index 0 is
                // there.
                ASSERT_EQ(ci->columnHeaderCells().size(), k.headerRows);
                EXPECT_EQ(ci->columnHeaderCells()[0]->text(QAccessible::Name),
                          k.g.Cells(c + k.headerCols, 0));
                EXPECT_EQ(ci->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
                ASSERT_EQ(ci->rowHeaderCells().size(), k.headerCols);
            }
        // The children are every cell, row by row, headers included.
        ASSERT_EQ(a->childCount(), k.g.ColCount() * k.g.RowCount()) << k.what;
        for (int i = 0; i < a->childCount(); ++i) {
            QAccessibleInterface *cell = a->child(i);
            // Child i is read row by row: column i modulo the column count, row i divided by it.
            EXPECT_EQ(cell->text(QAccessible::Name), k.g.Cells(i % k.g.ColCount(), i / k.g.ColCount()));
            EXPECT_EQ(a->indexOfChild(cell), i);
        }
        // A cell on screen is found where it is drawn.
        const QRect r = k.g.CellRect(k.headerCols + 1, k.headerRows + 1);
        ASSERT_FALSE(r.isEmpty());
        // childAt takes screen coordinates, so the cell's centre is mapped from the viewport
        // first.
        QAccessibleInterface *at = a->childAt(k.g.viewport()->mapToGlobal(r.center()).x(),
                                              k.g.viewport()->mapToGlobal(r.center()).y());
        EXPECT_EQ(at, t->cellAt(1, 1)) << k.what;
        EXPECT_EQ(at->rect(), QRect(k.g.viewport()->mapToGlobal(r.topLeft()), r.size()));
    }

    // The selection is the current cell, or with row selection the current row; it follows the
    // grid, and the row chosen through the interface becomes the current one.
    QAccessibleTableInterface *t = Of(&own)->tableInterface();
    // Grid column 2 and row 5 are table cell 4, 1 once the fixed row and column are taken off.
    own.SetCol(2);
    own.SetRow(5);
    EXPECT_EQ(t->selectedCellCount(), 1);
    EXPECT_EQ(t->selectedCells().value(0), t->cellAt(4, 1));
    EXPECT_TRUE(t->cellAt(4, 1)->state().selected);
    EXPECT_FALSE(t->cellAt(4, 0)->state().selected);
    EXPECT_TRUE(t->selectedRows().isEmpty());
    // Without row selection no row is selected, and choosing one is refused.
    EXPECT_FALSE(t->selectRow(3));
    t = Of(&shown)->tableInterface();
    // Grid row 7 is table row 6 below the one header row; with row selection all three of its
    // cells count.
    shown.SetRow(7);
    EXPECT_EQ(t->selectedRows(), QList<int>{6});
    EXPECT_TRUE(t->isRowSelected(6));
    EXPECT_EQ(t->selectedCellCount(), 3);
    EXPECT_TRUE(t->cellAt(6, 2)->tableCellInterface()->isSelected());
    On->Events.clear();
    // Choosing table row 12 makes grid row 13 current, and the selection notice names that row's
    // current cell by its child index.
    EXPECT_TRUE(t->selectRow(12));
    EXPECT_EQ(shown.Row(), 13);
    const auto sel = On->Of(QAccessible::Selection);
    ASSERT_FALSE(sel.empty());
    EXPECT_EQ(sel.back().Object, &shown);
    EXPECT_EQ(sel.back().Child, 13 * shown.ColCount() + shown.Col());

    // Rows that go: the table follows, the cells gone are no longer valid.
    const QAccessible::Id gone = QAccessible::uniqueId(t->cellAt(19, 1));
    On->Events.clear();
    // Rows 10 to 19 go, so 10 rows are left and row 9 keeps its text "9/1".
    model.removeRows(10, 10);
    EXPECT_EQ(t->rowCount(), 10);
    EXPECT_EQ(t->cellAt(19, 1), nullptr);
    EXPECT_EQ(t->cellAt(9, 1)->text(QAccessible::Name), QStringLiteral("9/1"));
    EXPECT_FALSE(On->Of(QAccessible::TableModelChanged).empty());
    EXPECT_EQ(QAccessible::accessibleInterface(gone), nullptr); // its interface went with the rows
}

TEST_F(Accessible, StatusBarPanelsReadAsTheirTexts) {
    QWidget form;
    TStatusBar bar(&form);
    bar.SetBounds(0, 0, 600, 19);
    // Three panels of 200, 250 and 100 pixels; only the first and third get a text here.
    for (const int w : {200, 250, 100})
        bar.AddPanel(w);
    bar.SetPanelText(0, QStringLiteral("Связь: 127.0.0.2"));
    bar.SetPanelText(2, QStringLiteral("Администратор"));
    form.show();
    QAccessibleInterface *a = Of(&bar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StatusBar);
    // Each panel is one child, and its rectangle is its panel's rectangle in screen coordinates.
    ASSERT_EQ(a->childCount(), bar.PanelCount());
    for (int i = 0; i < bar.PanelCount(); ++i) {
        QAccessibleInterface *p = a->child(i);
        EXPECT_EQ(p->role(), QAccessible::StaticText);
        EXPECT_EQ(p->text(QAccessible::Name), bar.Panel(i).Text);
        EXPECT_EQ(p->parent(), a);
        EXPECT_EQ(a->indexOfChild(p), i);
        EXPECT_EQ(p->rect(), QRect(bar.mapToGlobal(bar.PanelRect(i).topLeft()), bar.PanelRect(i).size()));
        // The centre of each panel's rectangle finds that panel again.
        EXPECT_EQ(a->childAt(p->rect().center().x(), p->rect().center().y()), p);
    }
    // A new text: read at once and told of.
    On->Events.clear();
    // Panel 1 had no text; its new one must be read at once and told of in exactly one notice,
    // naming the bar and child 1.
    bar.SetPanelText(1, QStringLiteral("Опрос"));
    EXPECT_EQ(a->child(1)->text(QAccessible::Name), QStringLiteral("Опрос"));
    const auto named = On->Of(QAccessible::NameChanged);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(std::make_pair(named[0].Object, named[0].Child),
              std::make_pair(static_cast<QObject *>(&bar), 1));
}

} // namespace
