// What a check run found, gathered while it runs, for reports that programs read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "probe/FileVersion.h"
#include "probe/UHoMM5Locate.h"

enum TVerdictKind { vkArchive, vkFile, vkFolder };

struct TVerdict {
    TVerdictKind Kind = vkFile;
    bool Offending = false;
    std::string Path;
};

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
};

struct TRunReport {
    std::string Root;
    TGameEdition Edition = geUnknown;
    std::optional<TFileVersion> Version;  // unset when not read or not readable
    TRunStop Stop = rsNone;
    std::vector<TModFile> ModFiles;
    std::vector<TVerdict> Verdicts;
    std::vector<std::string> OffendingFiles;
    bool Success = false;

    // Takes note of a line the checker wrote: verdict lines become verdicts. Archives are told
    // from plain files by the same extensions the scan goes by.
    void NoteCheckerLine(const std::string& line, TPlatform& platform);
};
