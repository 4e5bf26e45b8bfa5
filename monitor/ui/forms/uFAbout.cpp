/*
 * Builds the about box by hand: a picture, two bold labels and two buttons at fixed places in a
 * dialog of fixed size, each control named after its field. The help button checks that the file
 * at HelpPath exists and only then hands it to the OpenDocument function given by the creator.
 * Each failure ends in a warning through the IDialogs given at construction.
 */
#include "uFAbout.h"

#include "controls/FormBuild.h"
#include "icons/Icons.h"

#include <QDir>
#include <QFileInfo>

// QFileInfo makes a relative program path absolute against the current folder; a program at
// /opt/mon/monitor gives /opt/mon/Help.pdf.
QString HelpFileOf(const QString &ProgramPath) {
    return QFileInfo(ProgramPath).absoluteDir().filePath(QStringLiteral("Help.pdf"));
}

TFAbout::TFAbout(QWidget *Parent, IDialogs &dlg, QString helpPath, std::function<bool(const QString &)> open)
    : QDialog(Parent), HelpPath(std::move(helpPath)), Dlg(dlg), OpenDocument(std::move(open)) {
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(420, 150);
    Image1 = new TImage(this);
    Image1->SetName(QStringLiteral("Image1"));
    Image1->SetBounds(12, 12, 129, 65);
    Image1->SetPicture(AboutPicture());
    QFont bold = font();
    bold.setBold(true);
    LabPO = new TLabel(this);
    LabPO->SetName(QStringLiteral("LabPO"));
    LabPO->SetFont(TFont{bold, Qt::black});
    LabPO->SetCaption(QStringLiteral("KX19-Vemrak Monitor (Конфигуратор)"));
    // The width and height passed back are the label's own, so only its position is set; the same
    // holds for LabVer.
    LabPO->SetBounds(156, 20, LabPO->Width(), LabPO->Height());
    LabVer = new TLabel(this);
    LabVer->SetName(QStringLiteral("LabVer"));
    LabVer->SetFont(TFont{bold, Qt::black});
    LabVer->SetCaption(QStringLiteral("Версия 1.43 от 21.12.22"));
    LabVer->SetBounds(156, 44, LabVer->Width(), LabVer->Height());
    ButHelp = new TSpeedButton(this);
    ButHelp->SetName(QStringLiteral("ButHelp"));
    ButHelp->SetFlat(true);
    ButHelp->SetGlyph(HelpGlyph());
    ButHelp->SetCaption(QStringLiteral("Открыть справку    "));
    ButHelp->SetBounds(250, 74, 160, 32);
    ButHelp->OnClick = FormBuild::Bind(this, &TFAbout::ButHelpClick);
    ButClose = new TButton(this);
    ButClose->SetName(QStringLiteral("ButClose"));
    ButClose->SetCaption(QStringLiteral("Закрыть"));
    ButClose->SetBounds(170, 114, 80, 26);
    ButClose->OnClick = FormBuild::Bind(this, &TFAbout::ButCloseClick);
    FormCreate();
}

void TFAbout::FormCreate() {}

void TFAbout::ButHelpClick(QObject *) {
    // A missing path and a folder both fail isFile and stop here, before any opening is tried.
    if (!QFileInfo(HelpPath).isFile()) {
        Dlg.MessageDlg(QStringLiteral("Файл справки не найден. ") + HelpPath, TMsgKind::Warning, mbOK);
        return;
    }
    // No opener at all and an opener that reports failure bring the same message, with the path on
    // a line after the CR.
    if (!OpenDocument || !OpenDocument(HelpPath))
        Dlg.MessageDlg(QStringLiteral("Установите программу для чтения файлов PDF:") + u'\r' + HelpPath,
                       TMsgKind::Warning, mbOK);
}

void TFAbout::ButCloseClick(QObject *) {
    close();
}
