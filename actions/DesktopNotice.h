// A notice shown on a Linux desktop where the player launched the game, whatever that desktop
// has installed.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

// Shows title and body with the first notifier that works: notify-send, zenity, kdialog,
// xmessage, each tried in turn and none waited for beyond a second or two. Whether one did.
bool ShowDesktopNotice(const std::string& title, const std::string& body, TPlatform& platform);

// The command that opens this program's window on root under Wine, so that the log, the
// reasons and the set-aside menu appear where the game would have: RoT.Checker.exe --play
// beside this program (or in ../lib/rot-check, as the Debian package has it), run by the Wine or
// Proton runner that command names before the game, else by wine from the PATH in the prefix root
// lies in (its WINEPREFIX added to environment). Empty when there is no window or no runner.
std::vector<std::string> NoticeWindowCommand(const std::string& root,
                                             const std::vector<std::string>& command,
                                             TPlatform& platform,
                                             TEnvironmentAdditions& environment);
