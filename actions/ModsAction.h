// Judging mods before they are installed, and the reserved names they are judged by, as actions
// that report through an action output.
#pragma once

#include <string>
#include <vector>

#include "actions/ActionOutput.h"
#include "checker/CheckerTexts.h"
#include "game/InstallationRoot.h"
#include "platform/Platform.h"

struct TModsRequest {
    // The names: the installation at Root, or the names file NamesFrom when FromNamesFile.
    TInstallationRoot Root;
    bool FromNamesFile = false;
    std::string NamesFrom;
    // The files to judge, in order; "-" reads names from standard input, one a line, or
    // NUL-separated with NullSeparated.
    std::vector<std::string> Files;
    bool NullSeparated = false;
    TLanguage Language = lgRussian;
};

// Judges the files of request one at a time, so that a batch of any size costs the memory of
// its largest directory: mrOffending when a file offends; else mrIncomplete when a file could
// not be judged, standard input could not be read or the names cannot be had (then nothing is
// judged); mrClean only when every file was read and none offends.
TModsResult JudgeMods(const TModsRequest& request, TPlatform& platform, TActionOutput& output);

// The names file of the installation at root, written whole through output: true. False when an
// official archive is damaged or missing, or no name was collected: that is said instead.
bool WriteReservedNames(const TInstallationRoot& root, TPlatform& platform, TLanguage language,
                        TActionOutput& output);
