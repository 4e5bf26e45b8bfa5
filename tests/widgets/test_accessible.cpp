// What the controls drawn by hand give to assistive technology, read through Qt's accessibility
// as a screen reader reads it: the memo's text, lines, caret, selection and the notices of lines
// that come and go (also those dropped by its caps), the grid's table of cells with its headers
// and selected row, the status bar's panels.
#include "AccessibilityOn.h"
#include "accessible/AccessibleParts.h"
#include "controls/Memo.h"
#include "controls/StatusBar.h"
#include "controls/StringGrid.h"

#include <QAccessibleWidget>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &S, std::ostream *Os) {
    *Os << '"' << S.toStdString() << '"';
}

namespace {

class Accessible : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TAccessibilityOn::Available()) GTEST_SKIP() << "the platform has no accessibility";
        On = std::make_unique<TAccessibilityOn>();
    }
    void TearDown() override { On.reset(); }
    static QAccessibleInterface *Of(QObject *O) { return QAccessible::queryAccessibleInterface(O); }

    std::unique_ptr<TAccessibilityOn> On;
};

// The memo's text as its notices build it: each insertion and removal applied in turn.
QString Replayed(const std::vector<TAccessibilityOn::TEvent> &Events, QObject *Memo, QString Shadow = {}) {
    for (const auto &e : Events) {
        if (e.Object != Memo) continue;
        if (e.Type == QAccessible::TextInserted) {
            EXPECT_LE(e.Position, Shadow.size());
            Shadow.insert(e.Position, e.Inserted);
        } else if (e.Type == QAccessible::TextRemoved) {
            EXPECT_EQ(Shadow.mid(e.Position, e.Removed.size()), e.Removed);
            Shadow.remove(e.Position, e.Removed.size());
        }
    }
    return Shadow;
}

TEST_F(Accessible, MemoReadsAsItsTextLineByLineAfterTheCapsDroppedLines) {
    QWidget form;
    TMemo m(&form);
    m.SetBounds(0, 0, 300, 120);
    form.show();
    m.SetMaxLines(5);
    for (const char *l : {"dropped by the line cap", "[10:20:30] >> 0043 09FF0F", "",
                          "Two sentences. On one line", "word_with_underscores and, commas", "last"})
        m.AddLine(QString::fromUtf8(l));
    m.AddLine(QStringLiteral("Кириллица: слово\r\nи ещё одна строка"));
    m.SetMaxChars(120);
    ASSERT_GT(m.AddedChars(), m.TextLength() + 30); // both caps dropped lines

    // The memo is found from its window, as a screen reader walks the tree.
    QAccessibleInterface *form_ = Of(&form);
    QAccessibleInterface *a = nullptr;
    for (int i = 0; i < form_->childCount(); ++i)
        if (form_->child(i)->object() == &m) a = form_->child(i);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().readOnly);
    EXPECT_TRUE(a->state().multiLine);
    EXPECT_EQ(a->text(QAccessible::Value), m.Text());
    QAccessibleTextInterface *t = a->textInterface();
    ASSERT_NE(t, nullptr);
    const QString text = m.Text();
    ASSERT_EQ(t->characterCount(), text.size());
    EXPECT_EQ(t->text(0, t->characterCount()), text);
    EXPECT_EQ(t->text(3, 40), text.mid(3, 37));

    // Every line, and every unit at, before and after every offset, as Qt gives them for the
    // same text.
    for (int i = 0; i < m.LineCount(); ++i) {
        int s = -1, e = -1;
        const QString line = m.Line(i) + (i + 1 < m.LineCount() ? QStringLiteral("\n") : QString());
        EXPECT_EQ(t->textAtOffset(int(m.LineStart(i)), QAccessible::LineBoundary, &s, &e), line) << i;
        EXPECT_EQ(std::make_pair(s, e), std::make_pair(int(m.LineStart(i)), int(m.LineStart(i + 1))));
    }
    // Qt's own rules for the units of a text, run on the whole text: what the memo's answers must
    // equal.
    const TPlainAccessibleText whole(text);
    for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
        for (int o = 0; o <= text.size(); ++o) {
            int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
            // At the very end, the unit that ends there (Qt's rules never return for a word or a
            // sentence there).
            const bool end = o == text.size() && (boundary == QAccessible::WordBoundary ||
                                                  boundary == QAccessible::SentenceBoundary);
            EXPECT_EQ(t->textAtOffset(o, boundary, &s1, &e1),
                      end ? whole.QAccessibleTextInterface::textBeforeOffset(o, boundary, &s2, &e2)
                          : whole.QAccessibleTextInterface::textAtOffset(o, boundary, &s2, &e2))
                << boundary << " at " << o;
            EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << boundary << " at " << o;
            EXPECT_EQ(t->textBeforeOffset(o, boundary, &s1, &e1),
                      whole.QAccessibleTextInterface::textBeforeOffset(o, boundary, &s2, &e2))
                << boundary << " before " << o;
            EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << boundary << " before " << o;
            EXPECT_EQ(t->textAfterOffset(o, boundary, &s1, &e1),
                      whole.QAccessibleTextInterface::textAfterOffset(o, boundary, &s2, &e2))
                << boundary << " after " << o;
            EXPECT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << boundary << " after " << o;
        }
    }
    // Outside the text there is no unit.
    int s = 0, e = 0;
    for (const int o : {-1, int(text.size()) + 1}) {
        EXPECT_EQ(t->textAtOffset(o, QAccessible::WordBoundary, &s, &e), QString());
        EXPECT_EQ(t->textAfterOffset(o, QAccessible::LineBoundary, &s, &e), QString());
        EXPECT_EQ(std::make_pair(s, e), std::make_pair(-1, -1));
    }
    EXPECT_EQ(t->textAtOffset(5, QAccessible::NoBoundary, &s, &e), text);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, int(text.size())));

    // Where a character is drawn and which one is under a point, in the lines on screen.
    m.resize(300, 200);
    QCoreApplication::processEvents();
    for (int i = m.TopLine(); i <= m.BottomLine(); ++i)
        for (int o = int(m.LineStart(i)); o < int(m.LineStart(i)) + m.Line(i).size(); ++o) {
            const QRect r = t->characterRect(o);
            ASSERT_FALSE(r.isEmpty()) << o;
            EXPECT_EQ(t->offsetAtPoint(r.center()), o);
        }
    EXPECT_EQ(t->offsetAtPoint(m.viewport()->mapToGlobal(QPoint(-5, 5))), -1);
}

TEST_F(Accessible, MemoTellsOfTheLinesThatComeAndGoOnlyWhileSomeoneListens) {
    QWidget form;
    TMemo m(&form);
    form.show();
    QAccessibleTextInterface *t = Of(&m)->textInterface();
    ASSERT_NE(t, nullptr);
    struct Step {
        const char *what;
        std::function<void()> change;
    };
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
    QString shadow;
    bool removed = false;
    for (const Step &s : steps) {
        On->Events.clear();
        s.change();
        removed = removed || !On->Of(QAccessible::TextRemoved).empty();
        shadow = Replayed(On->Events, &m, shadow);
        EXPECT_EQ(shadow, m.Text()) << s.what;
        EXPECT_EQ(t->characterCount(), shadow.size()) << s.what;
        // The caret the notices give is the memo's.
        for (const auto &e : On->Events) {
            if (e.Type == QAccessible::TextInserted || e.Type == QAccessible::TextRemoved) {
                EXPECT_LE(e.Cursor, m.TextLength()) << s.what;
            }
        }
    }
    EXPECT_TRUE(removed);

    // Nobody listening: no notice is made.
    On->Events.clear();
    TAccessibilityOn::SetListening(false);
    m.AddLine(QStringLiteral("unheard\nlines"));
    m.SelectAll();
    m.Clear();
    EXPECT_TRUE(On->Events.empty());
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
    EXPECT_EQ(t->selectionCount(), 0);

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
    const QRect r = m.CharacterRect(word + 1);
    QTest::mouseDClick(m.viewport(), Qt::LeftButton, {}, r.center());
    t->selection(0, &s, &e);
    EXPECT_EQ(t->text(s, e), QStringLiteral("words"));
    EXPECT_EQ(On->Of(QAccessible::TextCaretMoved).back().Cursor, e);

    // The oldest line dropped: the selection keeps its text at offsets moved with it.
    m.SetMaxLines(2);
    int s2 = -1, e2 = -1;
    t->selection(0, &s2, &e2);
    EXPECT_EQ(t->text(s2, e2), QStringLiteral("words"));
    EXPECT_EQ(s - s2, QStringLiteral("first line\n").size());
    EXPECT_EQ(On->Of(QAccessible::TextRemoved).back().Cursor, e2);
    // Offsets past the text are clamped to it.
    t->setCursorPosition(100000);
    EXPECT_EQ(t->cursorPosition(), m.TextLength());
    EXPECT_EQ(t->text(-5, 100000), m.Text());
}

TEST_F(Accessible, GridReadsAsATableOfItsCellsWithHeaders) {
    QWidget form;
    TStringGrid own(&form);
    own.SetBounds(0, 0, 300, 120);
    own.SetColCount(4);
    own.SetRowCount(30);
    own.SetFixedRows(1);
    own.SetFixedCols(1);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 30; ++r)
            own.SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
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
    for (const Case &k : {Case{"own texts", own, 1, 1}, Case{"a model's", shown, 1, 0}}) {
        QAccessibleInterface *a = Of(&k.g);
        ASSERT_NE(a, nullptr) << k.what;
        EXPECT_EQ(a->role(), QAccessible::Table) << k.what;
        QAccessibleTableInterface *t = a->tableInterface();
        ASSERT_NE(t, nullptr) << k.what;
        ASSERT_EQ(t->rowCount(), k.g.RowCount() - k.headerRows) << k.what;
        ASSERT_EQ(t->columnCount(), k.g.ColCount() - k.headerCols) << k.what;
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                QAccessibleInterface *cell = t->cellAt(r, c);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->role(), QAccessible::Cell);
                EXPECT_EQ(cell->text(QAccessible::Name), k.g.Cells(c + k.headerCols, r + k.headerRows))
                    << k.what << " " << r << "," << c;
                QAccessibleTableCellInterface *ci = cell->tableCellInterface();
                ASSERT_NE(ci, nullptr);
                EXPECT_EQ(std::make_pair(ci->rowIndex(), ci->columnIndex()), std::make_pair(r, c));
                EXPECT_EQ(ci->table(), a);
                EXPECT_EQ(cell->parent(), a);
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
            EXPECT_EQ(cell->text(QAccessible::Name), k.g.Cells(i % k.g.ColCount(), i / k.g.ColCount()));
            EXPECT_EQ(a->indexOfChild(cell), i);
        }
        // A cell on screen is found where it is drawn.
        const QRect r = k.g.CellRect(k.headerCols + 1, k.headerRows + 1);
        ASSERT_FALSE(r.isEmpty());
        QAccessibleInterface *at = a->childAt(k.g.viewport()->mapToGlobal(r.center()).x(),
                                              k.g.viewport()->mapToGlobal(r.center()).y());
        EXPECT_EQ(at, t->cellAt(1, 1)) << k.what;
        EXPECT_EQ(at->rect(), QRect(k.g.viewport()->mapToGlobal(r.topLeft()), r.size()));
    }

    // The selection is the current cell, or with row selection the current row; it follows the
    // grid, and the row chosen through the interface becomes the current one.
    QAccessibleTableInterface *t = Of(&own)->tableInterface();
    own.SetCol(2);
    own.SetRow(5);
    EXPECT_EQ(t->selectedCellCount(), 1);
    EXPECT_EQ(t->selectedCells().value(0), t->cellAt(4, 1));
    EXPECT_TRUE(t->cellAt(4, 1)->state().selected);
    EXPECT_FALSE(t->cellAt(4, 0)->state().selected);
    EXPECT_TRUE(t->selectedRows().isEmpty());
    EXPECT_FALSE(t->selectRow(3));
    t = Of(&shown)->tableInterface();
    shown.SetRow(7);
    EXPECT_EQ(t->selectedRows(), QList<int>{6});
    EXPECT_TRUE(t->isRowSelected(6));
    EXPECT_EQ(t->selectedCellCount(), 3);
    EXPECT_TRUE(t->cellAt(6, 2)->tableCellInterface()->isSelected());
    On->Events.clear();
    EXPECT_TRUE(t->selectRow(12));
    EXPECT_EQ(shown.Row(), 13);
    const auto sel = On->Of(QAccessible::Selection);
    ASSERT_FALSE(sel.empty());
    EXPECT_EQ(sel.back().Object, &shown);
    EXPECT_EQ(sel.back().Child, 13 * shown.ColCount() + shown.Col());

    // Rows that go: the table follows, the cells gone are no longer valid.
    const QAccessible::Id gone = QAccessible::uniqueId(t->cellAt(19, 1));
    On->Events.clear();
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
    for (const int w : {200, 250, 100})
        bar.AddPanel(w);
    bar.SetPanelText(0, QStringLiteral("Связь: 127.0.0.2"));
    bar.SetPanelText(2, QStringLiteral("Администратор"));
    form.show();
    QAccessibleInterface *a = Of(&bar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StatusBar);
    ASSERT_EQ(a->childCount(), bar.PanelCount());
    for (int i = 0; i < bar.PanelCount(); ++i) {
        QAccessibleInterface *p = a->child(i);
        EXPECT_EQ(p->role(), QAccessible::StaticText);
        EXPECT_EQ(p->text(QAccessible::Name), bar.Panel(i).Text);
        EXPECT_EQ(p->parent(), a);
        EXPECT_EQ(a->indexOfChild(p), i);
        EXPECT_EQ(p->rect(), QRect(bar.mapToGlobal(bar.PanelRect(i).topLeft()), bar.PanelRect(i).size()));
        EXPECT_EQ(a->childAt(p->rect().center().x(), p->rect().center().y()), p);
    }
    // A new text: read at once and told of.
    On->Events.clear();
    bar.SetPanelText(1, QStringLiteral("Опрос"));
    EXPECT_EQ(a->child(1)->text(QAccessible::Name), QStringLiteral("Опрос"));
    const auto named = On->Of(QAccessible::NameChanged);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(std::make_pair(named[0].Object, named[0].Child),
              std::make_pair(static_cast<QObject *>(&bar), 1));
}

} // namespace
