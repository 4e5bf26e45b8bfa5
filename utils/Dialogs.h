// Dialogs: the seam through which the monitor asks the operator. The windows implement it with
// message boxes, the input box and the file dialogs; tests give scripted answers.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

enum class TMsgKind { Warning, Error, Information, Confirmation };

enum TMsgButton : unsigned { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };
using TMsgButtons = unsigned;

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Shows a modal message box; returns the button pressed (mbCancel when the box was closed).
    virtual TMsgButton MessageDlg(const QString &Text, TMsgKind Kind, TMsgButtons Buttons) = 0;
    // An input box; Masked hides the typed characters. False when cancelled; Value keeps its text then.
    virtual bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value, bool Masked) = 0;
    // File dialogs with a filter such as "Файлы логов|*.log"; false when cancelled.
    virtual bool OpenFileDlg(const QString &Filter, QString &FileName) = 0;
    virtual bool SaveFileDlg(const QString &Filter, QString &FileName) = 0;
};

// Answers from a script and records every question (tests, demonstrations).
class TScriptedDialogs : public IDialogs {
public:
    struct TAsked {
        QString Text;
        TMsgKind Kind;
        TMsgButtons Buttons;
    };
    QList<TAsked> Messages;
    QList<TMsgButton> MessageAnswers; // taken in order; mbOK when the script has run out
    QStringList Inputs;               // taken in order; an empty script cancels
    QStringList Files;                // taken in order; an empty script cancels
    QStringList Prompts;

    TMsgButton MessageDlg(const QString &Text, TMsgKind Kind, TMsgButtons Buttons) override {
        Messages.append({Text, Kind, Buttons});
        return MessageAnswers.isEmpty() ? mbOK : MessageAnswers.takeFirst();
    }
    bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value, bool) override {
        Prompts.append(Caption + u'|' + Prompt);
        if (Inputs.isEmpty()) return false;
        Value = Inputs.takeFirst();
        return true;
    }
    bool OpenFileDlg(const QString &Filter, QString &FileName) override { return Take(Filter, FileName); }
    bool SaveFileDlg(const QString &Filter, QString &FileName) override { return Take(Filter, FileName); }

private:
    bool Take(const QString &Filter, QString &FileName) {
        Prompts.append(Filter);
        if (Files.isEmpty()) return false;
        FileName = Files.takeFirst();
        return true;
    }
};
