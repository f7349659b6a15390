// Archives past the 32-bit records: the Zip64 end record and locator, and the Zip64 extended
// information field of a directory record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/AbExcept.h"
#include "archive/AbZipTyp.h"
#include "archive/ZipLayout.h"
#include "fixtures/ZipBuilder.h"
#include "tests/archive/ArchiveListing.h"
#include "tests/support/MemPlatform.h"

namespace {

using Names = std::vector<std::string>;

// The names stand in directory order. ItemNames() is compared with this list as a whole, so order
// and spelling both count.
const Names ThreeNames = {"GameMechanics/a.xdb", "Text/b.txt", "readme.txt"};

// Returns a new builder by value, so each table row shapes its own copy and no row sees the
// settings of the one before. The names come to 19, 10 and 10 bytes, which the count rows further
// down depend on.
TZipBuilder ThreeEntries() {
    TZipBuilder builder;
    builder.Add(ThreeNames[0], "aaa").Add(ThreeNames[1], "bb").Add(ThreeNames[2], "c");
    return builder;
}

TEST(Zip64Test, ArchivesWithZip64RecordsListEveryEntry) {
    struct TRow {
        const char* Name;
        // Runs on the fresh three-entry builder before Build, so the builder lays the image out
        // with these settings already in place.
        std::function<void(TZipBuilder&)> Shape;
    };
    const TRow rows[] = {
        // zip -fz: every count, size and offset is in the Zip64 records alone.
        {"all markers",
         [](TZipBuilder& b) {
             // Zip64 writes the Zip64 end record and its locator; Zip64Markers fills the ordinary
             // end record with marker values. They are separate switches, and other rows set only
             // one. Zip64Extra moves the values of a single directory record into its extra field.
             b.Zip64 = b.Zip64Markers = true;
             for (size_t i = 0; i < 3; ++i) b.Entry(i).Zip64Extra = true;
         }},
        // More than 65,535 entries: the count holds its marker, the offset is real.
        {"count marker, real offset",
         [](TZipBuilder& b) {
             b.Zip64 = true;
             // Only the 16-bit counts are overridden. A reader that went to the Zip64 record only
             // when the offset is a marker would take 65,535 for the count here.
             b.TotalEntries = b.EntriesOnDisk = 0xFFFF;
         }},
        {"locator without markers", [](TZipBuilder& b) { b.Zip64 = true; }},
        {"comment after the end record",
         [](TZipBuilder& b) {
             b.Zip64 = b.Zip64Markers = true;
             // The comment moves the end record 3,000 bytes further from the end of the file, so
             // it has to be searched for backwards. The locator is then found relative to the end
             // record, not to the file's end.
             b.Comment(std::string(3000, 'c'));
         }},
        {"disk numbers hold markers",
         [](TZipBuilder& b) {
             b.Zip64 = b.Zip64Markers = true;
             // 0xFFFF in the disk fields is a marker like the others. Read as a real number it
             // would make this a volume of a huge set.
             b.DiskNumber = b.StartDiskNumber = 0xFFFF;
         }},
        {"executable stub",
         [](TZipBuilder& b) {
             b.Zip64 = b.Zip64Markers = true;
             // 2 + 98 = 100 bytes stand before the first local header, which is the stub size
             // checked below. The zeros are built as a std::string because a literal would end at
             // the first of them.
             b.Prefix("MZ" + std::string(98, '\0'));
             for (size_t i = 0; i < 3; ++i) b.Entry(i).Zip64Extra = true;
         }},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TZipBuilder builder = ThreeEntries();
        row.Shape(builder);
        TLoaded loaded(builder.Build().Bytes);
        EXPECT_EQ(loaded.Error, "");
        EXPECT_EQ(loaded.ItemNames(), ThreeNames);
        EXPECT_TRUE(loaded.Archive->IsZip64());
        // Holds for marker rows and plain rows alike: where the 16-bit field says 0xFFFF, the
        // count still comes from the Zip64 end record.
        EXPECT_EQ(loaded.Archive->CountedEntries(), 3u);
        // The percentages follow the 64-bit count, not the 16-bit marker.
        EXPECT_EQ(loaded.Progress, (std::vector<int>{33, 66, 100, 100}));
        if (loaded.Archive->IsExecutable()) {
            EXPECT_EQ(loaded.Archive->StubSize(), 100u);
        }
    }
}

// Each row breaks one thing in an archive that would otherwise load, and expects refusal before
// the first item is listed: no entries, and a status back at idle.
TEST(Zip64Test, DamagedZip64RecordsAreRefusedNeverFollowed) {
    struct TRow {
        const char* Name;
        std::function<void(TZipBuilder&)> Shape;
        // Runs on the finished image. Rows use it for fields whose place is known only once Build
        // has laid the records out.
        std::function<void(TZipImage&)> Damage;
        const char* Error;
    };
    // Rows that are already bad after Shape still need something callable, since calling an empty
    // std::function throws.
    const auto none = [](TZipImage&) {};
    const auto markers = [](TZipBuilder& b) { b.Zip64 = b.Zip64Markers = true; };
    const TRow rows[] = {
        {"locator outside the file",
         [](TZipBuilder& b) {
             b.Zip64 = b.Zip64Markers = true;
             // 2^40 is far beyond a file of a few hundred bytes, so the locator leads nowhere in
             // it.
             b.LocatorEndRecordOffset = 1ull << 40;
         },
         none, "EAbZipInvalid"},
        {"locator pointing at no Zip64 end record",
         [](TZipBuilder& b) {
             // The markers stay off on purpose: the end record's own values would be enough to
             // list the archive, yet a locator that leads to no Zip64 end record is still refused.
             b.Zip64 = true;
             b.LocatorEndRecordOffset = 1;  // inside the first local header
         },
         none, "EAbZipInvalid"},
        {"Zip64 end record with a wrong signature",
         [](TZipBuilder& b) {
             b.Zip64 = b.Zip64Markers = true;
             b.Zip64Signature = ZipEndRecordSignature;
         },
         none, "EAbZipInvalid"},
        {"count beyond what the directory holds",
         [](TZipBuilder& b) {
             b.Zip64 = b.Zip64Markers = true;
             // A directory record takes at least 46 bytes, so four need 184. The three here take 3
             // * 46 + 19 + 10 + 10 = 177, so the announced count cannot be true.
             b.Zip64TotalEntries = 4;  // three records of under 92 bytes each
         },
         none, "EAbZipInvalid"},
        {"count of 2^63",
         [](TZipBuilder& b) {
             b.Zip64 = b.Zip64Markers = true;
             // This value defeats careless arithmetic: as a signed 64-bit number it is negative,
             // and multiplied by the 46 bytes of a record it wraps round to 0. Either way a simple
             // bound would let it pass.
             b.Zip64TotalEntries = 1ull << 63;
         },
         none, "EAbZipInvalid"},
        {"directory over the cap",
         [](TZipBuilder& b) {
             b.Zip64 = b.Zip64Markers = true;
             // The first size over the limit. It is only announced, so the test needs no large
             // file, and it has an error class of its own instead of EAbZipInvalid.
             b.Zip64DirectorySize = TAbZipArchive::DirectoryLimit + 1;
         },
         none, "EAbDirectoryTooLarge"},
        {"directory offset past the Zip64 end record",
         [](TZipBuilder& b) {
             b.Zip64 = b.Zip64Markers = true;
             b.Zip64DirectoryOffset = 1ull << 33;
         },
         none, "EAbZipInvalid"},
        {"record size reaching past the locator", markers,
         [](TZipImage& image) {
             // The size field does not count the record's first 12 bytes, so a plain 56-byte
             // record says 44. With 45 it would end one byte inside the locator.
             SetU32At(image.Bytes, image.Zip64EndRecordOffset + Zip64RecordSizeAt, 45);
         },
         "EAbZipInvalid"},
        {"locator of a set of two disks", markers,
         [](TZipImage& image) {
             SetU32At(image.Bytes, image.LocatorOffset + LocatorTotalDisksAt, 2);
         },
         "EAbZipInvalid"},
        {"Zip64 end record on another disk", markers,
         [](TZipImage& image) {
             SetU32At(image.Bytes, image.Zip64EndRecordOffset + Zip64DiskNumberAt, 1);
         },
         "EAbZipInvalid"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TZipBuilder builder = ThreeEntries();
        row.Shape(builder);
        // Not const, because Damage overwrites fields in place and the same bytes are loaded
        // afterwards.
        TZipImage image = builder.Build();
        row.Damage(image);
        TLoaded loaded(image.Bytes);
        EXPECT_EQ(loaded.Error, row.Error);
        EXPECT_EQ(loaded.Archive->Count(), 0);
        EXPECT_EQ(loaded.Archive->Status(), stIdle);
    }
}

TEST(Zip64Test, MarkersWithoutALocatorReadAsTheEndRecordSays) {
    // No Zip64 record to follow: the marker offset lies past the end record, so nothing is
    // listed, and the count still says how much is missing.
    TZipBuilder builder = ThreeEntries();
    // Markers without Zip64: the end record is full of marker values, but no Zip64 end record or
    // locator is written.
    builder.Zip64Markers = true;
    TLoaded loaded(builder.Build().Bytes);
    EXPECT_EQ(loaded.Error, "");
    EXPECT_EQ(loaded.Archive->Count(), 0);
    // IsZip64 tells that Zip64 records were found; marker values alone do not make it true.
    EXPECT_FALSE(loaded.Archive->IsZip64());
    EXPECT_EQ(loaded.Archive->CountedEntries(), 0xFFFFu);
}

TEST(Zip64Test, EntryValuesComeFromTheExtendedInformationField) {
    TZipBuilder builder;
    TZipEntry wide;
    wide.Name = "wide.bin";
    wide.Data = "12345";
    wide.Zip64Extra = true;
    // Larger than 2^32 - 1 = 4,294,967,295, so it can only come from the 64-bit field. Loading the
    // directory does not visit local headers, so the offset may lie far outside this small image.
    wide.Zip64LocalHeaderOffset = 5000000000ull;
    TZipEntry markerOnly;  // the marker with no field behind it keeps the 32-bit value
    markerOnly.Name = "marker.bin";
    markerOnly.LocalHeaderOffset = 0xFFFFFFFF;
    // Same data and offset as wide. After the cut below, whatever differs between the two items is
    // due to the shortened field alone.
    TZipEntry shortField = wide;  // the field is cut after the uncompressed size
    shortField.Name = "short.bin";
    builder.Add(wide).Add(markerOnly).Add(shortField).Add("plain.txt", "abc");
    builder.Zip64 = true;
    TZipImage image = builder.Build();
    // Where the extra field of the third directory record begins: after the fixed header and the 9
    // bytes of "short.bin". The field opens with a 2-byte id, so its own length is at block + 2.
    const size_t block = image.HeaderOffsets[2] + ZipDirectoryHeaderSize + shortField.Name.size();
    // 8 bytes leave room for the uncompressed size only. The record's extra length is untouched,
    // so the next record is still found where it was.
    SetU16At(image.Bytes, block + 2, 8);

    TLoaded loaded(image.Bytes);
    ASSERT_EQ(loaded.Error, "");
    ASSERT_EQ(loaded.Archive->Count(), 4);
    const TAbZipItem& first = loaded.Archive->ItemAt(0);
    EXPECT_EQ(first.LocalHeaderOffset(), 5000000000);
    EXPECT_EQ(first.UncompressedSize(), 5);
    EXPECT_EQ(first.CompressedSize(), 5);
    // Compared as a 64-bit value, this is 4,294,967,295. A sign-extended 32-bit marker would come
    // out as -1.
    EXPECT_EQ(loaded.Archive->ItemAt(1).LocalHeaderOffset(), 0xFFFFFFFF);
    const TAbZipItem& cut = loaded.Archive->ItemAt(2);
    EXPECT_EQ(cut.UncompressedSize(), 5);
    // The compressed size and the offset were next in the field and are now cut off, so both stay
    // at their 32-bit markers while the uncompressed size is taken.
    EXPECT_EQ(cut.CompressedSize(), 0xFFFFFFFF);
    EXPECT_EQ(cut.LocalHeaderOffset(), 0xFFFFFFFF);
    // The record after the shortened one reads correctly, which shows that the walk steps by the
    // record's lengths and not by the field's.
    EXPECT_EQ(loaded.Archive->ItemAt(3).LocalHeaderOffset(),
              static_cast<int64_t>(image.LocalHeaderOffsets[3]));
    EXPECT_EQ(loaded.Archive->ItemAt(3).UncompressedSize(), 3);
}

TEST(Zip64Test, ASpannedSetWithZip64RecordsIsRefused) {
    TZipBuilder builder = ThreeEntries();
    builder.Zip64 = true;
    TZipImage image = builder.Build();
    // The end record names disk 1; the locator stands before it as in a single file.
    SetU16At(image.Bytes, image.EndRecordOffset + EndDiskNumberAt, 1);
    // The locator is made to name the same disk as the end record, so the two agree and the
    // refusal does not come from a contradiction between them.
    SetU32At(image.Bytes, image.LocatorOffset + LocatorDiskAt, 1);
    TMemPlatform platform;
    const TListing listing = ListBytes(platform, image.Bytes, "set.zip");
    EXPECT_EQ(listing.Error, "EAbZipInvalid");
    EXPECT_EQ(listing.ItemCount, 0);
}

// ListFile gets an open file in place of a path. There is no name to derive volume names from, so
// whatever would need another volume is invalid at once.
TEST(Zip64Test, AHandedInFileIsReadAsOneFileWithoutVolumes) {
    TMemPlatform platform;
    TZipBuilder zip64 = ThreeEntries();
    zip64.Zip64 = zip64.Zip64Markers = true;
    const TListing read = ListFile(MemoryFile(zip64.Build().Bytes), platform);
    EXPECT_EQ(read.Error, "");
    EXPECT_EQ(read.Names, ThreeNames);

    TZipBuilder laterDisk = ThreeEntries();
    // Both numbers are 1, so the record is consistent in itself but describes a later volume of a
    // set; disks are counted from 0.
    laterDisk.DiskNumber = laterDisk.StartDiskNumber = 1;
    TZipBuilder markedOnly;
    // The first 40 bytes keep the set marker and lose the end record. Opened by path, such a file
    // makes the loader look for another volume and fail with EAbFileNotFound.
    markedOnly.Prefix(std::string("PK\x07\x08", 4)).Add("a.txt");
    for (const std::string& bytes :
         {laterDisk.Build().Bytes, markedOnly.Build().Bytes.substr(0, 40)}) {
        const TListing refused = ListFile(MemoryFile(bytes), platform);
        EXPECT_EQ(refused.Error, "EAbZipInvalid");
        EXPECT_EQ(refused.ItemCount, 0);
    }
    // Neither refused file may have led to an open through the platform that was left unclosed.
    EXPECT_EQ(platform.OpenFiles, 0);
}

}  // namespace
