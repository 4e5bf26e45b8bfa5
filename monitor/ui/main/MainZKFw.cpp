// The firmware page of the modem board panel: the choice of the program (MCU or FPGA) and of its
// file, remembered per kind in the settings, and the start of the write, which the firmware dialog
// runs.
#include "main.h"

#include "forms/uFRW_ZK.h"

void TFmain::ButOpenFileZKClick(QObject *) {
    const bool mcu = cbFwCpuFpga->ItemIndex() == 0;
    QString &stored = mcu ? Flog.FwCpuPath : Flog.FwFpgaPath;
    QString name = stored;
    // Cancelled, the dialog leaves the preset name, which is taken all the same.
    RunOpenDlg(mcu ? QStringLiteral("Файлы программы MCU|*.cbi")
                   : QStringLiteral("Файлы программы FPGA|*.lbi"),
               name);
    EditFileNameZK->SetText(name);
    stored = name;
    ShowFwFileHint();
}

void TFmain::ButZKFwStartClick(QObject *) {
    if (!Core.FwZK().ButZKFwStartClick(cbFwCpuFpga->ItemIndex() != 0, EditFileNameZK->Text())) return;
    if (FrwZK) FrwZK->exec();
}

void TFmain::cbFwCpuFpgaChange(QObject *) {
    EditFileNameZK->SetText(cbFwCpuFpga->ItemIndex() == 0 ? Flog.FwCpuPath : Flog.FwFpgaPath);
    ShowFwFileHint();
}

void TFmain::ShowFwFileHint() {
    EditFileNameZK->SetHint(EditFileNameZK->Text());
    ButOpenFileZK->SetHint(EditFileNameZK->Text());
}
