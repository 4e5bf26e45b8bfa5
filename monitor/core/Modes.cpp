/*
 * Keeps the operator modes apart from the widgets. PwdDigest reduces a password to three bytes,
 * and both the mode switch and the password change compare typed passwords with St.AdminPwdDigest
 * through that digest. ToggleMode asks for a password only on the way into administrator mode and
 * leaves the switch itself to the caller's Enter callback. ChangePassword checks the old password,
 * then keeps the new digest only when the Save callback reports a written file.
 */
#include "Modes.h"

#include "uAnsi.h"
#include "uByteUtils.h"

QByteArray PwdDigest(const QString &Text) {
    // An empty typed password gives an empty digest, which matches an empty stored one.
    if (Text.isEmpty()) return {};
    quint8 c8 = 0xFF;
    quint16 c16 = 0;
    // c8 runs over all bytes, but c16 starts afresh from c8 at each byte, so only the last byte's
    // step survives.
    for (const char ch : ToAnsi(Text)) {
        c8 = Crc8Step(quint8(ch), c8);
        c16 = Crc16Step(quint8(ch), c8);
    }
    QByteArray d;
    d.append(char(c8));
    d.append(char(c16 >> 8));
    d.append(char(c16 & 0xFF));
    return d;
}

QString AdminModeHint() {
    return QStringLiteral("Текущий режим: администратор.") + u'\r' +
           QStringLiteral("Нажмите для выхода из режима администратора.") + u'\r' +
           QStringLiteral("Для смены пароля кликните с зажатой клавишей <shift>");
}

QString UserModeHint() {
    return QStringLiteral("Текущий режим: пользователь");
}

namespace {
bool AskPassword(IDialogs &Dlg, const QString &Caption, const QString &Prompt, QString &Value) {
    return Dlg.InputQuery(Caption, Prompt, Value, true);
}
} // namespace

void ToggleMode(TMonitorState &St, IDialogs &Dlg, const TEnterMode &Enter) {
    QString msg;
    // From user mode (0), a cancel or a wrong password returns before Enter is called; leaving
    // administrator mode needs no password.
    if (St.AdminMode == 0) {
        QString pwd;
        if (!AskPassword(Dlg, QStringLiteral("Изменение режима"), QStringLiteral("Введите пароль"), pwd))
            return;
        if (PwdDigest(pwd) != St.AdminPwdDigest) {
            Dlg.MessageDlg(QStringLiteral("Пароль введён неверно "), TMsgKind::Warning, mbOK);
            return;
        }
        Enter(true);
        msg = QStringLiteral("администратора.");
    } else {
        Enter(false);
        msg = QStringLiteral("пользователя.");
        if (St.AdminPwdDigest.isEmpty())
            msg += u'\r' + QStringLiteral("Внимание: пароль администратора не задан.");
    }
    Dlg.MessageDlg(QStringLiteral("Активирован режим ") + msg, TMsgKind::Information, mbOK);
}

void ChangePassword(TMonitorState &St, IDialogs &Dlg, const std::function<bool()> &Save) {
    const QString caption = QStringLiteral("Изменение пароля");
    QString old;
    if (!AskPassword(Dlg, caption, QStringLiteral("Введите старый пароль"), old)) return;
    if (PwdDigest(old) != St.AdminPwdDigest) {
        Dlg.MessageDlg(QStringLiteral("Старый пароль введён неверно "), TMsgKind::Warning, mbOK);
        return;
    }
    QString pwd;
    if (!AskPassword(Dlg, caption, QStringLiteral("Введите новый пароль"), pwd)) return;
    const QByteArray before = St.AdminPwdDigest;
    // The new digest goes into St before Save is called, because Save writes the digest held in
    // St.
    St.AdminPwdDigest = PwdDigest(pwd);
    if (Save()) {
        Dlg.MessageDlg(QStringLiteral("Пароль успешно изменен"), TMsgKind::Information, mbOK);
        return;
    }
    // The old password stays in use; the file gets it back where part of the save went through.
    St.AdminPwdDigest = before;
    Save();
    Dlg.MessageDlg(QStringLiteral("Пароль не изменен: не удалось записать файл настроек"), TMsgKind::Warning,
                   mbOK);
}
