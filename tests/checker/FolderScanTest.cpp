// The folder scan: which line every file and sub-folder gets, in which order, what is opened to
// decide it, and what becomes an offending archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "archive/AbConst.h"
#include "archive/AbExcept.h"
#include "checker/CheckerTexts.h"
#include "checker/URoTChecker.h"
#include "fixtures/ZipBuilder.h"
#include "tests/checker/MemInstallation.h"
#include "tests/support/TempDir.h"

namespace {

// The paths of the checker's closing list, in order.
TStrings ClosingPaths(const TRoTChecker& checker) {
    // Reduces the list to paths, which is enough for most tests. Codes and verdict places are
    // checked directly where they matter.
    TStrings paths;
    for (const TClosingEntry& entry : checker.FClosingList) paths.push_back(entry.Path);
    return paths;
}

// What a file should get in the scan's output. vdNone means no line at all, which is different
// from a questionable one.
enum TMark { vdNone, vdQuestionable, vdOffending };

class FolderScanTest : public ::testing::Test {
  protected:
    // The reserved names come from these archives: GameMechanics, Text, UI and Звуки. Maps, Test
    // and Campaigns are in them as well, but are exempt and do not make an archive offend. All
    // archives have to be added before Collect reads them.
    void SetUp() override {
        Install.AddArchive("data/data.pak",
                           {"GameMechanics/", "GameMechanics/Creature/a.xdb", "Text/Game/b.txt",
                            "Maps/SingleMissions/c.xdb", "UI/d.xdb", "Звуки/e.wav", "Test/f"});
        Install.AddArchive("data/texts.pak", {"Text/x.txt", "Campaigns/y"});
        Install.AddOtherOfficialArchives();
        Install.Collect();
    }
    // Checked after every test, also those where a listing breaks off or a receiver throws, so
    // that each way out of a scan closes what it opened.
    void TearDown() override {
        EXPECT_EQ(Install.Platform.OpenFiles, 0) << "an archive was not released";
        EXPECT_EQ(Install.Platform.OpenSearches, 0) << "a search was not closed";
    }
    // Builds the expected line. Callers leave vdNone out beforehand, because anything that is not
    // offending gets the questionable mark here.
    std::string Line(TMark verdict, const std::string& path) const {
        return (verdict == vdOffending ? "[!!!]  " : "[???]  ") + path;
    }
    // Gives 0 for a path that was never opened, as the lookup then creates an empty count.
    int Opened(const std::string& path) { return Install.Platform.OpenCallsByPath[path]; }

    TMemInstallation Install;
};

TEST_F(FolderScanTest, EveryFileGetsItsVerdict) {
    struct TRow {
        const char* Name;
        std::string Bytes;
        TMark Verdict;
        bool Opened;
    };
    std::string many;
    {
        TZipBuilder builder;
        for (int i = 0; i < 200; ++i) builder.Add("Mod/Part" + std::to_string(i) + ".xdb");
        // The one hit stands in the middle of 401 entries, so looking at only the first or the
        // last of them would miss it.
        builder.Add("GameMechanics/Spell/x.xdb");
        for (int i = 0; i < 200; ++i) builder.Add("Mod2/Part" + std::to_string(i) + ".xdb");
        many = builder.Build().Bytes;
    }
    // The rows cover what decides a verdict. An official name counts only in its own folder, so
    // data.pak is judged here. The extension is compared without case, and "pak" without a dot is
    // no extension. Reserved names count as the first path component, after either separator and
    // in any case, or as the whole entry name. Directory entries alone do not offend, and a file
    // without a game archive's extension is not even opened.
    const TRow rows[] = {
        {"data.pak", ZipOf({"Text/x.txt"}), vdOffending, true},
        {"RoT_MOD.h5u", ZipOf({"GameMechanics/x"}), vdNone, false},
        {"X.H5C", ZipOf({"UI/a"}), vdOffending, true},
        {"x.h5u", "just some text", vdQuestionable, true},
        {"maps-only.h5m", ZipOf({"Maps/", "Maps/a.xdb", "MAPS/b.xdb"}), vdQuestionable, true},
        {"exempt.h5m", ZipOf({"Test/a", "campaigns/b"}), vdQuestionable, true},
        {"one-among-many.h5u", many, vdOffending, true},
        {"backslash.h5u", ZipOf({"Mod/a", "Text\\x.txt"}), vdOffending, true},
        {"directories-only.h5u", ZipOf({"Text/", "GameMechanics/"}), vdQuestionable, true},
        {"deeper.h5u", ZipOf({"Mod/Text/x", "Mod\\UI\\y"}), vdQuestionable, true},
        {"root-entry.pak", ZipOf({"ui"}), vdOffending, true},
        {"cyrillic.h5u", ZipOf({"ЗВУКИ/x.wav"}), vdOffending, true},
        {"empty.pak", ZipOf({}), vdQuestionable, true},
        {"readme", ZipOf({"Text/x"}), vdQuestionable, false},
        {"mod.zip", ZipOf({"Text/x"}), vdQuestionable, false},
        {"notes.txt", "Text/x", vdQuestionable, false},
        {"pak", ZipOf({"Text/x"}), vdQuestionable, false},
    };
    TStrings expected;
    TStrings offending;
    for (const TRow& row : rows) {
        const std::string path = Install.AddFile(std::string("UserMODs/") + row.Name, row.Bytes);
        // The modification's own file gets neither a line nor a place in the closing list, so it
        // is left out of both expected lists.
        if (row.Verdict != vdNone) expected.push_back(Line(row.Verdict, path));
        if (row.Verdict == vdOffending) offending.push_back(path);
    }
    EXPECT_EQ(Install.Scan("UserMODs"), expected);
    EXPECT_EQ(ClosingPaths(Install.Checker), offending);
    for (const TRow& row : rows) {
        // Opened exactly once or not at all: judging and reporting must not open a file a second
        // time, and files that are passed over are not touched.
        EXPECT_EQ(Opened(Install.Path(std::string("UserMODs/") + row.Name)), row.Opened ? 1 : 0)
            << row.Name;
    }
}

TEST_F(FolderScanTest, EachVerdictIsHandedOverWithItsReason) {
    struct TRow {
        const char* Name;
        std::string Bytes;
        TVerdictReason Reason;
        // The first entry that hits, spelled as in the archive. In the first row "Text/" is a
        // directory entry and does not count, so "text\x.txt" is named.
        const char* Entry;  // and, with it, the reserved name hit
        // The name in its collected form and not as the judged archive writes it: "text" and "ui"
        // in lower case, "Звуки" as data.pak has it.
        const char* Reserved;
        // Compared only for archives without a hit. Looking stops at a hit, so the count would
        // tell little there.
        int Entries;
        // True if there are entries and every one lies under an exempt name. An empty archive
        // gives false, and so does a single entry elsewhere, as in mixed.h5u.
        bool OnlyExempt;
    };
    const TRow rows[] = {
        {"hit.h5u", ZipOf({"Mod/a", "Text/", "text\\x.txt", "UI/b"}), vrReservedEntry,
         "text\\x.txt", "text", 4, false},
        {"cyrillic.h5u", ZipOf({"звуки/x.wav"}), vrReservedEntry, "звуки/x.wav", "Звуки", 1, false},
        {"clean.h5u", ZipOf({"Mod/", "Mod/a", "Maps/b"}), vrNoReservedEntry, "", "", 3, false},
        {"exempt.h5u", ZipOf({"Maps/", "Maps/a", "TEST/b", "campaigns"}), vrNoReservedEntry, "", "",
         4, true},
        {"empty.h5u", ZipOf({}), vrNoReservedEntry, "", "", 0, false},
        {"text.h5u", "a text that only looks like a mod by its name", vrNotZip, "", "", 0, false},
        {"locked.h5u", ZipOf({"UI/a"}), vrCannotOpen, "", "", 0, false},
        {"notes.txt", ZipOf({"UI/a"}), vrNotAnArchive, "", "", 0, false},
        // Runs under one top-level name, its case and separator changing, before the hit.
        {"runs.h5u", ZipOf({"Mod/a", "Mod/b", "Mod\\c", "mod/d", "Text/", "Mod/e", "UI\\x"}),
         vrReservedEntry, "UI\\x", "ui", 7, false},
        {"mixed.h5u", ZipOf({"Maps/a", "Maps/b", "Mod/c", "Mod/d", "Maps/e"}), vrNoReservedEntry,
         "", "", 5, false},
    };
    std::vector<::TVerdict> verdicts;
    // The receiver must be in place before the scan. Verdicts are copied out of the callback and
    // compared when the scan is over.
    Install.Checker.FOnVerdict = [&](const ::TVerdict& verdict) { verdicts.push_back(verdict); };
    for (const TRow& row : rows) Install.AddFile(std::string("UserMODs/") + row.Name, row.Bytes);
    // Refuses to open this one file while the others stay readable, so its verdict must be that it
    // could not be opened, whatever it holds.
    Install.Platform.RefuseOpenOf[Install.Path("UserMODs/locked.h5u")] = errSharingViolation;
    const TStrings lines = Install.Scan("UserMODs");
    // Each row yields one verdict and one line in the order the files were added, which is why the
    // loop can use one index for all three.
    ASSERT_EQ(verdicts.size(), std::size(rows));
    for (size_t i = 0; i < verdicts.size(); ++i) {
        const ::TVerdict& verdict = verdicts[i];
        const TRow& row = rows[i];
        EXPECT_EQ(verdict.Path, Install.Path(std::string("UserMODs/") + row.Name)) << row.Name;
        EXPECT_EQ(lines[i], Line(verdict.Offending ? vdOffending : vdQuestionable, verdict.Path))
            << "the line is made from the value";
        EXPECT_EQ(verdict.Reason, row.Reason) << row.Name;
        // Among these reasons only a reserved entry makes an archive offend. Unreadable and
        // foreign files are left questionable.
        EXPECT_EQ(verdict.Offending, row.Reason == vrReservedEntry) << row.Name;
        EXPECT_EQ(verdict.Entry, row.Entry) << row.Name;
        EXPECT_EQ(verdict.ReservedName, row.Reserved) << row.Name;
        EXPECT_EQ(verdict.OnlyExempt, row.OnlyExempt) << row.Name;
        if (row.Reason == vrNoReservedEntry) {
            EXPECT_EQ(verdict.Entries, row.Entries) << row.Name;
        }
    }
    // In the log's language, Russian by default.
    EXPECT_EQ(verdicts[5].Error, "Недопустимый файл — не архив PKZip");
    EXPECT_EQ(verdicts[6].Error, "Файл занят другой программой");
    // A file that is not taken for an archive carries its own kind, so later texts do not speak of
    // it as a damaged one.
    EXPECT_EQ(verdicts[7].Kind, vkFile);
}

// What no archive may be called clean for: entries the game may read as another path, a
// directory that lost records, another format; and what a clean one's reason still tells.
TEST_F(FolderScanTest, NoArchiveIsCalledCleanThatWasNotReadWhole) {
    TZipBuilder cut;
    cut.Add("Mod/a").Add("Mod/b");
    // Two records are present and three announced, which gives "2 записей из 3" in the reason
    // below.
    cut.TotalEntries = 3;
    TZipBuilder noneGiven;
    noneGiven.Add("Mod/a");
    // Marker values in the counts and the offset, but no Zip64 records behind them. The offset
    // lies past the end record, so 0 of the announced 65,535 entries are read.
    noneGiven.TotalEntries = 0xFFFF;
    noneGiven.EntriesOnDisk = 0xFFFF;
    noneGiven.DirectoryOffset = 0xFFFFFFFF;
    struct TRow {
        const char* Name;
        std::string Bytes;
        TVerdictReason Reason;
        const char* Entry;
        // Only a characteristic part is searched for, so the rest of the sentence may change
        // without touching the test.
        const char* Reason2;  // a piece of the reason's text, Russian
    };
    // Odd paths are those with an empty, "." or ".." component or a blank at the edge of one; dots
    // within a name, as in "a..b" or ".hidden", are fine. A reserved first component outweighs an
    // odd entry. The two foreign formats are built with an explicit length of 8, because their
    // signatures contain a zero byte at which a plain literal would end.
    const TRow rows[] = {
        {"dot.h5u", ZipOf({"Mod/a", "./Text/a.txt"}), vrOddEntry, "./Text/a.txt", "другой путь"},
        {"leading.h5u", ZipOf({"/Text/a.txt"}), vrOddEntry, "/Text/a.txt", "другой путь"},
        {"leading-backslash.h5u", ZipOf({"\\UI\\b"}), vrOddEntry, "\\UI\\b", "другой путь"},
        {"dotdot.h5u", ZipOf({"MyMod/../Text/a.txt"}), vrOddEntry, "MyMod/../Text/a.txt", "путь"},
        {"blank.h5u", ZipOf({"Text /a.txt"}), vrOddEntry, "Text /a.txt", "путь"},
        {"blank-inside.h5u", ZipOf({"Mod/ a.txt"}), vrOddEntry, "Mod/ a.txt", "путь"},
        // The first component still decides an offence.
        {"odd-and-hit.h5u", ZipOf({"./x", "UI/a"}), vrReservedEntry, "UI/a", "лежит в «ui»"},
        {"dots-in-names.h5u", ZipOf({"Mod/", "Mod/a..b", "Mod/.hidden"}), vrNoReservedEntry, "",
         "записей: 3"},
        {"empty-folder.h5u", ZipOf({"Mod/a", "Text/"}), vrNoReservedEntry, "",
         "пустая запись папки «Text/» лежит в занятом имени «text»"},
        {"top-level.pak", ZipOf({"ui"}), vrReservedEntry, "ui",
         "запись «ui» сама есть имя, занятое официальными архивами игры"},
        {"cut.h5u", cut.Build().Bytes, vrCannotRead, "", "2 записей из 3"},
        {"zip64-marks.h5u", noneGiven.Build().Bytes, vrCannotRead, "", "0 записей из 65535"},
        {"packed.7z.h5u", std::string("7z\xBC\xAF\x27\x1C\0\x04", 8) + std::string(40, 'x'),
         vrOtherFormat, "", "архив 7-Zip, а не ZIP"},
        {"packed.rar.h5u", std::string("Rar!\x1A\x07\x01\0", 8) + std::string(40, 'x'),
         vrOtherFormat, "", "распакуйте его и проверьте файлы .h5u или .pak"},
    };
    std::vector<::TVerdict> verdicts;
    Install.Checker.FOnVerdict = [&](const ::TVerdict& verdict) { verdicts.push_back(verdict); };
    for (const TRow& row : rows) Install.AddFile(std::string("UserMODs/") + row.Name, row.Bytes);
    Install.Scan("UserMODs");
    ASSERT_EQ(verdicts.size(), std::size(rows));
    for (size_t i = 0; i < verdicts.size(); ++i) {
        const ::TVerdict& verdict = verdicts[i];
        const TRow& row = rows[i];
        EXPECT_EQ(verdict.Reason, row.Reason) << row.Name;
        EXPECT_EQ(verdict.Entry, row.Entry) << row.Name;
        // The heart of the test: judged and not offending together mean clean, and only
        // vrNoReservedEntry may lead there.
        EXPECT_FALSE(IsJudged(verdict) && !verdict.Offending && row.Reason != vrNoReservedEntry)
            << row.Name << " may not be called clean";
        EXPECT_NE(VerdictReasonText(verdict, lgRussian).find(row.Reason2), std::string::npos)
            << row.Name << ": " << VerdictReasonText(verdict, lgRussian);
        // Must be true for exactly two reasons, lost records and a foreign format. An archive with
        // odd entries was read whole and does not belong to them.
        EXPECT_EQ(IsUnreadArchive(verdict),
                  row.Reason == vrCannotRead || row.Reason == vrOtherFormat)
            << row.Name;
    }
    // Index 9 is top-level.pak. Its English text is checked in full, since the table compares only
    // Russian pieces.
    EXPECT_EQ(VerdictReasonText(verdicts[9], lgEnglish),
              "the entry \"ui\" is itself a name the game's archives hold");
}

TEST_F(FolderScanTest, OfficialArchivesAndTheModificationsFilesArePassedOver) {
    // Lies beside the official archives but is none of them by name, so the folder alone does not
    // exempt a file.
    Install.AddArchive("data/extra.pak", {"UI/x"});
    Install.AddArchive("Maps/Realm_of_Tirash.H5M", {"UI/x"});
    Install.AddArchive("Maps/Other.h5m", {"Maps/x"});
    // Taken after SetUp, where collecting already opened the official archives. Only opens made by
    // the two scans count.
    const int openedBefore = Install.Platform.OpenCalls;

    EXPECT_EQ(Install.Scan("data"), TStrings{Line(vdOffending, Install.Path("data/extra.pak"))});
    EXPECT_EQ(Install.Scan("Maps"), TStrings{Line(vdQuestionable, Install.Path("Maps/Other.h5m"))});
    EXPECT_EQ(Install.Platform.OpenCalls, openedBefore + 2) << "only the two judged archives";
    EXPECT_EQ(ClosingPaths(Install.Checker), TStrings{Install.Path("data/extra.pak")});
}

TEST_F(FolderScanTest, OfficialAndModificationPathsAreRecognisedWithCaseIgnored) {
    const char d = Install.Delimiter;
    const std::string root = Install.Path("");
    struct TRow {
        std::string Path;
        bool Official;
        bool ModFile;
    };
    // The rows show a match on the end of the path, delimiter before the folder included:
    // "/data/soundsfx.pak" passes without a root, while "mydata/data.pak" and a bare
    // "data/data.pak" fail. Nothing may follow the file name, as in ".pak.bak". Each of the
    // modification's files is known only in its own folder.
    const TRow rows[] = {
        {root + d + "data" + d + "data.pak", true, false},
        {root + d + "DATA" + d + "A2P1-Texts.PAK", true, false},
        {std::string(1, d) + "data" + d + "soundsfx.pak", true, false},
        {root + d + "UserMODs" + d + "data.pak", false, false},
        {root + d + "mydata" + d + "data.pak", false, false},
        {"data" + std::string(1, d) + "data.pak", false, false},
        {root + d + "data" + d + "data.pak.bak", false, false},
        {root + d + "maps" + d + "realm_of_tirash.H5M", false, true},
        {root + d + "USERMODS" + d + "rot_mod.h5u", false, true},
        {root + d + "UserMODs" + d + "Realm_of_Tirash.h5m", false, false},
        {root + d + "Maps" + d + "RoT_MOD.h5u", false, false},
    };
    for (const TRow& row : rows) {
        EXPECT_EQ(Install.Checker.IsOfficialArchive(row.Path), row.Official) << row.Path;
        EXPECT_EQ(Install.Checker.IsModFile(row.Path), row.ModFile) << row.Path;
    }
}

TEST_F(FolderScanTest, SubfoldersAreJudgedByTheirTrimmedNamesAndShownByTheirOwn) {
    struct TRow {
        const char* Name;
        TMark Verdict;
    };
    // Blanks, tabs and control characters around a name are ignored for the comparison, so "\t UI
    // \x1f" counts as UI. Case is ignored for Cyrillic too, and the exempt "maps" remains
    // questionable.
    const TRow rows[] = {
        {"GameMechanics", vdOffending}, {" Text", vdOffending},     {"\t UI \x1f", vdOffending},
        {"maps", vdQuestionable},       {"Звуки", vdOffending},     {" звуки", vdOffending},
        {"Мод", vdQuestionable},        {"My Mod", vdQuestionable},
    };
    Install.AddArchive("UserMODs/first.h5u", {"Mod/a"});
    for (const TRow& row : rows) Install.AddFolder(std::string("UserMODs/") + row.Name);
    Install.AddFile("UserMODs/last.txt");

    // Files come before sub-folders, whatever order the listing has: last.txt is added after all
    // the folders but expected ahead of them.
    TStrings expected = {Line(vdQuestionable, Install.Path("UserMODs/first.h5u")),
                         Line(vdQuestionable, Install.Path("UserMODs/last.txt"))};
    for (const TRow& row : rows) {
        // The line shows the name untrimmed, so that it can be found on disk, with a delimiter at
        // the end to mark it as a folder.
        expected.push_back(Line(
            row.Verdict, Install.Path(std::string("UserMODs/") + row.Name) + Install.Delimiter));
    }
    const int searchesBefore = Install.Platform.FindFirstCalls;
    EXPECT_EQ(Install.Scan("UserMODs"), expected);
    EXPECT_TRUE(ClosingPaths(Install.Checker).empty())
        << "a sub-folder is reported by its line only";
    // One search for UserMODs itself and none for the folders in it.
    EXPECT_EQ(Install.Platform.FindFirstCalls, searchesBefore + 1) << "the scan does not descend";
    for (const TRow& row : rows) {
        EXPECT_EQ(Opened(Install.Path(std::string("UserMODs/") + row.Name)), 0) << row.Name;
    }
}

TEST_F(FolderScanTest, HiddenAndSystemEntriesAreJudgedToo) {
    const std::string file = Install.AddArchive("UserMODs/hidden.h5u", {"UI/x"});
    // Adds the same path again, this time with attributes. A listing that left out hidden or
    // system entries would miss the file, and the folder below in the same way.
    Install.Platform.AddFile(file, ZipOf({"UI/x"}), faHidden | faSystem);
    const std::string folder = Install.AddFolder("UserMODs/Text", faDirectory | faHidden);
    EXPECT_EQ(Install.Scan("UserMODs"),
              (TStrings{Line(vdOffending, file), Line(vdOffending, folder + Install.Delimiter)}));
}

TEST_F(FolderScanTest, EmptyAndMissingFoldersGiveNoLinesAnUnlistableOneFails) {
    Install.AddFolder("UserCampaigns");
    const std::string file = Install.AddFile("Maps/notes.txt");
    // A folder without entries, one that does not exist, and a path that names a file: none of
    // them is an error or earns a line.
    for (const std::string& folder :
         {Install.Path("UserCampaigns"), Install.Path("Missing"), file}) {
        // ScanFolder is called directly here, and lines pile up over such calls, so they are
        // cleared for each folder.
        Install.Lines.clear();
        Install.Checker.ScanFolder(folder);
        EXPECT_TRUE(Install.Lines.empty()) << folder;
    }
    EXPECT_TRUE(ClosingPaths(Install.Checker).empty());
    // The listing fails before it delivers anything. In contrast to a missing folder, this one
    // exists and may hold something unseen, so it has to be reported.
    Install.Platform.BreakListing = TMemPlatform::TBreakOff{0, errAccessDenied};
    const std::string maps = Install.Path("Maps") + Install.Delimiter;
    EXPECT_EQ(Install.Scan("Maps"), TStrings{Line(vdQuestionable, maps)});
    const std::vector<TClosingEntry> closing = Install.Checker.FClosingList;
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].Path, maps);
    // The closing list takes the folder too, under a code that tells it from an offending archive.
    EXPECT_EQ(closing[0].Code, ccUnlisted);
}

TEST_F(FolderScanTest, BrokenOffListingJudgesWhatItListed) {
    const std::string first = Install.AddArchive("UserMODs/a.h5u", {"UI/x"});
    Install.AddArchive("UserMODs/b.h5u", {"UI/x"});
    // The listing stops after a.h5u has been delivered and before b.h5u. Both would offend, so the
    // missing second line shows where it ended.
    Install.Platform.BreakListing = TMemPlatform::TBreakOff{3, errAccessDenied};
    // What was listed is judged; the rest is unknown, so the folder fails the check too.
    EXPECT_EQ(Install.Scan("UserMODs"),
              (TStrings{Line(vdOffending, first),
                        Line(vdQuestionable, Install.Path("UserMODs") + Install.Delimiter)}));
}

TEST_F(FolderScanTest, TrailingDelimiterGivesTheSameLines) {
    const std::string file = Install.AddFile("UserMODs/notes.txt");
    const std::string folder = Install.AddFolder("UserMODs/Sub");
    const TStrings expected = {Line(vdQuestionable, file),
                               Line(vdQuestionable, folder + Install.Delimiter)};
    EXPECT_EQ(Install.Scan("UserMODs"), expected);
    Install.Lines.clear();
    // The path already ends in a delimiter. Adding another would double it in every line, and the
    // comparison would fail.
    Install.Checker.ScanFolder(Install.Path("UserMODs") + Install.Delimiter);
    EXPECT_EQ(Install.Lines, expected);
}

TEST_F(FolderScanTest, OffendingFilesGrowOverEveryScan) {
    const std::string mod = Install.AddArchive("UserMODs/a.h5u", {"UI/x"});
    const std::string map = Install.AddArchive("Maps/b.h5m", {"Text/x"});
    Install.AddFile("Maps/notes.txt");
    // Collects verdicts over all three scans, since places in the closing list refer to the whole
    // sequence and not to a single scan.
    std::vector<TVerdict> verdicts;
    Install.Checker.FOnVerdict = [&](const TVerdict& verdict) { verdicts.push_back(verdict); };
    Install.Scan("UserMODs");
    Install.Scan("Maps");
    Install.Scan("UserMODs");
    EXPECT_EQ(ClosingPaths(Install.Checker), (TStrings{mod, map, mod}));
    // Each entry names its own verdict, a repeated path too.
    const std::vector<size_t> places = {0, 1, 3};
    ASSERT_EQ(Install.Checker.FClosingList.size(), places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        const TClosingEntry& entry = Install.Checker.FClosingList[i];
        EXPECT_EQ(entry.Verdict, places[i]) << i;
        // Has to hold before the next line uses the value as an index.
        ASSERT_LT(entry.Verdict, verdicts.size()) << i;
        EXPECT_EQ(verdicts[entry.Verdict].Path, entry.Path) << i;
    }
}

TEST_F(FolderScanTest, ArchiveListingStopsAtTheFirstReservedEntry) {
    TStrings hitFirst = {"Text/x"};
    TStrings hitLast;
    // Each under a top-level name of its own: a run under one name is looked up once.
    for (int i = 0; i < 500; ++i) {
        hitFirst.push_back("Mod" + std::to_string(i) + "/x");
        hitLast.push_back("Mod" + std::to_string(i) + "/x");
    }
    hitLast.push_back("Text/x");
    const std::string alone = Install.AddArchive("UserMODs/alone.h5u", {"Text/x"});
    const std::string first = Install.AddArchive("UserMODs/first.h5u", hitFirst);
    const std::string last = Install.AddArchive("UserMODs/last.h5u", hitLast);
    // Returns how many name comparisons a single archive cost. The checker remembers its answers
    // between calls, so the order of the three calls below is part of the test.
    auto comparisons = [this](const std::string& path) {
        const int before = Install.Platform.CompareCalls;
        EXPECT_TRUE(Install.Checker.ArchiveTouchesReserved(path)) << path;
        return Install.Platform.CompareCalls - before;
    };
    // A name asked before is answered without a comparison, so the names first.h5u holds
    // after its hit cost their comparisons in last.h5u only if first.h5u never asked them.
    const int forFirst = comparisons(first);
    EXPECT_GT(forFirst, 0);
    EXPECT_LT(forFirst, 20) << "one name looked up";
    EXPECT_EQ(comparisons(alone), 0) << "its one name was asked before";
    // Each of the 500 names before the hit is new and takes at least one comparison. Had first.h5u
    // been read past its hit, they would be remembered by now and this archive would cost almost
    // nothing.
    EXPECT_GT(comparisons(last), 500) << "entries after the hit are not looked at";
}

TEST_F(FolderScanTest, UnreadableArchivesAreQuestionableAndTheScanGoesOn) {
    std::string truncated = ZipOf({"UI/a", "UI/b"});
    // The end record takes the last 22 bytes, so cutting 10 leaves it incomplete. The entries
    // before it are intact and would offend, yet the archive cannot be judged by them.
    truncated.resize(truncated.size() - 10);
    const std::string broken = Install.AddFile("UserMODs/broken.h5u", truncated);
    const std::string empty = Install.AddFile("UserMODs/empty.pak", "");
    const std::string good = Install.AddArchive("UserMODs/good.h5u", {"UI/a"});
    EXPECT_EQ(Install.Scan("UserMODs"),
              (TStrings{Line(vdQuestionable, broken), Line(vdQuestionable, empty),
                        Line(vdOffending, good)}));
    // From here on every open fails. good.h5u offended a moment ago and turns questionable, which
    // shows that the second scan reads afresh and does not reuse its earlier answer.
    Install.Platform.RefuseOpen = errSharingViolation;
    EXPECT_EQ(Install.Scan("UserMODs"),
              (TStrings{Line(vdQuestionable, broken), Line(vdQuestionable, empty),
                        Line(vdQuestionable, good)}))
        << "a locked archive is questionable";
}

TEST_F(FolderScanTest, SetWhoseVolumeNamesComeRoundReadsEachVolumeOnce) {
    // The end record claims disk 65534 with the directory starting on disk 0, beside x.p01 ...
    // x.p99 and x.p00: the derived names come round every 100 volumes.
    TStrings volumes;
    for (int i = 1; i <= 100; ++i) {
        // Gives two digits for every i: 1 becomes 101 and then "01", 99 becomes "99", and 100
        // becomes 100 and then "00". That is the last name before the round starts again.
        const std::string digits = std::to_string(i % 100 + 100).substr(1);
        // Each volume holds a single directory header for an entry with default values, so there
        // is something to read in it but no reserved name.
        volumes.push_back(
            Install.AddFile("UserMODs/x.p" + digits, DirectoryHeaderBytes(TZipEntry{}, 0)));
    }
    const std::string set =
        Install.AddFile("UserMODs/x.pak", EndRecordBytes(0xFFFE, 0, 0, 0, 0, 0, ""));
    EXPECT_FALSE(Install.Checker.ArchiveTouchesReserved(set));
    // Following 65,534 volumes by name would come past each file hundreds of times. One open for
    // each shows that the walk notices the repetition and ends.
    for (const std::string& volume : volumes) EXPECT_EQ(Opened(volume), 1) << volume;
}

TEST_F(FolderScanTest, FailingReceiverEndsTheScan) {
    Install.AddArchive("UserMODs/a.h5u", {"UI/x"});
    Install.AddArchive("UserMODs/b.h5u", {"UI/x"});
    // Throws at the first line. The scan does not swallow errors of its receiver, unlike those of
    // an archive, which only make a file questionable.
    Install.Checker.FOnLog = [](const std::string&) {
        throw std::runtime_error("receiver failed");
    };
    EXPECT_THROW(Install.Checker.ScanFolder(Install.Path("UserMODs")), std::runtime_error);
    // b.h5u was never opened, so lines go out as each file is judged and not in one batch at the
    // end.
    EXPECT_EQ(Install.Platform.OpenCallsByPath[Install.Path("UserMODs/b.h5u")], 0);
}

// The whole road on real files, for both builds: collection from the data folder, then the scan
// of a mod folder whose entries come in whatever order the file system keeps.
TEST(FolderScanRealTest, ScansARealInstallation) {
    TTempDir dir;
    dir.WriteFile("data/data.pak", ZipOf({"GameMechanics/a.xdb", "Maps/b.xdb", "UI/c.xdb"}));
    dir.WriteFile("data/texts.pak", ZipOf({"Text/a.txt"}));
    // The rest of the official set holds only an exempt name, so the reserved names are those of
    // the two archives above.
    for (const char* other : {"a2p1-data.pak", "a2p1-texts.pak", "sound.pak", "soundsfx.pak"}) {
        dir.WriteFile(std::string("data/") + other, ZipOf({"Maps/filler.xdb"}));
    }
    const std::string offending = dir.WriteFile("UserMODs/offending.h5u", ZipOf({"UI/x"}));
    const std::string fine = dir.WriteFile("UserMODs/fine.h5u", ZipOf({"Maps/x", "Mod/y"}));
    const std::string notes = dir.WriteFile("UserMODs/notes.txt", "UI/x");
    dir.WriteFile("UserMODs/RoT_MOD.h5u", ZipOf({"GameMechanics/x"}));
    const std::string reserved = dir.MakeFolder("UserMODs/GameMechanics");
    const std::string other = dir.MakeFolder("UserMODs/Other");
    const char d = TPlatform::Default().PathDelimiter();

    TRoTChecker checker;
    TStrings lines;
    checker.FOnLog = [&lines](const std::string& line) { lines.push_back(line); };
    checker.CollectReservedNames(dir.PathOf("data"));
    // Drops what collecting has logged, leaving the lines of the scans alone to be counted.
    lines.clear();
    checker.ScanFolder(dir.PathOf("data"));
    checker.ScanFolder(dir.PathOf("UserMODs"));
    // This folder was never made and adds nothing, and neither does data, where every file is
    // official. All five lines come from UserMODs, with RoT_MOD.h5u passed over.
    checker.ScanFolder(dir.PathOf("UserCampaigns"));

    ASSERT_EQ(lines.size(), 5u);
    // Files precede folders, but within each group the file system decides the order. Each group
    // is therefore sorted on its own, and the split itself still proves that files come first.
    TStrings files(lines.begin(), lines.begin() + 3);
    TStrings folders(lines.begin() + 3, lines.end());
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(files, (TStrings{"[!!!]  " + offending, "[???]  " + fine, "[???]  " + notes}));
    EXPECT_EQ(folders, (TStrings{"[!!!]  " + reserved + d, "[???]  " + other + d}));
    EXPECT_EQ(ClosingPaths(checker), TStrings{offending});
    // The checker only reads: after collecting and scanning, the files on disk must be as they
    // were written.
    dir.ExpectFilesUnchanged();
}

// Names that the ANSI code page of a Windows system may lack, under a root whose name it lacks
// too: each is listed, opened, judged and printed as the file system holds it.
TEST(FolderScanRealTest, NamesOutsideTheCodePageAreReadAndPrintedExactly) {
    TTempDir dir;
    // The characters come from different scripts, so no single ANSI code page is likely to hold
    // the whole root. Every path below passes through it, those of the official archives too.
    const std::string root = "Jeux é 英雄/HoMM5/";
    dir.WriteFile(root + "data/data.pak", ZipOf({"GameMechanics/a.xdb", "UI/c.xdb"}));
    for (const char* other :
         {"a2p1-data.pak", "a2p1-texts.pak", "sound.pak", "soundsfx.pak", "texts.pak"}) {
        dir.WriteFile(root + "data/" + other, ZipOf({"Maps/filler.xdb"}));
    }
    // Lies in the data folder but is not an official archive, so it is judged and offends.
    const std::string mod = dir.WriteFile(root + "data/Мод.pak", ZipOf({"UI/x"}));
    const std::string balance =
        dir.WriteFile(root + "UserMODs/Balance 英雄.h5u", ZipOf({"GameMechanics/y"}));
    const std::string folder = dir.MakeFolder(root + "UserMODs/ÉTÉ 夏");

    TRoTChecker checker;
    TStrings lines;
    checker.FOnLog = [&lines](const std::string& line) { lines.push_back(line); };
    checker.CollectReservedNames(dir.PathOf(root + "data"));
    lines.clear();
    checker.ScanFolder(dir.PathOf(root + "data"));
    checker.ScanFolder(dir.PathOf(root + "UserMODs"));

    const char d = TPlatform::Default().PathDelimiter();
    // Needs no sorting: each scanned folder yields at most one file line, and the sub-folder comes
    // after it.
    EXPECT_EQ(lines, (TStrings{"[!!!]  " + mod, "[!!!]  " + balance, "[???]  " + folder + d}));
    TStrings offending = ClosingPaths(checker);
    TStrings expected{mod, balance};
    std::sort(offending.begin(), offending.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offending, expected);
    dir.ExpectFilesUnchanged();
}

// An official archive made on MS-DOS stores "ТЕКСТЫ/" in code page 866; the folder "Тексты" is
// the same name, case ignored.
TEST(FolderScanRealTest, SubfolderMatchesAnMsDosEntryOfAnOfficialArchive) {
    // The bytes below are decoded by the system's own OEM code page, so on any other system they
    // would spell a different name.
    if (TPlatform::Default().OemCodePage() != 866) GTEST_SKIP() << "needs the OEM code page 866";
    TTempDir dir;
    TZipBuilder builder;
    TZipEntry entry;
    entry.Name = "\x92\x85\x8a\x91\x92\x9b/Dialogs/x.txt";
    // Names the system the entry was made on, by which the reader takes the name as OEM text. The
    // bytes alone do not tell their code page.
    entry.VersionMadeBy = MadeOnMsDos;
    builder.Add(entry);
    // The only official archive made here. Its names are still collected, though the others of the
    // set are absent.
    dir.WriteFile("data/texts.pak", builder.Build().Bytes);
    const std::string folder = dir.MakeFolder("data/Тексты");

    TRoTChecker checker;
    TStrings lines;
    checker.FOnLog = [&lines](const std::string& line) { lines.push_back(line); };
    checker.CollectReservedNames(dir.PathOf("data"));
    lines.clear();
    checker.ScanFolder(dir.PathOf("data"));
    // Only the folder is reported: texts.pak is official and gets no line. The match needs the
    // decoding and the comparison without case, since the entry is in capitals and the folder is
    // not.
    EXPECT_EQ(lines, TStrings{"[!!!]  " + folder + TPlatform::Default().PathDelimiter()});
}

TEST(ArchiveErrorTextTest, EveryArchiveErrorHasARussianText) {
    // Goes through the whole error table, so a new error without a Russian text fails here by its
    // code.
    for (const TAbError& error : AbErrors) {
        const EAbException raised(error.Code);
        EXPECT_EQ(ArchiveErrorText(raised, lgEnglish), error.Text);
        // Being different from the English text is the sign of a translation; falling back on the
        // table's own text would make the two equal.
        EXPECT_NE(ArchiveErrorText(raised, lgRussian), error.Text) << error.Code;
    }
}

// An archive that is no archive, or ends too soon, is said in plain words; its own message
// follows, and stays in Error as it is.
TEST(ArchiveErrorTextTest, ReadErrorsAreSaidInPlainWords) {
    const struct {
        // Chooses the plain wording. The reason is vrNotZip in every case, so the differences
        // between the texts come from the fault and the language alone.
        TReadFault Fault;
        TLanguage Language;
        // Put into the sentence as it stands, so it must already be in the wanted language. It
        // follows in brackets where the fault has its own wording, and after a colon for rfOther.
        const char* Error;
        const char* Reason;
    } cases[] = {
        {rfNotArchive, lgRussian, "Недопустимый файл — не архив PKZip",
         "файл повреждён или это не архив (Недопустимый файл — не архив PKZip)"},
        {rfNotArchive, lgEnglish, "Invalid file - not a PKZip file",
         "the file is damaged or is no archive (Invalid file - not a PKZip file)"},
        {rfCutShort, lgRussian, "Ошибка чтения потока",
         "архив обрывается раньше, чем должен (Ошибка чтения потока)"},
        {rfCutShort, lgEnglish, "Stream read error",
         "the archive ends before it should (Stream read error)"},
        {rfOther, lgRussian, "Файл не найден", "не удалось прочитать: Файл не найден"},
        {rfOther, lgEnglish, "File not found", "could not be read: File not found"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Reason);
        // Filled by hand with the fields the text is made from; no archive is read in this test.
        TVerdict verdict;
        verdict.Kind = vkArchive;
        verdict.Reason = vrNotZip;
        verdict.Error = row.Error;
        verdict.Fault = row.Fault;
        EXPECT_EQ(VerdictReasonText(verdict, row.Language), row.Reason);
    }
}

}  // namespace
