// The status bar: a row of sunken text panels of fixed widths, the last taking what is left.
#pragma once

#include "Control.h"

#include <QList>
#include <QWidget>

struct TStatusPanel {
    int Width = 50;
    QString Text;
};

class TStatusBar : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget *parent = nullptr);

    int PanelCount() const { return int(FPanels.size()); }
    void AddPanel(int Width);
    const TStatusPanel &Panel(int I) const { return FPanels.at(I); }
    void SetPanelText(int I, const QString &Text);
    // Where panel I is drawn.
    QRect PanelRect(int I) const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QList<TStatusPanel> FPanels;
};
