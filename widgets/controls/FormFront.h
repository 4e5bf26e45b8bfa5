// Where a form opens and how far it may grow. A form that was minimised while it was open keeps
// that state after it closed, a window system may bring it back minimised at its next opening,
// and a window manager minimises the form's parent with it: the screen would stay empty under a
// modal form that runs a job. A form opens in front through TInFront, once the window system was
// asked to show it. FitInArea keeps a window that grows within the free area of its screen,
// TFitWhenFramed a window whose size was made to fit the screen, once its frame is known, and
// KeepOnScreen a dialog of a fixed size at each opening; CentreOverParent centres a dialog again
// whose opening changed its size after Qt had centred it.
#pragma once

#include <QDialog>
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

// A dialog that opens in front of its parent (OpenInFront). On X a window state changed before the
// window system was asked to show the window shows it at once, without the state hints a show
// gives it (the modal state among them): the state changes only after that request.
template <class Dialog = QDialog> class TInFront : public Dialog {
public:
    using Dialog::Dialog;
    void setVisible(bool Visible) override {
        const bool opening = Visible && !this->isVisible();
        Dialog::setVisible(Visible);
        if (opening) OpenInFront(this);
    }
};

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

// The margins the window system draws around Window: its own once it was framed, before that
// those of the window it belongs to, which the same window manager frames alike.
inline QMargins FrameMargins(const QWidget *Window) {
    for (const QWidget *w = Window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QRect client = w->geometry(), frame = w->frameGeometry();
        if (frame != client)
            return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom()};
    }
    return {};
}

// A top-level dialog centred over its parent window, as Qt places a dialog when it opens, by the
// size it has now; kept, frame and all, within the free area of its screen.
inline void CentreOverParent(QWidget *Dialog) {
    const QWidget *parent = Dialog->parentWidget() ? Dialog->parentWidget()->window() : nullptr;
    const QScreen *s = Dialog->screen();
    if (!parent || !s) return;
    const QRect over = parent->geometry();
    const QMargins frame = FrameMargins(Dialog);
    const QRect client(over.left() + over.width() / 2 - Dialog->width() / 2,
                       over.top() + over.height() / 2 - Dialog->height() / 2, Dialog->width(),
                       Dialog->height());
    const QRect fit = FitFramedInArea(client, frame, s->availableGeometry());
    Dialog->move(fit.topLeft() - QPoint(frame.left(), frame.top()));
    // Not a place of its own: the next opening is centred by Qt again.
    Dialog->setAttribute(Qt::WA_Moved, false);
}

// A dialog of the fixed size Design as it opens: cut where its frame is taller or wider than the
// free area of its screen, and moved to lie wholly in it.
inline void KeepOnScreen(QWidget *Dialog, QSize Design) {
    const QScreen *s = Dialog->screen();
    if (!s) return;
    const QMargins frame = FrameMargins(Dialog);
    const QRect client(Dialog->pos() + QPoint(frame.left(), frame.top()), Design);
    const QRect fit = FitFramedInArea(client, frame, s->availableGeometry());
    Dialog->setFixedSize(fit.size());
    if (fit.topLeft() == client.topLeft()) return;
    const bool placed = Dialog->testAttribute(Qt::WA_Moved);
    Dialog->move(fit.topLeft() - QPoint(frame.left(), frame.top()));
    Dialog->setAttribute(Qt::WA_Moved, placed);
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
