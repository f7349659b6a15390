// The browser on real files: its states, its events, and that it never writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/AbExcept.h"
#include "archive/AbZipKit.h"
#include "archive/ZipLayout.h"
#include "fixtures/ZipBuilder.h"
#include "platform/RuntimeErrors.h"
#include "tests/archive/ArchiveListing.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

using Strings = std::vector<std::string>;

// Two entries are enough to make closing skip the confirm and save events, which fire only for an
// archive without entries.
std::string TwoEntries() {
    TZipBuilder builder;
    builder.Add("GameMechanics/a.xdb", "a").Add("Text/b.txt", "b");
    return builder.Build().Bytes;
}

// The handlers write into one list, so the tests can check the order of events across different
// handlers as well as their number. Kit is declared after Dir and is therefore destroyed first,
// giving up its file before the folder object goes.
class ZipBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareKit(Kit);
        Kit.OnChange = [this] { Events.push_back("change"); };
        Kit.OnLoad = [this](TAbArchive&) { Events.push_back("load"); };
        Kit.OnConfirmSave = [this](TAbArchive&, bool& confirm) {
            // The event is recorded before the answer is given, so a refused save still leaves
            // "confirm" in the list.
            Events.push_back("confirm");
            confirm = ConfirmSave;
        };
        Kit.OnSave = [this](TAbArchive&) { Events.push_back("save"); };
    }
    void TearDown() override { Dir.ExpectFilesUnchanged(); }

    TTempDir Dir;
    TAbZipKit Kit;
    Strings Events;
    bool ConfirmSave = true;
};

// The same browser opens all five files in turn, so each pass also replaces the archive of the one
// before.
TEST_F(ZipBrowserTest, ExtensionPlaysNoPart) {
    for (const char* name : {"a.pak", "b.h5m", "c.h5u", "d.h5c", "e"}) {
        const TListing listing = ListThrough(Kit, Dir.WriteFile(name, TwoEntries()));
        EXPECT_EQ(listing.Error, "") << name;
        EXPECT_EQ(listing.Names, (Strings{"GameMechanics/a.xdb", "Text/b.txt"})) << name;
    }
}

TEST_F(ZipBrowserTest, OpenAndCloseAnArchiveWithEntries) {
    const std::string path = Dir.WriteFile("data.pak", TwoEntries());
    Kit.SetFileName(path);
    EXPECT_EQ(Kit.FileName(), path);
    EXPECT_EQ(Kit.ItemCount(), 2);
    EXPECT_EQ(Kit.ArchiveFormat(), afZip);
    ASSERT_NE(Kit.CurrentArchive(), nullptr);
    EXPECT_EQ(Kit.CurrentArchive()->Status(), stIdle);
    // OnLoad comes before OnChange: the directory has been read by the time a listener hears of
    // the change.
    EXPECT_EQ(Events, (Strings{"load", "change"}));

    Kit.Close();
    EXPECT_EQ(Kit.FileName(), "");
    EXPECT_EQ(Kit.CurrentArchive(), nullptr);
    EXPECT_EQ(Kit.ItemCount(), 0);
    EXPECT_EQ(Events, (Strings{"load", "change", "change"})) << "no save events with entries";

    Kit.Close();
    EXPECT_EQ(Events.size(), 3u) << "closing an empty browser does nothing";
}

// An archive counts as empty both when it has only an end record and when the file has no bytes at
// all. The save events fire for both, yet the fixture's TearDown still has to find the files as
// they were written.
TEST_F(ZipBrowserTest, ClosingAnArchiveWithoutEntriesConfirmsAndSavesButWritesNothing) {
    const std::string empty = TZipBuilder().Build().Bytes;
    for (const std::string& bytes : {empty, std::string()}) {
        Events.clear();
        Kit.SetFileName(Dir.WriteFile("empty.pak", bytes));
        EXPECT_EQ(Kit.ItemCount(), 0);
        Kit.Close();
        EXPECT_EQ(Events, (Strings{"load", "change", "confirm", "save", "change"}));
    }
    Events.clear();
    // A refusal drops only "save"; the archive is closed all the same and the final "change" still
    // fires.
    ConfirmSave = false;
    Kit.SetFileName(Dir.WriteFile("empty2.pak", empty));
    Kit.Close();
    EXPECT_EQ(Events, (Strings{"load", "change", "confirm", "change"}));
}

// The first file is empty so that its closing shows up as "confirm" and "save". Unlike a call of
// Close, closing on the way to another file adds no "change" of its own; the only one that follows
// belongs to the new file.
TEST_F(ZipBrowserTest, OpeningAnotherFileClosesTheFirst) {
    Kit.SetFileName(Dir.WriteFile("empty.pak", ""));
    Kit.SetFileName(Dir.WriteFile("data.pak", TwoEntries()));
    EXPECT_EQ(Events, (Strings{"load", "change", "confirm", "save", "load", "change"}));
    EXPECT_EQ(Kit.ItemCount(), 2);
}

// A path that cannot be opened as a file is no error. The browser keeps the name without an
// archive, so "load" is absent, while Close still has a name to clear and fires the second
// "change".
TEST_F(ZipBrowserTest, MissingFileOrFolderOpensNothing) {
    Dir.MakeFolder("folder.pak");
    for (const char* name : {"none.pak", "folder.pak", "no-such-folder/none.pak"}) {
        Events.clear();
        const std::string path = Dir.PathOf(name);
        const TListing listing = ListThrough(Kit, path);
        EXPECT_EQ(listing.Error, "") << name;
        EXPECT_EQ(listing.ItemCount, 0) << name;
        EXPECT_EQ(Kit.FileName(), path) << name;
        EXPECT_EQ(Kit.CurrentArchive(), nullptr) << name;
        Kit.Close();
        EXPECT_EQ(Kit.FileName(), "") << name;
        EXPECT_EQ(Events, (Strings{"change", "change"})) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.PathOf("none.pak"))) << "nothing is created";
}

TEST_F(ZipBrowserTest, RelativePathFailsBeforeTheFileIsOpened) {
    Dir.WriteFile("data/texts.pak", TwoEntries());
    const auto previous = std::filesystem::current_path();
    // From this folder the relative path does lead to a real archive, so the failure comes from
    // the form of the path and not from a missing file. The current folder belongs to the whole
    // process and is put back before the checks, so later tests do not inherit it.
    std::filesystem::current_path(Dir.Path());
    const TListing listing =
        ListThrough(Kit, (std::filesystem::path("data") / "texts.pak").string());
    std::filesystem::current_path(previous);
    EXPECT_EQ(listing.Error, "EAbException");
    EXPECT_EQ(listing.Message, "Full Path Required");
    EXPECT_EQ(listing.Code, AbFullPathRequired);
    EXPECT_EQ(Kit.CurrentArchive(), nullptr);
    EXPECT_EQ(Kit.ItemCount(), 0);
    EXPECT_TRUE(Events.empty());
}

TEST_F(ZipBrowserTest, ItemAtOutsideTheListFails) {
    try {
        // Without an archive even index 0 is outside the list, and the error is the same as for a
        // bad index in an open one.
        Kit.ItemAt(0);
        FAIL() << "no archive is open";
    } catch (const EListError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (0)");
    }
    Kit.SetFileName(Dir.WriteFile("data.pak", TwoEntries()));
    // With two entries, 2 is the first index past the end, and -1 must be reported as -1 and not
    // as a large unsigned number. The archive stays open after both failures.
    for (int index : {2, -1}) {
        try {
            Kit.ItemAt(index);
            FAIL() << index;
        } catch (const EListError& error) {
            EXPECT_EQ(error.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    EXPECT_EQ(Kit.ItemCount(), 2);
}

TEST_F(ZipBrowserTest, FailedLoadKeepsTheEntriesReadBeforeIt) {
    TZipBuilder builder;
    builder.Add("a.txt").Add("b.txt").Add("c.txt");
    TZipImage image = builder.Build();
    // Only the signature of the third directory record is cleared, so the walk delivers two
    // entries and fails on the next one.
    SetU32At(image.Bytes, image.HeaderOffsets[2] + SignatureAt, 0);
    const std::string path = Dir.WriteFile("broken.h5u", image.Bytes);

    const TListing listing = ListThrough(Kit, path);
    EXPECT_EQ(listing.Error, "EAbZipInvalid");
    EXPECT_EQ(listing.Message, "Invalid file - not a PKZip file");
    EXPECT_EQ(listing.Names, (Strings{"a.txt", "b.txt"}));
    // After the failure the browser still holds the name and the two entries. Close then clears
    // them with a single "change" and no save events, since the archive is not empty.
    EXPECT_EQ(Kit.FileName(), path);
    EXPECT_EQ(Events, (Strings{"load"})) << "OnChange does not fire after an error";

    Kit.Close();
    EXPECT_EQ(Kit.ItemCount(), 0);
    EXPECT_EQ(Events, (Strings{"load", "change"}));
}

TEST_F(ZipBrowserTest, ReleaseWithoutCloseFiresNothingAndClosesTheFile) {
    const std::string path = Dir.WriteFile("data.pak", TwoEntries());
    {
        TAbZipKit kit;
        PrepareKit(kit);
        kit.SetFileName(path);
        // The handlers are attached after the file is opened, so the list can only receive events
        // fired by the release at the end of the block.
        kit.OnChange = [this] { Events.push_back("change"); };
        kit.OnSave = [this](TAbArchive&) { Events.push_back("save"); };
    }
    EXPECT_TRUE(Events.empty());
    // Where the system has share modes, an exclusive open fails as long as another handle is open,
    // so success shows that the browser let go of the file.
    EXPECT_NO_THROW(TPlatform::Default().OpenRead(path, TShareMode::shExclusive))
        << "the file is no longer held";
}

TEST_F(ZipBrowserTest, OptionsAreHandedToTheArchive) {
    // These are the store options in force after PrepareKit, before any file is opened.
    EXPECT_EQ(Kit.StoreOptions(), (TAbStoreOptions{soStripDrive, soRemoveDots, soReplace}));
    Kit.SetFileName(Dir.WriteFile("data.pak", TwoEntries()));
    ASSERT_NE(Kit.CurrentArchive(), nullptr);
    EXPECT_EQ(Kit.CurrentArchive()->StoreOptions, Kit.StoreOptions());
    EXPECT_EQ(Kit.CurrentArchive()->ExtractOptions, TAbExtractOptions{});
    // Options set while a file is open reach the current archive at once; no reopening is needed.
    Kit.SetExtractOptions({eoCreateDirs});
    EXPECT_EQ(Kit.CurrentArchive()->ExtractOptions, TAbExtractOptions{eoCreateDirs});
}

TEST_F(ZipBrowserTest, FileHeldForWritingWithSharingCanBeListed) {
    const std::string path = Dir.WriteFile("busy.pak", TwoEntries());
    // Append mode matters: opening for output alone would truncate the file, and there would be no
    // entries to list. The writer stays open until the test ends, so the listing runs while it
    // holds the file.
    std::ofstream writer(path, std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());
    const TListing listing = ListThrough(Kit, path);
    EXPECT_EQ(listing.Error, "");
    EXPECT_EQ(listing.ItemCount, 2);
}

TEST_F(ZipBrowserTest, FileHeldWithoutSharingFailsToOpen_Windows) {
    if (!IsWindowsBuild) GTEST_SKIP() << "POSIX has no share modes";
    const std::string path = Dir.WriteFile("locked.pak", TwoEntries());
    // The handle must live through the listing, because its release would lift the lock.
    auto held = TPlatform::Default().OpenRead(path, TShareMode::shExclusive);
    const TListing listing = ListThrough(Kit, path);
    EXPECT_EQ(listing.Error, "EFOpenError");
    // rfind with position 0 tests only for the prefix. The rest of the message follows the path
    // and is left open here; it is printed if the check fails.
    EXPECT_EQ(listing.Message.rfind("Cannot open file \"" + path + "\". ", 0), 0u)
        << listing.Message;
    EXPECT_EQ(Kit.CurrentArchive(), nullptr);
    EXPECT_EQ(Kit.ItemCount(), 0);
}

}  // namespace
