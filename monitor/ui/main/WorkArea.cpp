#include "WorkArea.h"

#include <QApplication>

TWorkArea::TWorkArea(QWidget *Window, QSize Design) : QScrollArea(Window) {
    setObjectName(QStringLiteral("WorkArea"));
    setFrameShape(QFrame::NoFrame);
    // Not a stop of its own in the tab order: the controls are.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("WorkClient"));
    client->setMinimumSize(Design);
    client->resize(Design);
    setWidget(client);
    connect(qApp, &QApplication::focusChanged, this, &TWorkArea::FocusChanged);
}

void TWorkArea::FocusChanged(QWidget *Old, QWidget *Now) {
    // A click focuses a control the operator sees, and a window that becomes active again gives the
    // focus back where it was (from no widget): the view stays where the operator put it.
    if (!Old || !Now || QApplication::mouseButtons() != Qt::NoButton || !Client()->isAncestorOf(Now)) return;
    ensureWidgetVisible(Now);
}
