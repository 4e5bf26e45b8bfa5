// Dialogs: the seam through which both programs ask the operator. The windows implement it with
// message boxes, the input box and the file dialogs (QtDialogs.h); tests give scripted answers.
// It knows no widgets, so that the monitor's core can ask through it too.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

enum class TMsgKind { Warning, Error, Information, Confirmation };

enum TMsgButton : unsigned { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8 };
using TMsgButtons = unsigned;

// What an open or save dialog shows: its filter, pairs of a name and its masks such as
// "Файлы логов|*.log"; where they are not empty, its title and the folder it opens in. A filter
// alone converts to it.
struct TFileDlg {
    TFileDlg(QString filter, QString title = {}, QString initialDir = {})
        : Filter(std::move(filter)), Title(std::move(title)), InitialDir(std::move(initialDir)) {}
    QString Filter;
    QString Title;
    QString InitialDir;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Shows a modal message box; returns the button pressed (mbCancel when the box was closed).
    virtual TMsgButton MessageDlg(const QString &Text, TMsgKind Kind, TMsgButtons Buttons) = 0;
    // The program's error box, as its default error handler shows an error that ended a command:
    // the text under the program's title.
    virtual void ShowError(const QString &Text) = 0;
    // An input box; Masked hides the typed characters. False when cancelled; Value keeps its text then.
    virtual bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value, bool Masked) = 0;
    // File dialogs; FileName is the name offered and, unless cancelled (false), the one chosen.
    // The save dialog does not ask about an existing file: the caller does.
    virtual bool OpenFileDlg(const TFileDlg &Dlg, QString &FileName) = 0;
    virtual bool SaveFileDlg(const TFileDlg &Dlg, QString &FileName) = 0;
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
    QStringList Errors;
    QStringList Inputs;  // taken in order; an empty script cancels
    QStringList Files;   // taken in order; an empty script cancels
    QStringList Prompts; // input boxes' captions and prompts, file dialogs' filters
    QList<TFileDlg> FileDlgs;

    TMsgButton MessageDlg(const QString &Text, TMsgKind Kind, TMsgButtons Buttons) override {
        Messages.append({Text, Kind, Buttons});
        return MessageAnswers.isEmpty() ? mbOK : MessageAnswers.takeFirst();
    }
    void ShowError(const QString &Text) override { Errors.append(Text); }
    bool InputQuery(const QString &Caption, const QString &Prompt, QString &Value, bool) override {
        Prompts.append(Caption + u'|' + Prompt);
        if (Inputs.isEmpty()) return false;
        Value = Inputs.takeFirst();
        return true;
    }
    bool OpenFileDlg(const TFileDlg &Dlg, QString &FileName) override { return Take(Dlg, FileName); }
    bool SaveFileDlg(const TFileDlg &Dlg, QString &FileName) override { return Take(Dlg, FileName); }

private:
    bool Take(const TFileDlg &Dlg, QString &FileName) {
        Prompts.append(Dlg.Filter);
        FileDlgs.append(Dlg);
        if (Files.isEmpty()) return false;
        FileName = Files.takeFirst();
        return true;
    }
};
