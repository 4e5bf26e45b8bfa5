#include "WorkArea.h"

#include <QApplication>
#include <QRect>
#include <QScrollBar>

namespace {
// Room kept beside a control scrolled into view, so that its label shows with it.
constexpr int Margin = 50;

// Scrolls Bar so that the span Lo..Lo+Len of the client lies within a view of Len View, with as
// much of the margin as fits; a span longer than the view shows its start.
void Reveal(QScrollBar *Bar, int Lo, int Len, int View) {
    const int margin = qBound(0, (View - Len) / 2, Margin);
    int v = Bar->value();
    if (Len > View || Lo - margin < v)
        v = Lo - margin;
    else if (Lo + Len + margin > v + View)
        v = Lo + Len + margin - View;
    Bar->setValue(v);
}
} // namespace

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

TWorkArea::~TWorkArea() {
    disconnect(qApp, &QApplication::focusChanged, this, &TWorkArea::FocusChanged);
}

bool TWorkArea::focusNextPrevChild(bool Next) {
    // Qt moves the focus on this way for Tab, and also when the focused control goes with a page
    // or panel that hides (a board selected): that is no step of the operator's, and the view
    // stays where it is.
    const QWidget *was = QApplication::focusWidget();
    Follow = !was || was->isVisibleTo(was->window());
    const bool moved = QWidget::focusNextPrevChild(Next);
    Follow = true;
    return moved;
}

void TWorkArea::FocusChanged(QWidget *Old, QWidget *Now) {
    // A click focuses a control the operator sees, and a window that becomes active again gives the
    // focus back where it was (from no widget): the view stays where the operator put it.
    if (!Follow || !Old || !Now || QApplication::mouseButtons() != Qt::NoButton ||
        !Client()->isAncestorOf(Now))
        return;
    // The whole control, not only its text cursor as Qt's own scrolling on Tab shows.
    const QRect r(Now->mapTo(Client(), QPoint(0, 0)), Now->size());
    Reveal(horizontalScrollBar(), r.left(), r.width(), viewport()->width());
    Reveal(verticalScrollBar(), r.top(), r.height(), viewport()->height());
}
