// The firmware page of the modem board panel: the version and its read, the choice of the program
// (MCU or FPGA) and of its file, remembered per kind in the settings, the start of the write, which
// the firmware dialog runs, and the board's restart.
#include "ZKFwPage.h"

#include "MainCore.h"
#include "UnitGetsZK.h"
#include "uFRW_ZKCore.h"
#include "uFlog.h"

#include "controls/FormBuild.h"

#include <QFontMetrics>

using namespace FormBuild;

TZKFwPage::TZKFwPage(TPageControl *Pages, TMonitorCore &core, TFwZKEngine &fwZK, TFlogState &flog,
                     IBoardPanelHost &host)
    : TTabSheet(nullptr), Core(core), St(core.State()), FwZK(fwZK), Flog(flog), Host(host) {
    SetName(QStringLiteral("TabZK_FW"));
    SetPageControl(Pages);
    SetCaption(QStringLiteral("Обновление ПО"));
    SetHint(QStringLiteral("Обновление ПО"));
    LabVerZK = Lab(this, "LabVerZK", 8, 14, QStringLiteral("Версия ПО:  ?"));
    ButVerZK = Button(this, "ButVerZK", 300, 8, 90, 26, QStringLiteral("Чтение"));
    ButVerZK->OnClick = Bind(this, &TZKFwPage::ButVerZKClick);
    // "Запись программы для" [MCU/FPGA] "из файла:" [file] [...] [Старт]: the choice sits in the
    // label's gap, which is as wide as the choice needs in the font of the page.
    const QString head = QStringLiteral("Запись программы для ");
    const QFontMetrics fm(font());
    const int cbLeft = 8 + fm.horizontalAdvance(head), cbWidth = 70;
    const int space = qMax(1, fm.horizontalAdvance(u' '));
    const int blanks = (cbWidth + 4 + space - 1) / space;
    LabZKfw = Lab(this, "LabZKfw", 8, 56, head + QString(blanks, u' ') + QStringLiteral("из файла:"));
    cbFwCpuFpga = Make<TComboBox>(this, "cbFwCpuFpga", cbLeft, 52, cbWidth, 22);
    cbFwCpuFpga->SetStyle(csDropDownList);
    cbFwCpuFpga->SetItems({QStringLiteral("MCU"), QStringLiteral("FPGA")});
    cbFwCpuFpga->SetItemIndex(0);
    cbFwCpuFpga->OnChange = Bind(this, &TZKFwPage::cbFwCpuFpgaChange);
    const int editLeft = LabZKfw->Left() + LabZKfw->Width() + 6;
    EditFileNameZK = Make<TEdit>(this, "EditFileNameZK", editLeft, 52, 556 - editLeft, 22);
    EditFileNameZK->SetReadOnly(true);
    EditFileNameZK->SetText(QStringLiteral("Выберите файл"));
    EditFileNameZK->SetShowHint(true);
    ButOpenFileZK = Button(this, "ButOpenFileZK", 560, 51, 30, 24, QStringLiteral("..."));
    ButOpenFileZK->SetShowHint(true);
    ButOpenFileZK->OnClick = Bind(this, &TZKFwPage::ButOpenFileZKClick);
    ButZKFwStart = Button(this, "ButZKFwStart", 596, 50, 80, 26, QStringLiteral("Старт"));
    ButZKFwStart->OnClick = Bind(this, &TZKFwPage::ButZKFwStartClick);
    LabRstZK = Lab(this, "LabRstZK", 8, 104, QStringLiteral("Перезапуск платы"));
    ButRstZK = Button(this, "ButRstZK", 150, 98, 90, 26, QStringLiteral("Выполнить"));
    ButRstZK->OnClick = Bind(this, &TZKFwPage::ButRstZKClick);
}

void TZKFwPage::ButOpenFileZKClick(QObject *) {
    const bool mcu = cbFwCpuFpga->ItemIndex() == 0;
    QString &stored = mcu ? Flog.FwCpuPath : Flog.FwFpgaPath;
    QString name = stored;
    // Cancelled, the dialog leaves the preset name, which is taken all the same.
    Host.RunOpenDlg(mcu ? QStringLiteral("Файлы программы MCU|*.cbi")
                        : QStringLiteral("Файлы программы FPGA|*.lbi"),
                    name);
    EditFileNameZK->SetText(name);
    stored = name;
    ShowFwFileHint();
}

void TZKFwPage::ButZKFwStartClick(QObject *) {
    if (!FwZK.ButZKFwStartClick(cbFwCpuFpga->ItemIndex() != 0, EditFileNameZK->Text())) return;
    Host.OpenWindow(TBoardWindow::ZKFirmware);
}

void TZKFwPage::cbFwCpuFpgaChange(QObject *) {
    EditFileNameZK->SetText(cbFwCpuFpga->ItemIndex() == 0 ? Flog.FwCpuPath : Flog.FwFpgaPath);
    ShowFwFileHint();
}

void TZKFwPage::ShowFwFileHint() {
    EditFileNameZK->SetHint(EditFileNameZK->Text());
    ButOpenFileZK->SetHint(EditFileNameZK->Text());
}

void TZKFwPage::ButVerZKClick(QObject *) {
    Host.PressRead();
}

void TZKFwPage::ButRstZKClick(QObject *) {
    if (const TStructDev *d = Core.CurDevRec()) Host.SendRestart(*d, St.CurBrd, false);
}
