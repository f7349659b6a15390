// The archive browser: opens one archive file by its path, as ZIP whatever its extension, and
// hands out its entries by index. It reads only; no file is ever created or written.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/AbArcTyp.h"
#include "archive/AbZipTyp.h"
#include "platform/Platform.h"

enum TAbArchiveFormat : uint8_t {
    afUnknown = 0,
    afZip = 1,
    afSpannedZip = 2,
    afSelfExtractingZip = 3,
    afTar = 4,
    afGzip = 5,
    afGzippedTar = 6,
    afCab = 7,
};

using TAbNotifyEvent = std::function<void()>;

// Holds the open archive, its file name and format, and the events common to all browsers.
class TAbBaseBrowser {
  public:
    explicit TAbBaseBrowser(TPlatform& platform);
    TAbBaseBrowser(const TAbBaseBrowser&) = delete;
    TAbBaseBrowser& operator=(const TAbBaseBrowser&) = delete;
    // Releases the open archive without the save rule: nothing is written, no event fires.
    virtual ~TAbBaseBrowser() = default;

    const std::string& FileName() const { return FFileName; }
    // Assigning a path opens it, assigning "" closes; see TAbCustomZipper.
    virtual void SetFileName(const std::string& value) = 0;

    TAbArchiveFormat ArchiveFormat() const { return FArchiveFormat; }
    void SetArchiveFormat(TAbArchiveFormat value) { FArchiveFormat = value; }
    bool FixedFormat() const { return FFixedFormat; }
    void SetFixedFormat(bool value) { FFixedFormat = value; }

    // The open archive, or null.
    TAbArchive* CurrentArchive() const { return FArchive.get(); }

    // The number of entries of the open archive, 0 when none is open.
    int ItemCount() const { return FArchive ? FArchive->Count() : 0; }

    // Closes the open archive (the save rule applies) when a file name is set; else nothing.
    void Close();

    TAbNotifyEvent OnChange;
    TAbArchiveEvent OnLoad;
    TAbArchiveProgressEvent OnArchiveProgress;

  protected:
    // Hands the browser's settings and relays to a newly opened archive.
    virtual void InitArchive();
    void DoChange();

    TPlatform& FPlatform;
    std::unique_ptr<TAbArchive> FArchive;
    std::string FFileName;
    TAbArchiveFormat FArchiveFormat = afUnknown;
    bool FFixedFormat = false;
};

// Adds the ZIP password and the volume requests of spanned sets.
class TAbCustomZipBrowser : public TAbBaseBrowser {
  public:
    using TAbBaseBrowser::TAbBaseBrowser;

    // The entry at index of the open archive, in central directory order; valid until the
    // archive is let go. Throws EListError outside 0 to ItemCount() - 1, or when none is open.
    TAbZipItem& ItemAt(int index) const {
        if (!FArchive) RaiseNoArchive(index);
        return static_cast<TAbZipItem&>(FArchive->ItemAt(index));
    }

    std::string Password;

    TAbRequestImageEvent OnRequestImage;
    TAbRequestDiskEvent OnRequestLastDisk;
    TAbRequestNthDiskEvent OnRequestNthDisk;
    // Handed to each archive opened (TAbZipArchive::OnVisitEntry): its entries are visited in
    // place and none is listed.
    TAbEntryVisitor OnVisitEntry;

  protected:
    void InitArchive() override;

  private:
    [[noreturn]] static void RaiseNoArchive(int index);
};

// Adds the settings for adding entries and the save events, and the opening of a file.
class TAbCustomZipper : public TAbCustomZipBrowser {
  public:
    using TAbCustomZipBrowser::TAbCustomZipBrowser;

    // Stores value, closes the open archive (save rule first), then opens value: a path under
    // which no file exists opens nothing and is no error. Every file opens as ZIP. Raises the
    // errors of TAbZipArchive's construction (no archive attached afterwards) and of
    // LoadDirectory (the archive stays attached with the entries read so far); OnChange fires
    // only when no error was raised.
    void SetFileName(const std::string& value) override;

    TAbStoreOptions StoreOptions() const { return FStoreOptions; }
    void SetStoreOptions(TAbStoreOptions value);

    TAbArchiveConfirmEvent OnConfirmSave;
    TAbArchiveEvent OnSave;

  protected:
    void InitArchive() override;

    TAbStoreOptions FStoreOptions{soStripDrive, soRemoveDots};
};

// Adds the settings for extracting.
class TAbCustomZipKit : public TAbCustomZipper {
  public:
    using TAbCustomZipper::TAbCustomZipper;

    TAbExtractOptions ExtractOptions() const { return FExtractOptions; }
    void SetExtractOptions(TAbExtractOptions value);

  protected:
    void InitArchive() override;

    TAbExtractOptions FExtractOptions;
};

class TAbZipKit : public TAbCustomZipKit {
  public:
    explicit TAbZipKit(TPlatform& platform = TPlatform::Default()) : TAbCustomZipKit(platform) {}
};

// The browser's settings for listing an archive as the checker lists one: a ZIP archive whatever
// its name, nothing extracted, and a store option that never saves; everything that lists
// archives (the checker, zipdir, the tests, fuzz targets and benchmarks) sets a browser up here.
inline void PrepareKit(TAbZipKit& kit) {
    kit.SetFixedFormat(true);
    kit.SetArchiveFormat(afZip);
    kit.SetExtractOptions({});
    kit.SetStoreOptions(kit.StoreOptions() + soReplace);
}
