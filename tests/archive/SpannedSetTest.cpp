// Archives spread over several volumes: derived volume names on fixed drives, prompts for disks
// on removable ones, and the image request.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/AbConst.h"
#include "archive/AbSpanSt.h"
#include "archive/AbZipKit.h"
#include "archive/ZipLayout.h"
#include "fixtures/ZipBuilder.h"
#include "tests/archive/ArchiveListing.h"
#include "tests/support/MemPlatform.h"
#include "tests/support/RemovableDrive.h"
#include "tests/support/TempDir.h"

namespace {

using Strings = std::vector<std::string>;

// The order is the order of the directory records, so index i here matches LocalHeaderOffsets[i]
// and HeaderOffsets[i] of the image built below, and a cut at HeaderOffsets[2] falls just before
// the record of "UI/c.dds".
const Strings FourNames = {"GameMechanics/a.xdb", "Text/b.txt", "UI/c.dds", "Maps/d.xdb"};

TZipImage FourEntries() {
    TZipBuilder builder;
    for (const auto& name : FourNames) builder.Add(name, "data of " + name);
    return builder.Build();
}

// Writes a fixed-drive set into dir: earlier volumes x.p01, x.p02 ..., the last one x.pak.
std::string WriteSet(TTempDir& dir, const Strings& volumes) {
    // The condition i + 1 < size leaves the last volume to the return line, so a single volume
    // writes x.pak alone. The list must hold at least one volume, because back() is taken from it.
    for (size_t i = 0; i + 1 < volumes.size(); ++i) {
        dir.WriteFile(VolumeName("x.pak", static_cast<int>(i)), volumes[i]);
    }
    return dir.WriteFile("x.pak", volumes.back());
}

// Each listing gets its own browser, which is released on return. Its files are therefore closed
// before a test goes on to compare or list the folder.
TListing List(const std::string& path) {
    TAbZipKit kit;
    PrepareKit(kit);
    return ListThrough(kit, path);
}

// TearDown compares the folder after every test, so a load that changed a volume fails even where
// the test body checks only names. The member WriteSet hides the free function of the same name,
// which is why calls to the free one are written with a leading ::.
class FixedDriveSetTest : public ::testing::Test {
  protected:
    std::string WriteSet(const Strings& volumes) { return ::WriteSet(Dir, volumes); }
    void TearDown() override { Dir.ExpectFilesUnchanged(); }

    TTempDir Dir;
};

// The cuts give three volumes: entries 0 and 1 with their data, entries 2 and 3 with theirs, then
// the directory and the end record together in x.pak.
TEST_F(FixedDriveSetTest, DirectoryWhollyOnTheLastVolume) {
    const TZipImage image = FourEntries();
    const std::string path =
        WriteSet(SplitIntoVolumes(image, {image.LocalHeaderOffsets[2], image.DirectoryOffset}));
    const TListing listing = List(path);
    EXPECT_EQ(listing.Error, "");
    EXPECT_EQ(listing.Names, FourNames);
}

TEST_F(FixedDriveSetTest, DirectoryFollowedAcrossVolumes) {
    const TZipImage image = FourEntries();
    // Cuts are byte offsets into the whole image, and n cuts give n + 1 volumes. In the third row
    // the first volume ends after "Game" of "GameMechanics/a.xdb" and the second after "UI" of
    // "UI/c.dds", so a name has to be put together from two files. In the last row both cuts lie
    // inside record 1, so the middle volume has neither the start nor the end of any record.
    struct {
        const char* Name;
        std::vector<size_t> Cuts;
    } const cases[] = {
        {"starts on an earlier volume, split between records", {image.HeaderOffsets[2]}},
        {"split inside a record's fixed part",
         {image.HeaderOffsets[1] + DirCompressedSizeAt, image.HeaderOffsets[3]}},
        {"split inside names, over three volumes",
         {image.HeaderOffsets[0] + ZipDirectoryHeaderSize + 4,
          image.HeaderOffsets[2] + ZipDirectoryHeaderSize + 2}},
        {"a volume holding nothing but part of a record",
         {image.HeaderOffsets[1] + DirCompressionMethodAt,
          image.HeaderOffsets[1] + DirExtraLengthAt}},
    };
    for (const auto& row : cases) {
        // A folder for each row keeps the volumes of one split from being picked up by the next,
        // since all rows use the same file names. The fixture's own folder stays empty here, so
        // the unchanged check is made on this one.
        TTempDir dir;
        const TListing listing = List(::WriteSet(dir, SplitIntoVolumes(image, row.Cuts)));
        EXPECT_EQ(listing.Error, "") << row.Name << ": " << listing.Message;
        EXPECT_EQ(listing.Names, FourNames) << row.Name;
        dir.ExpectFilesUnchanged();
    }
}

TEST_F(FixedDriveSetTest, MissingVolumeFailsAndKeepsWhatWasRead) {
    const TZipImage image = FourEntries();
    // Volume x.p01 carries records 0 and 1, x.p02 only record 2, and x.pak record 3 with the end
    // record. With x.p02 gone the walk stops after two names, and record 3 is not delivered
    // although its volume is present.
    const std::string path =
        WriteSet(SplitIntoVolumes(image, {image.HeaderOffsets[2], image.HeaderOffsets[3]}));
    Dir.RemoveFile("x.p02");
    const TListing listing = List(path);
    EXPECT_EQ(listing.Error, "EAbFileNotFound");
    EXPECT_EQ(listing.Message, "File not found");
    EXPECT_EQ(listing.Names, (Strings{FourNames[0], FourNames[1]}));
    EXPECT_FALSE(std::filesystem::exists(Dir.PathOf("x.p02"))) << "nothing is created";
}

// The leading marker makes the load treat the file as part of a set, so a missing end record sends
// it looking for another volume. The same kind of file without the marker fails as EAbZipInvalid
// instead.
TEST_F(FixedDriveSetTest, MarkerWithoutEndRecordOrVolumeFileIsNotFound) {
    const std::string path =
        Dir.WriteFile("set.zip", std::string("PK\x07\x08", 4) + std::string(2000, 'x'));
    const TListing listing = List(path);
    EXPECT_EQ(listing.Error, "EAbFileNotFound");
    EXPECT_EQ(listing.Message, "File not found");
    // Counts the folder's entries; the one expected is set.zip itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no volume file is created";
}

TEST_F(FixedDriveSetTest, LastVolumeIsSearchedByDerivedNames) {
    TZipBuilder builder;
    for (const auto& name : FourNames) builder.Add(name, "data");
    // The marker has to open the first volume. That volume has no end record, and only the marker
    // tells the load that the end record may lie in another file.
    builder.Prefix(std::string("PK\x07\x08", 4));
    const TZipImage image = builder.Build();
    // Record 0 stays on the first volume; records 1 to 3 and the end record go to the second,
    // set.z02. Finding all four names takes a search forward for the end record and then a return
    // to the volume where the directory starts.
    const Strings volumes = SplitIntoVolumes(image, {image.HeaderOffsets[1]});
    // The first volume is opened by the user; its derived name (volume 0) is the same file.
    const std::string path = Dir.WriteFile("set.zip", volumes[0]);
    Dir.WriteFile("set.z01", volumes[0]);
    Dir.WriteFile("set.z02", volumes[1]);
    const TListing listing = List(path);
    EXPECT_EQ(listing.Error, "") << listing.Message;
    EXPECT_EQ(listing.Names, FourNames);
}

TEST(HostileSetTest, VolumeNamesThatComeRoundEndTheLoad) {
    // The end record claims disk 65534 with the directory starting on disk 0, and the derived
    // names x.p01 ... x.p99, x.p00 come round every 100 volumes, each full of minimal records.
    constexpr size_t RecordsPerVolume = 20;
    std::string volume;
    for (size_t i = 0; i < RecordsPerVolume; ++i) volume += DirectoryHeaderBytes(TZipEntry{}, 0);
    TMemPlatform platform;
    for (int i = 0; i < 100; ++i) platform.AddFile(platform.PathOf(VolumeName("x.pak", i)), volume);
    const std::string path = platform.PathOf("x.pak");
    // Taken at its word, this record would have the load read 65534 volumes of 20 records, over
    // 1.3 million entries. It has to stop once a derived name repeats, after 100 * 20 = 2000
    // entries.
    platform.AddFile(path, EndRecordBytes(0xFFFE, 0, 0, 0, 0, 0, ""));

    TAbZipKit kit(platform);
    PrepareKit(kit);
    const TListing listing = ListThrough(kit, path);
    EXPECT_EQ(listing.Error, "EAbZipInvalid");
    EXPECT_EQ(listing.Names.size(), 100 * RecordsPerVolume) << "each volume is read once";
    // The map also holds x.pak, so the archive's own file too must be opened just once.
    for (const auto& [name, calls] : platform.OpenCallsByPath) EXPECT_EQ(calls, 1) << name;
}

// The handler answers each request with the same file, whichever volume is asked for. Volume 0
// delivers a.txt; when the next volume gets the same name, the load ends as invalid and does not
// deliver a.txt again.
TEST(HostileSetTest, ImageRequestNamingAFileTwiceEndsTheLoad) {
    TMemPlatform platform;
    TZipEntry entry;
    entry.Name = "a.txt";
    const std::string volume = DirectoryHeaderBytes(entry, 0);
    const std::string image = platform.PathOf("image.bin");
    platform.AddFile(image, volume);
    const std::string path = platform.PathOf("x.pak");
    platform.AddFile(path, EndRecordBytes(3, 0, 0, 0, 0, 0, ""));

    TAbZipKit kit(platform);
    PrepareKit(kit);
    kit.OnRequestImage = [&](TAbArchive&, int, std::string& name, bool&) { name = image; };
    const TListing listing = ListThrough(kit, path);
    EXPECT_EQ(listing.Error, "EAbZipInvalid");
    EXPECT_EQ(listing.Names, Strings{"a.txt"});
}

TEST(VolumeNameTest, DerivedNames) {
    // The volume number plus one, cut to its last two digits, follows the first character of the
    // extension: 98 gives 99, and 99 gives 100 and so "00". Without an extension the digits follow
    // the dot alone, and a dot in a folder name does not count as one. For -1, the 36 is the end
    // of 65536, which is 65535 (-1 in 16 unsigned bits) plus one.
    struct {
        const char* Name;
        int Volume;
        const char* Expected;
    } const cases[] = {
        {"x.pak", 0, "x.p01"},
        {"x.pak", 1, "x.p02"},
        {"x.pak", 98, "x.p99"},
        {"x.pak", 99, "x.p00"},
        {"x", 4, "x.05"},
        {"x.a", 0, "x.a01"},
        {"x.", 0, "x.01"},
        {"/games/v1.2/x", 0, "/games/v1.2/x.01"},
        {"C:\\Games\\v1.2\\set.zip", 2, "C:\\Games\\v1.2\\set.z03"},
        {"set.zip", -1, "set.z36"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(VolumeName(row.Name, row.Volume), row.Expected) << row.Name << " " << row.Volume;
    }
}

using TAnswer = TRemovableDrivePlatform::TAnswer;

// Lists the set with disk diskInDrive in the drive; every prompt is the browser's own.
TListing ListFloppy(TRemovableDrivePlatform& platform, size_t diskInDrive) {
    platform.InsertDisk(diskInDrive);
    TAbZipKit kit(platform);
    PrepareKit(kit);
    TListing listing = ListThrough(kit, TRemovableDrivePlatform::Path);
    // Prompts gather on the platform over several calls, so a test that lists twice and compares
    // texts must clear them in between.
    for (const auto& prompt : platform.Prompts) {
        EXPECT_EQ(prompt.Caption, "Insert floppy");
        EXPECT_EQ(prompt.Flags, mbTaskModal | mbOkCancel);
    }
    return listing;
}

// The texts keep the order of asking, so one comparison checks wording, number and order of the
// prompts.
Strings PromptTexts(const TRemovableDrivePlatform& platform) {
    Strings texts;
    for (const auto& prompt : platform.Prompts) texts.push_back(prompt.Text);
    return texts;
}

// Four disks; the directory starts on disk 2 (from 0), the end record lies on disk 3.
Strings FourDisks() {
    // Disk 0 holds the data of entry 0, disk 1 that of entries 1 and 2, disk 2 that of entry 3
    // followed by records 0 and 1, and disk 3 records 2 and 3 with the end record.
    const TZipImage image = FourEntries();
    return SplitIntoVolumes(
        image, {image.LocalHeaderOffsets[1], image.LocalHeaderOffsets[3], image.HeaderOffsets[2]});
}

TEST(RemovableSetTest, AsksForTheDiskWhereTheDirectoryStarts) {
    TRemovableDrivePlatform platform;
    platform.Disks = FourDisks();
    // No answer is set up, so the first prompt ends the load. Prompts count disks from 1: the
    // directory starts on disk 2, which the user is asked for as number 3.
    const TListing cancelled = ListFloppy(platform, 3);
    EXPECT_EQ(cancelled.Error, "EAbUserAbort");
    EXPECT_EQ(cancelled.Message, "Process aborted by user");
    EXPECT_EQ(PromptTexts(platform), (Strings{"Insert disk number 3 of the spanned disk set"}));
}

TEST(RemovableSetTest, ReadsTheDirectoryFromEachDiskInTurn) {
    TRemovableDrivePlatform platform;
    platform.Disks = FourDisks();
    // Each answer is the button and the disk then in the drive. Disk 3 was in the drive at the
    // start, but it was taken out for disk 2, so it has to be asked for again once records 0 and 1
    // are read.
    platform.AnswerInTurn({{idOk, 2}, {idOk, 3}});
    const TListing listing = ListFloppy(platform, 3);
    EXPECT_EQ(listing.Error, "") << listing.Message;
    EXPECT_EQ(listing.Names, FourNames);
    EXPECT_EQ(PromptTexts(platform), (Strings{"Insert disk number 3 of the spanned disk set",
                                              "Insert disk number 4 of the spanned disk set"}));
    // This is the mode of the volume opened last. An archive's own file on a fixed drive is opened
    // with shDenyNone instead.
    EXPECT_EQ(platform.LastShareMode, TShareMode::shExclusive) << "volumes are not shared";
}

TEST(RemovableSetTest, AsksForTheLastDiskWhenNoEndRecordIsFound) {
    TRemovableDrivePlatform platform;
    platform.Disks = FourDisks();
    // The marker makes disk 0 recognizable as part of a set, so the load asks for the last disk
    // instead of failing as invalid. The four extra bytes move nothing the listing needs, because
    // the directory starts on disk 2.
    platform.Disks[0] = std::string("PK\x07\x08", 4) + platform.Disks[0];
    const TListing cancelled = ListFloppy(platform, 0);
    EXPECT_EQ(cancelled.Error, "EAbUserAbort");
    EXPECT_EQ(PromptTexts(platform), (Strings{"Insert the last disk in the spanned disk set"}));

    platform.Prompts.clear();
    // The last disk goes in first for its end record, then disk 2 where the directory starts, then
    // disk 3 again for the remaining records.
    platform.AnswerInTurn({{idOk, 3}, {idOk, 2}, {idOk, 3}});
    const TListing listing = ListFloppy(platform, 0);
    EXPECT_EQ(listing.Error, "") << listing.Message;
    EXPECT_EQ(listing.Names, FourNames);
    EXPECT_EQ(PromptTexts(platform), (Strings{"Insert the last disk in the spanned disk set",
                                              "Insert disk number 3 of the spanned disk set",
                                              "Insert disk number 4 of the spanned disk set"}));
}

TEST(RemovableSetTest, PromptShowsTheDiskNumberTheRequestGets) {
    // The directory starts on volume 256, disk number 257, which 8 bits carry as 1.
    TZipBuilder builder;
    builder.Add("a.txt");
    // The end record must name a later disk than the one where the directory starts, or nothing
    // would have to be asked for.
    builder.DiskNumber = 300;
    builder.StartDiskNumber = 256;
    TRemovableDrivePlatform platform;
    platform.Disks = {builder.Build().Bytes};
    EXPECT_EQ(ListFloppy(platform, 0).Error, "EAbUserAbort");
    EXPECT_EQ(PromptTexts(platform), (Strings{"Insert disk number 1 of the spanned disk set"}));

    platform.InsertDisk(0);
    TAbZipKit kit(platform);
    PrepareKit(kit);
    std::vector<int> asked;
    // A handler takes the place of the prompt and gets the number as uint8_t, so 257 arrives as 1,
    // the same number the prompt showed. Setting abort ends in the same error as cancelling the
    // prompt.
    kit.OnRequestNthDisk = [&](TAbArchive&, uint8_t disk, bool& abort) {
        asked.push_back(disk);
        abort = true;
    };
    EXPECT_EQ(ListThrough(kit, TRemovableDrivePlatform::Path).Error, "EAbUserAbort");
    EXPECT_EQ(asked, (std::vector<int>{1}));
}

TEST(RemovableSetTest, ConfirmingTheWrongDiskForeverStillEnds) {
    TRemovableDrivePlatform platform;
    platform.Disks = {std::string("PK\x07\x08", 4) + std::string(100, 'x')};
    // OK is pressed every time while the same disk stays in the drive. It has the marker but no
    // end record, so no answer can satisfy the load, and it must give up by itself with a bounded
    // number of prompts.
    platform.Answer = [](const std::string&) { return TAnswer{idOk}; };
    const TListing listing = ListFloppy(platform, 0);
    EXPECT_EQ(listing.Error, "EAbFileNotFound");
    EXPECT_LE(platform.Prompts.size(), 100u);
}

TEST(ImageRequestTest, NamesEachVolume) {
    TMemPlatform platform;
    const TZipImage image = FourEntries();
    const Strings volumes = SplitIntoVolumes(image, {image.HeaderOffsets[1]});
    const std::string last = platform.PathOf("image-last.zip");
    platform.AddFile(last, volumes[1]);
    platform.AddFile(platform.PathOf("first-image.bin"), volumes[0]);

    TAbZipKit kit(platform);
    PrepareKit(kit);
    std::vector<int> asked;
    kit.OnRequestImage = [&](TAbArchive&, int number, std::string& name, bool&) {
        asked.push_back(number);
        // Volumes are numbered from 0 here, not from 1 as in the prompts. Number 0 is the volume
        // holding record 0. For number 1 the name is left as offered, which must lead back to the
        // archive's own file with records 1 to 3.
        if (number == 0) name = platform.PathOf("first-image.bin");
    };
    const TListing listing = ListThrough(kit, last);
    EXPECT_EQ(listing.Error, "") << listing.Message;
    EXPECT_EQ(listing.Names, FourNames);
    EXPECT_EQ(asked, (std::vector<int>{0, 1})) << "the name offered is the archive's own";

    // Aborting from the image request gives the same error as cancelling a disk prompt.
    kit.OnRequestImage = [](TAbArchive&, int, std::string&, bool& abort) { abort = true; };
    EXPECT_EQ(ListThrough(kit, last).Error, "EAbUserAbort");
}

}  // namespace
