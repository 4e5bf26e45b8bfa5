// The device address and its list of recent addresses without the widgets: choosing an entry,
// entering a new address (kept in canonical dotted form), the menu's captions and check marks, and
// forgetting the network of the old address.
#pragma once

#include "Dialogs.h"
#include "MainCore.h"

#include <QString>

// Address item I (1..16) of the menu: the address padded to 20 characters, then its name.
QString IPMenuCaption(const TMonitorState &St, int I);
bool IPMenuChecked(const TMonitorState &St, int I);
bool IPMenuVisible(const TMonitorState &St, int I);

// A new address at the top of the list: the others move down, the oldest falls off a full list,
// and the new entry's name is empty until its device answers.
void PushIP(TMonitorState &St, const QString &IP);

// MenuNewIPClick without the widgets. K is the item (0 the new-address item, 1..16 an entry).
// Returns false when nothing changed (cancelled or refused); otherwise CurIP and the address
// button hold the new address and the caller forgets the network (ForgetNetwork and its tree).
bool ChooseAddress(TMonitorCore &Core, IDialogs &Dlg, int K);

// Every record free, nothing selected or pending, discovery from the start, and the answers
// queued from the old address dropped so that none can register as the new root.
void ForgetNetwork(TMonitorCore &Core);
