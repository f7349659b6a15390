// The writer's door to the platform's writing calls, which TPlatform keeps from everyone else.
// Only the writer and the tests of the calls themselves include this header; the build refuses
// any other includer.
#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"

// Forwards each writing call to the one TPlatform it was built on and hands back that call's
// status or result unchanged, adding no check, retry or lock of its own. The calls come in two
// forms: by full path, or by a name within a TPinnedFolder. For the second form a caller starts
// with PinFolder, may go deeper with PinFolderIn or CreateFolderIn, and passes the folders so
// obtained to the other calls.
class TPlatformWrites {
  public:
    // Keeps a reference and takes no ownership, so the platform must outlive this object and every
    // copy of it.
    explicit TPlatformWrites(TPlatform& platform) : FPlatform(platform) {}

    TPlatform& Platform() { return FPlatform; }

    // Both arguments are plain strings, so swapping them still compiles: the source comes first,
    // here and in ReplaceFile.
    TStatus MoveFileNoReplace(const std::string& from, const std::string& to) {
        return FPlatform.MoveFileNoReplace(from, to);
    }
    TStatus ReplaceFile(const std::string& from, const std::string& to) {
        return FPlatform.ReplaceFile(from, to);
    }
    TStatus CreateFolder(const std::string& path) { return FPlatform.CreateFolder(path); }
    TStatus RemoveFile(const std::string& path) { return FPlatform.RemoveFile(path); }
    TStatus RemoveEmptyFolder(const std::string& path) { return FPlatform.RemoveEmptyFolder(path); }
    TStatus ProbeFolderWritable(const std::string& folder) {
        return FPlatform.ProbeFolderWritable(folder);
    }
    // The caller owns the writer inside a successful result; nothing is kept here, so dropping the
    // result destroys the writer at once.
    TResult<std::unique_ptr<TJournalWriter>> OpenJournal(const std::string& path) {
        return FPlatform.OpenJournal(path);
    }
    // As with OpenJournal, the lock object lives only as long as the caller keeps it.
    TResult<std::unique_ptr<TFileLock>> LockFile(const std::string& path) {
        return FPlatform.LockFile(path);
    }
    TStatus FlushFolder(const std::string& folder) { return FPlatform.FlushFolder(folder); }
    TStatus ProbeMovable(const std::string& path) { return FPlatform.ProbeMovable(path); }

    // The folders a run holds open, and the writes named relative to them.
    TResult<std::unique_ptr<TPinnedFolder>> PinFolder(const std::string& path) {
        return FPlatform.PinFolder(path);
    }
    TResult<std::unique_ptr<TPinnedFolder>> PinFolderIn(TPinnedFolder& folder,
                                                        const std::string& name) {
        return FPlatform.PinFolderIn(folder, name);
    }
    // Unlike CreateFolder, which yields only a status, this hands back the new folder already
    // pinned, ready for further calls.
    TResult<std::unique_ptr<TPinnedFolder>> CreateFolderIn(TPinnedFolder& folder,
                                                           const std::string& name) {
        return FPlatform.CreateFolderIn(folder, name);
    }
    // Each name belongs to the folder before it: (a, "x", b, "y") asks for x in a to become y in
    // b.
    TStatus MoveNoReplaceIn(TPinnedFolder& from, const std::string& name, TPinnedFolder& to,
                            const std::string& toName) {
        return FPlatform.MoveNoReplaceIn(from, name, to, toName);
    }
    TStatus RemoveFileIn(TPinnedFolder& folder, const std::string& name) {
        return FPlatform.RemoveFileIn(folder, name);
    }
    TStatus RemoveEmptyFolderIn(TPinnedFolder& folder, const std::string& name) {
        return FPlatform.RemoveEmptyFolderIn(folder, name);
    }
    TResult<std::unique_ptr<TJournalWriter>> OpenJournalIn(TPinnedFolder& folder,
                                                           const std::string& name) {
        return FPlatform.OpenJournalIn(folder, name);
    }
    TResult<std::unique_ptr<TFileLock>> LockFileIn(TPinnedFolder& folder, const std::string& name) {
        return FPlatform.LockFileIn(folder, name);
    }
    TStatus FlushPinned(TPinnedFolder& folder) { return FPlatform.FlushPinned(folder); }

  private:
    // Being a reference, it can't be reseated, so objects of this class can be copied but not
    // assigned.
    TPlatform& FPlatform;
};
