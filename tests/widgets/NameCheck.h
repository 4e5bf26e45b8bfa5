// What a screen reader says of a window's controls, read through Qt's accessibility from the
// window down as a reader walks it: the faults of every control shown there. An edit, a combo box
// or a spin box needs a name of its own (not the title of the group box it stands in where the
// box holds more than it, which would all share it), a button a name, a description no tip
// markup; the window itself is a frame or a dialog.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// One line per fault, each beginning with Where.
QStringList AccessibleNameFaults(const QString &Where, QWidget *Window);
