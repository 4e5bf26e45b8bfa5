/*
 * Sets the request window's name, title, geometry and filled light-blue background, then hands
 * control to the caller's creation callback.
 */
#include "uFlogWindow.h"

#include <QPalette>

TFLog::TFLog(QWidget *Parent, std::function<void()> onCreate)
    : QWidget(Parent, Qt::Window), OnCreate(std::move(onCreate)) {
    setObjectName(QStringLiteral("FLog"));
    setWindowTitle(QStringLiteral("Запрос"));
    setGeometry(651, 79, 347, 102);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xB9, 0xD1, 0xEA));
    setPalette(pal);
    setAutoFillBackground(true);
    FormCreate();
}

void TFLog::FormCreate() {
    // An empty callback is skipped.
    if (OnCreate) OnCreate();
}
