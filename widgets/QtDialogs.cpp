/*
 * Puts the program's dialogs on Qt's standard ones. Each is modal and parented to Owner(), which
 * is the window given to SetOwner or else the window active at the call. Message boxes translate
 * the program's kinds and buttons to Qt's and back. File dialogs take a '|'-separated filter and a
 * start path from FileDlgStart. A cancel returns false and leaves the caller's value as it was.
 */
#include "QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

QWidget *TQtDialogs::Owner() const {
    // The owner is looked up at each call, so without one the dialog follows whichever window is
    // active.
    return FOwner ? FOwner : QApplication::activeWindow();
}

TMsgButton TQtDialogs::MessageDlg(const QString &Text, TMsgKind Kind, TMsgButtons Buttons) {
    QMessageBox box(Owner());
    // A kind outside these four keeps the box's default icon and title.
    switch (Kind) {
    case TMsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Предупреждение"));
        break;
    case TMsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Ошибка"));
        break;
    case TMsgKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Информация"));
        break;
    case TMsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Подтверждение"));
        break;
    }
    QString t = Text;
    // "\r\n" is replaced first, so "a\r\nb" gives one break, not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // The message is shown as given and never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(t);
    const std::pair<TMsgButton, QMessageBox::StandardButton> map[] = {{mbOK, QMessageBox::Ok},
                                                                      {mbCancel, QMessageBox::Cancel},
                                                                      {mbYes, QMessageBox::Yes},
                                                                      {mbNo, QMessageBox::No}};
    QMessageBox::StandardButtons sb;
    for (const auto &[m, q] : map)
        if (Buttons & m) sb |= q;
    // A set with none of the four buttons shows OK alone.
    box.setStandardButtons(sb ? sb : QMessageBox::StandardButtons(QMessageBox::Ok));
    const int r = box.exec();
    for (const auto &[m, q] : map)
        if (r == q) return m;
    // A result that matches none of the four counts as Cancel.
    return mbCancel;
}

void TQtDialogs::ShowError(const QString &Text) {
    QMessageBox::critical(Owner(), QGuiApplication::applicationDisplayName(), Text);
}

bool TQtDialogs::InputQuery(const QString &Caption, const QString &Prompt, QString &Value, bool Masked) {
    QInputDialog d(Owner());
    d.setWindowTitle(Caption);
    d.setLabelText(Prompt);
    d.setTextValue(Value);
    d.setTextEchoMode(Masked ? QLineEdit::Password : QLineEdit::Normal);
    // A cancel leaves Value as it was passed in.
    if (d.exec() != QDialog::Accepted) return false;
    Value = d.textValue();
    return true;
}

QString QtFileFilter(const QString &Filter) {
    const QStringList parts = Filter.split(u'|');
    QStringList out;
    // The filter is read in pairs of name and patterns, and an odd last part is dropped:
    // "Logs|*.log;*.txt" gives "Logs (*.log *.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out.append(parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')');
    return out.join(QStringLiteral(";;"));
}

QString FileDlgStart(const TFileDlg &Dlg, const QString &FileName) {
    if (Dlg.InitialDir.isEmpty()) return FileName;
    // Without a name, the dialog opens on the folder itself.
    return FileName.isEmpty() ? Dlg.InitialDir : QDir(Dlg.InitialDir).filePath(FileName);
}

bool TQtDialogs::OpenFileDlg(const TFileDlg &Dlg, QString &FileName) {
    const QString f = QFileDialog::getOpenFileName(Owner(), Dlg.Title, FileDlgStart(Dlg, FileName),
                                                   QtFileFilter(Dlg.Filter));
    // An empty name means the dialog was cancelled.
    if (f.isEmpty()) return false;
    FileName = f;
    return true;
}

bool TQtDialogs::SaveFileDlg(const TFileDlg &Dlg, QString &FileName) {
    // The program asks itself before it replaces a file (its name may still get an extension).
    const QString f =
        QFileDialog::getSaveFileName(Owner(), Dlg.Title, FileDlgStart(Dlg, FileName),
                                     QtFileFilter(Dlg.Filter), nullptr, QFileDialog::DontConfirmOverwrite);
    if (f.isEmpty()) return false;
    FileName = f;
    return true;
}
