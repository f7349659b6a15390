// The writer on real files, through a platform that fails or dies at a chosen step: whatever
// happened, the restore gives back the tree it started from, names and bytes.
#include <string>
#include <vector>

#include "platform/SystemErrorTexts.h"
#include "tests/support/InstallationRootOf.h"
#include "tests/support/MemPlatform.h"
#include "tests/writer/WriterFixture.h"

namespace {

using SetAsideTest = WriterTest;

TEST_F(SetAsideTest, SetsAsideAndRestoresTheTree) {
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    EXPECT_EQ(output.Said.size(), 5u);
    EXPECT_TRUE(output.Complaints.empty());
    ExpectSetAside();
    ExpectRestored();
}

// Durable points per run: every record flushed once before the first move, each touched folder
// flushed once after the moves, the end flushed once.
TEST_F(SetAsideTest, FlushesOncePerRunNotPerFile) {
    TFaultPlatform recording;
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), recording, output));
    ASSERT_FALSE(recording.Steps.empty());
    EXPECT_EQ(recording.Appends, 2);
    // The set and the store, then three source folders and three of the set's.
    EXPECT_EQ(recording.Flushes, 2 + 3 + 3);
    const std::vector<std::string> head(recording.Steps.begin(), recording.Steps.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{"append", "flush", "flush", "move"}));
    EXPECT_EQ(recording.Steps.back(), "append");
    ExpectRestored();
}

TEST_F(SetAsideTest, AFailingMoveStopsAndRestores) {
    const size_t count = Plan().size();
    for (size_t n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        TFaultPlatform faults;
        faults.FailMoveAt = static_cast<int>(n);
        TCollect output;
        EXPECT_FALSE(SetAside(FDir.Path(), Plan(), faults, output));
        EXPECT_EQ(output.Said.size(), n - 1);
        ASSERT_EQ(output.Complaints.size(), 1u);
        EXPECT_TRUE(output.Complained("cannot move "));
        // Only a run that moved something says that what moved is recorded.
        EXPECT_EQ(output.Complained("nothing was moved"), n == 1);
        EXPECT_EQ(output.Complained("what moved before is recorded"), n > 1);
        if (n == 1) {
            EXPECT_FALSE(StoreExists(FDir.Path()));
        }
        if (n > 1) ExpectRestored();
    }
}

TEST_F(SetAsideTest, AFailedFolderFlushIsSaid) {
    TFaultPlatform faults;
    faults.FailFlushAt = 3;  // the first folder the moves touched
    TCollect output;
    EXPECT_FALSE(SetAside(FDir.Path(), Plan(), faults, output));
    EXPECT_TRUE(output.Complained("cannot flush "));
    EXPECT_TRUE(output.Complained(SystemErrorText(TStatus(errWriteProtect), Os, lgEnglish)));
    ExpectSetAside();
    ExpectRestored();
}

// What stands in the way is named: a file where the store should be is no
// folder.
TEST_F(SetAsideTest, AFileNamedLikeTheStoreIsSaidToBeNoFolder) {
    FDir.WriteFile(std::string(SetAsideFolderName), "a player's file");
    TCollect output;
    EXPECT_FALSE(SetAside(FDir.Path(), Plan(), Os, output));
    EXPECT_TRUE(output.Complained("Not a folder")) << ::testing::PrintToString(output.Complaints);
    EXPECT_TRUE(output.Complained("nothing was moved"));
    EXPECT_TRUE(FDir.ChangedFiles().empty());
    EXPECT_EQ(Tree(FDir.Path()), Original);
}

TEST_F(SetAsideTest, AFailingJournalWriteIsSaidAndRestored) {
    const auto plan = Plan();
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        TFaultPlatform faults;
        faults.FailAppendAt = n;
        TCollect output;
        EXPECT_FALSE(SetAside(FDir.Path(), plan, faults, output));
        EXPECT_EQ(output.Complaints.size(), 1u);
        // Without its records nothing moves; without its end the moves stand, recorded.
        EXPECT_EQ(output.Said.size(), n == 1 ? 0u : plan.size());
        if (n == 1) {
            EXPECT_FALSE(StoreExists(FDir.Path()));
        }
        if (n == 2) {
            ExpectSetAside();
            ExpectRestored();
        }
    }
}

TEST_F(SetAsideTest, DyingAtEveryStepLeavesWhatTheRestoreMends) {
    const int count = static_cast<int>(Plan().size());
    struct TDeath {
        const char* Where;
        int TFaultPlatform::*Step;
        int Last;
    };
    for (const TDeath& death :
         {TDeath{"after move", &TFaultPlatform::CrashAfterMoveAt, count},
          TDeath{"between link and unlink", &TFaultPlatform::CrashInMoveAt, count},
          TDeath{"after journal", &TFaultPlatform::CrashAfterAppendAt, 2}}) {
        for (int n = 1; n <= death.Last; ++n) {
            SCOPED_TRACE(std::string(death.Where) + " " + std::to_string(n));
            TFaultPlatform faults;
            faults.*death.Step = n;
            TCollect output;
            EXPECT_THROW(SetAside(FDir.Path(), Plan(), faults, output), TCrash);
            ExpectRestored();
        }
    }
}

TEST_F(SetAsideTest, AFilePutBackIsNeverOverwritten) {
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    FDir.WriteFile("UserMODs/A.h5u", "the player's new copy");
    TCollect restore;
    EXPECT_FALSE(Restore(FDir.Path(), Os, restore));
    EXPECT_TRUE(restore.Complained("not brought back: "));
    EXPECT_TRUE(restore.Complained("left in the set: "));
    auto tree = Tree(FDir.Path());
    EXPECT_EQ(tree["UserMODs/A.h5u"], "the player's new copy");
    EXPECT_EQ(tree["UserMODs/模组.h5u"], "cjk");
    EXPECT_TRUE(StoreExists(FDir.Path()));
    FDir.RemoveFile("UserMODs/A.h5u");
    ExpectRestored();
}

TEST_F(SetAsideTest, ATakenLockMovesNothing) {
    TCollect held;
    auto lock = TSetAsideLock::Take(InstallationRootOf(FDir.Path()), Os, lgEnglish, held);
    ASSERT_TRUE(lock);
    TCollect output;
    EXPECT_FALSE(SetAside(FDir.Path(), Plan(), Os, output));
    EXPECT_TRUE(output.Complained("another rot-check"));
    EXPECT_EQ(Tree(FDir.Path()), Original);
    lock.reset();
    // A store that held only the lock goes with it.
    EXPECT_FALSE(StoreExists(FDir.Path()));
    ASSERT_TRUE(SetAside(FDir.Path(), Plan(), Os, output));
    ExpectRestored();
}

TEST_F(SetAsideTest, ForeseeableFailuresAreAllSaidAndNothingMoves) {
    TFaultPlatform faults;
    faults.DenyFolder = FDir.PathOf("Maps");
    faults.OtherVolume = FDir.PathOf("data");
    TCollect output;
    auto lock = TSetAsideLock::Take(InstallationRootOf(FDir.Path()), faults, lgEnglish, output);
    ASSERT_TRUE(lock);
    const auto plan = Plan();
    faults.LongPath = SetAsideTarget(lock->NewSet(), plan[1], faults);
    EXPECT_FALSE(SetAsideFiles(*lock, plan, faults, lgEnglish, output));
    EXPECT_EQ(output.Complaints.size(), 4u) << ::testing::PrintToString(output.Complaints);
    EXPECT_TRUE(output.Complained(FDir.PathOf("Maps")));
    EXPECT_TRUE(output.Complained(FDir.PathOf("data")));
    EXPECT_TRUE(output.Complained(plan[1].From));
    EXPECT_EQ(output.Complaints.back(), "nothing was moved");
    EXPECT_TRUE(output.Denied);
    EXPECT_EQ(faults.Moves, 0);
    lock.reset();
    EXPECT_EQ(Tree(FDir.Path()), Original);
    EXPECT_FALSE(StoreExists(FDir.Path()));
}

TEST_F(SetAsideTest, AFileReplacedSinceTheCheckStays) {
    const auto plan = Plan();
    FDir.RemoveFile("UserMODs/A.h5u");
    FDir.WriteFile("UserMODs/A.h5u", "another file under the same name");
    TCollect output;
    EXPECT_FALSE(SetAside(FDir.Path(), plan, Os, output));
    EXPECT_TRUE(output.Complained("not moved: " + plan[1].From));
    EXPECT_EQ(output.Said.size(), plan.size() - 1);
    EXPECT_EQ(Tree(FDir.Path())["UserMODs/A.h5u"], "another file under the same name");
    TCollect restore;
    EXPECT_TRUE(Restore(FDir.Path(), Os, restore));
    EXPECT_FALSE(StoreExists(FDir.Path()));
}

TEST_F(SetAsideTest, RestoresTheLatestSetFirst) {
    TCollect output;
    auto plan = Plan();
    ASSERT_TRUE(SetAside(FDir.Path(), {plan[0]}, Os, output));
    ASSERT_TRUE(SetAside(FDir.Path(), {plan[1]}, Os, output));
    TCollect first;
    EXPECT_TRUE(Restore(FDir.Path(), Os, first));
    ASSERT_EQ(first.Said.size(), 1u);
    EXPECT_NE(first.Said[0].find(plan[1].Name), std::string::npos);
    EXPECT_TRUE(StoreExists(FDir.Path()));
    ExpectRestored();
}

TEST_F(SetAsideTest, TheRestorePlanNamesTheLastSetsFilesAndMovesNothing) {
    TCollect none;
    ShowRestorePlan(InstallationRootOf(FDir.Path()), Os, lgEnglish, none);
    EXPECT_TRUE(none.Said.empty());
    EXPECT_TRUE(none.Complained("nothing to restore"));
    EXPECT_FALSE(StoreExists(FDir.Path()));

    const auto plan = Plan();
    TCollect output;
    ASSERT_TRUE(SetAside(FDir.Path(), plan, Os, output));
    const auto after = Tree(FDir.Path());
    TCollect shown;
    ShowRestorePlan(InstallationRootOf(FDir.Path()), Os, lgEnglish, shown);
    EXPECT_TRUE(shown.Complaints.empty());
    ASSERT_EQ(shown.Said.size(), plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(shown.Said[i].rfind("would restore: ", 0), 0u) << shown.Said[i];
        EXPECT_NE(shown.Said[i].find(" -> " + plan[i].From), std::string::npos) << shown.Said[i];
    }
    TRestorePreview preview;
    ASSERT_TRUE(PreviewRestore(InstallationRootOf(FDir.Path()), Os, lgEnglish, shown, preview));
    EXPECT_EQ(preview.Set, LastSet(FDir.Path()));
    EXPECT_EQ(preview.Files[1], std::string("UserMODs") + Os.PathDelimiter() + "A.h5u");
    EXPECT_EQ(Tree(FDir.Path()), after);
    EXPECT_TRUE(HasSetAside(InstallationRootOf(FDir.Path()), Os));
    ExpectRestored();
    EXPECT_FALSE(HasSetAside(InstallationRootOf(FDir.Path()), Os));
}

TEST_F(SetAsideTest, AStoreWithOnlyItsLockIsNothingToRestoreAndGoes) {
    FDir.WriteFile(std::string(SetAsideFolderName) + "/lock", "");
    TCollect output;
    EXPECT_FALSE(Restore(FDir.Path(), Os, output));
    EXPECT_TRUE(output.Complained("nothing to restore"));
    EXPECT_FALSE(StoreExists(FDir.Path()));
}

}  // namespace

namespace {

// Nothing reaches the real disk through the in-memory platform: its writing calls refuse.
TEST(MemPlatformWritesTest, EveryWriteIsRefused) {
    TMemPlatform memory;
    const std::string root = memory.PathOf("memory-only-game");
    memory.AddFolder(root);
    TCollect output;
    EXPECT_FALSE(TSetAsideLock::Take(InstallationRootOf(root, memory), memory, lgEnglish, output));
    EXPECT_EQ(memory.RefusedWrites, 1);
    EXPECT_TRUE(output.Complained(SystemErrorText(TStatus(errWriteProtect), memory, lgEnglish)));
    EXPECT_FALSE(fs::exists(Native(root)));
}

}  // namespace
