// The splitter: a thin bar aligned beside another aligned control that the operator drags to
// resize that control (the one just left of, right of, above or below it). The can-resize handler
// may change or refuse the new size; the moved handler runs when the drag ends.
#pragma once

#include "Control.h"

#include <QPointer>
#include <QWidget>

class TSplitter : public TControlT<QWidget> {
    Q_OBJECT
public:
    explicit TSplitter(QWidget *parent = nullptr);

    // The smallest size the resized control may get.
    int MinSize() const { return FMinSize; }
    void SetMinSize(int V) { FMinSize = qMax(0, V); }
    // The control the splitter resizes: the aligned sibling that touches it on its own side.
    QWidget *ResizedControl() const;
    // Resizes that control as a drag by Delta pixels would (tests and the mouse use it).
    void DragBy(int Delta);

    // Accept set to false refuses the drag; NewSize may be changed.
    std::function<void(QObject *Sender, int &NewSize, bool &Accept)> OnCanResize;
    TNotifyEvent OnMoved;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool Vertical() const { return Align() == alLeft || Align() == alRight; }
    bool Resize(int NewSize);

    int FMinSize = 30;
    bool FDragging = false;
    int FStartPos = 0;
    int FStartSize = 0;
    QPointer<QWidget> FTarget;
};
