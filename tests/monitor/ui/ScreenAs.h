// The offscreen platform's screen made another size for a test, with the free area that a panel
// leaves (the whole screen when none is given); the size it had comes back at the end.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

class TScreenAs {
public:
    explicit TScreenAs(QSize Size, int PanelHeight = 0)
        : Screen(QGuiApplication::primaryScreen()), Was(Screen->geometry()),
          WasFree(Screen->availableGeometry()) {
        Set(QRect(QPoint(0, 0), Size), QRect(0, 0, Size.width(), Size.height() - PanelHeight));
    }
    ~TScreenAs() { Set(Was, WasFree); }
    TScreenAs(const TScreenAs &) = delete;
    TScreenAs &operator=(const TScreenAs &) = delete;

private:
    void Set(const QRect &Geometry, const QRect &Free) {
        QWindowSystemInterface::handleScreenGeometryChange(Screen, Geometry, Free);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    QScreen *Screen;
    QRect Was, WasFree;
};
