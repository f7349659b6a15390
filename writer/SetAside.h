// Setting offending mods aside and bringing them back: the one part of the program that moves
// the player's files, and the only caller of the platform's writing calls. A run moves offending
// archives lying directly in the four scanned folders into a set under RoT-set-aside; its
// journal names them relative to the installation and reaches the disk before the first move, so
// that a run killed at any instruction leaves a tree the restore brings back exactly. What it
// finds on disk is untrusted: a journal line names nothing outside the four folders, a link is
// never followed, a file changed since the check is not moved. Moves never copy and never
// replace.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checker/CheckerTexts.h"
#include "game/InstallationRoot.h"
#include "platform/Platform.h"
#include "writer/SetAsideOutput.h"

inline constexpr std::string_view SetAsideFolderName = "RoT-set-aside";
inline constexpr std::string_view SetJournalName = "journal.txt";
inline constexpr std::string_view SetLockName = "lock";

// One file to move: its path, the scanned folder it lies in as named on disk, its name, and
// what it was when the check judged it.
struct TSetAsideFile {
    std::string From;
    std::string Folder;
    std::string Name;
    TEntryStatus Judged;
};

// Where files of root are set aside.
std::string SetAsideStore(const TInstallationRoot& root, TPlatform& platform);
// The folder a new set would get now: the local time, with -2, -3 ... when that is taken.
std::string NextSetFolder(const TInstallationRoot& root, TPlatform& platform);
// Where file goes in the set folder set.
std::string SetAsideTarget(const std::string& set, const TSetAsideFile& file, TPlatform& platform);
// Whether root has a set to bring back. Reads only.
bool HasSetAside(const TInstallationRoot& root, TPlatform& platform);

// root's store, held locked: one run at a time, from the check that plans the moves to the
// check after them. The store is made when missing, and goes again with the lock when nothing
// but the lock is left in it; a removal that fails is complained of to the output Take was
// given, which must outlive the lock.
class TSetAsideLock {
  public:
    // The lock, or null when it cannot be had, which is complained of: another run holds it,
    // the store or the lock is not a real folder or file, or the store cannot be written.
    static std::unique_ptr<TSetAsideLock> Take(const TInstallationRoot& root, TPlatform& platform,
                                               TLanguage language, TSetAsideOutput& output);
    ~TSetAsideLock();
    TSetAsideLock(const TSetAsideLock&) = delete;
    TSetAsideLock& operator=(const TSetAsideLock&) = delete;

    const TInstallationRoot& Root() const { return FRoot; }
    const std::string& Store() const { return FStore; }
    // The installation and its store, held open from the lock to its end: everything the run
    // moves is named relative to them.
    TPinnedFolder& PinnedRoot() { return *FPinnedRoot; }
    TPinnedFolder& PinnedStore() { return *FPinnedStore; }
    // The set a run under this lock makes: chosen the first time it is asked for, then kept.
    const std::string& NewSet();

  private:
    TSetAsideLock(TInstallationRoot root, std::string store,
                  std::unique_ptr<TPinnedFolder> pinnedRoot,
                  std::unique_ptr<TPinnedFolder> pinnedStore, std::unique_ptr<TFileLock> lock,
                  TPlatform& platform, TLanguage language, TSetAsideOutput& output);

    TInstallationRoot FRoot;
    std::string FStore;
    std::string FSet;
    std::unique_ptr<TPinnedFolder> FPinnedRoot;
    std::unique_ptr<TPinnedFolder> FPinnedStore;
    std::unique_ptr<TFileLock> FLock;
    TPlatform& FPlatform;
    TLanguage FLanguage;
    TSetAsideOutput& FOutput;
};

// Says what a run would move into set, and moves nothing.
void ShowSetAsidePlan(const std::string& set, const std::vector<TSetAsideFile>& plan,
                      TPlatform& platform, TLanguage language, TSetAsideOutput& output);
// Says that there is nothing to move.
void ShowNothingToSetAside(TLanguage language, TSetAsideOutput& output);

// Moves plan's files into the lock's new set. Every move that could be foreseen to fail is
// tried first: then nothing moves and each reason is said. A file changed since it was judged
// stays and is named. True only when every file moved and reached the disk.
bool SetAsideFiles(TSetAsideLock& lock, const std::vector<TSetAsideFile>& plan, TPlatform& platform,
                   TLanguage language, TSetAsideOutput& output);

// Says what a restore would move back now. Moves nothing.
void ShowRestorePlan(const TInstallationRoot& root, TPlatform& platform, TLanguage language,
                     TSetAsideOutput& output);
// Says that root has no set to bring back.
void ShowNothingToRestore(const TInstallationRoot& root, TPlatform& platform, TLanguage language,
                          TSetAsideOutput& output);

// The latest set and the files a restore would bring back from it, each as its folder, the
// delimiter and its name.
struct TRestorePreview {
    std::string Set;
    std::vector<std::string> Files;
};
// Fills preview; false when there is nothing to restore or the set cannot be used, said then.
// Moves nothing.
bool PreviewRestore(const TInstallationRoot& root, TPlatform& platform, TLanguage language,
                    TSetAsideOutput& output, TRestorePreview& preview);
// Moves every file of the most recent set back where it came from, from its journal or, when
// that cannot be used, from the set's own folders; a file that exists there now is never
// replaced. True only when the set is empty afterwards and removed.
bool RestoreLastSet(TSetAsideLock& lock, TPlatform& platform, TLanguage language,
                    TSetAsideOutput& output);
