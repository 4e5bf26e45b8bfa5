// Small helpers for building a form in code: a control with its name and design place, a plain
// panel, a page of a page control, and a form's handler bound to a control's event.
#pragma once

#include "PageControl.h"
#include "Panels.h"
#include "SpeedButton.h"
#include "TextControls.h"

#include <QString>
#include <QWidget>

namespace FormBuild {

template <class T> T *Make(QWidget *Parent, const char *Name, int L, int Top, int W, int H) {
    auto *c = new T(Parent);
    c->SetName(QString::fromLatin1(Name));
    c->SetBounds(L, Top, W, H);
    return c;
}

// A label keeps the size its caption needs; only its place is set.
// A plain panel, without a bevel unless Outer gives one.
inline TPanel *Pane(QWidget *Parent, const char *Name, int L, int Top, int W, int H,
                    TBevelCut Outer = bvNone) {
    auto *p = Make<TPanel>(Parent, Name, L, Top, W, H);
    p->SetBevelOuter(Outer);
    return p;
}

inline TLabel *Lab(QWidget *Parent, const char *Name, int L, int Top, const QString &Caption) {
    auto *l = new TLabel(Parent);
    l->SetName(QString::fromLatin1(Name));
    l->SetCaption(Caption);
    l->SetLeft(L);
    l->SetTop(Top);
    return l;
}

inline TSpeedButton *Button(QWidget *Parent, const char *Name, int L, int Top, int W, int H,
                            const QString &Caption) {
    auto *b = Make<TSpeedButton>(Parent, Name, L, Top, W, H);
    b->SetCaption(Caption);
    return b;
}

// A page added at the end of Pages.
inline TTabSheet *Page(TPageControl *Pages, const char *Name, const QString &Caption,
                       const QString &Hint = {}) {
    auto *p = new TTabSheet;
    p->SetName(QString::fromLatin1(Name));
    p->SetPageControl(Pages);
    p->SetCaption(Caption);
    p->SetHint(Hint);
    return p;
}

// The handler of a form for a control's event, e.g. ButRD->OnClick = Bind(this, &TFmain::ButRDClick);
// it gets the event's arguments, the sender first.
template <class Form, class... Args> auto Bind(Form *F, void (Form::*Handler)(Args...)) {
    return [F, Handler](Args... A) { (F->*Handler)(A...); };
}

} // namespace FormBuild
