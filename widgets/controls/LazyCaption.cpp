/*
 * Coalesces caption changes: SetText keeps the newest text and posts at most one queued Apply
 * while the label shows. A label that is hidden takes the text from the event filter at its next
 * show event.
 */
#include "LazyCaption.h"

#include <QEvent>

TLazyCaption::TLazyCaption(TLabel *L) : QObject(L), Label(L), Newest(L->Caption()) {
    Label->installEventFilter(this);
}

void TLazyCaption::SetText(const QString &Text) {
    Newest = Text;
    Stale = true;
    if (Posted || !Label->isVisible()) return;
    Posted = true;
    QMetaObject::invokeMethod(
        this, [this] { Apply(); }, Qt::QueuedConnection);
}

void TLazyCaption::Apply() {
    Posted = false;
    // The label may have been hidden since the post; Stale then stays set, and its show event
    // applies the text.
    if (!Stale || !Label->isVisible()) return;
    Stale = false;
    Label->SetCaption(Newest);
}

bool TLazyCaption::eventFilter(QObject *O, QEvent *E) {
    if (O == Label && E->type() == QEvent::Show && Stale) {
        Stale = false;
        Label->SetCaption(Newest);
    }
    return QObject::eventFilter(O, E);
}
