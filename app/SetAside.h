// Setting offending mods aside and bringing them back: the one part of the program that moves the
// player's files. A run moves the offending archives lying directly in the four scanned folders
// into a set under RoT-set-aside, each move journalled and flushed before it is made, so that a
// run killed at any instruction leaves a tree the restore brings back exactly. Reaches the disk
// only through TPlatform; moves never copy and never replace.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/RunReport.h"
#include "platform/Platform.h"

inline constexpr std::string_view SetAsideFolderName = "RoT-set-aside";
inline constexpr std::string_view SetJournalName = "journal.txt";
inline constexpr std::string_view SetLockName = "lock";

// One file to move: its path, the scanned folder it lies in as named on disk, its name.
struct TSetAsideFile {
    std::string From;
    std::string Folder;
    std::string Name;
};

// Where the engine reports: Say for progress, Complain for what stopped or failed it.
class TSetAsideOutput {
  public:
    virtual ~TSetAsideOutput() = default;
    virtual void Say(const std::string& line) = 0;
    virtual void Complain(const std::string& line) = 0;
    // Comes with a complaint whose cause is denied access, which an administrator may overcome.
    virtual void AccessDenied() {}
};

// The offending archives of report's closing list that lie directly in a scanned folder, the
// official archives and the modification's own files left out. Reads only.
std::vector<TSetAsideFile> PlanSetAside(const TRunReport& report, TPlatform& platform);

// Where files of root are set aside.
std::string SetAsideStore(const std::string& root, TPlatform& platform);
// The folder a new set would get now: the local time, with -2, -3 ... when that is taken.
std::string NextSetFolder(const std::string& root, TPlatform& platform);
// Where file goes in the set folder set.
std::string SetAsideTarget(const std::string& set, const TSetAsideFile& file, TPlatform& platform);

// Says what a run would move, and moves nothing.
void ShowSetAsidePlan(const std::string& root, const std::vector<TSetAsideFile>& plan,
                      TPlatform& platform, TLanguage language, TSetAsideOutput& output);
// Says that there is nothing to move.
void ShowNothingToSetAside(TLanguage language, TSetAsideOutput& output);

// Moves plan's files into a new set of root. True when every file moved; false when something
// stopped the run, which is complained of: nothing moved when a folder could not be written or
// another run holds the lock, otherwise what moved before stays journalled.
bool SetAsideFiles(const std::string& root, const std::vector<TSetAsideFile>& plan,
                   TPlatform& platform, TLanguage language, TSetAsideOutput& output);

// Whether root has a set to bring back. Reads only.
bool HasSetAside(const std::string& root, TPlatform& platform);
// Says what a restore would move back now: each file of root's most recent set that is still in
// it, and where it goes. Moves nothing.
void ShowRestorePlan(const std::string& root, TPlatform& platform, TLanguage language,
                     TSetAsideOutput& output);

// Moves every file of root's most recent set back where it came from; a file that exists there
// now is never replaced: the set keeps its copy. A set left empty is removed, and the store when
// nothing else is left in it. True only when every file went back.
bool RestoreLastSet(const std::string& root, TPlatform& platform, TLanguage language,
                    TSetAsideOutput& output);

// A journal line's field, and back: "%", tab and line breaks as %XX, so any name fits a line.
std::string EscapeJournalField(std::string_view text);
std::string UnescapeJournalField(std::string_view text);
