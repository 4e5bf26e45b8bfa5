// The memo: a read-only multi-line text box of log lines with both scroll bars, which keeps at
// most MaxLines of the newest lines and at most MaxChars characters of text, so that its memory
// stays bounded whatever streams into it. A view at the end follows the new lines; one scrolled up
// stays on the lines it shows.
#pragma once

#include "Control.h"

#include <QPlainTextEdit>

class TMemo : public TControlT<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    // Appends one line; the view moves to it when it was at the end.
    void AddLine(const QString &Line);
    int LineCount() const;
    QString Line(int I) const;
    QString Text() const { return toPlainText(); }
    void Clear();
    // 0: no limit; otherwise the oldest lines go once there are more.
    int MaxLines() const { return maximumBlockCount(); }
    void SetMaxLines(int V) { setMaximumBlockCount(qMax(0, V)); }
    // 0: no limit; otherwise the oldest lines go once the text is longer, down to seven eighths of
    // it so that a stream does not trim at every line. The newest line always stays whole.
    int MaxChars() const { return FMaxChars; }
    void SetMaxChars(int V);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool V) { setReadOnly(V); }

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    void showEvent(QShowEvent *E) override;

private:
    // Drops the oldest lines beyond MaxChars; returns how many went.
    int TrimToMaxChars();

    int FMaxChars = 0;
    // The view is at the end and moves with new lines; false once the operator scrolled up.
    bool Following = true;
};
