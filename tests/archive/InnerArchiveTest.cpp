// An entry of a download opened as an archive of its own, in memory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/AbExcept.h"
#include "archive/AbZipTyp.h"
#include "archive/InnerArchive.h"
#include "fixtures/ZipBuilder.h"
#include "tests/archive/ArchiveListing.h"
#include "tests/support/MemPlatform.h"

namespace {

using Names = std::vector<std::string>;

// Bytes that deflate barely shrinks.
std::string Noise(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        // The product wraps modulo 2^32 and the top byte is taken, so one seed gives the same
        // bytes on every run. Seed 7 becomes 3429651764, whose top byte is 0xCC.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// A mod's archive: many entries, and data large enough that its directory lies far from both
// its first bytes and its end record.
std::string ModArchive(const std::string& top, bool zip64 = false) {
    TZipBuilder builder;
    builder.Add(top + "/big.bin", Noise(300 * 1024, 7));
    for (int i = 0; i < 300; ++i) builder.Add(top + "/Text/entry-" + std::to_string(i) + ".txt");
    // Zip64 is switched on for the archive and for each of its 301 entries: big.bin at index 0 and
    // the 300 text entries after it.
    if (zip64) {
        builder.Zip64 = builder.Zip64Markers = true;
        for (size_t i = 0; i < 301; ++i) builder.Entry(i).Zip64Extra = true;
    }
    return builder.Build().Bytes;
}

// Repeats the names and the order of ModArchive, so the two must change together.
Names ModNames(const std::string& top) {
    Names names = {top + "/big.bin"};
    for (int i = 0; i < 300; ++i)
        names.push_back(top + "/Text/entry-" + std::to_string(i) + ".txt");
    return names;
}

// A download loaded as the browser loads it.
struct TDownload {
    // Declared before Archive, which works through it, so that it is destroyed after it.
    TMemPlatform Platform;
    std::unique_ptr<TAbZipArchive> Archive;

    explicit TDownload(const std::string& bytes) {
        const std::string path = Platform.PathOf("download.zip");
        Platform.AddFile(path, bytes);
        Archive = std::make_unique<TAbZipArchive>(path, Platform);
        Archive->LoadDirectory();
    }
};

// What opening entry index of archive gave: the error's class and reason, or the names listed.
struct TOpened {
    // Set when opening the entry raises; an error in loading the opened archive's directory goes
    // to Listing.Error instead.
    std::string Error;
    // Filled for EAbInnerArchiveRefused alone; with another error, or none, it stays empty.
    std::optional<TInnerRefusal> Reason;
    TListing Listing;
};

TOpened OpenAndList(TAbZipArchive& archive, int index, TPlatform& platform,
                    const TInnerArchiveLimits& limits = {}) {
    TOpened opened;
    try {
        // OpenInnerArchive runs first, as an argument, so its errors skip ListFile and reach the
        // handlers below.
        opened.Listing =
            ListFile(OpenInnerArchive(archive, archive.ItemAt(index), platform, limits), platform);
    } catch (const EAbInnerArchiveRefused& error) {
        // This handler stands ahead of the general one because the reason can be read only through
        // this type.
        opened.Error = error.ClassName();
        opened.Reason = error.Reason();
    } catch (const EBaseException& error) {
        opened.Error = error.ClassName();
    }
    return opened;
}

TEST(InnerArchiveTest, DeflatedAndStoredInnerArchivesListTheirEntries) {
    const std::string mod = ModArchive("SuperMod");
    TZipBuilder download;
    download.Add("readme.txt", "read me")
        .Add(EntryWith("SuperMod/SuperMod.h5u", mod, 8))
        .Add(EntryWith("Stored/SuperMod.h5u", mod, 0));
    TDownload loaded(download.Build().Bytes);
    // Index 0 is the readme; 1 holds the mod deflated (method 8) and 2 holds it stored (method 0).
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        const TOpened opened = OpenAndList(*loaded.Archive, index, loaded.Platform);
        EXPECT_EQ(opened.Error, "");
        EXPECT_EQ(opened.Listing.Error, "");
        EXPECT_EQ(opened.Listing.Names, ModNames("SuperMod"));
    }
    // Checked after both inner archives are gone: neither may leave a file open on the platform.
    EXPECT_EQ(loaded.Platform.OpenFiles, 1);  // the download itself
}

TEST(InnerArchiveTest, TheFileServesEveryByteOfTheEntry) {
    const std::string mod = ModArchive("SuperMod");
    TZipBuilder download;
    download.Add(EntryWith("SuperMod.h5u", mod, 8));
    TDownload loaded(download.Build().Bytes);
    const auto file = OpenInnerArchive(*loaded.Archive, loaded.Archive->ItemAt(0), loaded.Platform);
    ASSERT_EQ(file->Size(), static_cast<int64_t>(mod.size()));
    // Forward in odd pieces through the kept parts and those inflated on demand, then back.
    std::string read(mod.size(), '\0');
    // Reads start at 0, 70001, 140002 and so on, off any round boundary, and the last one is cut
    // to the bytes that remain.
    for (size_t at = 0; at < mod.size(); at += 70001) {
        const size_t count = std::min<size_t>(70001, mod.size() - at);
        ASSERT_EQ(file->ReadAt(static_cast<int64_t>(at), read.data() + at, count), count);
    }
    // Compared as a bool, so a mismatch does not print the two long binary strings.
    EXPECT_TRUE(read == mod);
    std::string back(1000, '\0');
    // The end has been reached by now, so the file must be able to serve an earlier offset again.
    ASSERT_EQ(file->ReadAt(1000, back.data(), back.size()), back.size());
    EXPECT_EQ(back, mod.substr(1000, 1000));
    // A read that starts exactly at the end gives 0 bytes and raises nothing.
    EXPECT_EQ(file->ReadAt(static_cast<int64_t>(mod.size()), back.data(), 1), 0u);
}

TEST(InnerArchiveTest, ZipInZipInZipIsListed) {
    const std::string innermost = ModArchive("Deep");
    // The innermost archive is deflated, then stored, inside a middle one that is itself deflated,
    // so its bytes are reached through one or two inflations.
    for (uint16_t method : {uint16_t{8}, uint16_t{0}}) {
        SCOPED_TRACE(method);
        // Noise first, so the innermost entry lies past what the middle's inflation kept.
        TZipBuilder middle;
        middle.Add(EntryWith("filler.bin", Noise(200 * 1024, 3), 8))
            .Add(EntryWith("Deep/Deep.h5u", innermost, method));
        TZipBuilder download;
        download.Add(EntryWith("Middle.zip", middle.Build().Bytes, 8));
        TDownload loaded(download.Build().Bytes);

        // The middle archive reads through a file opened from loaded.Archive, so loaded is
        // declared first and outlives it.
        TAbZipArchive middleArchive(
            OpenInnerArchive(*loaded.Archive, loaded.Archive->ItemAt(0), loaded.Platform),
            "Middle.zip", loaded.Platform);
        middleArchive.LoadDirectory();
        // Stops here on a wrong count, since ItemAt(1) is used next.
        ASSERT_EQ(middleArchive.Count(), 2);
        const TOpened opened = OpenAndList(middleArchive, 1, loaded.Platform);
        EXPECT_EQ(opened.Error, "");
        EXPECT_EQ(opened.Listing.Names, ModNames("Deep"));
    }
}

TEST(InnerArchiveTest, Zip64InnerArchivesAreListed) {
    const std::string mod = ModArchive("Wide", true);
    TZipBuilder download;
    download.Add(EntryWith("Wide.h5u", mod, 8)).Add(EntryWith("WideStored.h5u", mod, 0));
    // The download is Zip64 as well as the archives in it, so both levels have to handle the wide
    // fields.
    download.Zip64 = download.Zip64Markers = true;
    download.Entry(0).Zip64Extra = download.Entry(1).Zip64Extra = true;
    TDownload loaded(download.Build().Bytes);
    for (int index : {0, 1}) {
        const TOpened opened = OpenAndList(*loaded.Archive, index, loaded.Platform);
        EXPECT_EQ(opened.Error, "") << index;
        EXPECT_EQ(opened.Listing.Names, ModNames("Wide")) << index;
    }
}

// Each row bends one sound entry in a single way and names the error class and, for a refusal, the
// reason. The error is expected from the opening itself: one raised while listing would land in
// Listing.Error and leave Error empty, failing the row.
TEST(InnerArchiveTest, EntriesThatCannotBeReadSafelyAreRefused) {
    const std::string mod = ModArchive("SuperMod");
    const std::string deflated = RawDeflate(mod);
    struct TRow {
        const char* Name;
        // Changes the entry before the builder packs it; a row that tests a limit leaves it alone.
        std::function<void(TZipEntry&)> Shape;
        const char* Error;
        std::optional<TInnerRefusal> Reason;
        // Left out by most rows, which then run with the default limits.
        TInnerArchiveLimits Limits = {};
    };
    const TRow rows[] = {
        // 20 MiB of zeros deflate more than 1000 to 1.
        {"bomb", [](TZipEntry& e) { e.Data = std::string(20 << 20, '\0'); },
         "EAbInnerArchiveRefused", irTooLarge},
        {"bomb whose record tells a small size",
         [](TZipEntry& e) {
             e.Data = std::string(20 << 20, '\0');
             // Deflate shrinks by at most about 1032 to 1, so 20971520 zeros still take over 20000
             // bytes. Against a told size of 4096 that is no suspicious ratio; what gives the
             // entry away is that the data inflates past its record, hence irSizeMismatch and not
             // irTooLarge.
             e.UncompressedSize = 4096;
         },
         "EAbInnerArchiveRefused", irSizeMismatch},
        {"past the size cap",
         [](TZipEntry&) {},
         "EAbInnerArchiveRefused",
         irTooLarge,
         {.MaxInflated = 64 * 1024}},
        {"past the ratio",
         [](TZipEntry&) {},
         "EAbInnerArchiveRefused",
         irTooLarge,
         {.MaxRatio = 1}},
        {"invalid block type",
         [&](TZipEntry& e) {
             // Deflate reads the low bits of the first byte first: 0xFF sets the final-block bit
             // and then block type 3, which the format reserves as an error.
             e.Compressed = deflated;
             (*e.Compressed)[0] = '\xFF';
         },
         "EAbInnerArchiveRefused", irDamaged},
        {"data that inflates to other bytes",
         [&](TZipEntry& e) {
             // The XOR with a nonzero value is sure to change the middle byte. Whether the stream
             // then breaks or inflates to wrong bytes, the reason must be irDamaged.
             e.Compressed = deflated;
             (*e.Compressed)[e.Compressed->size() / 2] ^= 0x5A;
         },
         "EAbInnerArchiveRefused", irDamaged},
        {"stream cut short", [&](TZipEntry& e) { e.Compressed = deflated.substr(0, 1000); },
         "EAbInnerArchiveRefused", irDamaged},
        {"record tells a larger size",
         [&](TZipEntry& e) { e.UncompressedSize = static_cast<uint32_t>(mod.size() + 1); },
         "EAbInnerArchiveRefused", irSizeMismatch},
        {"no compressed bytes, yet a size", [](TZipEntry& e) { e.Compressed = ""; },
         "EAbInnerArchiveRefused", irDamaged},
        {"stored, sizes differ",
         [](TZipEntry& e) {
             // Stored data takes as many bytes packed as unpacked, so a told size of 5 contradicts
             // the much longer mod.
             e.Method = 0;
             e.UncompressedSize = 5;
         },
         "EAbInnerArchiveRefused", irSizeMismatch},
        {"another method",
         [](TZipEntry& e) {
             // Method 12 is bzip2 in the ZIP format, which marks its data with "BZh"; the method
             // is refused whatever the bytes are.
             e.Method = 12;
             e.Compressed = "BZh9";
         },
         "EAbInnerArchiveRefused", irMethod},
        {"encrypted", [](TZipEntry& e) { e.Flags = 1; }, "EAbInnerArchiveRefused", irEncrypted},
        {"local header outside the file", [](TZipEntry& e) { e.LocalHeaderOffset = 0x7FFFFFFF; },
         "EAbZipInvalid", std::nullopt},
        {"local header with a wrong signature", [](TZipEntry& e) { e.LocalHeaderOffset = 1; },
         "EAbZipInvalid", std::nullopt},
        {"directory over the cap",
         [](TZipEntry& e) {
             TZipBuilder inner;
             inner.Add("a.txt", "a");
             inner.Zip64 = true;
             // The record tells a directory one byte over the limit while the inner archive is
             // tiny, so the refusal has to come from the told size.
             inner.Zip64DirectorySize = TAbZipArchive::DirectoryLimit + 1;
             e.Data = inner.Build().Bytes;
         },
         "EAbDirectoryTooLarge", std::nullopt},
        {"not an archive", [](TZipEntry& e) { e.Data = std::string(100, 't'); }, "EAbZipInvalid",
         std::nullopt},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // A fresh entry for each row keeps one row's changes out of the next.
        TZipEntry entry = EntryWith("SuperMod.h5u", mod, 8);
        row.Shape(entry);
        TZipBuilder download;
        download.Add(entry);
        TDownload loaded(download.Build().Bytes);
        const TOpened opened = OpenAndList(*loaded.Archive, 0, loaded.Platform, row.Limits);
        EXPECT_EQ(opened.Error, row.Error);
        // An empty reason is compared too, so a row with std::nullopt fails if the entry is
        // refused with a reason.
        EXPECT_EQ(opened.Reason, row.Reason);
    }
}

TEST(InnerArchiveTest, LocalHeaderCutOffByTheEndOfTheFileIsAReadError) {
    TZipBuilder download;
    download.Add(EntryWith("SuperMod.h5u", ModArchive("SuperMod"), 0));
    // Built first and patched afterwards, because the offsets are known only once the image
    // exists. Bytes 42 to 45 of a ZIP directory header hold the position of the local header.
    TZipImage image = download.Build();
    // The record points at the end record's last bytes: a local header would run past the end.
    SetU32At(image.Bytes, image.HeaderOffsets[0] + 42,
             static_cast<uint32_t>(image.Bytes.size() - 10));
    TDownload loaded(image.Bytes);
    // A local header has 30 fixed bytes and just 10 are left, so the read comes up short. That
    // gives EReadError, unlike the table's row with an offset wholly outside the file, which gives
    // EAbZipInvalid.
    EXPECT_EQ(OpenAndList(*loaded.Archive, 0, loaded.Platform).Error, "EReadError");
}

TEST(InnerArchiveTest, ASpannedInnerArchiveIsDamaged) {
    TZipBuilder inner;
    inner.Add("a.txt", "a");
    // Disk numbers count from 0, so 1 says that the end record and the directory lie on the second
    // disk of a set.
    inner.DiskNumber = inner.StartDiskNumber = 1;
    TZipBuilder download;
    download.Add(EntryWith("Set.h5u", inner.Build().Bytes, 8));
    download.Add(EntryWith("SetStored.h5u", inner.Build().Bytes, 0));
    TDownload loaded(download.Build().Bytes);
    for (int index : {0, 1}) {
        const TOpened opened = OpenAndList(*loaded.Archive, index, loaded.Platform);
        // The error may come from opening the entry or from loading its directory; the test
        // accepts either place, and the class must be the same for the deflated and the stored
        // entry.
        const std::string error = opened.Error.empty() ? opened.Listing.Error : opened.Error;
        EXPECT_EQ(error, "EAbZipInvalid") << index;
        EXPECT_TRUE(opened.Listing.Names.empty()) << index;
    }
}

}  // namespace
