#include "WindowClose.h"

#include <QApplication>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// How long a close waits, once the dialog above its window has closed, for the event loop that
// dialog ran in to end; a dialog shown modally without a loop of its own never ends one.
constexpr qint64 LoopEndWaitMs = 1000;
// How often a waiting close looks again.
constexpr int RetryMs = 20;

xcb_atom_t InternAtom(xcb_connection_t *C, const char *Name, quint16 Length) {
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(C, xcb_intern_atom(C, 1, Length, Name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Modal owns Window when Window is Modal or lies on a window whose owner chain leads to Modal.
bool Owns(const QWidget *Modal, const QWidget *Window) {
    for (const QWidget *w = Window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == Modal) return true;
    return false;
}

} // namespace

bool BlockedByModal(const QWidget *Window, const QWidget *Modal) {
    if (!Window || !Modal || Owns(Modal, Window)) return false;
    // A window-modal dialog holds only the windows it lies on.
    if (Modal->windowModality() == Qt::WindowModal) return Owns(Window, Modal);
    return true;
}

TWindowClose::TWindowClose(QApplication &app) : App(app) {
    const auto *x11 = App.nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    static constexpr char Protocols[] = "WM_PROTOCOLS";
    static constexpr char Delete[] = "WM_DELETE_WINDOW";
    WmProtocols = InternAtom(c, Protocols, sizeof Protocols - 1);
    WmDeleteWindow = InternAtom(c, Delete, sizeof Delete - 1);
    if (WmProtocols == XCB_ATOM_NONE || WmDeleteWindow == XCB_ATOM_NONE) return;
    App.installNativeEventFilter(this);
    Installed = true;
}

TWindowClose::~TWindowClose() {
    if (Installed) App.removeNativeEventFilter(this);
}

bool TWindowClose::nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *) {
    if (EventType != "xcb_generic_event_t" || !Message) return false;
    const auto *e = static_cast<const xcb_generic_event_t *>(Message);
    if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto *m = static_cast<const xcb_client_message_event_t *>(Message);
    if (m->format != 32 || m->type != WmProtocols || m->data.data32[0] != WmDeleteWindow) return false;
    QWidget *w = TopLevelOf(m->window);
    if (!w) return false;
    // Taken here, so that Qt does not close it a second time.
    Request(w);
    return true;
}

QWidget *TWindowClose::TopLevelOf(quint32 XWindow) const {
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->internalWinId() != 0 && quint32(w->internalWinId()) == XWindow) return w;
    return nullptr;
}

void TWindowClose::Request(QWidget *Window) {
    if (!Window) return;
    Window = Window->window();
    // A close already waiting for this window serves this one too.
    for (const TPending &p : std::as_const(Pending))
        if (p.Window == Window) return;
    TPending p;
    p.Window = Window;
    Pending.append(p);
    Schedule(0);
}

void TWindowClose::Schedule(int DelayMs) {
    if (Scheduled) return;
    Scheduled = true;
    QTimer::singleShot(DelayMs, this, [this] {
        Scheduled = false;
        Serve();
    });
}

void TWindowClose::Serve() {
    // A close runs the window's own handlers, which may open dialogs with loops of their own and
    // bring this back: each request leaves the list while it is served.
    bool waiting = false;
    for (qsizetype n = Pending.size(); n > 0 && !Pending.isEmpty(); --n) {
        TPending p = Pending.takeFirst();
        if (!ServeOne(p)) {
            Pending.append(p);
            waiting = true;
        }
    }
    if (waiting) Schedule(RetryMs);
}

bool TWindowClose::ServeOne(TPending &P) {
    QWidget *w = P.Window;
    if (!w || !w->isVisible()) return true;
    const int loop = QThread::currentThread()->loopLevel();
    if (QWidget *modal = QApplication::activeModalWidget(); modal && BlockedByModal(w, modal)) {
        P.Blocker = modal;
        P.BlockerLoop = loop;
        P.SinceBlocker.start();
        // A dialog that refuses its close keeps the window open too.
        modal->close();
        return modal->isVisible();
    }
    // The code that ran the closed dialog goes on once the dialog's loop has ended, and may
    // still use its window: the window closes after it.
    if (P.SinceBlocker.isValid() && loop >= P.BlockerLoop && P.SinceBlocker.elapsed() < LoopEndWaitMs)
        return false;
    w->close();
    return true;
}
