// The device address list without the widgets: the menu's captions and check marks, and a new
// address pushed to the front. Choosing an address and forgetting the old network are intents of
// the core (TMonitorCore::ChooseAddress, ForgetNetwork).
#pragma once

#include "MonitorState.h"

#include <QString>

// Address item I (1..16) of the menu: the address padded to 20 characters, then its name.
QString IPMenuCaption(const TMonitorState &St, int I);
bool IPMenuChecked(const TMonitorState &St, int I);
bool IPMenuVisible(const TMonitorState &St, int I);

// A new address at the top of the list: the others move down, the oldest falls off a full list,
// and the new entry's name is empty until its device answers.
void PushIP(TMonitorState &St, const QString &IP);
