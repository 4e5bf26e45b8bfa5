/*
 * Makes a working copy of a template control whose class is exactly one of a fixed set, and
 * restyles existing controls in place. CloneControl passes the template to MakeCopy, which picks
 * the one per-class function matching the template's exact runtime class. Most of these functions
 * create the copy unparented with Placed, copy their class's properties in a fixed order, and hand
 * it to its parent last through Adopted. The combo box and the grid get their parent partway
 * through, and a page gets only the template's page control. CloneControl then ties the copy's
 * widget to the owner's lifetime, and SetShapeProps and SetCtrlProps touch only the values not
 * marked as unchanged.
 */
#include "uClonesNew.h"

#include "FloatSpin.h"
#include "controls/PageControl.h"
#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"

#include <typeinfo>

namespace {

// Every copy but a page's and a grid's starts in the place asked for, Src's where ATop or ALeft is
// SrcPlace.
template <class T> T *Placed(const TControl *Src, int ATop, int ALeft) {
    // The copy is created without a parent. For example, ATop of -1 and ALeft of 20 give the
    // template's top and a left of 20.
    auto *c = new T;
    c->SetLeft(ALeft == SrcPlace ? Src->Left() : ALeft);
    c->SetTop(ATop == SrcPlace ? Src->Top() : ATop);
    return c;
}

// The steps the classes share, each in the order of its class's list.
void CopySize(const TControl &S, TControl &C) {
    C.SetWidth(S.Width());
    C.SetHeight(S.Height());
}

void CopyHint(const TControl &S, TControl &C) {
    C.SetHint(S.Hint());
    C.SetShowHint(S.ShowHint());
}

// Every class with a text copies its font just before its hint.
void CopyFontAndHint(const TControl &S, TControl &C) {
    C.SetFont(S.Font());
    CopyHint(S, C);
}

// A colour of its own; a template that shows its parent's colour gives a copy that shows its own
// parent's, as it looks the same.
void CopyColor(const TControl &S, TControl &C) {
    if (!S.ParentColor()) C.SetColor(S.Color());
}

void CopyMouseHandlers(const TControl &S, TControl &C) {
    C.OnMouseDown = S.OnMouseDown;
    C.OnMouseUp = S.OnMouseUp;
    C.OnMouseMove = S.OnMouseMove;
}

// The copy goes into its parent last.
TControl *Adopted(TControl *C, QWidget *AParent) {
    C->SetParent(AParent);
    return C;
}

// Only the width is copied, not the height.
TControl *CloneComboBox(TComboBox *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TComboBox>(S, ATop, ALeft);
    c->SetWidth(S->Width());
    c->SetStyle(S->Style());
    CopyFontAndHint(*S, *c);
    c->OnChange = S->OnChange;
    // This copy gets its parent before its items and is hidden meanwhile, so it appears only once
    // the items are set and the first one is selected.
    c->SetVisible(false);
    c->SetParent(AParent);
    c->SetItems(S->Items());
    // The first item is selected whatever item the template shows.
    c->SetItemIndex(0);
    c->SetVisible(true);
    return c;
}

TControl *CloneCheckBox(TCheckBox *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TCheckBox>(S, ATop, ALeft);
    CopySize(*S, *c);
    c->SetCaption(S->Caption());
    CopyFontAndHint(*S, *c);
    CopyColor(*S, *c);
    c->OnClick = S->OnClick;
    return Adopted(c, AParent);
}

TControl *CloneLabel(TLabel *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TLabel>(S, ATop, ALeft);
    c->SetCursor(S->Cursor());
    c->SetAutoSize(S->AutoSize());
    c->SetAlign(S->Align());
    c->SetAlignment(S->Alignment());
    CopySize(*S, *c);
    c->SetWordWrap(S->WordWrap());
    c->SetCaption(S->Caption());
    CopyFontAndHint(*S, *c);
    CopyColor(*S, *c);
    c->SetTransparent(S->Transparent());
    c->SetPopupMenu(S->PopupMenu());
    c->SetDragMode(S->DragMode());
    CopyMouseHandlers(*S, *c);
    c->OnClick = S->OnClick;
    c->OnContextPopup = S->OnContextPopup;
    return Adopted(c, AParent);
}

// The limits and increment are copied, but the template's current value is not.
TControl *CloneSpinEdit(TSpinEdit *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TSpinEdit>(S, ATop, ALeft);
    c->SetMinValue(S->MinValue());
    c->SetMaxValue(S->MaxValue());
    c->SetMaxLength(S->MaxLength());
    c->SetIncrement(S->Increment());
    c->SetWidth(S->Width());
    CopyFontAndHint(*S, *c);
    c->OnChange = S->OnChange;
    c->OnExit = S->OnExit;
    return Adopted(c, AParent);
}

TControl *CloneEdit(TEdit *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TEdit>(S, ATop, ALeft);
    c->SetText(S->Text());
    c->SetAutoSize(S->AutoSize());
    c->SetMaxLength(S->MaxLength());
    CopySize(*S, *c);
    CopyFontAndHint(*S, *c);
    CopyColor(*S, *c);
    return Adopted(c, AParent);
}

TControl *ClonePanel(TPanel *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TPanel>(S, ATop, ALeft);
    c->SetCaption(S->Caption());
    c->SetAutoSize(S->AutoSize());
    CopySize(*S, *c);
    CopyFontAndHint(*S, *c);
    CopyColor(*S, *c);
    c->SetAlign(S->Align());
    c->SetBevelInner(S->BevelInner());
    c->SetBevelOuter(S->BevelOuter());
    c->SetBevelWidth(S->BevelWidth());
    c->SetBorderWidth(S->BorderWidth());
    c->SetBorderStyle(S->BorderStyle());
    c->OnClick = S->OnClick;
    CopyMouseHandlers(*S, *c);
    return Adopted(c, AParent);
}

TControl *CloneButton(TButton *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TButton>(S, ATop, ALeft);
    c->SetCaption(S->Caption());
    CopySize(*S, *c);
    CopyFontAndHint(*S, *c);
    c->OnClick = S->OnClick;
    return Adopted(c, AParent);
}

TControl *CloneShape(TShape *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TShape>(S, ATop, ALeft);
    c->SetBrush(S->Brush());
    c->SetPen(S->Pen());
    c->SetShape(S->Shape());
    CopySize(*S, *c);
    CopyHint(*S, *c);
    CopyMouseHandlers(*S, *c);
    return Adopted(c, AParent);
}

TControl *CloneGroupBox(TGroupBox *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TGroupBox>(S, ATop, ALeft);
    c->SetCaption(S->Caption());
    CopySize(*S, *c);
    CopyFontAndHint(*S, *c);
    CopyColor(*S, *c);
    c->SetAlign(S->Align());
    c->OnClick = S->OnClick;
    return Adopted(c, AParent);
}

TControl *CloneSpeedButton(TSpeedButton *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TSpeedButton>(S, ATop, ALeft);
    c->SetCaption(S->Caption());
    CopySize(*S, *c);
    CopyFontAndHint(*S, *c);
    c->SetGroupIndex(S->GroupIndex());
    c->SetGlyph(S->Glyph());
    c->SetAllowAllUp(S->AllowAllUp());
    c->SetFlat(S->Flat());
    c->SetDown(S->Down());
    c->SetCursor(S->Cursor());
    c->SetTransparent(S->Transparent());
    c->SetLayout(S->Layout());
    c->SetNumGlyphs(S->NumGlyphs());
    c->OnClick = S->OnClick;
    return Adopted(c, AParent);
}

TControl *CloneImage(TImage *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TImage>(S, ATop, ALeft);
    CopySize(*S, *c);
    CopyHint(*S, *c);
    c->SetPicture(S->Picture());
    c->SetConstraints(S->Constraints());
    c->SetCenter(S->Center());
    c->SetProportional(S->Proportional());
    c->SetStretch(S->Stretch());
    c->SetCursor(S->Cursor());
    c->SetTransparent(S->Transparent());
    c->SetVisible(S->Visible());
    c->SetPopupMenu(S->PopupMenu());
    CopyMouseHandlers(*S, *c);
    c->OnDblClick = S->OnDblClick;
    return Adopted(c, AParent);
}

// The new page gets no parent, place or caption from the caller or the template, and it is left
// hidden for the caller to show.
TControl *CloneTabSheet(TTabSheet *S) {
    // A page lives in the template's page control: no place of its own and no other container.
    auto *c = new TTabSheet;
    c->SetPageControl(S->PageControl());
    c->SetImageIndex(S->ImageIndex());
    c->SetVisible(false);
    return c;
}

// The grid gets its parent first and keeps the default place, and only its height is copied, so
// its width comes from Align or from the default.
TControl *CloneStringGrid(TStringGrid *S, QWidget *AParent) {
    auto *c = new TStringGrid;
    c->SetParent(AParent);
    c->SetAlign(S->Align());
    c->SetFont(S->Font());
    c->SetBorderStyle(S->BorderStyle());
    CopyColor(*S, *c);
    c->SetFixedColor(S->FixedColor());
    c->SetFixedCols(S->FixedCols());
    c->SetFixedRows(S->FixedRows());
    c->SetOptions(S->Options());
    c->SetHeight(S->Height());
    // The default row height is set before the column and row counts.
    c->SetDefaultRowHeight(S->DefaultRowHeight());
    c->SetColCount(S->ColCount());
    c->SetRowCount(S->RowCount());
    c->OnDrawCell = S->OnDrawCell;
    // The loop runs over the copy's column count, which was just set to the template's, so each
    // index is a valid template column; for 5 columns, widths 0 to 4 are copied.
    for (int i = 0; i < c->ColCount(); ++i)
        c->SetColWidths(i, S->ColWidths(i));
    c->SetVisible(true);
    return c;
}

TControl *CloneRadioButton(TRadioButton *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TRadioButton>(S, ATop, ALeft);
    CopySize(*S, *c);
    c->SetCaption(S->Caption());
    CopyFontAndHint(*S, *c);
    c->SetChecked(S->Checked());
    c->OnClick = S->OnClick;
    return Adopted(c, AParent);
}

TControl *CloneFloatSpinEdit(TFloatSpinEdit *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = Placed<TFloatSpinEdit>(S, ATop, ALeft);
    c->SetMinValue(S->MinValue());
    c->SetMaxValue(S->MaxValue());
    c->SetMaxLength(S->MaxLength());
    c->SetIncrement(S->Increment());
    // The copy has no unit list, so only -1 is taken; with it the setters bring the copy's value
    // of 0 within the copied limits.
    c->SetCurrentUnit(S->CurrentUnit());
    c->SetDefaultUnit(S->DefaultUnit());
    // The precision and the rounding setting are copied after the units.
    c->SetPrecision(S->Precision());
    c->SetWidth(S->Width());
    CopyFontAndHint(*S, *c);
    c->SetDigRound(S->DigRound());
    c->OnChange = S->OnChange;
    c->OnExit = S->OnExit;
    return Adopted(c, AParent);
}

// Only the exact runtime class matches, so a class derived from one of these gives nullptr. Src
// must not be null, because typeid on a null polymorphic pointer throws; CloneControl checks for
// null first.
template <class T> T *Exactly(TControl *Src) {
    return typeid(*Src) == typeid(T) ? static_cast<T *>(Src) : nullptr;
}

// At most one test can match, since each compares exact classes, so the order of the tests does
// not change the result.
TControl *MakeCopy(TControl *Src, QWidget *AParent, int ATop, int ALeft) {
    if (auto *s = Exactly<TComboBox>(Src)) return CloneComboBox(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TCheckBox>(Src)) return CloneCheckBox(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TLabel>(Src)) return CloneLabel(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TSpinEdit>(Src)) return CloneSpinEdit(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TEdit>(Src)) return CloneEdit(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TPanel>(Src)) return ClonePanel(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TButton>(Src)) return CloneButton(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TShape>(Src)) return CloneShape(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TGroupBox>(Src)) return CloneGroupBox(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TSpeedButton>(Src)) return CloneSpeedButton(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TImage>(Src)) return CloneImage(s, AParent, ATop, ALeft);
    // A page ignores AParent, ATop and ALeft.
    if (auto *s = Exactly<TTabSheet>(Src)) return CloneTabSheet(s);
    if (auto *s = Exactly<TStringGrid>(Src)) return CloneStringGrid(s, AParent);
    if (auto *s = Exactly<TRadioButton>(Src)) return CloneRadioButton(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TFloatSpinEdit>(Src)) return CloneFloatSpinEdit(s, AParent, ATop, ALeft);
    // An unlisted class gives nullptr, and nothing has been created at that point.
    return nullptr;
}

} // namespace

TControl *CloneControl(TControl *Src, QObject *AOwner, QWidget *AParent, int ATop, int ALeft) {
    // A null template gives nullptr, with no owner link made.
    if (!Src) return nullptr;
    TControl *c = MakeCopy(Src, AParent, ATop, ALeft);
    if (c && AOwner) {
        // The widget, not the TControl, is what gets deleted when the owner goes. Because w is the
        // connection's context, Qt drops the connection if w is destroyed first, so the lambda
        // never runs on a deleted widget.
        QWidget *w = c->Widget();
        // Where the owner is not one of the copy's containers, it still takes the copy with it.
        QObject::connect(AOwner, &QObject::destroyed, w, [w] { delete w; });
    }
    return c;
}

// Each number equal to NoChange (-1000) is skipped. The shape type has no such marker, so SetShape
// chooses whether AShape applies. A null Brush or Pen leaves the control's own.
void SetShapeProps(TShape *Shape, int Left, int Top, int Width, int Height, bool SetShape, TShapeType AShape,
                   const TBrush *Brush, const TPen *Pen) {
    if (!Shape) return;
    if (Left != NoChange) Shape->SetLeft(Left);
    if (Top != NoChange) Shape->SetTop(Top);
    if (Width != NoChange) Shape->SetWidth(Width);
    if (Height != NoChange) Shape->SetHeight(Height);
    if (SetShape) Shape->SetShape(AShape);
    if (Brush) Shape->SetBrush(*Brush);
    if (Pen) Shape->SetPen(*Pen);
}

// Numbers follow the same NoChange rule as SetShapeProps.
void SetCtrlProps(TControl *Ctrl, int Left, int Top, int Width, int Height, const QString &Caption,
                  const TFont *Font) {
    if (!Ctrl) return;
    if (Left != NoChange) Ctrl->SetLeft(Left);
    if (Top != NoChange) Ctrl->SetTop(Top);
    if (Width != NoChange) Ctrl->SetWidth(Width);
    if (Height != NoChange) Ctrl->SetHeight(Height);
    // An empty caption cannot be set through this function; it means no change.
    if (!Caption.isEmpty()) Ctrl->SetCaption(Caption);
    if (!Font) return;
    // The control's current font is the base, so its other attributes are kept.
    TFont f = Ctrl->Font();
    // Each change builds on the last and is applied at once. For example, a control in Arial 8
    // black with a Font of Courier 12 red goes Courier 8 black, then Courier 8 red, then Courier
    // 12 red.
    f.SetName(Font->Name());
    Ctrl->SetFont(f);
    f.Color = Font->Color;
    Ctrl->SetFont(f);
    f.SetSize(Font->Size());
    Ctrl->SetFont(f);
}
