// uClonesNew: repeated controls made at run time from one template control of a window. CloneControl makes
// a control of exactly the template's class and copies a fixed list of that class's properties and
// handlers (the copy's handlers are the template's, so they get the copy as their sender; a template
// that shows its parent's colour gives a copy that shows its own parent's);
// SetShapeProps and SetCtrlProps move, size and restyle a control, leaving alone every property
// given the no-change marker.
#pragma once

#include "controls/Control.h"
#include "controls/Panels.h"

#include <QString>

class QObject;
class QWidget;

// The no-change marker of a number argument; -1 is the one of CloneControl's ATop and ALeft.
inline constexpr int NoChange = -1000;
inline constexpr int SrcPlace = -1;

// Returns the new control, or nullptr when Src is not exactly one of the cloneable classes
// (TComboBox, TCheckBox, TLabel, TSpinEdit, TEdit, TPanel, TButton, TShape, TGroupBox,
// TSpeedButton, TImage, TTabSheet, TStringGrid, TRadioButton, TFloatSpinEdit). AOwner frees the
// copy when it goes (AParent, which contains it, does so anyway); the copy has no name.
TControl *CloneControl(TControl *Src, QObject *AOwner, QWidget *AParent, int ATop, int ALeft);

// The copy as the template's own class.
template <class T>
T *CloneAs(T *Src, QObject *AOwner, QWidget *AParent, int ATop = SrcPlace, int ALeft = SrcPlace) {
    return dynamic_cast<T *>(CloneControl(Src, AOwner, AParent, ATop, ALeft));
}

void SetShapeProps(TShape *Shape, int Left, int Top, int Width, int Height, bool SetShape, TShapeType AShape,
                   const TBrush *Brush, const TPen *Pen);
// An empty Caption and a null Font change nothing; a Font gives its name, colour and size only.
void SetCtrlProps(TControl *Ctrl, int Left, int Top, int Width, int Height, const QString &Caption,
                  const TFont *Font);
