// Finds what an operator could not read in a window as it would show: controls lying over each
// other, texts cut by their control or by what holds it, texts under a control stacked above them,
// texts hardly set off from what lies behind them, and tool tips that break their lines elsewhere
// than the hint says. It walks the widget tree of the window and measures every text the controls
// draw with the font they draw it in, so it knows no control by name; controls that overlap by
// design are named by the caller.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct TLayoutRules {
    // Sibling controls that lie over each other by design. Their texts must still show: a text
    // under a control stacked above it is a fault, unless that control stands for the text.
    struct TStacked {
        const QWidget *A;
        const QWidget *B; // nullptr: A with any of its siblings
        bool BHidesA = false;
    };
    QList<TStacked> Stacked;
    void Stack(const QWidget *A, const QWidget *B = nullptr) { Stacked.append(TStacked{A, B, false}); }
    // Over lies on Under by design and shows what Under would.
    void Cover(const QWidget *Under, const QWidget *Over) { Stacked.append(TStacked{Under, Over, true}); }
};

// One line per fault of Top's widget tree as it shows when Top is shown: only the controls that
// would be visible count.
QStringList LayoutFaults(QWidget *Top, const TLayoutRules &Rules = {});

// One line per visible control of Top whose tool tip, shown, breaks a line that its text does not
// break.
QStringList ToolTipFaults(QWidget *Top);

// Both lists of faults, for a window's page named Where.
QStringList PageFaults(const QString &Where, QWidget *Top, const TLayoutRules &Rules = {});
