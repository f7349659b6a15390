// What the checker found, as values: the judgement of one archive, file or sub-folder with its
// reason, and what became of each official archive. Log lines and reports are made from these.
#pragma once

#include <string>
#include <vector>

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
    vrCannotList,         // a scanned folder that exists but cannot be listed; Error says why
    vrCannotRead,         // an archive too large or too costly to read; Error says why
    vrBadName,            // a listed name that names no file (too long, a NUL); Error says why
    // Read, none under a reserved name, but Entry is a name the game may read as another path
    // (an empty first component, a "." or ".." component, blanks at a component's ends).
    vrOddEntry,
    vrOtherFormat,  // an archive of another format (Error names it), packed around the mod
    // A mod as downloaded: an archive that holds game archives, each judged (Inside)...
    vrInsideOffends,     // ...and one of them, Entry, offends
    vrInsideClean,       // ...each read whole and clean, and none of its own entries reserved
    vrInsideNotJudged,   // ...and one of them, Entry, could not be judged
    vrOwnEntryReserved,  // ...and an entry of its own, Entry, lies under ReservedName
    vrTooDeep,           // an archive nested deeper than a download's archives are opened
};

// How an archive that could not be read as one failed, for the words a player reads; the
// archive error's own message stays in Error.
enum TReadFault {
    rfOther,       // any other failure: Error says it all
    rfNotArchive,  // no ZIP end record or a wrong signature: damaged, or no archive at all
    rfCutShort,    // the file ends inside a record it needs
};

struct TVerdict {
    TVerdictKind Kind = vkFile;
    bool Offending = false;
    std::string Path;
    TVerdictReason Reason = vrNotAnArchive;
    std::string Entry;
    std::string ReservedName;
    std::string Error;
    TReadFault Fault = rfOther;  // with vrNotZip
    int Entries = 0;
    // With vrNoReservedEntry: every entry but directory entries lies under an exempt name.
    bool OnlyExempt = false;
    // An empty folder entry under a reserved name (it adds nothing to the game's tree), and
    // that name; told in the reason of an archive found clean.
    std::string ReservedFolderEntry;
    std::string ReservedFolderName;
    // A mod as downloaded: the verdicts on the game archives it holds, in directory order; each
    // path is the download's, " ▸ " and the entry's name.
    std::vector<TVerdict> Inside;
};

enum TOfficialState {
    osRead,
    osMissing,  // no file under its path
    // There, but damaged: it could not be opened or read as an archive, is empty, yields no
    // entry, or its directory holds fewer records than its end record counts; Error says why.
    osUnreadable,
};

struct TOfficialArchiveReport {
    std::string Path;
    TOfficialState State = osMissing;
    int Entries = 0;        // entries read, directory entries included
    int ReservedAdded = 0;  // names it added to the set, exempt names left out
    std::string Error;
    TReadFault Fault = rfOther;  // when it could not be read as an archive
};

// Why a path is on the closing list of a failed check.
enum TClosingCode {
    ccOffending,        // an archive of a mod that touches a reserved name
    ccDamagedOfficial,  // one of the game's own archives that could not be read: never remove it
    ccNoOfficial,       // the data folder, holding none of the game's archives
    ccUnlisted,         // a scanned folder that could not be listed
    ccMissingOfficial,  // one of the game's own archives missing while others are there
};

// One entry of the closing list: what is in the way, why, and the verdict that says so.
struct TClosingEntry {
    static constexpr size_t NoVerdict = static_cast<size_t>(-1);

    std::string Path;
    TClosingCode Code = ccOffending;
    // For ccOffending and ccUnlisted, where its verdict stands among the checker's verdicts in
    // the order it handed them over (TRoTChecker::FOnVerdict); NoVerdict for the others.
    size_t Verdict = NoVerdict;
};
