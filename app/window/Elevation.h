// The window's moves repeated as administrator: another instance of this program, started
// elevated for one action on one installation.
#pragma once

#include <string>

#include "game/InstallationRoot.h"

// Does the action of elevatedSwitch on root without a window and shows what it did in a box:
// true when all went well.
bool RunElevatedAction(const std::wstring& elevatedSwitch, const TInstallationRoot& root);
