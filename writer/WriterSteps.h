// Steps both writing runs share: how a failure is said, what a folder holds,
// and which of the store's sets is the latest.
#pragma once

#include <string>
#include <vector>

#include "platform/PlatformWrites.h"
#include "writer/SetAside.h"
#include "writer/WriterTexts.h"

// The system's reason, with the way out Windows offers when it denies access.
std::string Reason(const TStatus& status, TPlatform& platform, TLanguage language,
                   TSetAsideOutput& output);

// Says that path stops the run before anything moved: a link as a link, anything else with
// the system's reason. Always false.
bool RefuseBeforeMoving(const std::string& path, const TStatus& status, TPlatform& platform,
                        TLanguage language, TSetAsideOutput& output);

// Success when path is a real folder: errCantResolve for a link, errDirectoryName for a file
// or anything else, the failure when it cannot be read.
TStatus RealFolderStatus(TPlatform& platform, const std::string& path);

// The names in folder, "." and ".." left out; empty when it cannot be listed.
std::vector<TFolderEntry> ListFolder(TPlatform& platform, const std::string& folder);

// The name of store's most recent set; empty when it holds none.
std::string LastSetName(TPlatform& platform, const std::string& store);

// The last name of path.
std::string LastName(const std::string& path, TPlatform& platform);

// Pins the folder name in parent, which must still be the folder judged; said when it cannot be
// pinned or has changed since (path names it in what is said). Null then.
std::unique_ptr<TPinnedFolder> PinJudged(TPlatformWrites& writes, TPinnedFolder& parent,
                                         const std::string& path, const TEntryStatus& judged,
                                         TLanguage language, TSetAsideOutput& output);

// What could not be removed, and why.
struct TRemovalFailure {
    std::string Path;
    TStatus Status;
};

// Removes set's empty folders, then its journal and the set itself when nothing else is in it;
// set's own pin is let go first, and so must be every pin on its folders. True when the set is
// gone; else failure, when given, tells the first removal that failed (none when something but
// the journal was left).
bool RemoveSetIfEmpty(TPlatformWrites& writes, TPinnedFolder& store,
                      std::unique_ptr<TPinnedFolder> set, TRemovalFailure* failure = nullptr);

// The folders a run's moves touched, each once, flushed together after the last move.
class TTouchedFolders {
  public:
    void Add(TPinnedFolder& folder);
    // Flushes each folder's entries to the disk; false when one could not be, said then, and
    // the others flushed still.
    bool Flush(TPlatformWrites& writes, TPlatform& platform, TLanguage language,
               TSetAsideOutput& output) const;

  private:
    std::vector<TPinnedFolder*> FFolders;
};
