// An installation on real files with offending archives planned to be set aside, and the helpers
// the writer's tests share: a platform that fails or dies at a chosen step, and the tree as it
// stands, names and bytes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"
#include "writer/SetAside.h"

namespace fs = std::filesystem;

// A process that dies here: nothing after it runs.
struct TCrash {};

// The real platform, failing or dying at a chosen step, and telling the order of its steps.
class TFaultPlatform : public TPlatformWrapper {
  public:
    TFaultPlatform() : TPlatformWrapper(TPlatform::Default()) {}

    int FailMoveAt = 0;
    int CrashAfterMoveAt = 0;
    // The move at this step makes its second name and dies before the first one goes.
    int CrashInMoveAt = 0;
    int FailAppendAt = 0;
    int CrashAfterAppendAt = 0;
    int FailFlushAt = 0;
    std::string DenyFolder;
    std::string LongPath;     // PathLengthStatus refuses it
    std::string OtherVolume;  // EntryStatus puts this folder on another volume
    std::string OtherKind;    // EntryStatus tells this path is neither file, folder nor link
    std::string KeepFolder;   // RemoveEmptyFolderIn is denied this folder
    int Moves = 0;
    int Appends = 0;
    int Flushes = 0;
    std::vector<std::string> Steps;  // "append", "move", "flush" in the order they came

    TResult<TEntryStatus> EntryStatus(const std::string& path) override;
    TStatus PathLengthStatus(const std::string& path, bool folder) override;

    // Runs before each move, with the full paths of the move.
    std::function<void(const std::string& from, const std::string& to)> BeforeMove;
    // Runs before every call on a path or a pinned folder; Calls counts them.
    std::function<void()> BeforeCall;
    // Runs when the journal is opened: after the checks before the moves, before the moves.
    std::function<void()> BeforeJournal;
    int Calls = 0;

    TResult<TEntryStatus> EntryStatusIn(TPinnedFolder& folder, const std::string& name) override;
    TResult<std::unique_ptr<TFolderSearch>> FindFirst(const std::string& pattern) override;

  protected:
    TStatus MoveNoReplaceIn(TPinnedFolder& from, const std::string& name, TPinnedFolder& to,
                            const std::string& toName) override;
    TStatus ProbeFolderWritable(const std::string& folder) override;
    TResult<std::unique_ptr<TJournalWriter>> OpenJournalIn(TPinnedFolder& folder,
                                                           const std::string& name) override;
    TStatus FlushPinned(TPinnedFolder& folder) override;
    TResult<std::unique_ptr<TPinnedFolder>> PinFolder(const std::string& path) override;
    TResult<std::unique_ptr<TPinnedFolder>> PinFolderIn(TPinnedFolder& folder,
                                                        const std::string& name) override;
    TResult<std::unique_ptr<TPinnedFolder>> CreateFolderIn(TPinnedFolder& folder,
                                                           const std::string& name) override;
    TResult<std::unique_ptr<TFileLock>> LockFileIn(TPinnedFolder& folder,
                                                   const std::string& name) override;
    TStatus RemoveEmptyFolderIn(TPinnedFolder& folder, const std::string& name) override;

  private:
    void Call() {
        ++Calls;
        if (BeforeCall) BeforeCall();
    }
};

class TCollect : public TSetAsideOutput {
  public:
    void Say(const std::string& line) override { Said.push_back(line); }
    void Complain(const std::string& line) override { Complaints.push_back(line); }
    void AccessDenied() override { Denied = true; }
    // Whether a complaint holds text.
    bool Complained(const std::string& text) const;
    std::vector<std::string> Said;
    std::vector<std::string> Complaints;
    bool Denied = false;
};

fs::path Native(const std::string& utf8);
std::string Utf8(const fs::path& path);

// Every file under root but the store, by relative name, with its bytes.
std::map<std::string, std::string> Tree(const std::string& root);
bool StoreExists(const std::string& root);
// The latest set's folder under root, empty when there is none.
std::string LastSet(const std::string& root);

// Sets plan aside under a lock of root; false when the lock or a move failed.
bool SetAside(const std::string& root, const std::vector<TSetAsideFile>& plan, TPlatform& platform,
              TCollect& output);
// Restores root's latest set under a lock.
bool Restore(const std::string& root, TPlatform& platform, TCollect& output);

class WriterTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // The offending archives as a check's plan names them, each judged as it is now.
    std::vector<TSetAsideFile> Plan();
    // One more offending archive, name directly in folder.
    void Offend(std::string_view folder, const std::string& name);
    // The restore, with the real platform, leaves the original tree and no store.
    void ExpectRestored();
    // Whether the installation is as it was after plan's files went into a set: none of them
    // in place, the rest as before.
    void ExpectSetAside();

    TPlatform& Os = TPlatform::Default();
    TTempDir FDir;
    std::vector<std::pair<std::string_view, std::string>> Offending;
    std::map<std::string, std::string> Original;
};
