#include "uFZKLog.h"

TFZKlog::TFZKlog(QWidget *Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("FZKlog"));
    setWindowTitle(QStringLiteral("Чтение журнала"));
    resize(360, 120);
}
