// The address button and its menu of recent addresses, and the open dialog's existence check.
#include "main.h"

#include <QFileInfo>

// Items 1 to 16 are refreshed from the state each time the menu opens; slot 0 of IPItems is never
// touched here.
void TFmain::PopMenuIPPopup(QObject *) {
    for (int i = 1; i <= 16; ++i) {
        TMenuItem *m = IPItems[std::size_t(i)];
        m->SetChecked(IPMenuChecked(St, i));
        m->SetVisible(IPMenuVisible(St, i));
        m->SetCaption(IPMenuCaption(St, i));
    }
}

void TFmain::MenuNewIPClick(QObject *Sender) {
    // A negative index becomes item 0. The tree and the network are dropped, and the click
    // replayed, only when the core accepts the address.
    const int k = qMax(0, PopMenuIP->IndexOf(Sender));
    if (!Core.ChooseAddress(k)) return;
    ClearDevTree();
    Core.ForgetNetwork();
    DevTreeClick(DevTree);
}

// Returns true for a missing file too; that case only warns.
bool TFmain::RunOpenDlg(const QString &Filter, QString &FileName) {
    if (!Dlg.OpenFileDlg(Filter, FileName)) return false;
    OpenDlgCanClose(FileName);
    return true;
}

void TFmain::OpenDlgCanClose(const QString &FileName) {
    if (!QFileInfo::exists(FileName))
        Dlg.MessageDlg(QStringLiteral("Файл не найден: ") + FileName, TMsgKind::Warning, mbOK);
}

void TFmain::PopupAddressMenu(QPoint At) {
    PopMenuIP->Popup(At);
}
