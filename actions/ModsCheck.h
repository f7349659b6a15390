// Mods judged before they are installed: archives anywhere, each against the reserved names of an
// installation or of a names file, through the folder scan's own judging function, one at a
// time, so that a batch of any size costs the memory of its largest directory.
#pragma once

#include <string>
#include <vector>

#include "actions/NamesGap.h"
#include "actions/RunReport.h"
#include "checker/URoTChecker.h"
#include "platform/Platform.h"

// What collecting an installation's reserved names found.
struct TCollectedNames {
    std::vector<TOfficialArchiveReport> OfficialArchives;
    // Why no verdict may rest on the names: the closing list the check would fail with (damaged
    // official archives, or the data folder without any). Empty when the names are whole.
    std::vector<TNamesGap> Gaps;
};

// Fills checker's set from the official archives of the installation at root, as the check
// does, and says what it read.
TCollectedNames CollectInstallationNames(TRoTChecker& checker, const std::string& root,
                                         TPlatform& platform);

// The comment lines of a names file collected from the installation at root, in language: the
// game's folder with the home folder as "~" (nothing else of the machine), edition and version,
// the official archives read, and the program's version.
std::vector<std::string> NamesFileComments(const std::string& root, const TCollectedNames& names,
                                           TPlatform& platform, TLanguage language);

// The verdict on the archive file (any name, any extension) against checker's set; its path is
// file as given, though a relative one is opened against the current folder.
TVerdict JudgeModFile(TRoTChecker& checker, const std::string& file, TPlatform& platform);
