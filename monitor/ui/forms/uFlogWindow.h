// The request window of uFlog: an empty window that is never shown. It is created last, and its
// creation runs the main window's initialisation, so that every window exists by then.
#pragma once

#include <QWidget>
#include <functional>

class TFLog : public QWidget {
    Q_OBJECT
public:
    TFLog(QWidget *Parent, std::function<void()> OnCreate);
    void FormCreate();

private:
    std::function<void()> OnCreate;
};
