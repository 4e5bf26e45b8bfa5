// uFZKLog: the modem journal read dialog; its stepping comes with the journal.
#pragma once

#include <QDialog>

class TFZKlog : public QDialog {
    Q_OBJECT
public:
    explicit TFZKlog(QWidget *Parent);
};
