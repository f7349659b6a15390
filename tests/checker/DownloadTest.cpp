// A mod as it is downloaded: the game archives a .zip holds are each read in memory and judged,
// and the download's verdict follows from theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/CheckerTexts.h"
#include "checker/URoTChecker.h"
#include "fixtures/ZipBuilder.h"
#include "tests/checker/MemInstallation.h"

namespace {

// An archive whose entries hold the given bytes, stored.
std::string ZipHolding(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The content of an entry may itself be the bytes of an archive, so calls can be nested to put
    // one download inside another.
    TZipBuilder builder;
    for (const auto& [name, data] : entries) builder.Add(name, data);
    return builder.Build().Bytes;
}

// Joins the path of the outer archive and the name of an entry inside it, once for each level. The
// tests build expected paths with it.
const char* const Mark = " \xE2\x96\xB8 ";  // " ▸ "

class DownloadTest : public ::testing::Test {
  protected:
    // The order matters: Collect reads the reserved names out of the official archives, so these
    // must exist first, and verdicts need the collected names. With this set, GameMechanics, Text
    // and UI are reserved.
    void SetUp() override {
        Install.AddArchive("data/data.pak", {"GameMechanics/a.xdb", "Text/b.txt", "UI/c.xdb"});
        Install.AddOtherOfficialArchives();
        Install.Collect();
        // The tests here need the contents opened; the last one switches this off again to show
        // the difference.
        Install.Checker.FLookInside = true;
    }
    // Runs after every test, so an inner or outer archive left open on any path, refused ones
    // included, fails that test.
    void TearDown() override {
        EXPECT_EQ(Install.Platform.OpenFiles, 0) << "an archive was not released";
    }
    // The name matters as much as the bytes: its extension decides whether the file is judged as a
    // download or as a game archive. It is stored under Downloads and judged by the path AddFile
    // returns.
    TVerdict Judge(const std::string& name, const std::string& bytes) {
        return Install.Checker.JudgeArchive(Install.AddFile("Downloads/" + name, bytes));
    }

    TMemInstallation Install;
    // One entry under the reserved name GameMechanics is enough to offend. The other archive uses
    // a free name and Maps, neither of which does.
    const std::string Offending = ZipOf({"GameMechanics/Spell/x.xdb"});
    const std::string Clean = ZipOf({"SuperMod/x.xdb", "Maps/y.xdb"});
};

TEST_F(DownloadTest, TheVerdictFollowsTheArchivesInside) {
    struct TRow {
        const char* Name;
        std::string Bytes;
        TVerdictReason Reason;
        // Whether the verdict is a definite answer. A download can be neither offending nor
        // judged, when something in it could not be decided.
        bool Judged;
        // For a verdict that rests on an inner archive, the name of that archive in the download;
        // otherwise the download's own entry that decided. Empty if nothing in particular did.
        const char* Entry;
        // Reasons of the inner archives in directory order. Files that are no game archives, such
        // as a readme, get no place here.
        std::vector<TVerdictReason> Inside;
    };
    // The order of strength shows in the rows: an offending archive inside decides, one that
    // cannot be read prevents a clean verdict, and so does a reserved name among the download's
    // own entries. Only when every inner archive is clean and nothing else stands out is the whole
    // called clean.
    const TRow rows[] = {
        {"SuperMod_v2.zip",
         ZipHolding({{"SuperMod/readme.txt", "hi"}, {"SuperMod/SuperMod.h5u", Offending}}),
         vrInsideOffends,
         true,
         "SuperMod/SuperMod.h5u",
         {vrReservedEntry}},
        {"clean.zip",
         ZipHolding({{"Mod.H5U", Clean}, {"Extra.pak", Clean}}),
         vrInsideClean,
         true,
         "",
         {vrNoReservedEntry, vrNoReservedEntry}},
        // Read whole, though it holds nothing.
        {"empty-inside.zip",
         ZipHolding({{"Empty.h5u", ZipOf({})}}),
         vrInsideClean,
         true,
         "",
         {vrNoReservedEntry}},
        {"one-damaged.zip",
         ZipHolding({{"Mod.h5u", Clean}, {"Broken.h5u", "not an archive"}}),
         vrInsideNotJudged,
         false,
         "Broken.h5u",
         {vrNoReservedEntry, vrNotZip}},
        // The download's own entries are no game archive, but they say nothing good either.
        {"own-entry.zip",
         ZipHolding({{"Text/readme.txt", "hi"}, {"Mod.h5u", Clean}}),
         vrOwnEntryReserved,
         false,
         "Text/readme.txt",
         {vrNoReservedEntry}},
        // Without a game archive inside, a download is judged as the game would read it.
        {"plain.zip", ZipOf({"Mod/a", "UI/b"}), vrReservedEntry, true, "UI/b", {}},
        {"no-archive.zip", ZipOf({"Mod/a"}), vrNoReservedEntry, true, "", {}},
        // A game archive is what the game loads: what it holds is not looked into.
        {"Mod.h5u", ZipHolding({{"Mod/inner.pak", Offending}}), vrNoReservedEntry, true, "", {}},
    };
    for (const TRow& row : rows) {
        const TVerdict verdict = Judge(row.Name, row.Bytes);
        EXPECT_EQ(verdict.Reason, row.Reason) << row.Name;
        EXPECT_EQ(IsJudged(verdict), row.Judged) << row.Name;
        EXPECT_EQ(verdict.Entry, row.Entry) << row.Name;
        std::vector<TVerdictReason> inside;
        for (const TVerdict& inner : verdict.Inside) inside.push_back(inner.Reason);
        EXPECT_EQ(inside, row.Inside) << row.Name;
    }
    // The first row once more, to check the inner verdict in full and not only its reason.
    const TVerdict offending = Judge("again.zip", rows[0].Bytes);
    ASSERT_EQ(offending.Inside.size(), 1u);
    // The inner verdict's path starts with the download's path, so its line in a report shows
    // where the archive was found.
    EXPECT_EQ(offending.Inside[0].Path, offending.Path + Mark + "SuperMod/SuperMod.h5u");
    EXPECT_TRUE(offending.Inside[0].Offending);
    EXPECT_EQ(offending.Inside[0].Entry, "GameMechanics/Spell/x.xdb");
    EXPECT_EQ(VerdictReasonText(offending, lgEnglish),
              "it holds the game archive \"SuperMod/SuperMod.h5u\", which offends (see its line "
              "below): do not install this mod");
}

TEST_F(DownloadTest, AnOffendingArchiveInsideOffendsThoughTheDownloadLostRecords) {
    TZipBuilder cut;
    cut.Add("SuperMod/SuperMod.h5u", Offending).Add("SuperMod/Clean.h5u", Clean);
    // Announces five entries where the directory holds two, as if records had been lost. The
    // offence found among those left stands all the same, since no lost record could undo it.
    cut.TotalEntries = 5;
    const TVerdict offending = Judge("cut.zip", cut.Build().Bytes);
    EXPECT_TRUE(offending.Offending);
    EXPECT_EQ(offending.Reason, vrInsideOffends);

    TZipBuilder clean;
    clean.Add("SuperMod/Clean.h5u", Clean);
    // Now the only inner archive is clean. Four of five announced entries are unaccounted for, so
    // the clean result inside says nothing about the whole.
    clean.TotalEntries = 5;
    const TVerdict unread = Judge("cut-clean.zip", clean.Build().Bytes);
    EXPECT_EQ(unread.Reason, vrCannotRead) << "what it lost may offend";
    EXPECT_FALSE(IsJudged(unread));
}

TEST_F(DownloadTest, DownloadsInsideDownloadsAreOpenedTwoDeep) {
    // nested.zip holds Inner.zip, which holds Mod.h5u: the game archive is two levels below the
    // file on disk and is still read.
    const std::string twoDeep = ZipHolding({{"Inner.zip", ZipHolding({{"Mod.h5u", Offending}})}});
    const TVerdict nested = Judge("nested.zip", twoDeep);
    EXPECT_TRUE(nested.Offending);
    ASSERT_EQ(nested.Inside.size(), 1u);
    ASSERT_EQ(nested.Inside[0].Inside.size(), 1u);
    EXPECT_EQ(nested.Inside[0].Inside[0].Path, nested.Path + Mark + "Inner.zip" + Mark + "Mod.h5u");
    // The offence found at the bottom is carried up through each level to the outermost verdict,
    // checked above.
    EXPECT_TRUE(nested.Inside[0].Inside[0].Offending);

    // A third archive deep is not opened, and nothing above it is called clean.
    const TVerdict deep = Judge("deep.zip", ZipHolding({{"a.zip", twoDeep}}));
    EXPECT_FALSE(deep.Offending);
    EXPECT_FALSE(IsJudged(deep));
    ASSERT_EQ(deep.Inside.size(), 1u);
    ASSERT_EQ(deep.Inside[0].Inside.size(), 1u);
    ASSERT_EQ(deep.Inside[0].Inside[0].Inside.size(), 1u);
    // The unopened archive still gets a verdict of its own, so the report can name what was left
    // out.
    EXPECT_EQ(deep.Inside[0].Inside[0].Inside[0].Reason, vrTooDeep);
}

TEST_F(DownloadTest, TheCheckDoesNotLookInside) {
    // Overrides what SetUp chose. The .zip is then judged by its own entry names only, and
    // "SuperMod.h5u" is not a reserved one.
    Install.Checker.FLookInside = false;
    const TVerdict verdict = Judge("SuperMod_v2.zip", ZipHolding({{"SuperMod.h5u", Offending}}));
    EXPECT_EQ(verdict.Reason, vrNoReservedEntry);
    EXPECT_TRUE(verdict.Inside.empty());
}

}  // namespace
