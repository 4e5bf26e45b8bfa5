// The user and administrator modes without the widgets: the password digest, the mode button's
// hints, the mode switch with its password check, and the password change.
#pragma once

#include "Dialogs.h"
#include "MonitorState.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Three bytes: the CRC-8 over the password's Windows-1251 bytes (from $FF), then the two bytes of
// one CRC-16 step of the last byte started from that CRC-8. Empty for an empty text.
QByteArray PwdDigest(const QString &Text);

QString AdminModeHint();
QString UserModeHint();

// Enter(true) enters the administrator mode, Enter(false) the user mode (glyph, hint, controls);
// it sets St.AdminMode.
using TEnterMode = std::function<void(bool Admin)>;

// ButUSRClick without Shift.
void ToggleMode(TMonitorState &St, IDialogs &Dlg, const TEnterMode &Enter);

// ButUSRClick with Shift in the administrator mode. Save writes the settings file with the digest
// in St and reports whether it was written; the new password is used only when it was.
void ChangePassword(TMonitorState &St, IDialogs &Dlg, const std::function<bool()> &Save);
