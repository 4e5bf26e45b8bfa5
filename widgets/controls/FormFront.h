// Where a form opens and how far it may grow. A form that was minimised while it was open keeps
// that state after it closed, a window system may bring it back minimised at its next opening,
// and a window manager minimises the form's parent with it: the screen would stay empty under a
// modal form that runs a job. A form calls OpenInFront from the show that opens it (see
// FormOpening.h). FitInArea keeps a window that grows within the free area of its screen, and
// TFitWhenFramed a window whose size was made to fit the screen, once its frame is known.
#pragma once

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

// The client rectangle Client moved, and cut where its frame (the margins the window system draws
// around it) is larger than Area, so that the frame lies wholly in Area.
inline QRect FitFramedInArea(const QRect &Client, const QMargins &Frame, const QRect &Area) {
    if (Area.isEmpty()) return Client;
    return FitInArea(Client.marginsAdded(Frame), Area).marginsRemoved(Frame);
}

// Fits a top-level window, frame and all, into the free area of its screen at its first exposure
// after this call, when the window system has framed it: before that its frame is not known.
class TFitWhenFramed : public QObject {
public:
    static void Install(QWidget *Window) { Window->installEventFilter(new TFitWhenFramed(Window)); }

protected:
    bool eventFilter(QObject *O, QEvent *E) override {
        if (O == Win && E->type() == QEvent::Show && Win->windowHandle())
            Win->windowHandle()->installEventFilter(this);
        else if (O != Win && E->type() == QEvent::Expose && Win->windowHandle() &&
                 Win->windowHandle()->isExposed()) {
            // After the exposure has been painted, once.
            O->removeEventFilter(this);
            Win->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                Fit();
                deleteLater();
            });
        }
        return false;
    }

private:
    explicit TFitWhenFramed(QWidget *Window) : QObject(Window), Win(Window) {}
    void Fit() {
        const QScreen *s = Win->screen();
        if (!s) return;
        const QRect client = Win->geometry();
        const QRect frame = Win->frameGeometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        const QRect fit = FitFramedInArea(client, margins, s->availableGeometry());
        if (fit == client) return;
        Win->resize(fit.size());
        Win->move(fit.topLeft() - QPoint(margins.left(), margins.top()));
    }
    QWidget *Win;
};
