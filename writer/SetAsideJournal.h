// The journal of a set: which files a run set aside, as paths relative to the installation, so
// that a set copied or renamed with its installation restores into that installation and a
// hand-made line can name nothing outside its four scanned folders.
//
//   rot-check set-aside journal 2
//   move<TAB><folder>/<name>        one a file, all written and flushed before the first move
//   end<TAB><count>                 after the moves, when the run got to its end
//
// <folder> is one of the scanned folders as named on disk, <name> a plain file name; "%", tab
// and line breaks in either are written %XX. The set's own copy is <set>/<folder>/<name>.
// Journals of the earlier format (move<TAB><from><TAB><to> with full paths) are read when
// every path lies where this installation and this set would put it, and are no use otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

inline constexpr std::string_view JournalHeader = "rot-check set-aside journal 2";
// A run writes about a hundred bytes an archive: this holds tens of thousands of them, and a
// larger journal was made by hand.
inline constexpr int64_t LargestJournal = 4 << 20;

// One file of a set: the scanned folder it came from, as named on disk, and its name.
struct TJournalEntry {
    std::string Folder;
    std::string Name;
};

// The header and one move record an entry, as one block of lines.
std::string JournalRecords(const std::vector<TJournalEntry>& entries);
// The record that ends a run that moved count files.
std::string JournalEnd(size_t count);

enum class TJournalVerdict {
    jvUsable,    // Entries are the set's files
    jvUnusable,  // empty, cut short or of another place: the set's layout says more
    jvRefused,   // a line breaks the format: nothing may be moved on its word
};

enum class TJournalFault {
    jfNone,
    jfUnknownRecord,   // a line that is no record of this format
    jfOutsideFolders,  // a folder that is not one of the four, or a path outside them
    jfNotPlainName,    // a name with a delimiter, ".", "..", or empty
    jfElsewhere,       // an earlier record whose paths lie outside this installation or set
};

struct TJournalReading {
    TJournalVerdict Verdict = TJournalVerdict::jvUnusable;
    std::vector<TJournalEntry> Entries;           // each once, in order; ReadJournalText only
    bool Ended = false;                           // the run recorded its end
    size_t Line = 0;                              // the refused or unusable line, from 1
    TJournalFault Fault = TJournalFault::jfNone;  // why refused or unusable, when a line tells
};

// Where a journal is read: the installation root and the set's folder, both full paths.
struct TJournalPlace {
    std::string Root;
    std::string Set;
};

// Reads a journal's text. Never throws; every byte of text is untrusted.
TJournalReading ReadJournalText(std::string_view text, const TJournalPlace& place,
                                TPlatform& platform);
// The same, handing each record's entry to each as it is read (repeats too) instead of keeping
// them: what is kept is the caller's. The entries count only when the verdict is jvUsable.
TJournalReading ReadJournalRecords(std::string_view text, const TJournalPlace& place,
                                   TPlatform& platform,
                                   const std::function<void(TJournalEntry&&)>& each);

// Whether name is one plain file name on platform: not empty, not "." or "..", no delimiter of
// the system ("\\" is one only on Windows), no NUL, and on Windows no stream colon. What a
// set-aside may move and what a journal may name, both.
bool IsPlainFileName(std::string_view name, TPlatform& platform);
// The scanned folder folder names, letter case ignored; empty when it names none.
std::string_view ScannedFolderOf(std::string_view folder, TPlatform& platform);

// A journal field, and back: "%", tab and line breaks as %XX, so any name fits a line.
std::string EscapeJournalField(std::string_view text);
std::string UnescapeJournalField(std::string_view text);
