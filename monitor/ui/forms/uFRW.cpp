#include "uFRW.h"

TFRW::TFRW(QWidget *Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("FRW"));
    setWindowTitle(QStringLiteral("Обмен с памятью платы"));
    resize(420, 160);
}
