// Platform colour values are written $00BBGGRR; this turns one into a QColor for the windows.
#pragma once

#include <QColor>

inline QColor BgrColor(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
