// The layout check on small forms: each fault it looks for is found where a form has it, and
// what only looks like one (a text drawn anew, a figure drawn in two parts, a row scrolled half
// out of view, controls stacked on purpose) is not.
#include "LayoutCheck.h"
#include "controls/Gauge.h"
#include "controls/Panels.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Each case builds a fresh form: a 400 by 300 top widget and an empty set of rules. Controls made
// in one case never reach the next case's check.
struct TForm {
    std::unique_ptr<QWidget> Top = std::make_unique<QWidget>();
    TLayoutRules Rules;
    TForm() { Top->resize(400, 300); }
};

// Only the caption and the top-left corner are set; the label's size is left to the label itself.
TLabel *Label(QWidget *Parent, const QString &Text, int X, int Y) {
    auto *l = new TLabel(Parent);
    l->SetCaption(Text);
    l->SetLeft(X);
    l->SetTop(Y);
    return l;
}

// Makes any control type whose constructor takes a parent and which has SetBounds, then places it
// at X, Y with size W by H.
template <class T> T *At(QWidget *Parent, int X, int Y, int W, int H) {
    auto *c = new T(Parent);
    c->SetBounds(X, Y, W, H);
    return c;
}

// A journal-like grid whose draw handler writes each cell's text at its corner, bold in row 1.
TStringGrid *Grid(QWidget *Parent, const QString &Text, int Rows = 3) {
    // The height gives room for four rows of 18 pixels plus 3. With 40 rows the grid scrolls, and
    // the row at its foot shows only in part.
    auto *g = At<TStringGrid>(Parent, 0, 0, 200, 18 * 4 + 3);
    g->SetColCount(2);
    g->SetRowCount(Rows);
    g->SetFixedCols(0);
    g->SetDefaultRowHeight(18);
    g->SetScrollBars(ssVertical);
    // Column 0 is 60 pixels wide. The bold text of row 1 is expected to pass its edge with "VT53
    // (к.2)", but not with "ZK71".
    g->SetColWidths(0, 60);
    for (int r = 0; r < Rows; ++r)
        g->SetCells(0, r, Text);
    // Text is drawn by this handler and not by the grid, so the check must measure what was
    // painted. The handler fills the cell first, then puts the baseline one ascent below the
    // cell's top.
    g->OnDrawCell = [g](QObject *, int C, int R, const QRect &Rect, TGridDrawState, QPainter &P) {
        QFont f = P.font();
        f.setBold(R == 1);
        P.setFont(f);
        P.fillRect(Rect, P.brush());
        P.drawText(QPoint(Rect.left(), Rect.top() + QFontMetrics(f).ascent()), g->Cells(C, R));
    };
    return g;
}
} // namespace

TEST(LayoutCheck, FindsWhatHidesTextAndNothingElse) {
    const struct {
        const char *Name;
        std::function<void(TForm &)> Build;
        // With a fault given, the joined report must contain it as a substring. With nullptr, the
        // report must be empty.
        const char *Fault; // nullptr: none
    } cases[] = {
        {"buttons over each other",
         [](TForm &f) {
             At<TButton>(f.Top.get(), 10, 10, 80, 24)->SetCaption(QStringLiteral("A"));
             At<TButton>(f.Top.get(), 60, 10, 80, 24)->SetCaption(QStringLiteral("B"));
         },
         "overlap"},
        {"buttons stacked on purpose",
         [](TForm &f) {
             auto *a = At<TButton>(f.Top.get(), 10, 10, 80, 24);
             // The second button starts at y 33, on the last pixel row of the first (10 + 24 - 1).
             // Stack declares that shared row intended.
             f.Rules.Stack(a, At<TButton>(f.Top.get(), 10, 33, 80, 24));
         },
         nullptr},
        {"an edit in a gap of its label",
         [](TForm &f) {
             // Forty spaces separate "A:" from "B:". The edit, from x 30 to 70, is meant to sit in
             // that blank stretch of the caption.
             TLabel *l =
                 Label(f.Top.get(), QStringLiteral("A:") + QString(40, u' ') + QStringLiteral("B:"), 10, 10);
             f.Rules.Stack(l, At<TEdit>(f.Top.get(), 30, 6, 40, 22));
         },
         nullptr},
        {"an edit over the words of its label",
         [](TForm &f) {
             // Here only three spaces separate the words, so the edit, from x 40 to 100, lies over
             // the second word. The expected report names that word.
             TLabel *l = Label(f.Top.get(), QStringLiteral("Адрес:   длина:"), 10, 10);
             f.Rules.Stack(l, At<TEdit>(f.Top.get(), 40, 6, 60, 22));
         },
         "\"длина:\" lies under"},
        {"a button that stands for the caption under it",
         [](TForm &f) {
             TLabel *l = Label(f.Top.get(), QStringLiteral("Caption"), 10, 10);
             // The button covers the whole caption, two pixels past it on the top and left. Cover
             // declares the button stands in for the label.
             f.Rules.Cover(l, At<TButton>(f.Top.get(), 8, 8, 100, 20));
         },
         nullptr},
        {"a label running out of its panel",
         [](TForm &f) {
             // The panel is 60 pixels wide, and the label starts 4 pixels inside it. Its caption
             // runs past the panel's right edge.
             Label(At<TPanel>(f.Top.get(), 10, 10, 60, 30), QStringLiteral("A label too long"), 4, 4);
         },
         "is cut"},
        {"a check box caption wider than the box",
         [](TForm &f) {
             At<TCheckBox>(f.Top.get(), 10, 10, 50, 20)->SetCaption(QStringLiteral("Включить PoE"));
         },
         "is cut"},
        {"a bold row cut by its column", [](TForm &f) { Grid(f.Top.get(), QStringLiteral("VT53 (к.2)")); },
         "is cut"},
        {"a grid whose texts fit, its last row half scrolled out",
         [](TForm &f) { Grid(f.Top.get(), QStringLiteral("ZK71"), 40); }, nullptr},
        {"a gauge's figure over its bar and beside it",
         [](TForm &f) { At<TGauge>(f.Top.get(), 10, 10, 200, 20)->SetProgress(50); }, nullptr},
        {"a disabled caption grey on grey",
         [](TForm &f) {
             // A plain Qt check box, not a layer control. It is disabled on a grey style-sheet
             // background.
             auto *c = new QCheckBox(QStringLiteral("Блок"), f.Top.get());
             c->setGeometry(10, 10, 80, 20);
             c->setEnabled(false);
             c->setStyleSheet(QStringLiteral("background: #c0c0c0"));
         },
         "contrast"},
        {"a rich tool tip wrapping its long line",
         [](TForm &f) {
             At<TButton>(f.Top.get(), 10, 10, 80, 24)
                 ->setToolTip(
                     QStringLiteral("<p>0,0..12,7 c шагом 0,1 и 12,8..38,2 с шагом 0,2 (ZK71 версии выше 9) "
                                    "0,0..12,7 c шагом 0,1 и 12,8..38,2 с шагом 0,2</p>"));
         },
         "lines for its 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TForm f;
        c.Build(f);
        // Faults from every control on the page come back as a list. Joining them lets one
        // substring test cover them all.
        const QString faults = PageFaults(QStringLiteral("form"), f.Top.get(), f.Rules).join(u'\n');
        if (c.Fault)
            EXPECT_TRUE(faults.contains(QString::fromUtf8(c.Fault))) << faults.toStdString();
        else
            EXPECT_EQ(faults, QString());
    }
}

// The control layer's own hints and colours pass the check: a hint shows its lines as written,
// however long and whatever numbers they hold, and a disabled caption on a colour of its own
// still reads.
TEST(LayoutCheck, HintsAndDisabledCaptionsOfTheControlLayer) {
    QWidget top;
    top.resize(300, 100);
    auto *b = At<TButton>(&top, 10, 10, 80, 24);
    // The hint's lines are split by carriage returns, one of them empty. The long lines must raise
    // no wrap fault.
    b->SetHint(QStringLiteral("Допустимые значения:\r0,0..25,4 c шагом 0,1 (ZK71 версии 1..8)\r"
                              "0,0..12,7 c шагом 0,1 и 12,8..38,2 с шагом 0,2 (ZK71 версии выше 9)\r\r"
                              "•Красный - выход за пределы;"));
    auto *e = At<TEdit>(&top, 100, 10, 80, 22);
    e->SetHint(QStringLiteral("Максимальная скорость приёмника, кбит/с"));
    // Each colour gets its own check box at the same bounds, checked on its own.
    for (const quint32 colour : {0xC0C0C0u, 0xD0D0D0u, 0x800000u}) {
        auto *c = At<TCheckBox>(&top, 10, 40, 80, 20);
        c->SetCaption(QStringLiteral("Блок"));
        c->SetColor(QColor::fromRgb(colour));
        c->SetEnabled(false);
        EXPECT_EQ(PageFaults(QStringLiteral("form"), &top).join(u'\n'), QString()) << colour;
        // Deleted before the next pass, or the next box would lie on this one.
        delete c;
    }
}
