#include "uClonesNew.h"

#include "FloatSpin.h"
#include "controls/PageControl.h"
#include "controls/SpeedButton.h"
#include "controls/SpinEdit.h"
#include "controls/StringGrid.h"
#include "controls/TextControls.h"

#include <typeinfo>

namespace {

void Place(TControl *Src, TControl *C, int ATop, int ALeft) {
    C->SetLeft(ALeft == SrcPlace ? Src->Left() : ALeft);
    C->SetTop(ATop == SrcPlace ? Src->Top() : ATop);
}

TControl *CloneComboBox(TComboBox *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TComboBox;
    Place(S, c, ATop, ALeft);
    c->SetWidth(S->Width());
    c->SetStyle(S->Style());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->OnChange = S->OnChange;
    c->SetVisible(false);
    c->SetParent(AParent);
    c->SetItems(S->Items());
    c->SetItemIndex(0);
    c->SetVisible(true);
    return c;
}

TControl *CloneCheckBox(TCheckBox *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TCheckBox;
    Place(S, c, ATop, ALeft);
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetCaption(S->Caption());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->SetColor(S->Color());
    c->OnClick = S->OnClick;
    c->SetParent(AParent);
    return c;
}

TControl *CloneLabel(TLabel *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TLabel;
    Place(S, c, ATop, ALeft);
    c->SetCursor(S->Cursor());
    c->SetAutoSize(S->AutoSize());
    c->SetAlign(S->Align());
    c->SetAlignment(S->Alignment());
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetWordWrap(S->WordWrap());
    c->SetCaption(S->Caption());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->SetColor(S->Color());
    c->SetTransparent(S->Transparent());
    c->SetPopupMenu(S->PopupMenu());
    c->SetDragMode(S->DragMode());
    c->OnMouseDown = S->OnMouseDown;
    c->OnMouseUp = S->OnMouseUp;
    c->OnMouseMove = S->OnMouseMove;
    c->OnClick = S->OnClick;
    c->OnContextPopup = S->OnContextPopup;
    c->SetParent(AParent);
    return c;
}

TControl *CloneSpinEdit(TSpinEdit *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TSpinEdit;
    Place(S, c, ATop, ALeft);
    c->SetMinValue(S->MinValue());
    c->SetMaxValue(S->MaxValue());
    c->SetMaxLength(S->MaxLength());
    c->SetIncrement(S->Increment());
    c->SetWidth(S->Width());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->OnChange = S->OnChange;
    c->OnExit = S->OnExit;
    c->SetParent(AParent);
    return c;
}

TControl *CloneEdit(TEdit *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TEdit;
    Place(S, c, ATop, ALeft);
    c->SetText(S->Text());
    c->SetAutoSize(S->AutoSize());
    c->SetMaxLength(S->MaxLength());
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->SetColor(S->Color());
    c->SetParent(AParent);
    return c;
}

TControl *ClonePanel(TPanel *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TPanel;
    Place(S, c, ATop, ALeft);
    c->SetCaption(S->Caption());
    c->SetAutoSize(S->AutoSize());
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->SetColor(S->Color());
    c->SetAlign(S->Align());
    c->SetBevelInner(S->BevelInner());
    c->SetBevelOuter(S->BevelOuter());
    c->SetBevelWidth(S->BevelWidth());
    c->SetBorderWidth(S->BorderWidth());
    c->SetBorderStyle(S->BorderStyle());
    c->OnClick = S->OnClick;
    c->OnMouseMove = S->OnMouseMove;
    c->OnMouseDown = S->OnMouseDown;
    c->OnMouseUp = S->OnMouseUp;
    c->SetParent(AParent);
    return c;
}

TControl *CloneButton(TButton *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TButton;
    Place(S, c, ATop, ALeft);
    c->SetCaption(S->Caption());
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->OnClick = S->OnClick;
    c->SetParent(AParent);
    return c;
}

TControl *CloneShape(TShape *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TShape;
    Place(S, c, ATop, ALeft);
    c->SetBrush(S->Brush());
    c->SetPen(S->Pen());
    c->SetShape(S->Shape());
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->OnMouseDown = S->OnMouseDown;
    c->OnMouseUp = S->OnMouseUp;
    c->OnMouseMove = S->OnMouseMove;
    c->SetParent(AParent);
    return c;
}

TControl *CloneGroupBox(TGroupBox *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TGroupBox;
    Place(S, c, ATop, ALeft);
    c->SetCaption(S->Caption());
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->SetColor(S->Color());
    c->SetAlign(S->Align());
    c->OnClick = S->OnClick;
    c->SetParent(AParent);
    return c;
}

TControl *CloneSpeedButton(TSpeedButton *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TSpeedButton;
    Place(S, c, ATop, ALeft);
    c->SetCaption(S->Caption());
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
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
    c->SetParent(AParent);
    return c;
}

TControl *CloneImage(TImage *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TImage;
    Place(S, c, ATop, ALeft);
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->SetPicture(S->Picture());
    c->SetConstraints(S->Constraints());
    c->SetCenter(S->Center());
    c->SetProportional(S->Proportional());
    c->SetStretch(S->Stretch());
    c->SetCursor(S->Cursor());
    c->SetTransparent(S->Transparent());
    c->SetVisible(S->Visible());
    c->SetPopupMenu(S->PopupMenu());
    c->OnMouseDown = S->OnMouseDown;
    c->OnMouseMove = S->OnMouseMove;
    c->OnMouseUp = S->OnMouseUp;
    c->OnDblClick = S->OnDblClick;
    c->SetParent(AParent);
    return c;
}

TControl *CloneTabSheet(TTabSheet *S) {
    // A page lives in the template's page control: no place of its own and no other container.
    auto *c = new TTabSheet;
    c->SetPageControl(S->PageControl());
    c->SetImageIndex(S->ImageIndex());
    c->SetVisible(false);
    return c;
}

TControl *CloneStringGrid(TStringGrid *S, QWidget *AParent) {
    auto *c = new TStringGrid;
    c->SetParent(AParent);
    c->SetAlign(S->Align());
    c->SetFont(S->Font());
    c->SetBorderStyle(S->BorderStyle());
    c->SetColor(S->Color());
    c->SetFixedColor(S->FixedColor());
    c->SetFixedCols(S->FixedCols());
    c->SetFixedRows(S->FixedRows());
    c->SetOptions(S->Options());
    c->SetHeight(S->Height());
    c->SetDefaultRowHeight(S->DefaultRowHeight());
    c->SetColCount(S->ColCount());
    c->SetRowCount(S->RowCount());
    c->OnDrawCell = S->OnDrawCell;
    for (int i = 0; i < c->ColCount(); ++i)
        c->SetColWidths(i, S->ColWidths(i));
    c->SetVisible(true);
    return c;
}

TControl *CloneRadioButton(TRadioButton *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TRadioButton;
    Place(S, c, ATop, ALeft);
    c->SetWidth(S->Width());
    c->SetHeight(S->Height());
    c->SetCaption(S->Caption());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->SetChecked(S->Checked());
    c->OnClick = S->OnClick;
    c->SetParent(AParent);
    return c;
}

TControl *CloneFloatSpinEdit(TFloatSpinEdit *S, QWidget *AParent, int ATop, int ALeft) {
    auto *c = new TFloatSpinEdit;
    Place(S, c, ATop, ALeft);
    c->SetMinValue(S->MinValue());
    c->SetMaxValue(S->MaxValue());
    c->SetMaxLength(S->MaxLength());
    c->SetIncrement(S->Increment());
    // The copy has no unit list, so only -1 is taken; with it the setters bring the copy's value
    // of 0 within the copied limits.
    c->SetCurrentUnit(S->CurrentUnit());
    c->SetDefaultUnit(S->DefaultUnit());
    c->SetPrecision(S->Precision());
    c->SetWidth(S->Width());
    c->SetFont(S->Font());
    c->SetHint(S->Hint());
    c->SetShowHint(S->ShowHint());
    c->SetDigRound(S->DigRound());
    c->OnChange = S->OnChange;
    c->OnExit = S->OnExit;
    c->SetParent(AParent);
    return c;
}

template <class T> T *Exactly(TControl *Src) {
    return typeid(*Src) == typeid(T) ? static_cast<T *>(Src) : nullptr;
}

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
    if (auto *s = Exactly<TTabSheet>(Src)) return CloneTabSheet(s);
    if (auto *s = Exactly<TStringGrid>(Src)) return CloneStringGrid(s, AParent);
    if (auto *s = Exactly<TRadioButton>(Src)) return CloneRadioButton(s, AParent, ATop, ALeft);
    if (auto *s = Exactly<TFloatSpinEdit>(Src)) return CloneFloatSpinEdit(s, AParent, ATop, ALeft);
    return nullptr;
}

} // namespace

TControl *CloneControl(TControl *Src, QObject *AOwner, QWidget *AParent, int ATop, int ALeft) {
    if (!Src) return nullptr;
    TControl *c = MakeCopy(Src, AParent, ATop, ALeft);
    if (c && AOwner) {
        QWidget *w = c->Widget();
        // Where the owner is not one of the copy's containers, it still takes the copy with it.
        QObject::connect(AOwner, &QObject::destroyed, w, [w] { delete w; });
    }
    return c;
}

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

void SetCtrlProps(TControl *Ctrl, int Left, int Top, int Width, int Height, const QString &Caption,
                  const TFont *Font) {
    if (!Ctrl) return;
    if (Left != NoChange) Ctrl->SetLeft(Left);
    if (Top != NoChange) Ctrl->SetTop(Top);
    if (Width != NoChange) Ctrl->SetWidth(Width);
    if (Height != NoChange) Ctrl->SetHeight(Height);
    if (!Caption.isEmpty()) Ctrl->SetCaption(Caption);
    if (!Font) return;
    TFont f = Ctrl->Font();
    f.SetName(Font->Name());
    Ctrl->SetFont(f);
    f.Color = Font->Color;
    Ctrl->SetFont(f);
    f.SetSize(Font->Size());
    Ctrl->SetFont(f);
}
