// uFRW: the flash read and write dialog of the termination boards; its transfer comes with it.
#pragma once

#include <QDialog>

class TFRW : public QDialog {
    Q_OBJECT
public:
    explicit TFRW(QWidget *Parent);
};
