// uF_VT: the termination board dialog. The start and the modes reach its write and restart
// buttons and the firmware path it keeps in the settings file; its pages come with the board.
#pragma once

#include "controls/SpeedButton.h"

#include <QDialog>

class TFVT : public QDialog {
    Q_OBJECT
public:
    explicit TFVT(QWidget *Parent);

    // 0 configuration, 1 firmware update.
    quint8 FVTMode = 0;
    QString FwVTPath;
    TSpeedButton *ButWR = nullptr;
    TSpeedButton *ButRST = nullptr;
};
