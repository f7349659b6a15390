#include "writer/SetAside.h"
#include "writer/WriterSteps.h"

std::string SetAsideStore(const TInstallationRoot& root, TPlatform& platform) {
    return platform.JoinPath(root.Text(), SetAsideFolderName);
}

std::string NextSetFolder(const TInstallationRoot& root, TPlatform& platform) {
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

bool HasSetAside(const TInstallationRoot& root, TPlatform& platform) {
    return !root.Text().empty() && !LastSetName(platform, SetAsideStore(root, platform)).empty();
}

TSetAsideLock::TSetAsideLock(TInstallationRoot root, std::string store,
                             std::unique_ptr<TPinnedFolder> pinnedRoot,
                             std::unique_ptr<TPinnedFolder> pinnedStore,
                             std::unique_ptr<TFileLock> lock, TPlatform& platform,
                             TLanguage language, TSetAsideOutput& output)
    : FRoot(std::move(root)),
      FStore(std::move(store)),
      FPinnedRoot(std::move(pinnedRoot)),
      FPinnedStore(std::move(pinnedStore)),
      FLock(std::move(lock)),
      FPlatform(platform),
      FLanguage(language),
      FOutput(output) {}

std::unique_ptr<TSetAsideLock> TSetAsideLock::Take(const TInstallationRoot& root,
                                                   TPlatform& platform, TLanguage language,
                                                   TSetAsideOutput& output) {
    TPlatformWrites writes(platform);
    // The installation the player named is taken wherever a link to it leads (a game folder on
    // another disk); from then on nothing on the way is looked up again.
    const std::string real = platform.RealPath(root.Text());
    auto pinnedRoot = writes.PinFolder(real.empty() ? root.Text() : real);
    if (!pinnedRoot.IsOk()) {
        RefuseBeforeMoving(root.Text(), pinnedRoot.Status(), platform, language, output);
        return nullptr;
    }
    TPinnedFolder& rootFolder = *pinnedRoot.Value();
    const std::string store = SetAsideStore(root, platform);
    const std::string storeName = LastName(store, platform);
    std::unique_ptr<TPinnedFolder> pinnedStore;
    TResult<TEntryStatus> judged = platform.EntryStatusIn(rootFolder, storeName);
    bool made = false;
    if (judged.Status().IsNotFound()) {
        auto created = writes.CreateFolderIn(rootFolder, storeName);
        made = created.IsOk();
        if (made) pinnedStore = std::move(created.Value());
        // Another run made it first: it is taken as found.
        if (created.Status().Code() == errAlreadyExists) {
            judged = platform.EntryStatusIn(rootFolder, storeName);
        } else if (!made) {
            judged = created.Status();
        }
    }
    if (!pinnedStore) {
        TStatus status = judged.Status();
        if (status.IsOk() && judged->Kind == TEntryKind::ekLink) status = TStatus(errCantResolve);
        if (status.IsOk() && judged->Kind != TEntryKind::ekFolder)
            status = TStatus(errDirectoryName);
        if (!status.IsOk()) {
            RefuseBeforeMoving(store, status, platform, language, output);
            return nullptr;
        }
        pinnedStore = PinJudged(writes, rootFolder, store, judged.Value(), language, output);
        if (!pinnedStore) return nullptr;
    }
    auto lock = writes.LockFileIn(*pinnedStore, std::string(SetLockName));
    if (!lock.IsOk()) {
        const std::string lockPath = platform.AppendName(store, SetLockName);
        if (lock.Status().Code() == errLockViolation) {
            output.Complain(WriterTexts::Locked.In(language) + output.ShownPath(store));
        } else {
            RefuseBeforeMoving(lockPath, lock.Status(), platform, language, output);
            if (made) {
                writes.RemoveFileIn(*pinnedStore, std::string(SetLockName));
                pinnedStore.reset();
                writes.RemoveEmptyFolderIn(rootFolder, storeName);
            }
        }
        return nullptr;
    }
    return std::unique_ptr<TSetAsideLock>(
        new TSetAsideLock(root, store, std::move(pinnedRoot.Value()), std::move(pinnedStore),
                          std::move(lock.Value()), platform, language, output));
}

// The store goes when nothing but the lock is left in it; the lock and the store's pin are let
// go first, so that Windows may delete them.
TSetAsideLock::~TSetAsideLock() {
    for (const TFolderEntry& entry : ListFolder(FPlatform, FStore)) {
        if (entry.Name != SetLockName) return;
    }
    FLock.reset();
    TPlatformWrites writes(FPlatform);
    const std::string lock = FPlatform.AppendName(FStore, SetLockName);
    TStatus status = writes.RemoveFileIn(*FPinnedStore, std::string(SetLockName));
    std::string failed = lock;
    FPinnedStore.reset();
    if (status.IsOk() || status.IsNotFound()) {
        status = writes.RemoveEmptyFolderIn(*FPinnedRoot, LastName(FStore, FPlatform));
        failed = FStore;
    }
    // Gone already, or another run put something in it meanwhile: nothing failed.
    if (status.IsOk() || status.IsNotFound() || status.Code() == errDirNotEmpty) return;
    try {
        FOutput.Complain(WriterTexts::CannotRemove.Filled(FLanguage, {FOutput.ShownPath(failed)}) +
                         Reason(status, FPlatform, FLanguage, FOutput));
    } catch (...) {
        // A destructor throws nothing: the complaint is lost, the store stays.
    }
}

const std::string& TSetAsideLock::NewSet() {
    if (FSet.empty()) FSet = NextSetFolder(FRoot, FPlatform);
    return FSet;
}
