/*
 * Sets up a horizontal slider from 0 to 10 with a tick at every step, and sends each value change
 * to OnChange.
 */
#include "TrackBar.h"

TTrackBar::TTrackBar(QWidget *parent) : TControlT<QSlider>(parent) {
    setOrientation(Qt::Horizontal);
    setRange(0, 10);
    setPageStep(1);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    resize(150, 45);
    connect(this, &QSlider::valueChanged, this, [this] { Fire(OnChange); });
    Created();
}
