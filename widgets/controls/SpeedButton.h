// The speed button: a tool button with a glyph that, in a group (GroupIndex > 0), stays down and
// lets the other buttons of its group and parent up. Setting Down by code runs no handler. Its
// caption always fits: where the font is wider than the one its size was chosen for, the caption
// is drawn condensed.
#pragma once

#include "Control.h"

#include <QFont>
#include <QPixmap>
#include <QToolButton>

// Font itself where Text fits Room pixels; otherwise Font condensed until it does (to half its
// width at most).
QFont FittingFont(const QFont &Font, const QString &Text, int Room);

class TSpeedButton : public TControlT<QToolButton> {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    QString Caption() const override { return text(); }
    void SetCaption(const QString &V) override;
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int V);
    // Only a button of a group can be down; without AllowAllUp the down button of a group stays
    // down until another one goes down.
    bool Down() const { return isChecked(); }
    void SetDown(bool V);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool V) { FAllowAllUp = V; }
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool V) { setAutoRaise(V); }
    // A strip of NumGlyphs images side by side: up, disabled, pressed, down.
    const QPixmap &Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap &V);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int V);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout V);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool V) { FTransparent = V; }

protected:
    bool ClicksFromMouse() const override { return false; }
    QPalette::ColorRole ColorRole() const override { return QPalette::Button; }
    bool NamedByHint() const override { return true; }
    void nextCheckState() override;
    void paintEvent(QPaintEvent *e) override;

private:
    void UpdateLook();

    int FGroupIndex = 0;
    bool FAllowAllUp = false;
    QPixmap FGlyph;
    int FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    bool FTransparent = true;
};
