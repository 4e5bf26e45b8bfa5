/*
 * Draws a row of sunken text panels and keeps their texts. The panels are kept in order with their
 * widths. PanelRect lays them out left to right with 2-pixel gaps and is used both for painting
 * and for repainting only the panel whose text changed. Each actual text change is also reported
 * to the accessibility layer.
 */
#include "StatusBar.h"

#include "accessible/AccessibleControls.h"
#include "accessible/StatusBarAccessible.h"

#include <QPainter>

TStatusBar::TStatusBar(QWidget *parent) : TControlT<QWidget>(parent) {
    InstallAccessibleControls();
    setAutoFillBackground(true);
    resize(185, 19);
    Created();
}

void TStatusBar::AddPanel(int Width) {
    FPanels.append(TStatusPanel{Width, QString()});
    update();
}

void TStatusBar::SetPanelText(int I, const QString &Text) {
    TStatusPanel &p = FPanels[I];
    // Setting the same text again causes neither a repaint nor an accessibility notice.
    if (p.Text == Text) return;
    p.Text = Text;
    update(PanelRect(I));
    TStatusBarAccessible::PanelChanged(this, I);
}

QRect TStatusBar::PanelRect(int I) const {
    int x = 0;
    for (int k = 0; k < I; ++k)
        x += FPanels[k].Width + 2;
    // The last panel stretches to the right edge. For example, with widths 50 and 80 on a bar 185
    // wide, panel 1 starts at x 52 and gets 133.
    const int w = I == FPanels.size() - 1 ? qMax(0, width() - x) : FPanels[I].Width;
    return QRect(x, 2, w, height() - 2);
}

void TStatusBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPalette &pal = palette();
    for (int i = 0; i < FPanels.size(); ++i) {
        // Shrinking by one keeps the edges inside the rect; dark top and left lines with light
        // bottom and right lines give the sunken look.
        const QRect r = PanelRect(i).adjusted(0, 0, -1, -1);
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(pal.color(QPalette::WindowText));
        // The text is inset 3 pixels on the left and 2 on the right, centred vertically on one
        // line.
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   FPanels[i].Text);
    }
}
