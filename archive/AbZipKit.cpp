#include "archive/AbZipKit.h"

#include "platform/RuntimeErrors.h"

TAbBaseBrowser::TAbBaseBrowser(TPlatform& platform) : FPlatform(platform) {}

void TAbBaseBrowser::Close() {
    if (!FFileName.empty()) SetFileName("");
}

void TAbBaseBrowser::InitArchive() {
    FArchive->OnLoad = [this](TAbArchive& sender) {
        if (OnLoad) OnLoad(sender);
    };
    // Progress fires once per entry; with no handler there is nothing to relay, and none can
    // be assigned while the load runs.
    if (OnArchiveProgress) {
        FArchive->OnArchiveProgress = [this](TAbArchive& sender, uint8_t progress, bool& abort) {
            if (OnArchiveProgress) OnArchiveProgress(sender, progress, abort);
        };
    }
}

void TAbBaseBrowser::DoChange() {
    if (OnChange) OnChange();
}

void TAbCustomZipBrowser::RaiseNoArchive(int index) { throw EListError(index); }

void TAbCustomZipBrowser::InitArchive() {
    TAbBaseBrowser::InitArchive();
    auto& archive = static_cast<TAbZipArchive&>(*FArchive);
    // An unassigned request leaves the archive to its own ways (derived names, default
    // prompts), so only assigned ones are handed over.
    if (OnRequestImage) archive.OnRequestImage = OnRequestImage;
    if (OnRequestLastDisk) archive.OnRequestLastDisk = OnRequestLastDisk;
    if (OnRequestNthDisk) archive.OnRequestNthDisk = OnRequestNthDisk;
    if (OnVisitEntry) archive.OnVisitEntry = OnVisitEntry;
}

void TAbCustomZipper::SetFileName(const std::string& value) {
    FFileName = value;
    if (FArchive) {
        std::unique_ptr<TAbArchive> closing = std::move(FArchive);
        closing->ApplySaveRule();
    }
    if (!value.empty()) {
        // Only ZIP is read: whatever the format settings, the file opens as a ZIP archive.
        const TAbArchiveFormat format =
            FArchiveFormat == afSpannedZip || FArchiveFormat == afSelfExtractingZip ? FArchiveFormat
                                                                                    : afZip;
        try {
            FArchive = std::make_unique<TAbZipArchive>(value, FPlatform);
        } catch (...) {
            // A path without a file is passed over, as it always was; asking only when the open
            // failed spares every archive that is there a second look at the disk.
            if (!FPlatform.FileExists(value)) {
                DoChange();
                return;
            }
            throw;
        }
        InitArchive();
        FArchive->LoadDirectory();
        FArchiveFormat = format;
    }
    DoChange();
}

void TAbCustomZipper::SetStoreOptions(TAbStoreOptions value) {
    FStoreOptions = value;
    if (FArchive) FArchive->StoreOptions = value;
}

void TAbCustomZipper::InitArchive() {
    TAbCustomZipBrowser::InitArchive();
    FArchive->StoreOptions = FStoreOptions;
    FArchive->OnConfirmSave = [this](TAbArchive& sender, bool& confirm) {
        if (OnConfirmSave) OnConfirmSave(sender, confirm);
    };
    FArchive->OnSave = [this](TAbArchive& sender) {
        if (OnSave) OnSave(sender);
    };
}

void TAbCustomZipKit::SetExtractOptions(TAbExtractOptions value) {
    FExtractOptions = value;
    if (FArchive) FArchive->ExtractOptions = value;
}

void TAbCustomZipKit::InitArchive() {
    TAbCustomZipper::InitArchive();
    FArchive->ExtractOptions = FExtractOptions;
}
