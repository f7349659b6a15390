// Loading the central directory: what is delivered, and how each kind of bad file fails.
#include <gtest/gtest.h>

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

// A new builder for each call, so a test may change it freely. Building it twice gives the same
// layout, which a later test uses to take offsets from a second build.
TZipBuilder ThreeEntries() {
    TZipBuilder builder;
    builder.Add("GameMechanics/a.xdb", "aaa").Add("Text/b.txt", "bb").Add("readme.txt", "c");
    return builder;
}

// Zero bytes are accepted as a new archive, while one byte is already a read error, as the next
// test shows.
TEST(ZipDirectoryTest, EmptyFileIsAnArchiveWithoutEntries) {
    TLoaded loaded("");
    EXPECT_EQ(loaded.Error, "");
    EXPECT_EQ(loaded.Archive->Count(), 0);
    EXPECT_EQ(loaded.Archive->Status(), stIdle);
    EXPECT_EQ(loaded.Loaded, 1);
}

// An end record takes at least 22 bytes, so none of these sizes can hold one.
TEST(ZipDirectoryTest, FilesOfOneToTwentyOneBytesFailWithReadError) {
    for (size_t size = 1; size <= 21; ++size) {
        TMemPlatform platform;
        const TListing listing =
            ListBytes(platform, std::string("PK\x05\x06", 4).append(size, '\0').substr(0, size));
        EXPECT_EQ(listing.Error, "EReadError") << size;
        EXPECT_EQ(listing.Message, "Stream read error") << size;
    }
}

TEST(ZipDirectoryTest, EntriesComeInDirectoryOrderNotDataOrder) {
    TZipBuilder builder = ThreeEntries();
    // The data of "readme.txt" is written first, so the local headers stand in another order than
    // the directory. Listing by offset would put it at the front.
    builder.DataOrder({2, 0, 1});
    TLoaded loaded(builder.Build().Bytes);
    EXPECT_EQ(loaded.Error, "");
    EXPECT_EQ(loaded.ItemNames(), (Names{"GameMechanics/a.xdb", "Text/b.txt", "readme.txt"}));
    EXPECT_EQ(loaded.Archive->Status(), stIdle);
    EXPECT_FALSE(loaded.Archive->IsDirty());
    // One value after each entry, 1/3, 2/3 and 3/3 of the count rounded down, and a closing 100.
    EXPECT_EQ(loaded.Progress, (std::vector<int>{33, 66, 100, 100}));
}

// Three records are present in each case while the announced count differs. The count only shapes
// the progress values; the listing follows the records up to the end record.
TEST(ZipDirectoryTest, TheWalkEndsAtTheEndRecordNotAtTheCount) {
    struct {
        const char* Name;
        uint16_t Total;
        // Percentages are the entry's number * 100 / Total. With 1 announced they are 100, 200 and
        // 300, which becomes 44; with 6 they are 16, 33 and 50. With 0 there is nothing to divide
        // by and each entry reports 100. The last value is the closing 100.
        std::vector<int> Progress;
    } const cases[] = {
        // Percentages pass 100 and wrap at 8 bits.
        {"fewer announced", 1, {100, 200, 300 & 0xFF, 100}},
        {"more announced", 6, {16, 33, 50, 100}},
        {"none announced", 0, {100, 100, 100, 100}},
    };
    for (const auto& row : cases) {
        TZipBuilder builder = ThreeEntries();
        builder.TotalEntries = row.Total;
        // Both counts are set alike, so the only contradiction is between the counts and the
        // records.
        builder.EntriesOnDisk = row.Total;
        TLoaded loaded(builder.Build().Bytes);
        EXPECT_EQ(loaded.Error, "") << row.Name;
        EXPECT_EQ(loaded.Archive->Count(), 3) << row.Name;
        EXPECT_EQ(loaded.Progress, row.Progress) << row.Name;
    }
}

TEST(ZipDirectoryTest, DirectoryMissingBeforeTheEndRecordYieldsWhatIsThere) {
    // Records cut from the directory: the end record still says three.
    TZipImage image = ThreeEntries().Build();
    // Keeps everything up to the second directory header and joins the end record straight on.
    // Nothing before the cut moves, so the directory offset stays right.
    std::string bytes =
        image.Bytes.substr(0, image.HeaderOffsets[1]) + image.Bytes.substr(image.EndRecordOffset);
    // The end record now starts where the second header did.
    SetU32At(bytes, image.HeaderOffsets[1] + EndDirectorySizeAt,
             static_cast<uint32_t>(image.HeaderOffsets[1] - image.DirectoryOffset));
    TLoaded loaded(bytes);
    EXPECT_EQ(loaded.Error, "");
    EXPECT_EQ(loaded.ItemNames(), (Names{"GameMechanics/a.xdb"}));
}

// With an offset at or behind the end record there is no room for a single record, which counts as
// an empty directory and not as an error. Compare the next test, where the offset is in range but
// leads to something else.
TEST(ZipDirectoryTest, DirectoryOffsetAtOrPastTheEndRecordGivesAnEmptyArchive) {
    const TZipImage image = ThreeEntries().Build();
    const auto end = static_cast<uint32_t>(image.EndRecordOffset);
    // Exactly at the end record, a few bytes inside it, and the highest 32-bit value, which lies
    // beyond the file.
    for (uint32_t offset : {end, end + 3, 0xFFFFFFFFu}) {
        std::string bytes = image.Bytes;
        SetU32At(bytes, image.EndRecordOffset + EndDirectoryOffsetAt, offset);
        TLoaded loaded(bytes);
        EXPECT_EQ(loaded.Error, "") << offset;
        EXPECT_EQ(loaded.Archive->Count(), 0) << offset;
    }
}

TEST(ZipDirectoryTest, WrongSignaturesMakeTheFileInvalid) {
    TZipBuilder withZeros;
    // The local header takes 30 + 9 = 39 bytes, so the zeros fill offsets 39 to 238 and offset 60
    // is well within them: no signature can be found there.
    withZeros.Add("zeros.bin", std::string(200, '\0'));
    const TZipImage zeros = withZeros.Build();

    struct {
        const char* Name;
        std::string Bytes;
        // Items delivered before the bad signature stay in the list. Damage to the second header
        // therefore leaves one, though the load fails.
        int EntriesKept;
    } cases[] = {
        {"offset into file data", zeros.Bytes, 0},
        {"second header damaged", ThreeEntries().Build().Bytes, 1},
        {"no end record", std::string(5000, 'x'), 0},
    };
    SetU32At(cases[0].Bytes, zeros.EndRecordOffset + EndDirectoryOffsetAt, 60);
    // Changes the signature by one, so that it matches no directory header. The offset comes from
    // a separate build, which works because equal builders give equal images.
    SetU32At(cases[1].Bytes, ThreeEntries().Build().HeaderOffsets[1] + SignatureAt,
             ZipDirectoryHeaderSignature + 1);
    for (const auto& row : cases) {
        TLoaded loaded(row.Bytes);
        EXPECT_EQ(loaded.Error, "EAbZipInvalid") << row.Name;
        EXPECT_EQ(loaded.Archive->Count(), row.EntriesKept) << row.Name;
        EXPECT_EQ(loaded.Loaded, 1) << row.Name;
        // A failed load leaves the archive idle. Only the abort test below ends in stInvalid.
        EXPECT_EQ(loaded.Archive->Status(), stIdle) << row.Name;
    }
}

// Each round announces 65,535 bytes for one variable part of the record, far more than the small
// file still has. The record is dropped whole: it is not listed with the part that could be read.
TEST(ZipDirectoryTest, RecordsCutOffByTheEndOfTheFileFailWithReadError) {
    // Used in messages only; the order has to match the three conditions on i below.
    const char* const fields[] = {"name", "extra", "comment"};
    for (size_t i = 0; i < 3; ++i) {
        TZipBuilder builder;
        TZipEntry entry;
        entry.Name = "a.txt";
        if (i == 0) entry.NameLength = 0xFFFF;
        if (i == 1) entry.ExtraLength = 0xFFFF;
        if (i == 2) entry.CommentLength = 0xFFFF;
        builder.Add(entry);
        TLoaded loaded(builder.Build().Bytes);
        EXPECT_EQ(loaded.Error, "EReadError") << fields[i];
        EXPECT_EQ(loaded.Archive->Count(), 0) << fields[i];
    }
}

TEST(ZipDirectoryTest, SelfExtractingArchiveCountsItsStub) {
    TZipBuilder builder = ThreeEntries();
    // The data order puts another entry's local header first, so the stub size must come from the
    // lowest header offset and not from the first directory record. That is 2 + 1000 = 1002.
    builder.Prefix("MZ" + std::string(1000, '\x90')).DataOrder({1, 2, 0});
    const TZipImage image = builder.Build();
    TLoaded loaded(image.Bytes);
    EXPECT_EQ(loaded.Error, "");
    EXPECT_EQ(loaded.Archive->Count(), 3);
    EXPECT_TRUE(loaded.Archive->IsExecutable());
    EXPECT_EQ(loaded.Archive->StubSize(), 1002u);

    TZipBuilder empty;
    empty.Prefix("MZ" + std::string(100, '\0'));
    TLoaded stubOnly(empty.Build().Bytes);
    EXPECT_EQ(stubOnly.Error, "");
    // With no entry there is no local header to measure the stub by, and the size stays at the
    // highest 32-bit value. Callers have to tell this apart from a real size.
    EXPECT_EQ(stubOnly.Archive->StubSize(), 0xFFFFFFFFu);
}

// The four marker bytes may stand before an ordinary single file. Only the end record's disk
// numbers make a set, and a prefix other than "MZ" makes no executable.
TEST(ZipDirectoryTest, SingleVolumeWithSpannedSetMarkerLoadsNormally) {
    for (const std::string& marker : {std::string("PK00"), std::string("PK\x07\x08", 4)}) {
        TZipBuilder builder = ThreeEntries();
        builder.Prefix(marker);
        TLoaded loaded(builder.Build().Bytes);
        EXPECT_EQ(loaded.Error, "");
        EXPECT_EQ(loaded.Archive->Count(), 3);
        EXPECT_FALSE(loaded.Archive->IsSpanned());
        EXPECT_FALSE(loaded.Archive->IsExecutable());
    }
}

// The marker without an end record reads as the first part of a set, so the loader goes on to look
// for another volume. Without the marker, as in the 5,000 bytes of 'x' above, the same lack gives
// EAbZipInvalid.
TEST(ZipDirectoryTest, SpannedSetMarkerWithoutEndRecordNeedsAnotherVolume) {
    TLoaded loaded(std::string("PK\x07\x08", 4) + std::string(3000, 'x'));
    EXPECT_EQ(loaded.Error, "EAbFileNotFound");
    EXPECT_EQ(loaded.Platform.OpenFiles, 1) << "only the archive's own file is open";
}

TEST(ZipDirectoryTest, AbortFromProgressLeavesArchiveInvalid) {
    TLoaded loaded(ThreeEntries().Build().Bytes, /*abortAtFirst=*/true);
    EXPECT_EQ(loaded.Error, "EAbUserAbort");
    EXPECT_EQ(loaded.Archive->Status(), stInvalid);
    // The entry is added before its progress is reported, so the one that triggered the abort is
    // already in the list.
    EXPECT_EQ(loaded.Archive->Count(), 1);
    EXPECT_EQ(loaded.Loaded, 1);
    // The exception passes through the load, and the lock taken for it must be given back on that
    // way out too.
    EXPECT_EQ(loaded.Archive->LockCount(), 0);
}

// Names are no keys here: repeated and empty ones each keep an item of their own, in directory
// order.
TEST(ZipDirectoryTest, DuplicateAndEmptyNamesAreDelivered) {
    TZipBuilder builder;
    builder.Add("same.txt").Add("same.txt").Add("");
    TLoaded loaded(builder.Build().Bytes);
    EXPECT_EQ(loaded.Error, "");
    EXPECT_EQ(loaded.ItemNames(), (Names{"same.txt", "same.txt", ""}));
}

TEST(ZipDirectoryTest, LargeDirectoryLoadsInAHandfulOfReads) {
    TZipBuilder builder;
    Names names;
    // A large number that still fits the 16-bit count, so no Zip64 records are needed. Each name
    // holds its index, which makes a misplaced item show at once.
    for (int i = 0; i < 20000; ++i) {
        names.push_back("Folder/entry-" + std::to_string(i) + ".xdb");
        builder.Add(names.back());
    }
    TLoaded loaded(builder.Build().Bytes);
    EXPECT_EQ(loaded.Error, "");
    EXPECT_EQ(loaded.Archive->Count(), 20000);
    // Entries sit in blocks of growing size: every index, across every block edge, finds its own.
    EXPECT_EQ(loaded.ItemNames(), names);
    Names walked;
    loaded.Archive->ForEachItem([&](const TAbArchiveItem& item) {
        walked.emplace_back(item.FileName());
        // The callback's result says whether to go on. It turns false when 19,999 names are
        // collected, so the last item is never visited, and pop_back below shortens the expected
        // list to match.
        return walked.size() < names.size() - 1;
    });
    names.pop_back();
    EXPECT_EQ(walked, names) << "the walk goes block by block and stops when asked";
    // Counts all reads of the test, including the listing and the walk after the load. Reading
    // record by record would take thousands.
    EXPECT_LE(loaded.Platform.ReadCalls, 4);
}

TEST(ZipDirectoryTest, OpensForReadingWithReadAndWriteSharing) {
    TLoaded loaded(ThreeEntries().Build().Bytes);
    // The optional is empty if no file was opened; the assertion stops the test before it is
    // dereferenced.
    ASSERT_TRUE(loaded.Platform.LastShareMode.has_value());
    EXPECT_EQ(*loaded.Platform.LastShareMode, TShareMode::shDenyNone);
    loaded.Archive.reset();
    EXPECT_EQ(loaded.Platform.OpenFiles, 0) << "releasing the archive closes its file";
}

// Answers every path as given, so drive prefixes reach DriveType untouched.
class TDrivePlatform : public TMemPlatform {
  public:
    std::string ExpandFileName(const std::string& path) override { return path; }
    // The roots DriveType was asked about, in order. They show which part of the path was cut out
    // and that no question was asked where none was needed.
    std::vector<std::string> Asked;
    TDriveType DriveType(const std::string& root) override {
        Asked.push_back(root);
        return root == "A:" ? dtRemovable : dtFixed;
    }
};

TEST(ZipDirectoryTest, RemovableMediaIsToldByTheDriveBeforeTheFirstColon) {
    TDrivePlatform platform;
    EXPECT_TRUE(IsRemovableMedia(platform, "A:\\set\\x.zip"));
    EXPECT_FALSE(IsRemovableMedia(platform, "C:\\x:y.zip"));
    // A network path has no colon, hence no drive to ask about: it gives false and leaves no entry
    // in Asked. "C:\x:y.zip" asks about "C:" because the first colon counts, not the last.
    EXPECT_FALSE(IsRemovableMedia(platform, "\\\\server\\share\\x.zip"));
    EXPECT_EQ(platform.Asked, (Names{"A:", "C:"}));
}

// What a load of bytes read readSize bytes of the directory at a time delivered, listing the
// entries or visiting them in place.
struct TChunkedLoad {
    Names Listed;
    Names Visited;
    std::string ListError;
    std::string VisitError;
};

// Loads the same bytes twice, first listing and then visiting, each time with a new platform and
// archive so that nothing carries over. An error is kept beside the names delivered before it,
// which lets the callers check partial results.
TChunkedLoad LoadInReadsOf(const std::string& bytes, size_t readSize) {
    TChunkedLoad load;
    for (const bool visit : {false, true}) {
        TMemPlatform platform;
        const std::string path = platform.PathOf("test.zip");
        platform.AddFile(path, bytes);
        TAbZipArchive archive(path, platform);
        archive.SetDirectoryReadSize(readSize);
        if (visit) {
            // Has to be set before LoadDirectory, as it decides whether entries are handed out or
            // stored. Each name is copied into a string, so the list does not depend on how long
            // the view lasts.
            archive.OnVisitEntry = [&](std::string_view name) { load.Visited.emplace_back(name); };
        }
        try {
            archive.LoadDirectory();
        } catch (const EBaseException& error) {
            (visit ? load.VisitError : load.ListError) = error.ClassName();
        }
        if (visit) {
            EXPECT_EQ(archive.Count(), 0) << "a visited entry is never listed";
            EXPECT_EQ(archive.EntriesRead(), static_cast<int>(load.Visited.size()));
        }
        // Does nothing in the visiting round, where Count() is 0, so Listed comes from the first
        // round alone.
        for (int i = 0; i < archive.Count(); ++i) {
            load.Listed.emplace_back(archive.ItemAt(i).FileName());
        }
    }
    return load;
}

// Records of many lengths, so that reads of every size end inside records and between them.
TZipBuilder UnevenRecords(Names& names) {
    TZipBuilder builder;
    for (int i = 0; i < 24; ++i) {
        TZipEntry entry;
        // Record i is 46 + 5 + 5 * i + 3 * (i % 4) + i % 5 bytes long: 51 for the first and 178
        // for the last. The cycles of extra and comment lengths have different periods, so the
        // parts fall on read borders in many combinations.
        entry.Name =
            "Dir" + std::to_string(i % 3) + "/" + std::string(static_cast<size_t>(i * 5), 'n');
        entry.Extra = std::string(static_cast<size_t>(i % 4) * 3, 'e');
        entry.Comment = std::string(static_cast<size_t>(i % 5), 'c');
        names.push_back(entry.Name);
        builder.Add(entry);
    }
    return builder;
}

TEST(ZipDirectoryTest, DirectoryReadInReadsOfAnySizeGivesEveryRecordOnce) {
    Names names;
    const TZipImage image = UnevenRecords(names).Build();
    // The directory's length in bytes: its records fill the space up to the end record exactly.
    const size_t region = image.EndRecordOffset - image.DirectoryOffset;
    // Every size from one byte to beyond the directory, so each record boundary falls at a
    // read's end for some size, and the last record ends exactly at one (region itself).
    for (size_t readSize = 1; readSize <= region + 1; ++readSize) {
        const TChunkedLoad load = LoadInReadsOf(image.Bytes, readSize);
        // ASSERT and not EXPECT: one fault would otherwise be repeated for thousands of read
        // sizes.
        ASSERT_EQ(load.ListError, "") << readSize;
        ASSERT_EQ(load.VisitError, "") << readSize;
        ASSERT_EQ(load.Listed, names) << readSize;
        ASSERT_EQ(load.Visited, names) << readSize;
    }
}

TEST(ZipDirectoryTest, RecordCutByTheDirectoryEndIsReadThroughTheStream) {
    struct TRow {
        const char* Name;
        // Announced without the comment bytes being written, so the record's end lies beyond the
        // directory's. Of the 62 bytes that follow, 30 are available and 200 are not.
        uint16_t LastCommentLength;  // of the last record, running past the end record
        const char* Error;
        size_t Delivered;
    };
    // The end record and its comment back 22 + 40 bytes; the stream reads on into them.
    const TRow rows[] = {
        {"the file backs it", 30, "", 3},
        {"the file ends inside it", 200, "EReadError", 2},
    };
    for (const TRow& row : rows) {
        TZipBuilder builder = ThreeEntries();
        builder.Comment(std::string(40, 'z'));
        builder.Entry(2).CommentLength = row.LastCommentLength;
        const TZipImage image = builder.Build();
        const size_t lastAt = image.HeaderOffsets[2] - image.DirectoryOffset;
        const size_t region = image.EndRecordOffset - image.DirectoryOffset;
        // Reads that end inside the first header, exactly before the last record, one byte into
        // it, at the directory's end, and beyond it. The result must not depend on where the last
        // record was split.
        for (const size_t readSize : {size_t{1}, lastAt, lastAt + 1, region, region + 100}) {
            SCOPED_TRACE(std::string(row.Name) + ", reads of " + std::to_string(readSize));
            const TChunkedLoad load = LoadInReadsOf(image.Bytes, readSize);
            EXPECT_EQ(load.ListError, row.Error);
            EXPECT_EQ(load.VisitError, row.Error);
            EXPECT_EQ(load.Listed.size(), row.Delivered);
            // Listing and visiting have to agree even after a failure: both deliver the two
            // complete records before the error.
            EXPECT_EQ(load.Visited, load.Listed);
        }
    }
}

}  // namespace
