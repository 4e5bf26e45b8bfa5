// The main window as assistive technology reads it: the log view's text, the status bar's panels
// and the modem journal's grid give what the window shows, read through Qt's accessibility from
// the window down, as a screen reader walks it.
#include "MainFixture.h"
#include "ZKLogBytes.h"
#include "test_locale.h"
#include "widgets/AccessibilityOn.h"
#include "widgets/Watchdog.h"

#include "controls/Memo.h"
#include "controls/StatusBar.h"
#include "controls/StringGrid.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

namespace {
class MainAccessible : public MainTest {
protected:
    void SetUp() override {
        if (!TAccessibilityOn::Available()) GTEST_SKIP() << "the platform has no accessibility";
        On = std::make_unique<TAccessibilityOn>();
    }
    void TearDown() override { On.reset(); }
    // The interface of O found from the window's down through the children.
    QAccessibleInterface *Find(QObject *O) const {
        std::vector<QAccessibleInterface *> open{QAccessible::queryAccessibleInterface(F)};
        while (!open.empty()) {
            QAccessibleInterface *a = open.back();
            open.pop_back();
            if (a->object() == O) return a;
            // The cells of a table are no widgets.
            if (a->tableInterface()) continue;
            for (int i = 0; i < a->childCount(); ++i)
                if (QAccessibleInterface *c = a->child(i)) open.push_back(c);
        }
        return nullptr;
    }

    ScopedLocale Locale{ScopedLocale::Comma()};
    std::unique_ptr<TAccessibilityOn> On;
};
} // namespace

TEST_F(MainAccessible, LogStatusBarAndJournalReadAsShown) {
    SelectRootModem();
    ZK("010b03");
    F->SetDebugMode(true); // every request and answer a log line
    F->resize(1008, 735);
    F->ZKPanel->TabsZK->setCurrentWidget(F->ZKPanel->TabZK_Log);
    ZK(ZKAnswerHex(4095, 40));
    F->show();
    QCoreApplication::processEvents();

    // The log, also after its cap dropped the oldest lines.
    QAccessibleInterface *log = Find(F->Memolog);
    ASSERT_NE(log, nullptr);
    ASSERT_NE(log->textInterface(), nullptr);
    ASSERT_GT(F->Memolog->LineCount(), 4);
    const int kept = F->Memolog->LineCount() - 2;
    F->Memolog->SetMaxLines(kept);
    F->SetDebugMode(false);
    F->SetDebugMode(true);
    EXPECT_EQ(F->Memolog->LineCount(), kept);
    QAccessibleTextInterface *t = log->textInterface();
    EXPECT_EQ(t->text(0, t->characterCount()), F->Memolog->Text());
    const int last = F->Memolog->LineCount() - 1;
    int s = -1, e = -1;
    EXPECT_EQ(t->textAtOffset(int(F->Memolog->LineStart(last)), QAccessible::LineBoundary, &s, &e),
              F->Memolog->Line(last));
    // The notices of a turn of the event loop go out at its end.
    QCoreApplication::processEvents();
    EXPECT_FALSE(On->Of(QAccessible::TextInserted).empty());
    EXPECT_FALSE(On->Of(QAccessible::TextRemoved).empty());

    // The status bar's panels.
    QAccessibleInterface *bar = Find(F->StatusPan);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->childCount(), F->StatusPan->PanelCount());
    bool any = false;
    for (int i = 0; i < F->StatusPan->PanelCount(); ++i) {
        EXPECT_EQ(bar->child(i)->text(QAccessible::Name), F->StatusPan->Panel(i).Text);
        any = any || !F->StatusPan->Panel(i).Text.isEmpty();
    }
    EXPECT_TRUE(any);

    // The journal: its header and every row's cells, the selected row the grid's current one.
    TStringGrid *grid = F->ZKPanel->TabZK_Log->ZKLog;
    QAccessibleInterface *g = Find(grid);
    ASSERT_NE(g, nullptr);
    QAccessibleTableInterface *table = g->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 40);
    ASSERT_EQ(table->columnCount(), grid->ColCount());
    for (int c = 0; c < table->columnCount(); ++c) {
        EXPECT_EQ(
            table->cellAt(0, c)->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
            grid->Cells(c, 0));
        for (int r = 0; r < table->rowCount(); ++r)
            EXPECT_EQ(table->cellAt(r, c)->text(QAccessible::Name), grid->Cells(c, r + 1)) << r << "," << c;
    }
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral(" Время"));
    EXPECT_EQ(table->selectedRows(), QList<int>{grid->Row() - 1});
}

// A screen reader's "say word" and the like come back from every text of the window: the log,
// whose every line begins with its time in brackets, at its start, in its middle, at its end
// and at the caret, and every edit and spin box at its start and end.
TEST_F(MainAccessible, EveryTextOfTheWindowAnswersForItsUnits) {
    SelectRootModem();
    ZK("010b03");
    F->SetDebugMode(true);
    F->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(F->Memolog->Text().startsWith(u'['));
    TWatchdog watchdog;
    const std::pair<QAccessible::TextBoundaryType, const char *> units[] = {
        {QAccessible::CharBoundary, "char"},
        {QAccessible::WordBoundary, "word"},
        {QAccessible::SentenceBoundary, "sentence"},
        {QAccessible::LineBoundary, "line"},
    };
    std::vector<std::pair<std::string, QObject *>> texts = {{"the log", F->Memolog}};
    for (QLineEdit *e : F->findChildren<QLineEdit *>())
        texts.push_back({"the edit " + e->objectName().toStdString(), e});
    for (QAbstractSpinBox *b : F->findChildren<QAbstractSpinBox *>())
        texts.push_back({"the spin box " + b->objectName().toStdString(), b});
    ASSERT_GT(texts.size(), 3u);
    int asked = 0;
    for (const auto &[what, object] : texts) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(object);
        QAccessibleTextInterface *t = a ? a->textInterface() : nullptr;
        // The edit inside a spin box is no element of its own: the spin box carries its text.
        if (!t) continue;
        const int n = t->characterCount();
        for (const int o : {0, n / 2, n, -1, -2})
            for (const auto &[unit, name] : units) {
                watchdog.Arm(what + ": the " + name + " at " + std::to_string(o));
                int s = 0, e = 0;
                const QString got = t->textAtOffset(o, unit, &s, &e);
                const int place = o == -1 ? n : o == -2 ? t->cursorPosition() : o;
                if (n > 0 && (place < n || unit != QAccessible::CharBoundary)) {
                    EXPECT_FALSE(got.isEmpty()) << what << " " << name << " at " << o;
                    EXPECT_LE(0, s) << what;
                    EXPECT_LE(e, n) << what;
                }
                ++asked;
            }
    }
    EXPECT_GT(asked, 40);
    // Still running.
    F->Memolog->AddLine(QStringLiteral("[00:00:00] after"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(F->Memolog->Text().endsWith(QStringLiteral("after")));
}
