// What a check run found, gathered from the values its steps hand over while it runs, and the
// reasons of its gates and closing list in words, for the log, the window and reports.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actions/GateRules.h"
#include "checker/CheckerTexts.h"
#include "checker/Verdict.h"
#include "game/InstallationRoot.h"
#include "platform/Platform.h"
#include "probe/FileVersion.h"
#include "probe/UHoMM5Locate.h"

// Where a run stopped before its conformance pass, if it did.
enum TRunStop {
    rsNone,
    rsEditionGate,
    rsVersionGate,
    rsModFiles,
    rsError,  // another failure inside the run
};

struct TModFile {
    std::string Path;
    std::optional<bool> Present;  // unset when the run stopped before testing it
    // Why its folder could not be read, when that kept the file from being seen.
    std::string Error;
    // Why the file, though there, is no sound archive (read whole as an official archive is);
    // empty when it is one or was not read.
    std::string Damage;
    TReadFault DamageFault = rfOther;
};

struct TRunReport {
    TInstallationRoot Root;
    TGameEdition Edition = geUnknown;
    // The executable whose version was read; empty when the run stopped before.
    std::string Executable;
    std::optional<TFileVersion> Version;  // unset when not read or not readable
    TRunStop Stop = rsNone;
    // A gate failed on a folder that holds none of the game's executable, profiles and data;
    // FolderMissing too when there is no such folder at all.
    bool NotGameFolder = false;
    bool FolderMissing = false;
    std::vector<TModFile> ModFiles;
    std::vector<TOfficialArchiveReport> OfficialArchives;
    std::vector<TVerdict> Verdicts;
    // The closing list of the checker, each path with why it is there and the place in
    // Verdicts of the verdict that put it there.
    std::vector<TClosingEntry> ClosingList;
    bool Success = false;
};

// The edition's name as the log shows it.
std::string EditionDisplayText(TGameEdition edition, TLanguage language);
// "A.B.C.D", or the log's word for an unknown version.
std::string VersionDisplayText(const std::optional<TFileVersion>& version, TLanguage language);

// Why each gate passed or failed, in one line. The edition's reason of a folder that is not
// the game's, or of none, says that rather than which edition is required.
std::string EditionReasonText(const TRunReport& report, TLanguage language);
std::string VersionReasonText(const TRunReport& report, TLanguage language);
std::string ModFileReasonText(const TModFile& file, TLanguage language);
// The line after a failed gate that tells a folder is not the game's, its names with
// platform's delimiter, or that there is no such folder; the folder's name is escaped.
std::string NotGameFolderText(const TRunReport& report, TPlatform& platform, TLanguage language);
// The command line's hint after a failed check shown without reasons: how to see why, and
// when archives offend, how to set them aside.
std::string FailedCheckHint(const TRunReport& report, TPlatform& platform, TLanguage language);
// path without the root it lies under, for lists a player reads; path whole when it lies
// elsewhere.
std::string PathInsideRoot(const std::string& path, const std::string& root, TPlatform& platform);
// Why an entry is on the closing list: an offending archive's verdict, a damaged official
// archive, a data folder without any official archive, or a folder that could not be listed.
std::string ClosingReasonText(const TRunReport& report, const TClosingEntry& entry,
                              TLanguage language);
