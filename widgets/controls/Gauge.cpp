/*
 * Starts the gauge empty on a 0..100 range, its per-cent text centred.
 */
#include "Gauge.h"

TGauge::TGauge(QWidget *parent) : TControlT<QProgressBar>(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    resize(100, 100);
    Created();
}
