// The user and administrator modes on the main window: the controls they enable, the mode
// button with its glyphs and hints, the mode switch and the password change, and the about box.
#include "main.h"

#include "Modes.h"
#include "forms/uFAbout.h"
#include "forms/uF_VT.h"
#include "icons/Icons.h"

// These are the controls that work only in administrator mode. The VT form's write and restart
// buttons join only when that form exists.
QList<TControl *> TFmain::AdminControls() const {
    QList<TControl *> c = {TopBar->ButWR,
                           ZKPanel->TabZK_Log->ButZKLogCLR,
                           ZKPanel->TabZK_Log->PanZKClock->ButTimeSyncZK,
                           ZKPanel->TabZK_Log->PanZKClock->ButTimeSpeedZK,
                           ZKPanel->TabZKStateCH->ButCRCall,
                           ZKPanel->TabZKStateCH->ButCRC1,
                           ZKPanel->TabZKStateCH->ButCRC2,
                           ZKPanel->TabZKStateCH->ButCRC3,
                           ZKPanel->TabZKStateCH->ButLoop,
                           ZKPanel->TabZK_FW->ButZKFwStart,
                           ZKPanel->TabZK_FW->ButRstZK,
                           VTPanel->ButVTClear,
                           VTPanel->ButVT_FW};
    if (FVT) c << FVT->ButWR << FVT->ButRST;
    return c;
}

void TFmain::SetAdminControls(bool On) {
    for (TControl *c : AdminControls())
        c->SetEnabled(On);
}

// The core's flag changes first, then the mode button's glyph and hint, then the admin controls;
// EnterUserMode follows the same order.
void TFmain::EnterAdminMode() {
    Core.SetAdminMode(true);
    TopBar->ButUSR->SetGlyph(UserGlyph(true));
    TopBar->ButUSR->SetHint(AdminModeHint());
    SetAdminControls(true);
}

void TFmain::EnterUserMode() {
    Core.SetAdminMode(false);
    TopBar->ButUSR->SetGlyph(UserGlyph(false));
    TopBar->ButUSR->SetHint(UserModeHint());
    SetAdminControls(false);
}

void TFmain::ToggleMode() {
    // The core reports the resulting mode here, and the window follows with the matching Enter
    // call.
    Core.ToggleMode([this](bool Admin) {
        if (Admin)
            EnterAdminMode();
        else
            EnterUserMode();
    });
}

void TFmain::ChangePassword() {
    // Saving the settings is handed to the core as the step that persists the change; its result
    // is passed back.
    Core.ChangePassword([this] { return WriteSettings(); });
}

void TFmain::ShowAbout() {
    // Nothing shows without the about form. Otherwise it opens modally, 180 px right of and 60 px
    // below the window's position.
    if (!FAbout) return;
    FAbout->move(x() + 180, y() + 60);
    FAbout->exec();
}
