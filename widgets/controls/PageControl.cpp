/*
 * Ties tab pages to a tab widget. Each page keeps a guarded pointer to its control, and the page's
 * setters write to that control's tab text, icon and visibility. Changes made inside ByCode raise
 * FByCode, so the currentChanged relay skips OnChange; any other change of the current tab, such
 * as the operator's click, fires it. The control's destructor clears each page's back pointer so
 * that the page destructors do not call removeTab on it.
 */
#include "PageControl.h"

// ---- TPageControl

TPageControl::TPageControl(QWidget *parent) : TControlT<QTabWidget>(parent) {
    resize(289, 193);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        // FByCode is a counter, so nested ByCode calls stay silent until the outermost one ends.
        if (FByCode == 0) Fire(OnChange);
    });
    Created();
}

TPageControl::~TPageControl() {
    // The pages go with the control; they must not reach back into it on their way out.
    for (int i = 0; i < count(); ++i)
        if (TTabSheet *p = Pages(i)) p->FPageControl = nullptr;
}

TTabSheet *TPageControl::Pages(int I) const {
    return I >= 0 && I < count() ? qobject_cast<TTabSheet *>(widget(I)) : nullptr;
}

TTabSheet *TPageControl::ActivePage() const {
    return qobject_cast<TTabSheet *>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet *P) {
    // A null page, or one that is not in this control, is ignored.
    const int i = P ? indexOf(P) : -1;
    if (i >= 0) SetActivePageIndex(i);
}

void TPageControl::SetActivePageIndex(int I) {
    // An index out of range is ignored, and a valid one is set without firing OnChange.
    if (I >= 0 && I < count()) ByCode([&] { setCurrentIndex(I); });
}

void TPageControl::SetImages(const QList<QIcon> &V) {
    FImages = V;
    for (int i = 0; i < count(); ++i)
        if (TTabSheet *p = Pages(i)) UpdateIcon(p);
}

void TPageControl::UpdateIcon(TTabSheet *P) {
    const int i = indexOf(P);
    if (i < 0) return;
    const int img = P->ImageIndex();
    setTabIcon(i, img >= 0 && img < FImages.size() ? FImages[img] : QIcon());
}

// ---- TTabSheet

TTabSheet::TTabSheet(QWidget *parent) : TControlT<QWidget>(parent) {
    Created();
}

TTabSheet::~TTabSheet() {
    // Removing the tab can change the current page; ByCode keeps that from firing OnChange.
    if (FPageControl) FPageControl->ByCode([&] { FPageControl->removeTab(FPageControl->indexOf(this)); });
}

int TTabSheet::IndexIn() const {
    return FPageControl ? FPageControl->indexOf(const_cast<TTabSheet *>(this)) : -1;
}

int TTabSheet::PageIndex() const {
    return IndexIn();
}

void TTabSheet::SetCaption(const QString &V) {
    FCaption = V;
    if (FPageControl) FPageControl->setTabText(IndexIn(), V);
}

void TTabSheet::SetPageControl(TPageControl *P) {
    if (P == FPageControl) return;
    if (FPageControl) {
        TPageControl *old = FPageControl;
        // The page leaves its old control before joining the new one, and the removal raises no
        // OnChange.
        old->ByCode([&] { old->removeTab(old->indexOf(this)); });
    }
    FPageControl = P;
    if (!P) {
        // With no control the page is left with no parent.
        setParent(nullptr);
        return;
    }
    P->ByCode([&] {
        // Caption and tab visibility come from the stored fields, so values set while detached
        // take effect here.
        const int i = P->addTab(this, FCaption);
        P->setTabVisible(i, FTabVisible);
    });
    // The icon is set after addTab because UpdateIcon needs the page's index.
    P->UpdateIcon(this);
}

void TTabSheet::SetImageIndex(int V) {
    FImageIndex = V;
    if (FPageControl) FPageControl->UpdateIcon(this);
}

void TTabSheet::SetTabVisible(bool V) {
    FTabVisible = V;
    if (FPageControl) FPageControl->ByCode([&] { FPageControl->setTabVisible(IndexIn(), V); });
}
