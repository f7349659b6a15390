// The restore trusts nothing it reads: a journal names files of this installation's four folders
// only, a set copied or renamed with its installation restores into it, a set without a usable
// journal is restored from its own folders, and no link is followed.
#include <fstream>
#include <string>
#include <vector>

#include "game/InstallationLayout.h"
#include "platform/SystemErrorTexts.h"
#include "tests/support/InstallationRootOf.h"
#include "tests/writer/WriterFixture.h"
#include "writer/SetAsideJournal.h"

namespace {

using RestoreTest = WriterTest;

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(Native(path), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string JournalOf(const std::string& set) {
    return set + TPlatform::Default().PathDelimiter() + std::string(SetJournalName);
}

TEST_F(RestoreTest, HostileJournalsAreRefusedBeforeAnythingMoves) {
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    const std::string set = LastSet(FDir.Path());
    // A folder in the set under a name a record gives, with a file of its own.
    fs::create_directories(Native(set) / "UserMODs" / "Old");
    WriteText(Utf8(Native(set) / "UserMODs" / "Old" / "kept.h5u"), "kept");
    const std::string outside = FDir.WriteFile("outside/victim.txt", "the machine's file");
    const std::string header = "rot-check set-aside journal 2\n";
    struct TCase {
        const char* Name;
        std::string Text;
        int Line;
    };
    const TCase cases[] = {
        {"absolute path", header + "move\t" + outside + "\n", 2},
        {"parent folder", header + "move\tUserMODs/A.h5u\nmove\tUserMODs/..\n", 3},
        {"escaped delimiter", header + "move\tUserMODs/..%2F..%2Foutside\n", 2},
        {"delimiter in a name", header + "move\tUserMODs/Old/inner.h5u\n", 2},
        {"folder outside the four", header + "move\tbin/Outside.pak\n", 2},
        {"unknown record", header + "copy\tUserMODs/A.h5u\n", 2},
        {"unknown version", "rot-check set-aside journal 3\nmove\tUserMODs/A.h5u\n", 1},
        {"earlier format, no record", "move\t" + outside + "\t" + outside + "\ncopy\tx\n", 2},
    };
    const auto setAside = Tree(FDir.Path());
    std::vector<TCase> all(std::begin(cases), std::end(cases));
    if (Os.IsWindows())
        all.push_back({"backslash in a name", header + "move\tUserMODs/Old\\a\n", 2});
    for (const TCase& test : all) {
        SCOPED_TRACE(test.Name);
        WriteText(JournalOf(set), test.Text);
        TCollect restore;
        EXPECT_FALSE(Restore(FDir.Path(), Os, restore));
        EXPECT_TRUE(restore.Complained("refused at line " + std::to_string(test.Line)))
            << ::testing::PrintToString(restore.Complaints);
        EXPECT_TRUE(restore.Said.empty());
        EXPECT_EQ(Tree(FDir.Path()), setAside);
    }
    // A record that names a folder of the set is refused as well, before any other moves.
    WriteText(JournalOf(set), header + "move\tUserMODs/A.h5u\nmove\tUserMODs/Old\n");
    TCollect folder;
    EXPECT_FALSE(Restore(FDir.Path(), Os, folder));
    EXPECT_TRUE(folder.Complained("names a folder"));
    EXPECT_EQ(Tree(FDir.Path()), setAside);
}

TEST_F(RestoreTest, TheEarlierFormatIsReadInsideTheInstallation) {
    const auto plan = Plan();
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), plan, Os, output));
    const std::string set = LastSet(FDir.Path());
    std::string journal;
    for (const TSetAsideFile& file : plan) {
        const std::string to = SetAsideTarget(set, file, Os);
        journal += "move\t" + file.From + "\t" + to + "\ndone\t" + file.From + "\t" + to + "\n";
    }
    WriteText(JournalOf(set), journal + "move\t" + plan[0].From);
    ExpectRestored();
}

TEST_F(RestoreTest, AnEarlierJournalOfAnotherPlaceGivesWayToTheSetsFolders) {
    const auto plan = Plan();
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), plan, Os, output));
    const std::string set = LastSet(FDir.Path());
    const std::string victim = FDir.WriteFile("outside/victim.txt", "the machine's file");
    const char d = Os.PathDelimiter();
    struct TCase {
        const char* Name;
        std::string From;
        std::string To;
    };
    const TCase cases[] = {
        {"installation renamed since", d + std::string("elsewhere") + d + "HoMM5", set},
        {"set elsewhere", FDir.Path(), d + std::string("elsewhere") + d + "set"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        if (LastSet(FDir.Path()).empty()) {
            ASSERT_TRUE(SetAside(FDir.Path(), plan, Os, output));
        }
        std::string journal;
        for (const TSetAsideFile& file : plan) {
            journal += "move\t" + test.From + d + file.Folder + d + file.Name + "\t" + test.To + d +
                       file.Folder + d + file.Name + "\n";
        }
        WriteText(JournalOf(LastSet(FDir.Path())),
                  journal + "move\t" + victim + "\t" + victim + "\n");
        TCollect restore;
        EXPECT_TRUE(Restore(FDir.Path(), Os, restore))
            << ::testing::PrintToString(restore.Complaints);
        ASSERT_FALSE(restore.Said.empty());
        EXPECT_NE(restore.Said[0].find("of the earlier format, names another"), std::string::npos)
            << restore.Said[0];
        auto expected = Original;
        expected["outside/"] = "";
        expected["outside/victim.txt"] = "the machine's file";
        EXPECT_EQ(Tree(FDir.Path()), expected);
        EXPECT_FALSE(StoreExists(FDir.Path()));
    }
}

TEST_F(RestoreTest, ANameWithABackslashComesBack_Linux) {
    if (Os.IsWindows()) GTEST_SKIP() << "a delimiter on Windows";
    FDir.WriteFile("UserMODs/Old\\Patch.h5u", "backslash");
    Offend(UserModsFolder, "Old\\Patch.h5u");
    Original = Tree(FDir.Path());
    const auto plan = Plan();
    ASSERT_EQ(plan.size(), 6u);
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), plan, Os, output));
    EXPECT_TRUE(fs::exists(Native(LastSet(FDir.Path())) / "UserMODs" / "Old\\Patch.h5u"));
    ExpectRestored();
}

TEST_F(RestoreTest, ManyMissingFilesAreOneLine) {
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    std::string journal = "rot-check set-aside journal 2\n";
    for (int i = 0; i < 12; ++i) journal += "move\tUserMODs/gone" + std::to_string(i) + ".h5u\n";
    for (const char* name : {"data/Mod.pak", "UserMODs/A.h5u", "UserMODs/Ваш мод.h5u",
                             "UserMODs/模组.h5u", "Maps/Big.h5m"}) {
        journal += std::string("move\t") + name + "\n";
    }
    WriteText(JournalOf(LastSet(FDir.Path())), journal + "end\t17\n");
    TCollect restore;
    EXPECT_FALSE(Restore(FDir.Path(), Os, restore));
    ASSERT_EQ(restore.Complaints.size(), 1u) << ::testing::PrintToString(restore.Complaints);
    EXPECT_NE(restore.Complaints[0].find("gone4.h5u and 7 more"), std::string::npos)
        << restore.Complaints[0];
    EXPECT_EQ(restore.Complaints[0].find("gone5"), std::string::npos);
    EXPECT_EQ(Tree(FDir.Path()), Original);
}

TEST_F(RestoreTest, AJournalLargerThanAnyRunIsNotRead) {
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    WriteText(JournalOf(LastSet(FDir.Path())),
              "rot-check set-aside journal 2\n" +
                  std::string(static_cast<size_t>(LargestJournal), '#') + "\n");
    TCollect restore;
    EXPECT_TRUE(Restore(FDir.Path(), Os, restore));
    ASSERT_FALSE(restore.Said.empty());
    EXPECT_NE(restore.Said[0].find("more than any run writes"), std::string::npos)
        << restore.Said[0];
    EXPECT_EQ(Tree(FDir.Path()), Original);
}

TEST_F(RestoreTest, WithoutAJournalOnlyFilesAndLinksComeBack) {
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    const std::string set = LastSet(FDir.Path());
    fs::remove(Native(JournalOf(set)));
    // A folder and a path neither file, folder nor link (a FIFO, socket or device).
    fs::create_directories(Native(set) / "UserMODs" / "Sub");
    WriteText(Utf8(Native(set) / "UserMODs" / "Sub" / "inner.h5u"), "inner");
    const std::string other = Utf8(Native(set) / "UserMODs" / "Device.h5u");
    WriteText(other, "not a file");
    TFaultPlatform platform;
    platform.OtherKind = other;
    TCollect restore;
    EXPECT_FALSE(Restore(FDir.Path(), platform, restore));
    EXPECT_TRUE(restore.Complained("left in the set: " + other));
    EXPECT_TRUE(restore.Complained("left in the set: " + Utf8(Native(set) / "UserMODs" / "Sub")));
    EXPECT_EQ(Tree(FDir.Path()), Original);
    EXPECT_TRUE(fs::exists(Native(set) / "UserMODs" / "Sub" / "inner.h5u"));
    EXPECT_TRUE(fs::exists(Native(other)));
}

TEST_F(RestoreTest, WhatCannotBeRemovedAfterAWholeRestoreIsSaidWithItsReason) {
    struct TCase {
        const char* Name;
        bool Store;  // else the set
        bool Result;
        const char* Said;
    };
    const TCase cases[] = {
        {"the set", false, false, "every file is back, but the set "},
        {"the store", true, true, "cannot remove "},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        if (StoreExists(FDir.Path()))
            fs::remove_all(Native(FDir.PathOf(std::string(SetAsideFolderName))));
        TCollect output;
        ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
        TFaultPlatform platform;
        platform.KeepFolder =
            test.Store ? SetAsideStore(InstallationRootOf(FDir.Path()), Os) : LastSet(FDir.Path());
        TCollect restore;
        EXPECT_EQ(Restore(FDir.Path(), platform, restore), test.Result);
        ASSERT_EQ(restore.Complaints.size(), 1u) << ::testing::PrintToString(restore.Complaints);
        EXPECT_NE(restore.Complaints[0].find(test.Said), std::string::npos)
            << restore.Complaints[0];
        EXPECT_NE(restore.Complaints[0].find(platform.KeepFolder + ": "), std::string::npos)
            << restore.Complaints[0];
        EXPECT_NE(
            restore.Complaints[0].find(SystemErrorText(TStatus(errAccessDenied), Os, lgEnglish)),
            std::string::npos);
        EXPECT_EQ(Tree(FDir.Path()), Original);
    }
}

TEST_F(RestoreTest, ACopyOrARenamedInstallationRestoresIntoItself) {
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    const auto setAside = Tree(FDir.Path());
    TTempDir other;
    const fs::path copy = Native(other.Path()) / "copy";
    fs::copy(Native(FDir.Path()), copy, fs::copy_options::recursive);
    TCollect restore;
    EXPECT_TRUE(Restore(Utf8(copy), Os, restore)) << ::testing::PrintToString(restore.Complaints);
    EXPECT_EQ(Tree(Utf8(copy)), Original);
    EXPECT_EQ(Tree(FDir.Path()), setAside);

    const fs::path renamed = Native(other.Path()) / "renamed";
    fs::rename(Native(FDir.Path()), renamed);
    TCollect again;
    EXPECT_TRUE(Restore(Utf8(renamed), Os, again));
    EXPECT_EQ(Tree(Utf8(renamed)), Original);
    fs::rename(renamed, Native(FDir.Path()));
}

TEST_F(RestoreTest, ASetWithoutAUsableJournalIsRestoredFromItsFolders) {
    struct TCase {
        const char* Name;
        void (*Spoil)(const std::string& journal);
        const char* Said;
    };
    const TCase cases[] = {
        {"missing", [](const std::string& j) { fs::remove(Native(j)); }, "it is missing"},
        {"empty", [](const std::string& j) { WriteText(j, ""); }, "empty or cut short"},
        {"cut", [](const std::string& j) { WriteText(j, "rot-check set-aside journal 2\nmo"); },
         "empty or cut short"},
        {"a folder",
         [](const std::string& j) {
             fs::remove(Native(j));
             fs::create_directory(Native(j));
         },
         "it is a folder"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TCollect output;
        ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
        test.Spoil(JournalOf(LastSet(FDir.Path())));
        TCollect restore;
        EXPECT_TRUE(Restore(FDir.Path(), Os, restore))
            << ::testing::PrintToString(restore.Complaints);
        ASSERT_FALSE(restore.Said.empty());
        EXPECT_NE(restore.Said[0].find(test.Said), std::string::npos) << restore.Said[0];
        EXPECT_EQ(Tree(FDir.Path()), Original);
        EXPECT_FALSE(StoreExists(FDir.Path()));
    }
}

TEST_F(RestoreTest, TheLayoutBringsBackOnlyTheFourFoldersAndNamesWhatIsLeft) {
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    const std::string set = LastSet(FDir.Path());
    fs::remove(Native(JournalOf(set)));
    fs::create_directories(Native(set) / "bin");
    WriteText(Utf8(Native(set) / "bin" / "H5_Game.exe"), "not the game's");
    TCollect restore;
    EXPECT_FALSE(Restore(FDir.Path(), Os, restore));
    EXPECT_TRUE(
        restore.Complained("left in the set: " + Utf8(Native(set) / "bin" / "H5_Game.exe")));
    EXPECT_EQ(Tree(FDir.Path()), Original);
    EXPECT_TRUE(fs::exists(Native(set) / "bin" / "H5_Game.exe"));
}

// Symbolic links need a privilege on Windows that a test may lack; such a run skips.
bool MakeLink(const fs::path& target, const fs::path& link, bool folder) {
    std::error_code error;
    folder ? fs::create_directory_symlink(target, link, error)
           : fs::create_symlink(target, link, error);
    return !error && fs::is_symlink(fs::symlink_status(link));
}

TEST_F(RestoreTest, LinksAreNeverFollowed) {
    TTempDir elsewhere;
    const fs::path store = Native(FDir.Path()) / Native(std::string(SetAsideFolderName));
    if (!MakeLink(Native(elsewhere.Path()), store, true)) GTEST_SKIP() << "no symbolic links";
    TCollect linkedStore;
    EXPECT_FALSE(SetAside(FDir.Path(), Plan(), Os, linkedStore));
    EXPECT_TRUE(linkedStore.Complained("is a link"));
    EXPECT_TRUE(fs::is_empty(Native(elsewhere.Path())));
    EXPECT_EQ(Tree(FDir.Path()), Original);
    fs::remove(store);

    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    const std::string set = LastSet(FDir.Path());
    const auto setAside = Tree(FDir.Path());
    const std::string victim = elsewhere.WriteFile("victim.txt", "rot-check set-aside journal 2\n");
    fs::rename(Native(JournalOf(set)), Native(set + ".journal"));
    ASSERT_TRUE(MakeLink(Native(victim), Native(JournalOf(set)), false));
    TCollect linkedJournal;
    EXPECT_FALSE(Restore(FDir.Path(), Os, linkedJournal));
    EXPECT_TRUE(linkedJournal.Complained("is a link"));
    EXPECT_EQ(Tree(FDir.Path()), setAside);
    fs::remove(Native(JournalOf(set)));
    fs::rename(Native(set + ".journal"), Native(JournalOf(set)));

    // The installation's folder a file would go back to, linked elsewhere.
    fs::rename(Native(FDir.PathOf("Maps")), Native(FDir.PathOf("Maps.real")));
    ASSERT_TRUE(MakeLink(Native(elsewhere.Path()), Native(FDir.PathOf("Maps")), true));
    TCollect linkedTarget;
    EXPECT_FALSE(Restore(FDir.Path(), Os, linkedTarget));
    EXPECT_TRUE(linkedTarget.Complained("is a link"));
    EXPECT_EQ(fs::directory_iterator(Native(elsewhere.Path()))->path().filename(), "victim.txt");
    fs::remove(Native(FDir.PathOf("Maps")));
    fs::rename(Native(FDir.PathOf("Maps.real")), Native(FDir.PathOf("Maps")));
    ExpectRestored();

    // The lock itself, linked to a file elsewhere.
    fs::create_directory(store);
    ASSERT_TRUE(MakeLink(Native(victim), store / "lock", false));
    TCollect linkedLock;
    EXPECT_FALSE(SetAside(FDir.Path(), Plan(), Os, linkedLock));
    EXPECT_TRUE(linkedLock.Complained("is a link"));
    EXPECT_EQ(Tree(FDir.Path()), Original);
}

TEST_F(RestoreTest, AnArchiveThatIsALinkMovesAsTheLink) {
    TTempDir elsewhere;
    const std::string target = elsewhere.WriteFile("Linked.h5u", "the real file");
    const fs::path link = Native(FDir.PathOf("UserMODs")) / "Linked.h5u";
    if (!MakeLink(Native(target), link, false)) GTEST_SKIP() << "no symbolic links";
    Offend(UserModsFolder, "Linked.h5u");
    Original = Tree(FDir.Path());
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_symlink(
        fs::symlink_status(Native(LastSet(FDir.Path())) / "UserMODs" / "Linked.h5u")));
    EXPECT_EQ(Tree(elsewhere.Path()).at("Linked.h5u"), "the real file");
    ExpectRestored();
}

}  // namespace
