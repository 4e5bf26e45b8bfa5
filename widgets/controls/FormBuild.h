// Small helpers for building a form in code: a control with its name and design place.
#pragma once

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

} // namespace FormBuild
