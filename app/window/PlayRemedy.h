// What the player can do when the shortcut's check kept the game from starting.
#pragma once

#include <string>

#include "actions/RunReport.h"
#include "checker/CheckerTexts.h"

// Where the menu item that moves the offending archives aside is: the line under a failed
// check's text in its box.
std::string SetAsideWayOutText(TLanguage language);
// The remedy for report's failure: the log pane's menu item that moves the offending archives
// aside when canSetAside, else what to mend by the reason the check stopped.
std::string PlayRemedyText(const TRunReport& report, bool canSetAside, TLanguage language);
