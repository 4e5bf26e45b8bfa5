/*
 * Draws the program's pictures at run time with QPainter, so no image files are needed. Small
 * helpers in the anonymous namespace each paint one shape: a rack, a badge, an arrow or a person.
 * Public functions combine them into 16 by 16 tree icons, 24 by 24 glyphs and the 129 by 65 about
 * picture. TreeImages fills a list with TreeImageCount empty icons and then sets only the indexes
 * the tree uses. Each call paints and returns a new pixmap; nothing is cached between calls.
 */
#include "Icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

QPixmap Blank(int W, int H) {
    // A new QPixmap's contents are undefined, so it is cleared to transparent; otherwise leftover
    // pixels would show around the drawn shapes.
    QPixmap p(W, H);
    p.fill(Qt::transparent);
    return p;
}

// A rack of boards: the device itself.
void Rack(QPainter &p, const QColor &Body) {
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Body);
    p.drawRect(1, 3, 11, 10);
    p.setPen(QColor(230, 230, 230));
    p.drawLine(3, 6, 10, 6);
    p.drawLine(3, 9, 10, 9);
    p.setPen(QColor(0, 200, 0));
    p.drawPoint(10, 11);
}

// A small round badge at the lower right with a text or a mark.
void Badge(QPainter &p, const QColor &Fill, const QString &Text) {
    p.setPen(QPen(Fill.darker(160), 1));
    p.setBrush(Fill);
    p.drawEllipse(QRectF(8.5, 7.5, 7, 7));
    QFont f = p.font();
    // A pixel size keeps the badge text in scale with the 16-pixel icon rather than following the
    // screen's point scaling.
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(8.5, 7.5, 7.5, 7.5), Qt::AlignCenter, Text);
}

QPixmap Device(int UpConn) {
    QPixmap px = Blank(16, 16);
    QPainter p(&px);
    // The rack's one-pixel lines and dot are drawn without antialiasing so they land on whole
    // pixels; only the round badge and its text are smoothed.
    p.setRenderHint(QPainter::Antialiasing, false);
    Rack(p, QColor(70, 100, 150));
    p.setRenderHint(QPainter::Antialiasing, true);
    // Maps the uplink to the badge: 0 gives a green E, up to 3 an orange number, and above 3 a
    // grey question mark. For example, Device(2) draws the rack with an orange 2 and Device(4) the
    // grey mark.
    if (UpConn == 0)
        Badge(p, QColor(0, 140, 60), QStringLiteral("E"));
    else if (UpConn <= 3)
        Badge(p, QColor(220, 120, 0), QString::number(UpConn));
    else
        Badge(p, QColor(120, 120, 120), QStringLiteral("?"));
    return px;
}

// An HF channel: a mast with waves.
QPixmap Channel() {
    QPixmap px = Blank(16, 16);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(30, 80, 170), 1.5));
    p.drawLine(QPointF(6, 6), QPointF(6, 15));
    p.drawLine(QPointF(3, 15), QPointF(9, 15));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so each arc runs 120 degrees from 30 to 150, the
    // top of its circle above the mast.
    p.drawArc(QRectF(2, 2, 8, 8), 30 * 16, 120 * 16);
    p.drawArc(QRectF(0, 0, 12, 12), 30 * 16, 120 * 16);
    p.setPen(QPen(QColor(30, 80, 170), 1.2));
    QPainterPath wave;
    wave.moveTo(9, 11);
    wave.cubicTo(10.5, 8, 11.5, 14, 13, 11);
    wave.cubicTo(14, 9, 15, 12, 15.5, 11);
    p.drawPath(wave);
    return px;
}

QPixmap Explore() {
    QPixmap px = Blank(16, 16);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(50, 50, 50), 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(QColor(90, 60, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return px;
}

QPixmap ShowChannel(int Ch) {
    QPixmap px = Blank(16, 16);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    QPainterPath eye;
    eye.moveTo(0.5, 6);
    // The two quadratic curves are the upper and lower lids, meeting at the eye's corners at x 0.5
    // and 13.5.
    eye.quadTo(7, -1, 13.5, 6);
    eye.quadTo(7, 13, 0.5, 6);
    p.drawPath(eye);
    p.setBrush(QColor(30, 80, 170));
    p.drawEllipse(QRectF(5, 4, 4, 4));
    Badge(p, QColor(220, 120, 0), QString::number(Ch));
    return px;
}

QPixmap Delete() {
    QPixmap px = Blank(16, 16);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(200, 20, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    return px;
}

QPixmap TestNode(const QColor &C) {
    QPixmap px = Blank(16, 16);
    QPainter p(&px);
    p.setPen(QPen(C.darker(150), 1));
    p.setBrush(C);
    p.drawRect(3, 3, 9, 9);
    return px;
}

QPixmap Person(const QColor &C) {
    QPixmap px = Blank(24, 24);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(C);
    p.drawEllipse(QRectF(7.5, 2, 9, 9));
    QPainterPath body;
    body.moveTo(3, 23);
    body.cubicTo(3, 14, 21, 14, 21, 23);
    body.closeSubpath();
    p.drawPath(body);
    return px;
}

} // namespace

QList<QIcon> TreeImages() {
    QList<QIcon> r;
    // Every slot is filled first so the indexed assignments below stay in range; any index not set
    // keeps an empty icon.
    r.reserve(TreeImageCount);
    for (int i = 0; i < TreeImageCount; ++i)
        r.append(QIcon());
    // The index is passed as the uplink, so 0..3 become the Ethernet and channel badges and 4 gets
    // the question mark.
    for (int i = 0; i <= 4; ++i)
        r[i] = QIcon(Device(i));
    r[5] = QIcon(Channel());
    r[7] = QIcon(TestNode(QColor(160, 200, 120)));
    r[8] = QIcon(Explore());
    // Channels 1..3 land at indexes 13..15.
    for (int c = 1; c <= 3; ++c)
        r[12 + c] = QIcon(ShowChannel(c));
    r[30] = QIcon(Delete());
    r[35] = QIcon(TestNode(QColor(230, 180, 80)));
    return r;
}

QPixmap UserGlyph(bool Admin) {
    // The administrator is blue and the user black; the shape is the same.
    return Person(Admin ? QColor(20, 90, 220) : QColor(20, 20, 20));
}

QPixmap AddressGlyph() {
    // Two linked boxes: the monitor and the device it talks to.
    QPixmap px = Blank(24, 24);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(210, 225, 245));
    p.drawRect(QRectF(1.5, 3.5, 9, 7));
    p.setBrush(QColor(70, 100, 150));
    p.drawRect(QRectF(13.5, 13.5, 9, 7));
    p.setPen(QPen(QColor(0, 140, 60), 2));
    // The green elbow runs down from the first box's lower edge and right to the second box's left
    // edge, linking the two.
    p.drawLine(QPointF(6, 11), QPointF(6, 17));
    p.drawLine(QPointF(6, 17), QPointF(13, 17));
    return px;
}

QPixmap HelpGlyph() {
    QPixmap px = Blank(24, 24);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(20, 70, 160), 1));
    p.setBrush(QColor(40, 110, 220));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    QFont f = p.font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
    return px;
}

namespace {
// A thick arrow over a base line: down (into the monitor) for a read, up for a write.
QPixmap ArrowGlyph(const QColor &Color, bool Up) {
    QPixmap px = Blank(16, 16);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Color);
    // The polygon points down with its tip at y 13. For the up arrow, each y becomes 15 - y, so
    // the tip moves to y 2 and the shaft to y 8..13. The base bar at y 14 is drawn after the flip
    // and stays at the bottom in both cases.
    QPolygonF arrow({QPointF(8, 13), QPointF(3, 7), QPointF(6, 7), QPointF(6, 2), QPointF(10, 2),
                     QPointF(10, 7), QPointF(13, 7)});
    if (Up)
        for (QPointF &pt : arrow)
            pt.setY(15 - pt.y());
    p.drawPolygon(arrow);
    p.setBrush(QColor(80, 80, 80));
    p.drawRect(QRectF(2, 14, 12, 1.5));
    return px;
}
} // namespace

QPixmap ReadGlyph() {
    return ArrowGlyph(QColor(0, 130, 60), false);
}

QPixmap WriteGlyph() {
    return ArrowGlyph(QColor(200, 80, 0), true);
}

QPixmap AboutPicture() {
    QPixmap px(129, 65);
    // Unlike the icons, the about picture gets an opaque pale background.
    px.fill(QColor(235, 242, 252));
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Two terminals linked over the air.
    for (const int x : {8, 93}) {
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(70, 100, 150));
        p.drawRect(QRectF(x + 0.5, 30.5, 28, 26));
        p.setPen(QColor(230, 230, 230));
        for (int y = 36; y <= 50; y += 7)
            p.drawLine(x + 4, y, x + 24, y);
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.drawLine(QPointF(x + 14, 30), QPointF(x + 14, 12));
    }
    p.setPen(QPen(QColor(30, 80, 170), 1.6));
    QPainterPath wave;
    wave.moveTo(22, 12);
    // Seven 12-pixel cubic segments, each swinging up to y 2 and down to y 22, carry the wave from
    // x 22 to 106, across the gap between the antenna tips at x 22 and 107.
    for (int i = 0; i < 7; ++i)
        wave.cubicTo(26 + 12 * i, 2, 30 + 12 * i, 22, 34 + 12 * i, 12);
    p.drawPath(wave);
    return px;
}
