// Which show events open a form. A form's show handler starts its work (a read, a transfer, a
// session) once each time code shows the form. Qt sends a show event on more occasions: the window
// system's own, as when a minimised window is restored, and any show event sent while the form is
// already open. A form keeps one of these, runs its show handler only when Opens() says so, and
// tells it of its hide events; the form is open from the show that opened it until code hides it
// (its close, done() or hide(); a minimise is the window system's and leaves it open).
#pragma once

#include <QHideEvent>
#include <QShowEvent>

class TFormOpening {
public:
    // True when this show opens the form.
    bool Opens(const QShowEvent *E) {
        if (Open || E->spontaneous()) return false;
        Open = true;
        return true;
    }
    // True when this hide ends the opening.
    bool Closes(const QHideEvent *E) {
        if (!Open || E->spontaneous()) return false;
        Open = false;
        return true;
    }
    bool IsOpen() const { return Open; }

private:
    bool Open = false;
};
