#include "uF_VT.h"

TFVT::TFVT(QWidget *Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("FVT"));
    setWindowTitle(QStringLiteral("Плата окончания VT-53"));
    resize(560, 420);
    ButWR = new TSpeedButton(this);
    ButWR->SetName(QStringLiteral("ButWR"));
    ButWR->SetCaption(QStringLiteral("Запись"));
    ButWR->SetBounds(360, 380, 90, 28);
    ButRST = new TSpeedButton(this);
    ButRST->SetName(QStringLiteral("ButRST"));
    ButRST->SetCaption(QStringLiteral("Перезапуск"));
    ButRST->SetBounds(456, 380, 90, 28);
}
