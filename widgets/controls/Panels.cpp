/*
 * Paints the panel, the shape and the image control. The panel draws a single border, an outer
 * bevel, a plain border gap and an inner bevel, working inwards. Inset adds up the same widths, so
 * ClientRect and the auto size match the painted frame. The shape maps its pen and brush enums to
 * Qt styles and keeps the outline inside the widget. The image shows a scaled or corner-keyed copy
 * of its picture and rebuilds that copy on every setting change and every resize.
 */
#include "Panels.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

QPixmap WithCornerTransparency(const QPixmap &P) {
    // Null pictures and pictures that already have an alpha channel are returned unchanged.
    if (P.isNull() || P.hasAlphaChannel()) return P;
    const QImage img = P.toImage();
    // Every pixel of exactly the bottom-left pixel's colour becomes transparent, wherever it lies.
    const QColor key = img.pixelColor(0, img.height() - 1);
    QPixmap r = P;
    r.setMask(QBitmap::fromImage(img.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    return r;
}

namespace {

// A raised or lowered edge of Width pixels inside R; returns what is left inside it.
QRect Frame3D(QPainter &p, QRect r, const QColor &topLeft, const QColor &bottomRight, int width) {
    // Each pass draws one ring of pixels and shrinks the rectangle by one pixel on every side. A
    // width of 2 on a 10x10 rectangle returns the inner 6x6. The loop stops early once the
    // rectangle has collapsed.
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

QRect Bevel(QPainter &p, const QRect &r, TBevelCut cut, int width, const QPalette &pal) {
    switch (cut) {
    case bvRaised:
        return Frame3D(p, r, pal.color(QPalette::Light), pal.color(QPalette::Dark), width);
    case bvLowered:
        return Frame3D(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light), width);
    case bvSpace:
        // A space bevel uses the window colour, so it only takes up width.
        return Frame3D(p, r, pal.color(QPalette::Window), pal.color(QPalette::Window), width);
    case bvNone:
        break;
    }
    return r;
}

Qt::BrushStyle QtBrush(TBrushStyle s) {
    switch (s) {
    case bsSolid:
        return Qt::SolidPattern;
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    }
    // Fallback for a value outside the enum.
    return Qt::SolidPattern;
}

Qt::PenStyle QtPen(TPenStyle s) {
    switch (s) {
    case psSolid:
        return Qt::SolidLine;
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    }
    // Fallback for a value outside the enum.
    return Qt::SolidLine;
}

} // namespace

// ---- TPanel

TPanel::TPanel(QWidget *parent) : TControlT<QWidget>(parent) {
    resize(185, 41);
    Created();
}

void TPanel::Changed() {
    // Bevel and border settings change the inset, so the children are realigned as well as
    // repainted.
    update();
    RealignChildren();
}

void TPanel::SetCaption(const QString &V) {
    FCaption = V;
    // The caption does not affect the inset, so a repaint is enough.
    update();
}

void TPanel::SetAlignment(TAlignment V) {
    FAlignment = V;
    update();
}

void TPanel::SetBevelInner(TBevelCut V) {
    FBevelInner = V;
    Changed();
}

void TPanel::SetBevelOuter(TBevelCut V) {
    FBevelOuter = V;
    Changed();
}

void TPanel::SetBevelWidth(int V) {
    // Bevel width is at least 1, and border width below is at least 0.
    FBevelWidth = qMax(1, V);
    Changed();
}

void TPanel::SetBorderWidth(int V) {
    FBorderWidth = qMax(0, V);
    Changed();
}

void TPanel::SetBorderStyle(TBorderStyle V) {
    FBorderStyle = V;
    Changed();
}

void TPanel::SetAutoSize(bool V) {
    FAutoSize = V;
    if (!V) return;
    // Sizing happens only at the moment AutoSize is turned on, and only when there are children.
    const QRect kids = childrenRect();
    if (kids.isEmpty()) return;
    const int m = Inset();
    // The inset is added only on the right and bottom. For example, children reaching x=99 with
    // inset 3 give a width of 99+1+3=103.
    resize(kids.right() + 1 + m, kids.bottom() + 1 + m);
}

int TPanel::Inset() const {
    // For example, a single border with a raised outer bevel of width 1, border 0 and no inner
    // bevel gives 2+1=3.
    return (FBorderStyle == bsSingle ? 2 : 0) + (FBevelOuter != bvNone ? FBevelWidth : 0) + FBorderWidth +
           (FBevelInner != bvNone ? FBevelWidth : 0);
}

QRect TPanel::ClientRect() const {
    const int m = Inset();
    return rect().adjusted(m, m, -m, -m);
}

void TPanel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QPalette &pal = palette();
    QRect r = rect();
    // A single border is two one-pixel frames, dark/light outside and shadow/midlight inside,
    // which matches the 2 counted in Inset.
    if (FBorderStyle == bsSingle)
        r = Frame3D(p, Frame3D(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light), 1),
                    pal.color(QPalette::Shadow), pal.color(QPalette::Midlight), 1);
    r = Bevel(p, r, FBevelOuter, FBevelWidth, pal);
    // The border width is blank space between the two bevels.
    r.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
    r = Bevel(p, r, FBevelInner, FBevelWidth, pal);
    // No background is filled, so the parent shows through everywhere except the frame and
    // caption.
    if (FCaption.isEmpty()) return;
    const Qt::Alignment h = FAlignment == taLeftJustify    ? Qt::AlignLeft
                            : FAlignment == taRightJustify ? Qt::AlignRight
                                                           : Qt::AlignHCenter;
    // A disabled panel draws its caption in the palette's disabled text colour.
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(r, int(h | Qt::AlignVCenter | Qt::TextSingleLine), FCaption);
}

// ---- TShape

TShape::TShape(QWidget *parent) : TControlT<QWidget>(parent) {
    resize(65, 65);
    Created();
}

void TShape::SetBrush(const TBrush &V) {
    FBrush = V;
    update();
}

void TShape::SetPen(const TPen &V) {
    FPen = V;
    update();
}

void TShape::SetShape(TShapeType V) {
    FShape = V;
    update();
}

void TShape::paintEvent(QPaintEvent *) {
    QPainter p(this);
    // A clear pen or a negative width gives an outline width of 0, and then NoPen is set below.
    const int pw = FPen.Style == psClear ? 0 : qMax(0, FPen.Width);
    QPen pen(FPen.Color, qMax(1, pw), QtPen(FPen.Style));
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pw > 0 ? pen : QPen(Qt::NoPen));
    p.setBrush(QBrush(FBrush.Color, QtBrush(FBrush.Style)));
    // The outline lies inside the control, its width centred on the figure's edge.
    const qreal half = pw / 2.0;
    // With a 1-pixel pen on a 65x65 control, the rectangle is (0.5, 0.5, 64, 64), so the stroke
    // covers pixels 0 through 64.
    QRectF r(half, half, width() - pw, height() - pw);
    if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
        const qreal s = qMin(r.width(), r.height());
        // Square variants take the shorter side and are centred. For example, 100x60 with no pen
        // gives a 60x60 square at x=20.
        r = QRectF(r.x() + (r.width() - s) / 2, r.y() + (r.height() - s) / 2, s, s);
    }
    if (r.width() <= 0 || r.height() <= 0) return;
    // The corner radius is an eighth of the shorter side; a 64-pixel side gives 8.
    const qreal radius = qMin(r.width(), r.height()) / 8;
    switch (FShape) {
    case stRectangle:
    case stSquare:
        p.drawRect(r);
        break;
    case stRoundRect:
    case stRoundSquare:
        p.drawRoundedRect(r, radius, radius);
        break;
    case stEllipse:
    case stCircle:
        // Only ellipses are antialiased, so straight edges stay crisp.
        p.setRenderHint(QPainter::Antialiasing);
        p.drawEllipse(r);
        break;
    }
}

// ---- TImage

TImage::TImage(QWidget *parent) : TControlT<QLabel>(parent) {
    // The top-left default matches SetCenter(false).
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(105, 105);
    Created();
}

void TImage::SetPicture(const QPixmap &V) {
    FPicture = V;
    UpdateShown();
}

void TImage::SetCenter(bool V) {
    FCenter = V;
    setAlignment(V ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetStretch(bool V) {
    FStretch = V;
    UpdateShown();
}

void TImage::SetProportional(bool V) {
    FProportional = V;
    UpdateShown();
}

void TImage::SetTransparent(bool V) {
    FTransparent = V;
    UpdateShown();
}

void TImage::UpdateShown() {
    // A null picture clears the label instead of showing a stale pixmap.
    if (FPicture.isNull()) {
        clear();
        return;
    }
    QPixmap shown = FTransparent ? WithCornerTransparency(FPicture) : FPicture;
    const QSize room = size();
    const bool tooLarge = shown.width() > room.width() || shown.height() > room.height();
    // Stretch without Proportional fills the control and ignores the aspect ratio. Proportional
    // scales to fit, keeping the aspect, when stretching or when the picture is larger than the
    // control; for example, 210x100 in 105x105 becomes 105x50. Otherwise the picture keeps its
    // natural size.
    if (FStretch && !FProportional)
        shown = shown.scaled(room, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (FProportional && (FStretch || tooLarge) && !room.isEmpty())
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(shown);
}
