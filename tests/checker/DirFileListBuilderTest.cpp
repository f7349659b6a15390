// The folder lister: what it lists, in which order, what it leaves out, how it fails, and that
// its search is closed whichever way it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "checker/UDirFileListBuilder.h"
#include "platform/RuntimeErrors.h"
#include "tests/checker/MemInstallation.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

// Drives the builder over an in-memory installation whose platform counts searches, then once over
// real files. Each fixture test fills Install and calls Build, which appends to the shared Folders
// and Files, and then compares both lists with what was added. The lists start empty for each test
// and are not reset between calls within one, so tests that build twice clear or reassign them.
// TearDown adds a check to every fixture test, failing or throwing listings included: no search
// may still be open.
class DirFileListBuilderTest : public ::testing::Test {
  protected:
    bool Build(const std::string& path) {
        return TDirFileListBuilder::Build(path, &Folders, &Files, Install.Platform);
    }
    void TearDown() override { EXPECT_EQ(Install.Platform.OpenSearches, 0) << "search left open"; }

    TMemInstallation Install;
    TStrings Folders;
    TStrings Files;
};

TEST_F(DirFileListBuilderTest, MissingListRaisesAssertionFailureBeforeAnythingElse) {
    struct TRow {
        const char* Name;
        bool HasFolders;
        bool HasFiles;
        const char* Message;
    };
    const TRow rows[] = {
        {"no folder list", false, true, "Assertion failure (UDirFileListBuilder, line 26)"},
        {"no file list", true, false, "Assertion failure (UDirFileListBuilder, line 27)"},
        {"neither list", false, false, "Assertion failure (UDirFileListBuilder, line 26)"},
    };
    // The folder exists and holds a file, so a builder that skipped the assertions would have
    // something to append and the checks on "kept" would notice.
    Install.AddFile("data/a.pak");
    // With neither list given, the message is the one for the folder list, which fixes the order
    // of the two assertions: folders first, then files.
    for (const TRow& row : rows) {
        TStrings folders{"kept"};
        TStrings files{"kept"};
        try {
            TDirFileListBuilder::Build(Install.Path("data"), row.HasFolders ? &folders : nullptr,
                                       row.HasFiles ? &files : nullptr, Install.Platform);
            ADD_FAILURE() << row.Name << ": no failure raised";
        } catch (const EAssertionFailed& error) {
            EXPECT_STREQ(error.what(), row.Message) << row.Name;
        }
        EXPECT_EQ(folders, TStrings{"kept"}) << row.Name;
        EXPECT_EQ(files, TStrings{"kept"}) << row.Name;
    }
    EXPECT_EQ(Install.Platform.FindFirstCalls, 0) << "no search starts";
}

// Attributes play no part in what is listed, only in which list an entry goes to: "Secret" is
// hidden and system but still a folder. Each list keeps the order of adding on its own, and what
// lies under data/Text stays out because the builder does not descend.
TEST_F(DirFileListBuilderTest, ListsEveryEntryInTheFileSystemsOrderWithoutDots) {
    Install.AddFile("data/zeta.pak");
    Install.AddFolder("data/Text");
    Install.AddFile("data/hidden.txt", "x", faHidden);
    Install.AddFile("data/system.dat", "x", faSystem | faHidden | faReadOnly);
    Install.AddFolder("data/Secret", faDirectory | faHidden | faSystem);
    Install.AddFile("data/alpha.pak");
    Install.AddFile("data/Text/deeper.txt");
    Install.AddFolder("data/Text/Deeper");

    EXPECT_TRUE(Build(Install.Path("data")));
    EXPECT_EQ(Folders, (TStrings{"Text", "Secret"}));
    EXPECT_EQ(Files, (TStrings{"zeta.pak", "hidden.txt", "system.dat", "alpha.pak"}));
}

// Existing items are neither sorted nor checked for duplicates: "z", "a" and the doubled "y" stay
// as they are, and new names go behind them.
TEST_F(DirFileListBuilderTest, AppendsToWhatTheListsHold) {
    Install.AddFile("data/b.pak");
    Install.AddFolder("data/Sub");
    Folders = {"z", "a"};
    Files = {"y", "y"};
    EXPECT_TRUE(Build(Install.Path("data")));
    EXPECT_EQ(Folders, (TStrings{"z", "a", "Sub"}));
    EXPECT_EQ(Files, (TStrings{"y", "y", "b.pak"}));
}

TEST_F(DirFileListBuilderTest, TrailingDelimiterMakesNoDifference) {
    Install.AddFile("data/b.pak");
    Install.AddFolder("data/Sub");
    EXPECT_TRUE(Build(Install.Path("data")));
    const TStrings folders = Folders;
    const TStrings files = Files;
    // Build appends, so without clearing, the second call would leave each name twice.
    Folders.clear();
    Files.clear();
    EXPECT_TRUE(Build(Install.Path("data") + Install.Delimiter));
    EXPECT_EQ(Folders, folders);
    EXPECT_EQ(Files, files);
    // Comparing the two runs alone would also pass if both listed nothing; this pins the actual
    // content.
    EXPECT_EQ(Files, TStrings{"b.pak"});
}

TEST_F(DirFileListBuilderTest, EmptyFolderListsNothingAndSucceeds) {
    Install.AddFolder("Maps");
    EXPECT_TRUE(Build(Install.Path("Maps")));
    EXPECT_TRUE(Folders.empty());
    EXPECT_TRUE(Files.empty());
}

TEST_F(DirFileListBuilderTest, PathThatIsNoFolderFailsAndListsNothing) {
    const std::string file = Install.AddFile("data/data.pak");
    // Two different failures with one outcome: a path that names a file, and a path that does not
    // exist. Unlike an empty folder, both return false.
    for (const std::string& path : {file, Install.Path("UserCampaigns")}) {
        Folders = {"kept"};
        Files.clear();
        EXPECT_FALSE(Build(path)) << path;
        EXPECT_EQ(Folders, TStrings{"kept"}) << path;
        EXPECT_TRUE(Files.empty()) << path;
    }
}

// A listing that fails midway returns false but does not take back what it had appended, so a
// caller gets a partial result together with the failure.
TEST_F(DirFileListBuilderTest, BrokenOffListingKeepsWhatItHadAndFails) {
    Install.AddFile("data/a.pak");
    Install.AddFolder("data/Sub");
    Install.AddFile("data/b.pak");
    struct TRow {
        size_t After;
        TStrings Folders;
        TStrings Files;
    };
    // "." and ".." come first, so the third entry is the first real one.
    const TRow rows[] = {
        {0, {}, {}},
        {1, {}, {}},
        {3, {}, {"a.pak"}},
        {4, {"Sub"}, {"a.pak"}},
        {5, {"Sub"}, {"a.pak", "b.pak"}},
    };
    // After counts the entries delivered before the error, dots included. With 4, the platform
    // hands out ".", "..", a.pak and Sub, then fails, so b.pak is missing. With 5 every entry was
    // listed, yet the result is still false, because the error came where the end was expected.
    for (const TRow& row : rows) {
        Folders.clear();
        Files.clear();
        Install.Platform.BreakListing = TMemPlatform::TBreakOff{row.After, errAccessDenied};
        EXPECT_FALSE(Build(Install.Path("data"))) << "after " << row.After;
        EXPECT_EQ(Folders, row.Folders) << "after " << row.After;
        EXPECT_EQ(Files, row.Files) << "after " << row.After;
    }
    // The folder yields only five entries, so a break after six is never reached and the listing
    // ends normally.
    Install.Platform.BreakListing = TMemPlatform::TBreakOff{6, errAccessDenied};
    EXPECT_TRUE(Build(Install.Path("data"))) << "the end comes before the failure";
}

// Stands for a list that cannot grow: the search fails with an exception midway.
class TThrowingSearchPlatform : public TPlatformWrapper {
  public:
    // Through TPlatform&: the wrapper's copy constructor would take a TMemPlatform& and copy its
    // target.
    explicit TThrowingSearchPlatform(TMemPlatform& target)
        : TPlatformWrapper(static_cast<TPlatform&>(target)) {}
    // A failed search is passed on unchanged; a successful one is wrapped, so the first entry
    // arrives as usual and the error comes only when the builder asks for the next.
    TResult<std::unique_ptr<TFolderSearch>> FindFirst(const std::string& pattern) override {
        auto found = Target().FindFirst(pattern);
        if (!found.IsOk()) return found;
        return std::make_unique<TThrowingSearch>(std::move(found.Value()));
    }

  private:
    class TThrowingSearch : public TFolderSearch {
      public:
        // Current is copied from the inner search because the builder reads the entry from the
        // wrapper.
        explicit TThrowingSearch(std::unique_ptr<TFolderSearch> inner) : FInner(std::move(inner)) {
            FCurrent = FInner->Current();
        }
        TStatus Next() override { throw std::runtime_error("out of memory"); }

      private:
        // Owned here, so the inner search closes when the wrapper is destroyed. If the builder
        // leaked the wrapper during unwinding, OpenSearches would stay above zero and TearDown
        // would fail.
        std::unique_ptr<TFolderSearch> FInner;
    };
};

TEST_F(DirFileListBuilderTest, ErrorDuringTheListingPassesThroughWithTheSearchClosed) {
    Install.AddFile("data/a.pak");
    TThrowingSearchPlatform platform(Install.Platform);
    EXPECT_THROW(TDirFileListBuilder::Build(Install.Path("data"), &Folders, &Files, platform),
                 std::runtime_error);
    // Shows that the search did start, so the exception came from Next and not from an earlier
    // step.
    EXPECT_EQ(Install.Platform.FindFirstCalls, 1);
}

// The real file system: every entry, in whatever order it keeps them.
TEST(DirFileListBuilderRealTest, ListsARealFolder) {
    TTempDir dir;
    dir.WriteFile("data/b.pak", "b");
    dir.WriteFile("data/.hidden", "h");
    dir.WriteFile("data/readme", "r");
    dir.MakeFolder("data/Text");
    dir.MakeFolder("data/Text/Inner");
    dir.WriteFile("data/Text/x.txt", "x");
    dir.MakeFolder("data/Empty");
    const std::string data = dir.PathOf("data");

    // No platform is passed, so the builder uses its default one. Sorting both lists makes the
    // comparison independent of the file system's order.
    for (const std::string& path : {data, data + TPlatform::Default().PathDelimiter()}) {
        TStrings folders;
        TStrings files;
        EXPECT_TRUE(TDirFileListBuilder::Build(path, &folders, &files)) << path;
        std::sort(folders.begin(), folders.end());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(folders, (TStrings{"Empty", "Text"})) << path;
        EXPECT_EQ(files, (TStrings{".hidden", "b.pak", "readme"})) << path;
    }

    TStrings folders;
    TStrings files;
    EXPECT_TRUE(TDirFileListBuilder::Build(dir.PathOf("data/Empty"), &folders, &files));
    EXPECT_TRUE(folders.empty() && files.empty());
    // The lists are still empty from the call before, so the check below covers the two failing
    // calls as well.
    EXPECT_FALSE(TDirFileListBuilder::Build(dir.PathOf("data/b.pak"), &folders, &files));
    EXPECT_FALSE(TDirFileListBuilder::Build(dir.PathOf("missing"), &folders, &files));
    EXPECT_TRUE(folders.empty() && files.empty());
    dir.ExpectFilesUnchanged();
}

}  // namespace
