// The window manager's close of a window (its WM_DELETE_WINDOW message on X). Qt's X platform
// turns that message into a close event only on its own way through its queue of window system
// events, and drops it for a window that a modal dialog blocks: the operator's close of the main
// window during a job or under the about box came to nothing. TWindowClose takes the message off
// the X connection itself and closes the window through its own close handling, once for each
// message not yet served. A window that modal dialogs block closes after them: each dialog
// through its own close (which stops its job), and after the code that ran it has gone on; a
// dialog that refuses its close keeps it and the window open. Elsewhere than on X it does nothing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QApplication;

class TWindowClose : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TWindowClose(QApplication &App);
    ~TWindowClose() override;

    // A close asked by the window manager for Window, served at the next turn of the event loop.
    void Request(QWidget *Window);

protected:
    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *Result) override;

private:
    // A window to close and the modal dialog above it that was closed last: the depth of the
    // event loop that dialog was closed in, and since when.
    struct TPending {
        QPointer<QWidget> Window;
        QPointer<QWidget> Blocker;
        int BlockerLoop = 0;
        QElapsedTimer SinceBlocker;
    };

    void Schedule(int DelayMs);
    void Serve();
    // False while the request must wait.
    bool ServeOne(TPending &P);
    QWidget *TopLevelOf(quint32 XWindow) const;

    QApplication &App;
    quint32 WmProtocols = 0;
    quint32 WmDeleteWindow = 0;
    bool Installed = false;
    bool Scheduled = false;
    QList<TPending> Pending;
};

// Whether Window is kept from input by the modal widget Modal: every window is, but Modal
// itself and the windows that Modal owns.
bool BlockedByModal(const QWidget *Window, const QWidget *Modal);
