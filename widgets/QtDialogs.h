// The dialogs of both programs on the desktop: message boxes, the error box, the input box
// (masked for passwords) and the open and save dialogs.
#pragma once

#include "Dialogs.h"

class QWidget;

class TQtDialogs : public IDialogs {
public:
    // Owner: the window the dialogs are centred on (nullptr: the active window).
    void SetOwner(QWidget *Owner) { FOwner = Owner; }

    TMsgButton MessageDlg(const QString &Text, TMsgKind Kind, TMsgButtons Buttons) override;
    void ShowError(const QString &Text) override;
    bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value, bool Masked) override;
    bool OpenFileDlg(const TFileDlg &Dlg, QString &FileName) override;
    bool SaveFileDlg(const TFileDlg &Dlg, QString &FileName) override;

private:
    QWidget *Owner() const;
    QWidget *FOwner = nullptr;
};

// A filter such as "Файлы логов|*.log" in the file dialogs' form "Файлы логов (*.log)".
QString QtFileFilter(const QString &Filter);
// Where a file dialog opens: the name offered, in the dialog's folder when it has one.
QString FileDlgStart(const TFileDlg &Dlg, const QString &FileName);
