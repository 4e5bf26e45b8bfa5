// uFRW_ZK: the modem board firmware write dialog; its transfer comes with it.
#pragma once

#include <QDialog>

class TFrwZK : public QDialog {
    Q_OBJECT
public:
    explicit TFrwZK(QWidget *Parent);
};
