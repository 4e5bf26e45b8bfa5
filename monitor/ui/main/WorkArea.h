// The main window's working area. Every control of the window lies on its client, which is as
// large as the window but never smaller than the size the controls were laid out for: a window
// made smaller (on a small screen) shows scroll bars rather than cutting off what lies past its
// edges, and a control that takes the focus from the keyboard or by code is scrolled into view.
// At that size and above the area has no frame and no scroll bars and shows the client as the
// window itself would.
#pragma once

#include <QScrollArea>
#include <QSize>
#include <QWidget>

class TWorkArea : public QScrollArea {
public:
    TWorkArea(QWidget *Window, QSize Design);
    // The focus leaves the controls as they go: by then nothing of this area may be called.
    ~TWorkArea() override;

    QWidget *Client() const { return widget(); }

protected:
    bool focusNextPrevChild(bool Next) override;

private:
    void FocusChanged(QWidget *Old, QWidget *Now);
    // Off while Qt moves the focus away from a control that is being hidden.
    bool Follow = true;
};
