// A label's caption that follows a text changing faster than anyone reads it (the answer shown
// for every datagram): the label takes the newest text once a turn of the event loop and only
// while it shows; a hidden label takes it when it shows again. An auto-sized label measures its
// caption, which for a long text costs far more than the rest of an answer's path; so the
// measuring is paid once a screen update at most, not once a datagram.
#pragma once

#include "TextControls.h"

#include <QObject>

class TLazyCaption : public QObject {
public:
    // Belongs to the label and goes with it.
    explicit TLazyCaption(TLabel *Label);

    void SetText(const QString &Text);
    // The newest text, shown or not yet.
    const QString &Text() const { return Newest; }

protected:
    bool eventFilter(QObject *O, QEvent *E) override;

private:
    void Apply();

    TLabel *Label;
    QString Newest;
    bool Stale = false;
    bool Posted = false;
};
