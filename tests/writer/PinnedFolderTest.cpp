// Folders swapped for links while a run holds them, at every step of the run in turn: whatever
// step the swap comes at, every file ends where it belongs or stays, and nothing lands outside.
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/BuildKind.h"
#include "tests/support/InstallationRootOf.h"
#include "tests/writer/WriterFixture.h"

namespace {

bool Linked(const fs::path& target, const fs::path& link) {
    std::error_code error;
    fs::create_directory_symlink(target, link, error);
    return !error;
}

// Where each file lies, by its bytes: its folder (a folder moved aside counts as itself) and
// its name.
std::map<std::string, std::string> Places(const std::string& root) {
    std::map<std::string, std::string> places;
    for (const auto& entry : fs::recursive_directory_iterator(Native(root))) {
        if (!entry.is_regular_file() || entry.is_symlink()) continue;
        const std::string name = Utf8(entry.path().filename());
        if (name == "journal.txt" || name == "lock") continue;
        std::string folder = Utf8(entry.path().parent_path().filename());
        if (folder.size() > 5 && folder.compare(folder.size() - 5, 5, ".real") == 0)
            folder.resize(folder.size() - 5);
        std::ifstream in(entry.path(), std::ios::binary);
        places[std::string(std::istreambuf_iterator<char>(in), {})] = folder + "/" + name;
    }
    return places;
}

std::vector<TSetAsideFile> Install(TTempDir& dir) {
    std::vector<TSetAsideFile> plan;
    for (const auto& [folder, name] :
         {std::pair{"UserMODs", "A.h5u"}, std::pair{"UserMODs", "B.h5u"},
          std::pair{"data", "M.pak"}}) {
        const std::string path = dir.WriteFile(std::string(folder) + "/" + name, name);
        plan.push_back({path, folder, name, TPlatform::Default().EntryStatus(path).Value()});
    }
    return plan;
}

// Which folder is swapped: relative to the installation, "<set>" standing for the latest set.
std::string FolderOf(const std::string& root, const std::string& which) {
    const std::string set = "<set>";
    if (which.rfind(set, 0) != 0) return root + "/" + which;
    const std::string last = LastSet(root);
    return last.empty() ? std::string() : last + which.substr(set.size());
}

class PinnedFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (IsWindowsBuild) GTEST_SKIP() << "a folder the run holds cannot be renamed on Windows";
        if (!Linked(Native(FElsewhere.Path()), Native(FLinks.PathOf("probe"))))
            GTEST_SKIP() << "no symbolic links";
    }

    // Runs a set-aside, or a restore of a set made first, with which swapped for a link at
    // each of the run's steps in turn.
    void SwapAtEveryStep(bool restore, const std::string& which) {
        for (int step = 1;; ++step) {
            TTempDir dir;
            const auto plan = Install(dir);
            TCollect output;
            if (restore) {
                ASSERT_TRUE(SetAside(dir.Path(), plan, TPlatform::Default(), output));
            }
            const auto before = Places(dir.Path());
            TFaultPlatform faults;
            bool swapped = false;
            faults.BeforeCall = [&] {
                const fs::path folder = Native(FolderOf(dir.Path(), which));
                if (faults.Calls != step || folder.empty() ||
                    !fs::is_directory(fs::symlink_status(folder))) {
                    return;
                }
                fs::rename(folder, fs::path(folder) += ".real");
                swapped = Linked(Native(FElsewhere.Path()), folder);
            };
            restore ? Restore(dir.Path(), faults, output)
                    : SetAside(dir.Path(), plan, faults, output);
            ASSERT_TRUE(fs::is_empty(Native(FElsewhere.Path())))
                << which << " swapped at step " << step;
            ASSERT_EQ(Places(dir.Path()), before) << which << " swapped at step " << step;
            if (swapped) ++Swaps;
            if (faults.Calls < step) break;
        }
    }

    TTempDir FElsewhere;
    TTempDir FLinks;
    int Swaps = 0;
};

TEST_F(PinnedFolderTest, AFolderSwappedForALinkAtAnyStepSendsNothingOutside) {
    const std::vector<std::pair<bool, std::string>> swaps = {
        {false, "<set>/UserMODs"}, {false, "UserMODs"}, {false, "RoT-set-aside"},
        {false, "<set>"},          {true, "UserMODs"},  {true, "<set>/UserMODs"},
        {true, "RoT-set-aside"},   {true, "<set>"},
    };
    while (Swaps < 1000) {
        const int before = Swaps;
        for (const auto& [restore, which] : swaps) SwapAtEveryStep(restore, which);
        if (HasFatalFailure() || Swaps == before) break;
    }
    EXPECT_GE(Swaps, 1000);
    std::cout << Swaps << " swaps, none sent a file outside\n";
}

}  // namespace

using PinnedRunTest = WriterTest;

// Another run asking for the lock while this one moves is turned away.
TEST_F(PinnedRunTest, TheLockIsHeldUntilTheMovesAreDone) {
    TFaultPlatform faults;
    int refused = 0;
    faults.BeforeMove = [&](const std::string&, const std::string&) {
        TCollect other;
        if (!TSetAsideLock::Take(InstallationRootOf(FDir.Path()), Os, lgEnglish, other) &&
            other.Complained("another rot-check")) {
            ++refused;
        }
    };
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), faults, output));
    EXPECT_EQ(refused, faults.Moves);
    ExpectRestored();
}

// A file replaced after the checks before the moves, and before its own move, stays.
TEST_F(PinnedRunTest, AFileReplacedJustBeforeItsMoveStays) {
    TFaultPlatform faults;
    faults.BeforeJournal = [&] {
        FDir.RemoveFile("UserMODs/A.h5u");
        FDir.WriteFile("UserMODs/A.h5u", "another file under the same name");
    };
    const auto plan = Plan();
    TCollect output;
    EXPECT_FALSE(SetAside(FDir.Path(), plan, faults, output));
    EXPECT_TRUE(output.Complained("not moved: " + plan[1].From));
    EXPECT_EQ(Tree(FDir.Path())["UserMODs/A.h5u"], "another file under the same name");
}

// A file that appears where a move goes, after every check, is never replaced: not in the set,
// not in the installation.
TEST_F(PinnedRunTest, AFileThatAppearsAtTheTargetIsNeverReplaced) {
    TFaultPlatform intoSet;
    intoSet.BeforeMove = [&](const std::string&, const std::string& to) {
        if (intoSet.Moves == 0) std::ofstream(Native(to)) << "already in the set";
    };
    TCollect output;
    EXPECT_FALSE(SetAside(FDir.Path(), Plan(), intoSet, output));
    EXPECT_EQ(Tree(FDir.Path()), Original);
    std::ifstream inSet(Native(LastSet(FDir.Path())) / "data" / "Mod.pak");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inSet), {}), "already in the set");
    inSet.close();
    fs::remove_all(Native(FDir.Path()) / Native(std::string(SetAsideFolderName)));

    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    TFaultPlatform intoPlace;
    intoPlace.BeforeMove = [&](const std::string&, const std::string& to) {
        if (intoPlace.Moves == 0) std::ofstream(Native(to)) << "the player's new copy";
    };
    TCollect back;
    EXPECT_FALSE(Restore(FDir.Path(), intoPlace, back));
    EXPECT_TRUE(back.Complained("not brought back: "));
    bool kept = false;
    for (const auto& [name, bytes] : Tree(FDir.Path())) kept |= bytes == "the player's new copy";
    EXPECT_TRUE(kept);
}
