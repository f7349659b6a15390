// Finding the end of central directory record from the end of the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/AbSpanSt.h"
#include "archive/AbZipTyp.h"
#include "fixtures/ZipBuilder.h"
#include "tests/archive/ArchiveListing.h"
#include "tests/support/MemPlatform.h"

namespace {

// A stream over bytes, for calling the search directly.
struct TSearch {
    TMemPlatform Platform;
    std::unique_ptr<TAbSpanStream> Stream;

    explicit TSearch(const std::string& bytes) {
        const std::string path = Platform.PathOf("search.zip");
        Platform.AddFile(path, bytes);
        Stream =
            std::make_unique<TAbSpanStream>(Platform.OpenRead(path, TShareMode::shDenyNone), false);
    }
};

std::string Filler(size_t count) { return std::string(count, 'f'); }

TEST(EndRecordSearchTest, RecordWithoutCommentIsFoundByOneProbe) {
    TZipBuilder builder;
    builder.Add("a.txt", Filler(100000));
    const TZipImage image = builder.Build();
    TSearch search(image.Bytes);
    EXPECT_EQ(LocateEndRecord(*search.Stream), static_cast<int64_t>(image.EndRecordOffset));
    EXPECT_EQ(search.Stream->Position(), static_cast<int64_t>(image.EndRecordOffset));
    EXPECT_EQ(search.Platform.ReadCalls, 1);
}

TEST(EndRecordSearchTest, RecordWithCommentThatFitsIsFound) {
    struct {
        const char* Name;
        size_t CommentLength;
        size_t TrailerLength;
    } const cases[] = {
        {"short comment", 10, 0},
        {"comment then trailing bytes", 10, 300},
        {"comment filling the first window", 490, 0},
        {"comment reaching deep", 60000, 0},
        {"longest comment", 65535, 0},
    };
    for (const auto& row : cases) {
        TZipBuilder builder;
        builder.Add("a.txt", Filler(70000))
            .Comment(Filler(row.CommentLength))
            .Trailer(std::string(row.TrailerLength, 't'));
        const TZipImage image = builder.Build();
        TSearch search(image.Bytes);
        EXPECT_EQ(LocateEndRecord(*search.Stream), static_cast<int64_t>(image.EndRecordOffset))
            << row.Name;
        TMemPlatform platform;
        EXPECT_EQ(ListBytes(platform, image.Bytes).Names.size(), 1u) << row.Name;
    }
}

TEST(EndRecordSearchTest, RecordJustBeforeTheFirstWindowIsNotMissed) {
    // Records that begin 513 to 529 bytes before the end sit where windows meet.
    for (size_t distance = 505; distance <= 535; ++distance) {
        TZipBuilder builder;
        builder.Add("a.txt", Filler(2000)).Comment(Filler(distance - ZipEndRecordSize));
        const TZipImage image = builder.Build();
        ASSERT_EQ(image.Bytes.size() - image.EndRecordOffset, distance);
        TSearch search(image.Bytes);
        EXPECT_EQ(LocateEndRecord(*search.Stream), static_cast<int64_t>(image.EndRecordOffset))
            << distance;
    }
}

TEST(EndRecordSearchTest, RecordWhoseCommentRunsPastTheEndIsPassedOver) {
    TZipBuilder builder;
    builder.Add("a.txt", Filler(3000));
    builder.CommentLength = 200;
    TSearch search(builder.Build().Bytes);
    EXPECT_EQ(LocateEndRecord(*search.Stream), -1);

    TMemPlatform platform;
    EXPECT_EQ(ListBytes(platform, builder.Build().Bytes).Error, "EAbZipInvalid");
}

TEST(EndRecordSearchTest, OnlyTheHighestSignatureOfAWindowIsExamined) {
    // A valid record followed, in the same window, by a signature whose comment does not fit.
    TZipBuilder builder;
    builder.Add("a.txt", Filler(3000)).Comment(Filler(40));
    std::string bytes = builder.Build().Bytes;
    bytes += EndRecordBytes(0, 0, 0, 0, 0, 0, "", 500).substr(0, 22);
    bytes += Filler(10);
    TSearch search(bytes);
    EXPECT_EQ(LocateEndRecord(*search.Stream), -1);
}

TEST(EndRecordSearchTest, LastWindowIsAWholeWindowFromTheFirstByte) {
    // The comment holds a stray signature whose comment would not fit: in every window that
    // holds both, it hides the real record below it. The windows of 3,000 bytes are 2488-2999,
    // 1485-2508 and then 0-2047; those of 900 bytes are 388-899 and then 0-899.
    struct {
        const char* Name;
        size_t FileSize;
        size_t RecordAt;
        size_t StrayAt;
        bool Found;
    } const cases[] = {
        {"3,000 bytes: the last window ends below the stray signature", 3000, 1600, 2030, true},
        {"900 bytes: the last window holds the stray signature again", 900, 200, 500, false},
    };
    for (const auto& row : cases) {
        TZipBuilder empty;
        empty.Add("a.txt");
        const size_t overhead = empty.Build().EndRecordOffset;
        const std::string stray = EndRecordBytes(0, 0, 0, 0, 0, 0, "", 0xFFFF).substr(0, 22);
        TZipBuilder builder;
        builder.Add("a.txt", Filler(row.RecordAt - overhead))
            .Comment(Filler(row.StrayAt - row.RecordAt - ZipEndRecordSize) + stray +
                     Filler(row.FileSize - row.StrayAt - ZipEndRecordSize));
        const TZipImage image = builder.Build();
        ASSERT_EQ(image.Bytes.size(), row.FileSize) << row.Name;
        ASSERT_EQ(image.EndRecordOffset, row.RecordAt) << row.Name;

        TSearch search(image.Bytes);
        EXPECT_EQ(LocateEndRecord(*search.Stream),
                  row.Found ? static_cast<int64_t>(row.RecordAt) : -1)
            << row.Name;
        TMemPlatform platform;
        const TListing listing = ListBytes(platform, image.Bytes);
        EXPECT_EQ(listing.Error, row.Found ? "" : "EAbZipInvalid") << row.Name;
        EXPECT_EQ(listing.Names.size(), row.Found ? 1u : 0u) << row.Name;
    }
}

TEST(EndRecordSearchTest, FileWithoutRecordIsSearchedToItsStart) {
    TSearch search(Filler(400000));
    search.Stream->Seek(123, TAbSeekOrigin::soBeginning);
    EXPECT_EQ(LocateEndRecord(*search.Stream), -1);
    EXPECT_EQ(search.Stream->Position(), 123) << "the position is given back";

    // Bytes after a record are allowed, however many: the first byte is reached.
    TSearch deep(EndRecordBytes(0, 0, 0, 0, 0, 0, "") + Filler(400000));
    EXPECT_EQ(LocateEndRecord(*deep.Stream), 0);
}

TEST(EndRecordSearchTest, FileWithoutRecordIsReadInFewLargeReads) {
    TSearch search(Filler(3 << 20));
    EXPECT_EQ(LocateEndRecord(*search.Stream), -1);
    EXPECT_LE(search.Platform.ReadCalls, 6) << "the probe, then reads of a MiB";
}

TEST(EndRecordSearchTest, RecordsWhereLargeReadsMeetAreNotMissed) {
    // Records followed by trailing bytes, at distances from the end around 1 and 2 MiB, where
    // one read of a MiB gives way to the next.
    std::vector<size_t> distances;
    for (const size_t mebibytes : {1u, 2u}) {
        const size_t around = mebibytes << 20;
        for (size_t distance = around - 70000; distance <= around + 70000; distance += 4999) {
            distances.push_back(distance);
        }
        for (size_t distance = around - 40; distance <= around + 40; ++distance) {
            distances.push_back(distance);
        }
    }
    TZipBuilder empty;
    empty.Add("a.txt");
    const TZipImage plain = empty.Build();
    for (const size_t distance : distances) {
        std::string bytes = plain.Bytes;
        bytes.append(distance - ZipEndRecordSize, 't');
        TSearch search(bytes);
        EXPECT_EQ(LocateEndRecord(*search.Stream), static_cast<int64_t>(plain.EndRecordOffset))
            << distance;
    }
}

}  // namespace
