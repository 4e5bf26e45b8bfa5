// The memo: a read-only multi-line text box of log lines with both scroll bars, which keeps at
// most MaxLines of the newest lines.
#pragma once

#include "Control.h"

#include <QPlainTextEdit>

class TMemo : public TControlT<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    // Appends one line and shows it.
    void AddLine(const QString &Line);
    int LineCount() const;
    QString Line(int I) const;
    QString Text() const { return toPlainText(); }
    void Clear() { clear(); }
    // 0: no limit; otherwise the oldest lines go once there are more.
    int MaxLines() const { return maximumBlockCount(); }
    void SetMaxLines(int V) { setMaximumBlockCount(qMax(0, V)); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool V) { setReadOnly(V); }

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
};
