// A download whose entries are opened as archives of their own, and their entries again: the
// input is the download.
#include <memory>

#include "archive/AbExcept.h"
#include "archive/AbZipTyp.h"
#include "archive/InnerArchive.h"
#include "fixtures/ZipBuilder.h"
#include "fuzz/FuzzTarget.h"
#include "platform/RuntimeErrors.h"
#include "tests/support/MemPlatform.h"

namespace {

// Small caps keep each run quick; the paths they guard are the same.
constexpr TInnerArchiveLimits Limits = {1 << 20, 1000};
constexpr int MaxEntriesOpened = 4;
constexpr int MaxDepth = 3;

// Opens the first entries of archive as archives and lists them, down to MaxDepth.
void OpenEntries(TAbZipArchive& archive, TPlatform& platform, int depth) {
    for (int i = 0; i < archive.Count() && i < MaxEntriesOpened; ++i) {
        const TAbZipItem& item = archive.ItemAt(i);
        try {
            std::unique_ptr<TReadFile> file = OpenInnerArchive(archive, item, platform, Limits);
            FuzzCheck(file->Size() == item.UncompressedSize() || item.CompressedSize() == 0,
                      "the file's size is not the record's");
            FuzzCheck(static_cast<uint64_t>(file->Size()) <= Limits.MaxInflated ||
                          item.Record().CompressionMethod() == 0,
                      "inflated past the cap");
            const int64_t size = file->Size();
            TAbZipArchive inner(std::move(file), "inner", platform);
            try {
                inner.LoadDirectory();
            } catch (const EBaseException&) {
                // A damaged inner archive; what it listed stays.
            }
            FuzzCheck(inner.Count() <= size / static_cast<int64_t>(ZipDirectoryHeaderSize),
                      "more entries than the inner file can hold");
            if (depth < MaxDepth) OpenEntries(inner, platform, depth + 1);
        } catch (const EBaseException&) {
            // A refused or damaged entry is the answer for that entry alone.
        }
    }
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
    TZipBuilder mod;
    mod.Add("SuperMod/a.xdb", "data").Add("Text/b.txt", std::string(300, 'b'));
    const std::string inner = mod.Build().Bytes;
    TZipBuilder wide = mod;
    wide.Zip64 = wide.Zip64Markers = true;
    wide.Entry(0).Zip64Extra = true;

    std::vector<std::string> seeds;
    TZipBuilder download;
    download.Add(EntryWith("SuperMod/SuperMod.h5u", inner, 8))
        .Add(EntryWith("Stored.h5u", inner, 0));
    seeds.push_back(download.Build().Bytes);
    TZipBuilder zip64;
    zip64.Add(EntryWith("Wide.h5u", wide.Build().Bytes, 8));
    zip64.Zip64 = true;
    zip64.Entry(0).Zip64Extra = true;
    seeds.push_back(zip64.Build().Bytes);
    TZipBuilder middle;
    middle.Add(EntryWith("Deep.h5u", inner, 8));
    TZipBuilder nested;
    nested.Add(EntryWith("Middle.zip", middle.Build().Bytes, 8));
    seeds.push_back(nested.Build().Bytes);
    TZipBuilder bomb;
    bomb.Add(EntryWith("Bomb.h5u", std::string(4 << 20, '\0'), 8));
    seeds.push_back(bomb.Build().Bytes);
    return seeds;
}

void FuzzOne(std::string_view data) {
    TMemPlatform platform;
    const std::string path = platform.PathOf("download.zip");
    platform.AddFile(path, std::string(data));
    {
        TAbZipArchive download(path, platform);
        try {
            download.LoadDirectory();
        } catch (const EBaseException&) {
            // A damaged download; its entries so far are still opened.
        }
        OpenEntries(download, platform, 1);
    }
    FuzzCheck(platform.OpenFiles == 0, "a file stays open");
}
