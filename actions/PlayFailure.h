// Telling a player who launched from Steam, Lutris or Bottles that the game was not started:
// they see neither stderr nor the exit status.
#pragma once

#include <string>
#include <vector>

#include "actions/ActionOutput.h"
#include "actions/PlayNotice.h"

// Keeps the report (the time, the notice, then remarked, the lines said on stderr) and shows
// the notice with the first notifier that works, else opens this program's window under Wine,
// not waited for. Does nothing on Windows, whose console stays in view. A report that cannot
// be kept is complained of and named nowhere else.
void TellPlayFailure(TPlayFailure failure, const std::string& remarked,
                     const std::vector<std::string>& command, TPlatform& platform,
                     TLanguage language, TActionOutput& output);
