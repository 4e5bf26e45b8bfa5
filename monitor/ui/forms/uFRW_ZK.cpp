#include "uFRW_ZK.h"

TFrwZK::TFrwZK(QWidget *Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("FrwZK"));
    setWindowTitle(QStringLiteral("Обновление ПО платы модема"));
    resize(420, 160);
}
