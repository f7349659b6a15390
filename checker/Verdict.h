// What the checker found, as values: the judgement of one archive, file or sub-folder with its
// reason, and what became of each official archive. Log lines and reports are made from these.
#pragma once

#include <string>

enum TVerdictKind { vkArchive, vkFile, vkFolder };

// Why a verdict went the way it did.
enum TVerdictReason {
    vrReservedEntry,      // an archive entry (Entry, as stored) lies under ReservedName
    vrReservedFolder,     // a sub-folder's name is ReservedName
    vrNotAnArchive,       // a file without an archive extension; never opened
    vrCannotOpen,         // an archive the system would not open; Error is the system's text
    vrNotZip,             // not a ZIP archive, or a damaged one; Error is the archive error's text
    vrNoReservedEntry,    // read: Entries entries, none under a reserved name
    vrFolderNotReserved,  // a sub-folder whose name is not reserved
};

struct TVerdict {
    TVerdictKind Kind = vkFile;
    bool Offending = false;
    std::string Path;
    TVerdictReason Reason = vrNotAnArchive;
    std::string Entry;
    std::string ReservedName;
    std::string Error;
    int Entries = 0;
    // With vrNoReservedEntry: every entry but directory entries lies under an exempt name.
    bool OnlyExempt = false;
};

enum TOfficialState {
    osRead,
    osMissing,     // no file under its path
    osUnreadable,  // there, but it could not be opened or read as an archive; Error says why
};

struct TOfficialArchiveReport {
    std::string Path;
    TOfficialState State = osMissing;
    int Entries = 0;        // entries read, directory entries included
    int ReservedAdded = 0;  // names it added to the set, exempt names left out
    std::string Error;
};
