// Where a form opens and how far it may grow. A form that was minimised while it was open keeps
// that state after it closed, and the window system would bring it back minimised at its next
// opening, and a window manager minimises the form's parent with it: the screen would stay empty
// under a modal form that runs a job. A form calls OpenInFront from the show that opens it (see
// FormOpening.h). FitInArea keeps a window that grows within the free area of its screen.
#pragma once

#include <QRect>
#include <QWidget>

// The form in its normal state in front of its parent; the parent's windows leave the minimised
// state too and keep their others (a maximised main window stays maximised).
inline void OpenInFront(QWidget *Form) {
    for (QWidget *w = Form->parentWidget(); w; w = w->parentWidget()) {
        w = w->window();
        if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    }
    if (Form->isMinimized()) Form->setWindowState(Form->windowState() & ~Qt::WindowMinimized);
    Form->activateWindow();
}

// Frame moved, and where it is larger cut, so that it lies wholly in Area; nothing changes for a
// frame that lies in it already, or when Area is empty.
inline QRect FitInArea(QRect Frame, const QRect &Area) {
    if (Area.isEmpty()) return Frame;
    Frame.setWidth(qMin(Frame.width(), Area.width()));
    Frame.setHeight(qMin(Frame.height(), Area.height()));
    Frame.moveLeft(qBound(Area.left(), Frame.left(), Area.left() + Area.width() - Frame.width()));
    Frame.moveTop(qBound(Area.top(), Frame.top(), Area.top() + Area.height() - Frame.height()));
    return Frame;
}
