#include "Memo.h"

#include <QScrollBar>
#include <QTextBlock>

TMemo::TMemo(QWidget *parent) : TControlT<QPlainTextEdit>(parent) {
    setLineWrapMode(NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUndoRedoEnabled(false);
    resize(185, 89);
    Created();
}

void TMemo::AddLine(const QString &Line) {
    appendPlainText(Line);
}

int TMemo::LineCount() const {
    // An empty memo holds one empty block.
    return document()->isEmpty() ? 0 : document()->blockCount();
}

QString TMemo::Line(int I) const {
    return document()->findBlockByNumber(I).text();
}
