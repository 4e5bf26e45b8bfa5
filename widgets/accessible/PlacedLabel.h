// The name a reader gives an edit, a combo box or a spin box: the text of the label its form
// places for it, beside it on its left or else above it, as a label's buddy names its control.
// Without such a label Qt would name the control by the title of the group box around it, the
// same for every control of the box.
#pragma once

class QLabel;
class QWidget;

// The label among Control's siblings that its form placed for it: the nearest one ending left of
// it on its row (a caption may also run on past it, with the control in a gap of its text), else
// the nearest one above it over its columns. nullptr for controls of other kinds and where no
// shown label with a text lies there.
QLabel *PlacedLabel(const QWidget *Control);

// Names Control by the label placed for it (nothing for other kinds of controls or where there is
// none, and no name the form gave it is replaced), and makes it that label's buddy where the label
// has none. Run whenever the control shows, and again for the controls a label names when its
// text changes.
void NameByPlacedLabel(QWidget *Control);
void LabelTextChanged(QLabel *Label);
