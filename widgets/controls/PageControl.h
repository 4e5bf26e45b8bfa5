// The page control and its pages. Showing a page by code runs no handler; only the operator's page
// change runs the change handler.
#pragma once

#include "Control.h"

#include <QIcon>
#include <QList>
#include <QTabWidget>
#include <QWidget>

class TTabSheet;

class TPageControl : public TControlT<QTabWidget> {
    Q_OBJECT
public:
    explicit TPageControl(QWidget *parent = nullptr);
    ~TPageControl() override;

    int PageCount() const { return count(); }
    TTabSheet *Pages(int I) const;
    TTabSheet *ActivePage() const;
    void SetActivePage(TTabSheet *P);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int I);
    // The icons that the pages' ImageIndex chooses from.
    const QList<QIcon> &Images() const { return FImages; }
    void SetImages(const QList<QIcon> &V);
    // Tabs on several lines where they do not fit one (Qt scrolls them instead).
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool V) { FMultiLine = V; }

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    // Runs a change made by code, so that it runs no handler.
    template <class F> void ByCode(F f) {
        ++FByCode;
        f();
        --FByCode;
    }
    void UpdateIcon(TTabSheet *P);

    int FByCode = 0;
    QList<QIcon> FImages;
    bool FMultiLine = false;
};

class TTabSheet : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget *parent = nullptr);
    ~TTabSheet() override;

    QString Caption() const override { return FCaption; }
    void SetCaption(const QString &V) override;
    TPageControl *PageControl() const { return FPageControl; }
    // Moves the page to the end of P (or out of any page control for nullptr).
    void SetPageControl(TPageControl *P);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int V);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool V);
    int PageIndex() const;

private:
    friend class TPageControl;
    int IndexIn() const;

    QString FCaption;
    QPointer<TPageControl> FPageControl;
    int FImageIndex = -1;
    bool FTabVisible = true;
};
