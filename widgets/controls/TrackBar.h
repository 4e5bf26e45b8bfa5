// The track bar: a slider of whole positions from Min to Max with a tick at every position. Its
// change handler runs whenever the position changes, by the operator or by code.
#pragma once

#include "Control.h"

#include <QSlider>

class TTrackBar : public TControlT<QSlider> {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget *parent = nullptr);

    int Min() const { return minimum(); }
    void SetMin(int V) { setMinimum(V); }
    int Max() const { return maximum(); }
    void SetMax(int V) { setMaximum(V); }
    // Kept within Min..Max.
    int Position() const { return value(); }
    void SetPosition(int V) { setValue(V); }

    TNotifyEvent OnChange;
};
