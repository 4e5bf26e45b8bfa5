// What a screen reader that keeps what it read is told when the controls change: the cells of a
// string grid tell of their new texts, once for a range and by name for the cells it was given.
#include "AccessibilityOn.h"

#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {
// A table whose texts change a range at a time, as the journal's rows change after a read.
class TRangeModel : public QAbstractTableModel {
public:
    // Every row starts as Cols empty strings; columnCount reads row 0, so the model needs at least
    // one row.
    TRangeModel(std::size_t Rows, int Cols) : Texts(Rows, QStringList(Cols, QString())) {}
    int rowCount(const QModelIndex & = QModelIndex()) const override { return int(Texts.size()); }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return int(Texts[0].size()); }
    // Only the display role of a valid index has a text; the row is cast to size_t to index the
    // vector.
    QVariant data(const QModelIndex &I, int Role) const override {
        if (Role != Qt::DisplayRole || !I.isValid()) return QVariant();
        return Texts[std::size_t(I.row())][I.column()];
    }
    // Only horizontal headers have texts; QStringList::value gives an empty string past the list's
    // end, so sections without a header read as empty.
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override {
        if (Role != Qt::DisplayRole || O != Qt::Horizontal) return QVariant();
        return Header.value(Section);
    }
    // Rewrites every column of rows First..Last inclusive with "Tag r/c", then sends a single
    // dataChanged for the whole rectangle, so a listener sees one range rather than one change per
    // cell; Fill(100, 1022, ...) on 5 columns covers (100,0) to (1022,4).
    void Fill(int First, int Last, const QString &Tag) {
        for (int r = First; r <= Last; ++r)
            for (int c = 0; c < columnCount(); ++c)
                Texts[std::size_t(r)][c] = QStringLiteral("%1 %2/%3").arg(Tag).arg(r).arg(c);
        emit dataChanged(index(First, 0), index(Last, columnCount() - 1), {Qt::DisplayRole});
    }
    // Replaces all header texts and announces sections 0 to H.size() - 1 in a single signal.
    void SetHeader(const QStringList &H) {
        Header = H;
        emit headerDataChanged(Qt::Horizontal, 0, int(H.size()) - 1);
    }

private:
    std::vector<QStringList> Texts;
    QStringList Header;
};

// Each test runs with accessibility switched on through TAccessibilityOn and is skipped where the
// platform has none; On keeps the events the test inspects.
class AccessibleNotices : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TAccessibilityOn::Available()) GTEST_SKIP() << "the platform has no accessibility";
        On = std::make_unique<TAccessibilityOn>();
    }
    // Dropping the recorder here means each test's SetUp starts with a fresh one.
    void TearDown() override { On.reset(); }
    static QAccessibleTableInterface *Table(TStringGrid &G) {
        return QAccessible::queryAccessibleInterface(&G)->tableInterface();
    }

    std::unique_ptr<TAccessibilityOn> On;
};
} // namespace

// Each case reads some cells, makes one change and then compares the recorded TableModelChanged
// ranges and NameChanged notices with what it lists; the cases share both grids, so cells read in
// earlier cases count as read later on.
TEST_F(AccessibleNotices, GridCellsTellTheirNewTextsOncePerRangeAndByNameWhereTheyWereRead) {
    QWidget form;
    // A grid that holds its own texts: 3 columns by 6 rows.
    TStringGrid own(&form);
    own.SetBounds(0, 0, 300, 120);
    own.SetColCount(3);
    own.SetRowCount(6);
    // 1023 rows by 5 columns; with no fixed columns, table columns match grid columns, and grid
    // row 0 is the header row.
    TRangeModel model(1023, 5);
    TStringGrid shown(&form);
    shown.SetBounds(0, 130, 400, 200);
    shown.SetModel(&model);
    shown.SetFixedCols(0);
    form.show();

    // Cells a reader was given before the change, in the grid's own columns and rows.
    struct TRead {
        int Col, Row;
    };
    // One TableModelChanged range, compared field by field with what the grid sends.
    struct TChange {
        int FirstCol, FirstRow, LastCol, LastRow; // in the table's rows and columns
    };
    struct Case {
        const char *what;
        TStringGrid &g;
        std::vector<TRead> read;
        std::function<void()> change;
        std::vector<TChange> tableChanges;
        std::vector<TRead> named; // the cells that tell their names, in this order
    };
    // Example: own cell (1,2) is table column 0, row 1, so the table ranges leave out one fixed
    // column and one fixed row; the fixed cell (0,4) gives no range but still a name notice. In
    // the model case, grid (2,600) is model row 599 and (4,1023) is model row 1022, both in
    // 100..1022, while (0,1) and (1,50) fall outside; names come in grid order, not read order.
    const std::vector<Case> cases = {
        {"a cell read before its text was set",
         own,
         {{1, 2}, {2, 2}},
         [&] { own.SetCells(1, 2, QStringLiteral("new")); },
         {{0, 1, 0, 1}},
         {{1, 2}}},
        {"a cell never read", own, {}, [&] { own.SetCells(2, 3, QStringLiteral("x")); }, {{1, 2, 1, 2}}, {}},
        {"the same text again", own, {{1, 2}}, [&] { own.SetCells(1, 2, QStringLiteral("new")); }, {}, {}},
        {"a text cleared", own, {{1, 2}}, [&] { own.SetCells(1, 2, QString()); }, {{0, 1, 0, 1}}, {{1, 2}}},
        {"a fixed cell", own, {{0, 4}}, [&] { own.SetCells(0, 4, QStringLiteral("row")); }, {}, {{0, 4}}},
        // The model's row r is the grid's row r + 1.
        {"a model's range of rows, some read",
         shown,
         {{4, 1023}, {0, 1}, {2, 600}, {1, 50}},
         [&] { model.Fill(100, 1022, QStringLiteral("read")); },
         {{0, 100, 4, 1022}},
         {{2, 600}, {4, 1023}}},
        {"the whole model, the cells read before",
         shown,
         {},
         [&] { model.Fill(0, 1022, QStringLiteral("all")); },
         {{0, 0, 4, 1022}},
         {{0, 1}, {1, 50}, {2, 600}, {4, 1023}}},
        {"a model's header",
         shown,
         {{1, 0}, {1, 1}},
         [&] {
             model.SetHeader({QStringLiteral("Дата"), QStringLiteral("Время")});
         },
         {},
         {{1, 0}}},
    };
    for (const Case &k : cases) {
        QAccessibleTableInterface *t = Table(k.g);
        ASSERT_NE(t, nullptr);
        auto *a = QAccessible::queryAccessibleInterface(&k.g);
        std::vector<QAccessibleInterface *> given;
        for (const TRead &r : k.read) {
            // Children are addressed row by row across all columns, fixed ones included: own's
            // (1,2) is child 2 * 3 + 1 = 7.
            given.push_back(a->child(r.Row * k.g.ColCount() + r.Col));
            ASSERT_NE(given.back(), nullptr) << k.what;
            // Reading the name is what makes the cell count as read; its text is not checked here.
            given.back()->text(QAccessible::Name);
        }
        // Cleared so that only the events of this change are counted.
        On->Events.clear();
        k.change();

        std::vector<TChange> tableChanges;
        // Every table notice must come from the grid being changed and be a DataChanged; the
        // ranges are compared in the order they came.
        for (const auto &e : On->Of(QAccessible::TableModelChanged)) {
            EXPECT_EQ(e.Object, &k.g) << k.what;
            EXPECT_EQ(e.ModelChange, int(QAccessibleTableModelChangeEvent::DataChanged)) << k.what;
            tableChanges.push_back({e.FirstColumn, e.FirstRow, e.LastColumn, e.LastRow});
        }
        // Stops the case before indexing past the shorter list.
        ASSERT_EQ(tableChanges.size(), k.tableChanges.size()) << k.what;
        for (std::size_t i = 0; i < tableChanges.size(); ++i) {
            const TChange &x = tableChanges[i], &y = k.tableChanges[i];
            EXPECT_EQ(std::tie(x.FirstCol, x.FirstRow, x.LastCol, x.LastRow),
                      std::tie(y.FirstCol, y.FirstRow, y.LastCol, y.LastRow))
                << k.what;
        }
        const auto names = On->Of(QAccessible::NameChanged);
        ASSERT_EQ(names.size(), k.named.size()) << k.what;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const TRead &n = k.named[i];
            // The notice must carry the very interface the grid hands out for that cell, and the
            // cell's text after the change.
            EXPECT_EQ(names[i].Interface, a->child(n.Row * k.g.ColCount() + n.Col)) << k.what << " " << i;
            EXPECT_EQ(names[i].Name, k.g.Cells(n.Col, n.Row)) << k.what << " " << i;
        }
    }

    // Nobody listening: nothing is told, and no cell's interface is made for it.
    TAccessibilityOn::SetListening(false);
    On->Events.clear();
    // Both kinds of change are made, a grid's own cell and a full model range, so neither path may
    // send anything.
    own.SetCells(1, 2, QStringLiteral("quiet"));
    model.Fill(0, 1022, QStringLiteral("quiet"));
    EXPECT_TRUE(On->Events.empty());
}

namespace {
// The name a reader gets for the widget; it relies on the widget having an interface.
QString NameOf(QWidget *W) {
    return QAccessible::queryAccessibleInterface(W)->text(QAccessible::Name);
}
} // namespace

TEST(AccessibleNames, EditsComboAndSpinBoxesAreNamedByTheLabelTheirFormPlacesForThem) {
    // Each case: a group box with its controls at their design places, the labels first.
    struct TLab {
        // Only left and top are set, so each label's size comes from its caption.
        int x, y;
        const char *text;
        bool hidden;
    };
    enum TKind { Edit, Combo, Spin };
    struct Case {
        const char *what;
        std::vector<TLab> labels;
        TKind kind;
        QRect place;
        const char *name;               // the name a reader says
        std::vector<QRect> before = {}; // edits that come first on its row
    };
    // The nearest label to the left wins (x 80 over x 12 for an edit at 150); a label with an edit
    // between it and the control names that edit instead; another row, a far one, a hidden or an
    // empty label leave the group box caption as the name.
    const std::vector<Case> cases = {
        {"a label on its left", {{12, 18, "Имя блока:", false}}, Edit, {130, 14, 260, 22}, "Имя блока:"},
        {"a label above",
         {{330, 24, "Объединение в цифровом режиме:", false}},
         Combo,
         {330, 44, 250, 22},
         "Объединение в цифровом режиме:"},
        {"the label on its left before the one above",
         {{150, 0, "Сверху", false}, {12, 22, "Слева", false}},
         Spin,
         {150, 18, 60, 22},
         "Слева"},
        {"the nearest label on its left",
         {{12, 22, "Дальний", false}, {80, 22, "Ближний", false}},
         Edit,
         {150, 18, 60, 22},
         "Ближний"},
        {"one label for a row of edits, the last",
         {{8, 22, "Маршрут, данные, КС:", false}},
         Edit,
         {538, 18, 40, 22},
         "Маршрут, данные, КС:",
         {{164, 18, 110, 22}, {274, 18, 260, 22}}},
        {"a label before an edit of its own",
         {{8, 22, "Первое:", false}, {470, 22, "Второе:", false}},
         Edit,
         {538, 18, 40, 22},
         "Второе:",
         {{164, 18, 110, 22}}},
        {"a caption running on past it",
         {{10, 22, "Адрес                     в дампе", false}},
         Edit,
         {60, 18, 40, 22},
         "Адрес                     в дампе"},
        {"a label above, one on its row naming an edit of its own",
         {{10, 50, "Уровень АЦП приёмника, дБ", false}, {330, 24, "Объединение в цифровом режиме:", false}},
         Combo,
         {330, 44, 250, 22},
         "Объединение в цифровом режиме:",
         {{220, 46, 70, 22}}},
        {"a label on another row", {{12, 80, "Ниже", false}}, Edit, {150, 18, 60, 22}, "Общее"},
        {"a label too far away", {{12, 22, "Далеко", false}}, Edit, {400, 18, 60, 22}, "Общее"},
        {"a hidden label", {{12, 22, "Скрытая", true}}, Edit, {150, 18, 60, 22}, "Общее"},
        {"an empty label", {{12, 22, "", false}}, Edit, {150, 18, 60, 22}, "Общее"},
    };
    for (const Case &k : cases) {
        QWidget form;
        form.resize(700, 200);
        TGroupBox box(&form);
        box.SetBounds(0, 0, 690, 190);
        // The fallback name the last four cases expect.
        box.SetCaption(QStringLiteral("Общее"));
        for (const TLab &l : k.labels) {
            auto *t = new TLabel(&box);
            t->SetCaption(QString::fromUtf8(l.text));
            t->SetLeft(l.x);
            t->SetTop(l.y);
            t->SetVisible(!l.hidden);
        }
        // The cast below assumes that each of the three kinds is a TControl.
        QWidget *c = k.kind == Edit    ? static_cast<QWidget *>(new TEdit(&box))
                     : k.kind == Combo ? static_cast<QWidget *>(new TComboBox(&box))
                                       : static_cast<QWidget *>(new TSpinEdit(&box));
        dynamic_cast<TControl *>(c)->SetBounds(k.place.x(), k.place.y(), k.place.width(), k.place.height());
        // Extra edits are made after the control but placed before it on its row, to check which
        // edit a label belongs to.
        for (const QRect &b : k.before)
            (new TEdit(&box))->SetBounds(b.x(), b.y(), b.width(), b.height());
        form.show();
        EXPECT_EQ(NameOf(c), QString::fromUtf8(k.name)) << k.what;
        // With items, a combo box is named by its text; its label is the one it is labelled by.
        if (k.kind == Combo && QString::fromUtf8(k.name) != QStringLiteral("Общее")) {
            auto *combo = static_cast<TComboBox *>(c);
            combo->SetItems({QStringLiteral("нет"), QStringLiteral("ВЧ-канал 1 и 2")});
            combo->SetItemIndex(1);
            QString by;
            // Only relations whose object is a QLabel count; if there are several, the last one
            // found wins.
            for (const auto &[label, rel] :
                 QAccessible::queryAccessibleInterface(c)->relations(QAccessible::Label))
                if (qobject_cast<QLabel *>(label->object())) by = label->text(QAccessible::Name);
            EXPECT_EQ(by, QString::fromUtf8(k.name)) << k.what;
        }
    }
}

TEST(AccessibleNames, ALabelsNewTextRenamesItsControlAndAFormsOwnNameStays) {
    QWidget form;
    TLabel mac(&form);
    // Same row as edit and to its left, so it names edit; other names nothing because named has
    // its own accessible name.
    mac.SetCaption(QStringLiteral("MAC     02E5B403"));
    mac.SetLeft(12);
    mac.SetTop(18);
    TEdit edit(&form);
    edit.SetBounds(150, 14, 60, 22);
    TLabel other(&form);
    other.SetCaption(QStringLiteral("Шлюз"));
    other.SetLeft(12);
    other.SetTop(50);
    TEdit named(&form);
    named.SetBounds(150, 46, 60, 22);
    named.setAccessibleName(QStringLiteral("Своё"));
    form.show();
    EXPECT_EQ(NameOf(&edit), QStringLiteral("MAC     02E5B403"));
    // The new caption must reach edit's name at once, without showing the form again.
    mac.SetCaption(QStringLiteral("MAC     02E5B4FF"));
    EXPECT_EQ(NameOf(&edit), QStringLiteral("MAC     02E5B4FF"));
    EXPECT_EQ(NameOf(&named), QStringLiteral("Своё"));
    // Moved away from its label: it shows again without that name.
    form.hide();
    // Hidden and shown again so the name is looked up anew; the check only asks that the old
    // label's name is gone.
    edit.SetTop(120);
    form.show();
    EXPECT_NE(NameOf(&edit), QStringLiteral("MAC     02E5B4FF"));
}

TEST(AccessibleNames, HintsReadAsPlainTextAndNameTheButtonsThatShowNoText) {
    // The hints as the forms write them, CR between lines.
    struct Case {
        const char *what;
        const char *caption;
        const char *hint;
        const char *name;
        const char *description;
        const char *bare; // the name once the caption is taken away
    };
    // A glyph alone is named by the hint's first line, and its description is the whole hint with
    // CR turned into LF; with a caption the name is the caption, CR LF becomes one LF, and "&" and
    // "<x>" stay plain text.
    const std::vector<Case> cases = {
        {"a glyph alone", "",
         "Текущий режим: администратор.\rНажмите для выхода из режима администратора.\r"
         "Для смены пароля кликните с зажатой клавишей <shift>",
         "Текущий режим: администратор.",
         "Текущий режим: администратор.\nНажмите для выхода из режима администратора.\n"
         "Для смены пароля кликните с зажатой клавишей <shift>",
         "Текущий режим: администратор."},
        {"a glyph alone, a hint of one line", "", "О программе", "О программе", "О программе", "О программе"},
        {"a caption", "Чтение", "Читать  a & b\r\n<x>", "Чтение", "Читать  a & b\n<x>", "Читать  a & b"},
        {"neither", "", "", "", "", ""},
    };
    QWidget form;
    for (const Case &k : cases) {
        // A fresh speed button and push button for each case; both must give the same name and
        // description.
        TSpeedButton speed(&form);
        TButton push(&form);
        for (TControl *b : std::initializer_list<TControl *>{&speed, &push}) {
            b->SetCaption(QString::fromUtf8(k.caption));
            b->SetHint(QString::fromUtf8(k.hint));
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b->Widget());
            EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(k.name)) << k.what;
            EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(k.description)) << k.what;
            // The tip itself shows the hint as before.
            if (*k.hint) {
                // The tip stays rich text starting with "<p"; only the name and description are
                // plain.
                EXPECT_TRUE(b->Widget()->toolTip().startsWith(QStringLiteral("<p"))) << k.what;
            }
        }
        // A caption given later is the name; taken away again, the hint is.
        speed.SetCaption(QStringLiteral("Запись"));
        EXPECT_EQ(NameOf(&speed), QStringLiteral("Запись")) << k.what;
        speed.SetCaption(QString());
        EXPECT_EQ(NameOf(&speed), QString::fromUtf8(k.bare)) << k.what;
    }
    // A hint that is not shown describes nothing.
    TEdit e(&form);
    e.SetHint(QStringLiteral("Подсказка"));
    // With the hint not shown, the description must be empty even though a hint is set.
    e.SetShowHint(false);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&e)->text(QAccessible::Description), QString());
}
