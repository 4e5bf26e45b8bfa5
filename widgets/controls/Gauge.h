// The gauge: a bar that shows how far a job has come, from MinValue to MaxValue (0..100 unless
// set), with the progress in per cent over it.
#pragma once

#include "Control.h"

#include <QProgressBar>

class TGauge : public TControlT<QProgressBar> {
    Q_OBJECT
public:
    explicit TGauge(QWidget *parent = nullptr);

    int MinValue() const { return minimum(); }
    void SetMinValue(int V) { setMinimum(V); }
    int MaxValue() const { return maximum(); }
    void SetMaxValue(int V) { setMaximum(V); }
    // Kept within the limits.
    int Progress() const { return value(); }
    void SetProgress(int V) { setValue(qBound(minimum(), V, maximum())); }
};
