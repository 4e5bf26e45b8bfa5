// uFAbout: the about box, with the button that opens the help file beside the program.
#pragma once

#include "Dialogs.h"
#include "controls/Panels.h"
#include "controls/SpeedButton.h"
#include "controls/TextControls.h"

#include <QDialog>
#include <functional>

class TFAbout : public QDialog {
    Q_OBJECT
public:
    // HelpPath: the help file; OpenDocument opens it with the desktop's viewer.
    TFAbout(QWidget *Parent, IDialogs &Dlg, QString HelpPath,
            std::function<bool(const QString &)> OpenDocument);

    void FormCreate();
    void ButHelpClick(QObject *Sender);
    void ButCloseClick(QObject *Sender);

    TImage *Image1 = nullptr;
    TLabel *LabPO = nullptr;
    TLabel *LabVer = nullptr;
    TSpeedButton *ButHelp = nullptr;
    TButton *ButClose = nullptr;
    const QString HelpPath;

private:
    IDialogs &Dlg;
    std::function<bool(const QString &)> OpenDocument;
};

// The help file "Help.pdf" in the folder of the program.
QString HelpFileOf(const QString &ProgramPath);
