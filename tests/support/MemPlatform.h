// A platform whose files and folders live in memory, with switches that make chosen calls answer
// otherwise and counters that show what was opened, read, searched and compared. Everything not
// overridden goes to the real platform.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"

class TMemPlatform : public TPlatformWrapper {
  public:
    TMemPlatform() : TPlatformWrapper(TPlatform::Default()) {}

    // A full path for name, which the real file system never sees.
    std::string PathOf(const std::string& name) { return Target().ExpandFileName(name); }
    // Adding a path again replaces its content and attributes but keeps its place in the listing.
    void AddFile(const std::string& path, std::string bytes, uint32_t attributes = faArchive);
    // The directory attribute is always added.
    void AddFolder(const std::string& path, uint32_t attributes = faDirectory);

    TResult<TFileAttributes> FileAttributes(const std::string& path) override;
    std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode share) override;
    TDriveType DriveType(const std::string& root) override;
    unsigned AnsiCodePage() override;
    // In-memory files answer through the PE reader of the POSIX build.
    TResult<TFixedFileInfo> FileVersionBlock(const std::string& path) override;
    // A folder path followed by the delimiter and "*" lists the folder's children in the order
    // they were added, after "." and "..", as Windows gives them; any other pattern finds that
    // one entry. A missing folder fails with 3, a missing entry with 2.
    TResult<std::unique_ptr<TFolderSearch>> FindFirst(const std::string& pattern) override;
    // Names in memory are found as they were added: folder, the delimiter and name. Where the
    // system tells case, as the POSIX build finds them: name when it was added, else the first
    // child of folder added that equals it case ignored.
    std::string JoinPath(const std::string& folder, std::string_view name) override;
    bool SameTextIgnoreCase(std::string_view a, std::string_view b) override;
    int CompareTextIgnoreCase(std::string_view a, std::string_view b) override;
    // Programs in memory cannot run, and no real one is started from a test: refused.
    TStatus StartProgram(const std::vector<std::string>&, const std::string&,
                         const TEnvironmentAdditions&) override {
        ++RefusedStarts;
        return TStatus(errAccessDenied);
    }

    // Switches.
    std::optional<uint32_t> RefuseOpen;            // OpenRead fails with this error code
    std::map<std::string, uint32_t> RefuseOpenOf;  // OpenRead of these paths fails so
    std::set<std::string> ExhaustMemoryOn;         // OpenRead of these runs out of memory
    std::optional<TDriveType> DriveAnswer;         // every drive answers this type
    std::optional<unsigned> AnsiCodePageAnswer;
    struct TBreakOff {
        size_t After;  // entries delivered before the failure, "." and ".." included
        uint32_t ErrorCode;
    };
    // Every search fails once it has delivered After entries; with After 0 none starts.
    std::optional<TBreakOff> BreakListing;
    // A listing of these folders (full paths, no trailing delimiter) does not start: the
    // folder is there, but cannot be read.
    std::map<std::string, uint32_t> RefuseListingOf;

    // Counters.
    int OpenCalls = 0;
    int OpenFiles = 0;  // files opened and not yet released
    int ReadCalls = 0;
    int DriveTypeCalls = 0;
    std::optional<TShareMode> LastShareMode;
    std::map<std::string, int> OpenCallsByPath;
    int FindFirstCalls = 0;
    int OpenSearches = 0;   // searches started and not yet closed
    int CompareCalls = 0;   // case-insensitive comparisons of either kind
    int RefusedWrites = 0;  // writing calls, each refused
    int RefusedStarts = 0;  // programs asked to start, each refused

  protected:
    // Files in memory are never written, and nothing reaches the real disk through this
    // platform: every writing call is refused.
    TStatus MoveFileNoReplace(const std::string&, const std::string&) override { return Refuse(); }
    TStatus CreateFolder(const std::string&) override { return Refuse(); }
    TStatus RemoveFile(const std::string&) override { return Refuse(); }
    TStatus RemoveEmptyFolder(const std::string&) override { return Refuse(); }
    TStatus ProbeFolderWritable(const std::string&) override { return Refuse(); }
    TResult<std::unique_ptr<TJournalWriter>> OpenJournal(const std::string&) override {
        return Refuse();
    }
    TResult<std::unique_ptr<TFileLock>> LockFile(const std::string&) override { return Refuse(); }
    TStatus FlushFolder(const std::string&) override { return Refuse(); }
    TStatus ProbeMovable(const std::string&) override { return Refuse(); }
    TResult<std::unique_ptr<TPinnedFolder>> PinFolder(const std::string&) override {
        return Refuse();
    }
    TResult<std::unique_ptr<TPinnedFolder>> PinFolderIn(TPinnedFolder&,
                                                        const std::string&) override {
        return Refuse();
    }
    TResult<std::unique_ptr<TPinnedFolder>> CreateFolderIn(TPinnedFolder&,
                                                           const std::string&) override {
        return Refuse();
    }
    TStatus MoveNoReplaceIn(TPinnedFolder&, const std::string&, TPinnedFolder&,
                            const std::string&) override {
        return Refuse();
    }
    TStatus RemoveFileIn(TPinnedFolder&, const std::string&) override { return Refuse(); }
    TStatus RemoveEmptyFolderIn(TPinnedFolder&, const std::string&) override { return Refuse(); }
    TResult<std::unique_ptr<TJournalWriter>> OpenJournalIn(TPinnedFolder&,
                                                           const std::string&) override {
        return Refuse();
    }
    TResult<std::unique_ptr<TFileLock>> LockFileIn(TPinnedFolder&, const std::string&) override {
        return Refuse();
    }
    TStatus FlushPinned(TPinnedFolder&) override { return Refuse(); }

  private:
    TStatus Refuse() {
        ++RefusedWrites;
        return TStatus(errWriteProtect);
    }
    void Remember(const std::string& path, uint32_t attributes);

    std::map<std::string, std::shared_ptr<const std::string>> FFiles;
    std::set<std::string> FFolders;
    std::map<std::string, uint32_t> FAttributes;
    std::vector<std::string> FOrder;  // every path, in the order it was first added
};
