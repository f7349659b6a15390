// Which Wine prefix a folder of this system belongs to, as a program of that prefix reaches it.
// Reads only.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

// The Wine prefixes a user keeps where launchers put them: $WINEPREFIX, ~/.wine, the Lutris
// prefixes in ~/Games and the Bottles bottles, those that are prefixes, each once.
std::vector<std::string> UsersWinePrefixes(TPlatform& platform);

// The prefix whose programs see path: the prefix above the drive_c that holds it; else the first
// of candidates with a drive link (other than one to the whole file system) to a folder holding
// it. Empty when none does.
std::string PrefixHoldingPath(TPlatform& platform, const std::string& path,
                              const std::vector<std::string>& candidates);
