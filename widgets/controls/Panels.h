// Panels and pictures: the bevelled panel with a caption, the shape, and the image.
#pragma once

#include "Control.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

// Pictures without an alpha channel show their bottom-left pixel's colour as transparent, as
// bitmap glyphs and images of the old library did.
QPixmap WithCornerTransparency(const QPixmap &P);

// Without a colour of its own a panel shows its parent through; only its bevels and caption are
// drawn.
class TPanel : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent = nullptr);

    QString Caption() const override { return FCaption; }
    void SetCaption(const QString &V);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment V);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut V);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut V);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int V);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int V);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle V);
    // The panel shrinks or grows to hold its child controls when it has any.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool V);
    // Inside the bevels and the border.
    QRect ClientRect() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int Inset() const;
    void Changed();

    QString FCaption;
    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    bool FAutoSize = false;
};

class TShape : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TShape(QWidget *parent = nullptr);

    const TBrush &Brush() const { return FBrush; }
    void SetBrush(const TBrush &V);
    void SetBrushColor(const QColor &V) { SetBrush(TBrush{V, FBrush.Style}); }
    const TPen &Pen() const { return FPen; }
    void SetPen(const TPen &V);
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType V);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    TBrush FBrush;
    TPen FPen;
    TShapeType FShape = stRectangle;
};

class TImage : public TControlT<QLabel> {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    const QPixmap &Picture() const { return FPicture; }
    void SetPicture(const QPixmap &V);
    bool Center() const { return FCenter; }
    void SetCenter(bool V);
    // Stretch: the picture fills the control; with Proportional it keeps its aspect, and a
    // proportional picture too large for the control is shrunk even without Stretch.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool V);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool V);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool V);

protected:
    void Resized() override { UpdateShown(); }

private:
    void UpdateShown();

    QPixmap FPicture;
    bool FCenter = false;
    bool FStretch = false;
    bool FProportional = false;
    bool FTransparent = false;
};
