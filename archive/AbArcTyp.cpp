#include "archive/AbArcTyp.h"

#include <algorithm>

#include "platform/RuntimeErrors.h"

void TAbPadLock::Enter() {
    FSection.lock();
    ++FCount;
}

void TAbPadLock::Leave() {
    if (FCount > 0) {
        --FCount;
        FSection.unlock();
    }
}

std::string TAbArchiveItem::DiskFileName() const {
    std::string name(FileName());
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

void TAbArchiveList::RaiseIndexError(int index) { throw EListError(index); }

uint8_t* TAbArchiveList::Allocate(size_t count) {
    return static_cast<uint8_t*>(FArena.allocate(count, 1));
}

void TAbArchiveList::Clear() {
    FBlocks.clear();
    FNext = FBlockEnd = nullptr;
    FCount = 0;
    FArena.release();
}

TAbArchive::TAbArchive(std::unique_ptr<TAbSpanStream> stream, std::string archiveName,
                       TPlatform& platform)
    : FStream(std::move(stream)),
      FArchiveName(std::move(archiveName)),
      FItemList(platform.LargeBlockMemory()),
      FPlatform(platform) {}

TAbArchive::TBusyScope::TBusyScope(TAbArchive& archive) : FArchive(archive) {
    FArchive.FLock.Enter();
    FArchive.FStatus = stBusy;
}

TAbArchive::TBusyScope::~TBusyScope() {
    FArchive.FLock.Leave();
    if (FArchive.FStatus == stBusy) FArchive.FStatus = stIdle;
}

void TAbArchive::LoadDirectory() {
    TBusyScope busy(*this);
    try {
        ReadEntries();
        FStatus = stIdle;
    } catch (...) {
        // Not handled here: the loaded notification must fire on the way out, then it goes on.
        if (OnLoad) OnLoad(*this);
        throw;
    }
    if (OnLoad) OnLoad(*this);
}

void TAbArchive::ApplySaveRule() {
    if (FStatus == stInvalid) return;
    if (!FIsDirty && EntriesRead() > 0) return;
    TBusyScope busy(*this);
    bool confirm = true;
    if (OnConfirmSave) OnConfirmSave(*this, confirm);
    if (confirm) {
        FIsDirty = false;
        if (OnSave) OnSave(*this);
    }
}

void TAbArchive::DoArchiveProgress(uint8_t progress, bool& abort) {
    abort = false;
    if (OnArchiveProgress) OnArchiveProgress(*this, progress, abort);
}

void TAbArchive::ReplaceStream(std::unique_ptr<TAbSpanStream> stream) {
    FStream = std::move(stream);
}
