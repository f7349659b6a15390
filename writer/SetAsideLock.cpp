#include "writer/SetAside.h"
#include "writer/WriterSteps.h"

std::string SetAsideStore(const std::string& root, TPlatform& platform) {
    return platform.JoinPath(platform.ExcludeTrailingDelimiter(root), SetAsideFolderName);
}

std::string NextSetFolder(const std::string& root, TPlatform& platform) {
    const std::string store = SetAsideStore(root, platform);
    const std::string stamp = platform.LocalTimeStamp();
    std::string set = platform.AppendName(store, stamp);
    for (int number = 2; !platform.EntryStatus(set).Status().IsNotFound(); ++number) {
        set = platform.AppendName(store, stamp + "-" + std::to_string(number));
    }
    return set;
}

std::string SetAsideTarget(const std::string& set, const TSetAsideFile& file, TPlatform& platform) {
    return platform.AppendName(platform.AppendName(set, file.Folder), file.Name);
}

bool HasSetAside(const std::string& root, TPlatform& platform) {
    return !root.empty() && !LastSetName(platform, SetAsideStore(root, platform)).empty();
}

TSetAsideLock::TSetAsideLock(std::string root, std::string store, std::unique_ptr<TFileLock> lock,
                             TPlatform& platform, TLanguage language, TSetAsideOutput& output)
    : FRoot(std::move(root)),
      FStore(std::move(store)),
      FLock(std::move(lock)),
      FPlatform(platform),
      FLanguage(language),
      FOutput(output) {}

std::unique_ptr<TSetAsideLock> TSetAsideLock::Take(const std::string& root, TPlatform& platform,
                                                   TLanguage language, TSetAsideOutput& output) {
    TPlatformWrites writes(platform);
    const std::string store = SetAsideStore(root, platform);
    TStatus status = RealFolderStatus(platform, store);
    bool made = false;
    if (status.IsNotFound()) {
        status = writes.CreateFolder(store);
        made = status.IsOk();
        // Another run made it first: it is taken as found.
        if (status.Code() == errAlreadyExists) status = RealFolderStatus(platform, store);
    }
    if (!status.IsOk()) {
        RefuseBeforeMoving(store, status, platform, language, output);
        return nullptr;
    }
    const std::string lockPath = platform.AppendName(store, SetLockName);
    auto lock = writes.LockFile(lockPath);
    if (!lock.IsOk()) {
        if (lock.Status().Code() == errLockViolation) {
            output.Complain(WriterTexts(language).Locked + Shown(store));
        } else {
            RefuseBeforeMoving(lockPath, lock.Status(), platform, language, output);
            if (made) {
                writes.RemoveFile(lockPath);
                writes.RemoveEmptyFolder(store);
            }
        }
        return nullptr;
    }
    return std::unique_ptr<TSetAsideLock>(
        new TSetAsideLock(root, store, std::move(lock.Value()), platform, language, output));
}

// The store goes when nothing but the lock is left in it; the lock is let go first, so that
// Windows may delete its file.
TSetAsideLock::~TSetAsideLock() {
    for (const TFolderEntry& entry : ListFolder(FPlatform, FStore)) {
        if (entry.Name != SetLockName) return;
    }
    FLock.reset();
    TPlatformWrites writes(FPlatform);
    const std::string lock = FPlatform.AppendName(FStore, SetLockName);
    TStatus status = writes.RemoveFile(lock);
    std::string failed = lock;
    if (status.IsOk() || status.IsNotFound()) {
        status = writes.RemoveEmptyFolder(FStore);
        failed = FStore;
    }
    // Gone already, or another run put something in it meanwhile: nothing failed.
    if (status.IsOk() || status.IsNotFound() || status.Code() == errDirNotEmpty) return;
    try {
        FOutput.Complain(Fill(WriterTexts(FLanguage).CannotRemove, Shown(failed)) +
                         Reason(status, FPlatform, FLanguage, FOutput));
    } catch (...) {
        // A destructor throws nothing: the complaint is lost, the store stays.
    }
}

const std::string& TSetAsideLock::NewSet() {
    if (FSet.empty()) FSet = NextSetFolder(FRoot, FPlatform);
    return FSet;
}
