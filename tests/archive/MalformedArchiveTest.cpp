// Damaged archives of every kind end in one of the archive's own errors: never a crash, a hang,
// or another kind of failure.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "archive/ZipLayout.h"
#include "fixtures/ZipBuilder.h"
#include "tests/archive/ArchiveListing.h"
#include "tests/support/MemPlatform.h"

namespace {

const std::set<std::string> Allowed = {"", "EAbZipInvalid", "EReadError", "EAbFileNotFound"};

std::string Sample() {
    TZipBuilder builder;
    TZipEntry first;
    first.Name = "GameMechanics/a.xdb";
    first.Data = "aaaa";
    first.Extra = std::string("\x55\x54\x05\x00\x01\x00\x00\x00\x00", 9);
    first.Comment = "note";
    builder.Add(first).Add("Text/b.txt", "bb").Add("Maps/", "");
    builder.Comment("archive comment");
    return builder.Build().Bytes;
}

TListing ExpectArchiveOutcome(const std::string& bytes, const std::string& what) {
    TMemPlatform platform;
    const TListing listing = ListBytes(platform, bytes);
    EXPECT_EQ(Allowed.count(listing.Error), 1u) << what << ": " << listing.Error;
    // Every entry took a whole directory record of the file.
    EXPECT_LE(listing.Names.size(), bytes.size() / ZipDirectoryHeaderSize) << what;
    return listing;
}

TEST(MalformedArchiveTest, EveryTruncation) {
    const std::string bytes = Sample();
    const std::vector<std::string> names = {"GameMechanics/a.xdb", "Text/b.txt", "Maps/"};
    for (size_t length = 0; length <= bytes.size(); ++length) {
        const std::string what = "length " + std::to_string(length);
        const TListing listing = ExpectArchiveOutcome(bytes.substr(0, length), what);
        // What was cut off is never made up: the entries kept are the first ones, whole.
        ASSERT_LE(listing.Names.size(), names.size()) << what;
        EXPECT_EQ(listing.Names,
                  std::vector<std::string>(names.begin(), names.begin() + listing.Names.size()))
            << what;
    }
}

TEST(MalformedArchiveTest, EveryByteDamaged) {
    const std::string bytes = Sample();
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (int value : {0x00, 0xFF, static_cast<unsigned char>(bytes[at]) ^ 0x01}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(value);
            ExpectArchiveOutcome(damaged,
                                 "byte " + std::to_string(at) + "=" + std::to_string(value));
        }
    }
}

TEST(MalformedArchiveTest, LengthFieldsAtTheirLimits) {
    const TZipImage image = [] {
        TZipBuilder builder;
        builder.Add("a.txt", "x").Add("b.txt", "y");
        return builder.Build();
    }();
    for (size_t field : {DirNameLengthAt, DirExtraLengthAt, DirCommentLengthAt}) {
        for (size_t header : image.HeaderOffsets) {
            std::string bytes = image.Bytes;
            SetU16At(bytes, header + field, 0xFFFF);
            ExpectArchiveOutcome(bytes, "field " + std::to_string(field));
        }
    }
    for (size_t field : {EndDiskNumberAt, EndStartDiskNumberAt, EndEntriesOnDiskAt,
                         EndTotalEntriesAt, EndCommentLengthAt}) {
        std::string bytes = image.Bytes;
        SetU16At(bytes, image.EndRecordOffset + field, 0xFFFF);
        ExpectArchiveOutcome(bytes, "end record field " + std::to_string(field));
    }
    for (size_t field : {EndDirectorySizeAt, EndDirectoryOffsetAt}) {
        std::string bytes = image.Bytes;
        SetU32At(bytes, image.EndRecordOffset + field, 0xFFFFFFFF);
        ExpectArchiveOutcome(bytes, "end record field " + std::to_string(field));
    }
}

}  // namespace
