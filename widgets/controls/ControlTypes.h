// The value types and handler types of the control layer: alignment, fonts with their colour,
// brushes and pens of shapes, size constraints, and the handler signatures. Handlers are callables
// that get the control they belong to as the sender, so one handler can serve many controls.
#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QPoint>
#include <functional>

class QObject;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TDragMode { dmManual, dmAutomatic };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNone, bsSingle };
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A font with its colour (Qt keeps the colour in the palette, the old library in the font).
struct TFont {
    QFont Face;
    QColor Color = Qt::black;

    QString Name() const { return Face.family(); }
    void SetName(const QString &N) { Face.setFamily(N); }
    int Size() const { return Face.pointSize(); }
    void SetSize(int Points) {
        if (Points > 0) Face.setPointSize(Points);
    }
    bool operator==(const TFont &o) const { return Face == o.Face && Color == o.Color; }
};

struct TBrush {
    QColor Color = Qt::white;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush &) const = default;
};

struct TPen {
    QColor Color = Qt::black;
    int Width = 1;
    TPenStyle Style = psSolid;
    bool operator==(const TPen &) const = default;
};

// Limits of a control's size in pixels; 0 means no limit.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
    bool operator==(const TSizeConstraints &) const = default;
};

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TMouseEvent =
    std::function<void(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;
// Handled set to true keeps the control's popup menu from showing.
using TContextPopupEvent = std::function<void(QObject *Sender, QPoint MousePos, bool &Handled)>;
// Key set to 0 swallows the key.
using TKeyEvent = std::function<void(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)>;
// Key set to a null character swallows the character; another character replaces it.
using TKeyPressEvent = std::function<void(QObject *Sender, QChar &Key)>;
