/*
 * Resizes a sibling control by dragging a thin bar. On each press or DragBy call, the target is
 * looked up again among the parent's children: a visible aligned control with the same alignment
 * whose edge touches the splitter's own. A mouse drag records the pointer position and the
 * target's size at the press. Each move then resizes from those starting values instead of adding
 * small steps. Resize floors the size at the minimum and lets the can-resize handler change or
 * refuse it. The moved handler runs on release after a drag, or after a successful DragBy.
 */
#include "Splitter.h"

TSplitter::TSplitter(QWidget *parent) : TControlT<QWidget>(parent) {
    resize(3, 100);
    SetAlign(alLeft);
    Created();
}

QWidget *TSplitter::ResizedControl() const {
    QWidget *p = parentWidget();
    if (!p) return nullptr;
    const QRect me = geometry();
    for (QObject *o : p->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        auto *c = dynamic_cast<TControl *>(w);
        // Only a shown sibling that is a TControl with the same alignment can be resized; plain
        // widgets and differently aligned controls are passed over.
        if (!w || w == this || w->isHidden() || !c || c->Align() != Align()) continue;
        const QRect g = w->geometry();
        switch (Align()) {
        case alLeft:
            // QRect::right() is left plus width minus one, so touching means that plus one equals
            // the splitter's left edge. For example, a sibling at x 0 of width 100 has right 99
            // and touches a splitter at x 100.
            if (g.right() + 1 == me.left()) return w;
            break;
        case alRight:
            if (g.left() == me.right() + 1) return w;
            break;
        case alTop:
            if (g.bottom() + 1 == me.top()) return w;
            break;
        case alBottom:
            if (g.top() == me.bottom() + 1) return w;
            break;
        default:
            break;
        }
    }
    return nullptr;
}

bool TSplitter::Resize(int NewSize) {
    if (!FTarget) return false;
    // The minimum is applied before the handler runs, so whatever size the handler leaves is used
    // as given.
    int size = qMax(NewSize, FMinSize);
    bool accept = true;
    if (OnCanResize) OnCanResize(this, size, accept);
    if (!accept) return false;
    // Setting width or height needs the TControl interface; a left or right bar changes width, a
    // top or bottom bar changes height.
    auto *c = dynamic_cast<TControl *>(FTarget.data());
    if (!c) return false;
    if (Vertical())
        c->SetWidth(size);
    else
        c->SetHeight(size);
    return true;
}

void TSplitter::DragBy(int Delta) {
    FTarget = ResizedControl();
    if (!FTarget) return;
    const int size = Vertical() ? FTarget->width() : FTarget->height();
    // For left or top alignment the target lies before the bar, so moving right or down grows it;
    // otherwise the delta is negated. For example, a right-aligned target 200 wide dragged by +10
    // becomes 190.
    const bool grows = Align() == alLeft || Align() == alTop;
    if (Resize(size + (grows ? Delta : -Delta)) && OnMoved) OnMoved(this);
}

void TSplitter::mousePressEvent(QMouseEvent *e) {
    TControlT<QWidget>::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    FTarget = ResizedControl();
    if (!FTarget) return;
    FDragging = true;
    const QPoint g = e->globalPosition().toPoint();
    // Global coordinates stay fixed even if the splitter itself moves while its target changes
    // size.
    FStartPos = Vertical() ? g.x() : g.y();
    FStartSize = Vertical() ? FTarget->width() : FTarget->height();
}

void TSplitter::mouseMoveEvent(QMouseEvent *e) {
    TControlT<QWidget>::mouseMoveEvent(e);
    if (!FDragging) {
        // Without a drag the move only sets the split cursor matching the bar's direction.
        setCursor(Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
        return;
    }
    const QPoint g = e->globalPosition().toPoint();
    // Each move is measured from the press. For example, a press at y 300 on a top-aligned target
    // 120 high, moved to y 330, asks for 150.
    const int d = (Vertical() ? g.x() : g.y()) - FStartPos;
    const bool grows = Align() == alLeft || Align() == alTop;
    Resize(FStartSize + (grows ? d : -d));
}

void TSplitter::mouseReleaseEvent(QMouseEvent *e) {
    // The moved handler runs only when the press found a target and started a drag.
    const bool was = FDragging;
    FDragging = false;
    TControlT<QWidget>::mouseReleaseEvent(e);
    if (was && OnMoved) OnMoved(this);
}
