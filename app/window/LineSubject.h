// What a line of the log is about: the file it names, as the check's report knows it, and what
// the player can do about that file.
#pragma once

#include <string>

#include "actions/RunReport.h"
#include "platform/Texts.h"

// What the player can do about a line's file.
enum TRemedy { rmNone, rmSetAside, rmRemoveFolder, rmRepairGame, rmReinstallRoT, rmDownloadAgain };

// The file a log line names, as its report knows it.
struct TLineSubject {
    std::string Path;  // escaped, as the line shows it; empty for a line without one
    bool Folder = false;
    TRemedy Remedy = rmNone;
};

// The file of line among those report names, the longest path the line holds: a folder's
// verdict comes before the verdicts on what it holds. A line of the closing list is matched
// against that list alone, since a verdict names the same path.
TLineSubject SubjectOf(const std::string& line, const TRunReport& report);

// path as shown, without the root it lies under.
std::string InsideInstallation(const std::string& path, const std::string& root);

// What the reason box says can be done; empty for rmNone.
std::string RemedyText(TRemedy remedy, TLanguage language);
