// What a line of the log is about: the file it names, as the check's report knows it, and what
// the player can do about that file.
#pragma once

#include <string>

#include "actions/ActionOutput.h"
#include "actions/RunReport.h"
#include "platform/Texts.h"

// What the player can do about a line's file.
enum TRemedy { rmNone, rmSetAside, rmRemoveFolder, rmRepairGame, rmReinstallRoT, rmDownloadAgain };

// The file a log line names, as its report knows it.
struct TLineSubject {
    std::string Path;  // whole, not yet escaped; empty for a line without one
    bool Folder = false;
    TRemedy Remedy = rmNone;
};

// The file a check's line of kind names, found where the line says it stands in report: the
// index-th of the report's mod files, official archives, verdicts or closing list.
TLineSubject SubjectOf(TLineKind kind, size_t index, const TRunReport& report);

// What the reason box says can be done; empty for rmNone.
std::string RemedyText(TRemedy remedy, TLanguage language);
