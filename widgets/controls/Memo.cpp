#include "Memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

TMemo::TMemo(QWidget *parent) : TControlT<QPlainTextEdit>(parent) {
    setLineWrapMode(NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUndoRedoEnabled(false);
    resize(185, 89);
    // Whether the view follows is kept apart from what is on screen: a memo collapsed to a pixel,
    // or not shown yet, still follows, and opens at its newest line.
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int V) { Following = V >= bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int Max) {
        if (Following) bar->setValue(Max);
    });
    Created();
}

void TMemo::AddLine(const QString &Line) {
    const bool follow = Following;
    appendPlainText(Line);
    QScrollBar *bar = verticalScrollBar();
    // Taken before the cut, which may clamp the value to the shorter range.
    const int top = bar->value();
    const int dropped = TrimToMaxChars();
    if (follow)
        bar->setValue(bar->maximum());
    else if (dropped > 0)
        bar->setValue(qMax(0, top - dropped));
    Following = follow || bar->value() >= bar->maximum();
}

void TMemo::Clear() {
    clear();
    Following = true;
}

void TMemo::showEvent(QShowEvent *E) {
    const bool follow = Following;
    TControlT<QPlainTextEdit>::showEvent(E);
    if (follow) {
        Following = true;
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
}

void TMemo::SetMaxChars(int V) {
    FMaxChars = qMax(0, V);
    TrimToMaxChars();
}

int TMemo::TrimToMaxChars() {
    QTextDocument *doc = document();
    // The document counts one more character than the text holds (its closing paragraph mark).
    if (FMaxChars <= 0 || doc->characterCount() - 1 <= FMaxChars) return 0;
    const int keep = FMaxChars - FMaxChars / 8;
    // The first line to keep is the one after the line that holds the cut.
    QTextBlock first = doc->findBlock(doc->characterCount() - 1 - keep).next();
    if (!first.isValid()) first = doc->lastBlock();
    const int dropped = first.blockNumber();
    if (dropped <= 0) return 0;
    QTextCursor c(doc);
    c.setPosition(first.position(), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    return dropped;
}

int TMemo::LineCount() const {
    // An empty memo holds one empty block.
    return document()->isEmpty() ? 0 : document()->blockCount();
}

QString TMemo::Line(int I) const {
    return document()->findBlockByNumber(I).text();
}
