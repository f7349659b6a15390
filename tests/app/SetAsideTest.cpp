// The set-aside engine on real files, through a platform that fails or dies at a chosen step:
// whatever happened, the restore gives back the tree it started from, names and bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/SetAside.h"
#include "platform/InstallationLayout.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A process that dies here: nothing after it runs.
struct TCrash {};

class TFaultPlatform : public TPlatformWrapper {
  public:
    TFaultPlatform() : TPlatformWrapper(TPlatform::Default()) {}

    int FailMoveAt = 0;
    int CrashAfterMoveAt = 0;
    int FailAppendAt = 0;
    int CrashAfterAppendAt = 0;
    std::string DenyFolder;
    int Moves = 0;
    int Appends = 0;

    TStatus MoveFileNoReplace(const std::string& from, const std::string& to) override {
        if (++Moves == FailMoveAt) return TStatus(errSharingViolation);
        const TStatus status = Target().MoveFileNoReplace(from, to);
        if (Moves == CrashAfterMoveAt) throw TCrash();
        return status;
    }
    TStatus ProbeFolderWritable(const std::string& folder) override {
        if (folder == DenyFolder) return TStatus(errAccessDenied);
        return Target().ProbeFolderWritable(folder);
    }
    TResult<std::unique_ptr<TJournalWriter>> OpenJournal(const std::string& path) override {
        auto journal = Target().OpenJournal(path);
        if (!journal.IsOk()) return journal;
        return std::unique_ptr<TJournalWriter>(
            std::make_unique<TFaultJournal>(*this, std::move(journal.Value())));
    }

  private:
    class TFaultJournal : public TJournalWriter {
      public:
        TFaultJournal(TFaultPlatform& owner, std::unique_ptr<TJournalWriter> target)
            : FOwner(owner), FTarget(std::move(target)) {}
        TStatus AppendLine(std::string_view line) override {
            if (++FOwner.Appends == FOwner.FailAppendAt) return TStatus(112);
            const TStatus status = FTarget->AppendLine(line);
            if (FOwner.Appends == FOwner.CrashAfterAppendAt) throw TCrash();
            return status;
        }

      private:
        TFaultPlatform& FOwner;
        std::unique_ptr<TJournalWriter> FTarget;
    };
};

class TCollect : public TSetAsideOutput {
  public:
    void Say(const std::string& line) override { Said.push_back(line); }
    void Complain(const std::string& line) override { Complaints.push_back(line); }
    void AccessDenied() override { Denied = true; }
    std::vector<std::string> Said;
    std::vector<std::string> Complaints;
    bool Denied = false;
};

fs::path Native(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Every file under root but the store, by relative name, with its bytes.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(Native(root))) {
        const std::u8string relative = fs::relative(entry.path(), Native(root)).generic_u8string();
        const std::string name(relative.begin(), relative.end());
        if (name.rfind(std::string(SetAsideFolderName), 0) == 0) continue;
        if (entry.is_directory()) {
            tree[name + "/"] = "";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return tree;
}

bool StoreExists(const std::string& root) {
    return fs::exists(Native(root) / Native(std::string(SetAsideFolderName)));
}

class SetAsideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FDir.WriteFile("data/data.pak", "official");
        FDir.WriteFile("data/texts.pak", "official texts");
        FDir.WriteFile("data/Mod.pak", "mod in data");
        FDir.WriteFile("UserMODs/RoT_MOD.h5u", "rot");
        FDir.WriteFile("UserMODs/A.h5u", "a");
        FDir.WriteFile("UserMODs/Ваш мод.h5u", "cyrillic");
        FDir.WriteFile("UserMODs/模组.h5u", "cjk");
        FDir.WriteFile("UserMODs/Old/inner.h5u", "inner");
        FDir.WriteFile("Maps/Realm_of_Tirash.h5m", "map");
        FDir.WriteFile("Maps/Big.h5m", "map mod");
        FDir.WriteFile("UserCampaigns/C.h5c", "campaign");
        FDir.WriteFile("bin/Outside.pak", "outside");
        Report.Root = FDir.Path();
        auto add = [&](std::string_view folder, const std::string& name, TClosingCode code) {
            Report.ClosingList.push_back(
                {InstallationFolder(Os, FDir.Path(), folder) + Os.PathDelimiter() + name, code});
        };
        add(DataFolder, "data.pak", ccOffending);
        add(DataFolder, "texts.pak", ccDamagedOfficial);
        add(DataFolder, "Mod.pak", ccOffending);
        add(UserModsFolder, "RoT_MOD.h5u", ccOffending);
        add(UserModsFolder, "A.h5u", ccOffending);
        add(UserModsFolder, "Ваш мод.h5u", ccOffending);
        add(UserModsFolder, "模组.h5u", ccOffending);
        add(UserModsFolder, std::string("Old") + Os.PathDelimiter() + "inner.h5u", ccOffending);
        add(UserModsFolder, "Old", ccOffending);
        add(MapsFolder, "Big.h5m", ccOffending);
        add(UserCampaignsFolder, "C.h5c", ccUnlisted);
        add(BinFolder, "Outside.pak", ccOffending);
        Original = Tree(FDir.Path());
    }

    std::vector<TSetAsideFile> Plan() { return PlanSetAside(Report, Os); }

    // The restore, with the real platform, leaves the original tree and no store.
    void ExpectRestored() {
        TCollect output;
        RestoreLastSet(FDir.Path(), TPlatform::Default(), lgEnglish, output);
        EXPECT_EQ(Tree(FDir.Path()), Original);
        EXPECT_FALSE(StoreExists(FDir.Path()));
    }

    TPlatform& Os = TPlatform::Default();
    TTempDir FDir;
    TRunReport Report;
    std::map<std::string, std::string> Original;
};

TEST_F(SetAsideTest, PlansOnlyOffendingArchivesDirectlyInScannedFolders) {
    std::vector<std::string> names;
    for (const TSetAsideFile& file : Plan()) names.push_back(file.Folder + "|" + file.Name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"data|Mod.pak", "UserMODs|A.h5u", "UserMODs|Ваш мод.h5u",
                                        "UserMODs|模组.h5u", "Maps|Big.h5m"}));
}

TEST_F(SetAsideTest, SetsAsideAndRestoresTheTree) {
    TCollect output;
    ASSERT_TRUE(SetAsideFiles(FDir.Path(), Plan(), Os, lgEnglish, output));
    EXPECT_EQ(output.Said.size(), 5u);
    EXPECT_TRUE(output.Complaints.empty());
    auto after = Tree(FDir.Path());
    EXPECT_EQ(after.count("UserMODs/A.h5u"), 0u);
    EXPECT_EQ(after.count("data/data.pak"), 1u);
    EXPECT_EQ(after.count("UserMODs/RoT_MOD.h5u"), 1u);
    EXPECT_EQ(after.count("UserMODs/Old/inner.h5u"), 1u);
    ExpectRestored();
}

TEST_F(SetAsideTest, EachFailingMoveStopsAndRestores) {
    const size_t count = Plan().size();
    for (size_t n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        TFaultPlatform faults;
        faults.FailMoveAt = static_cast<int>(n);
        TCollect output;
        EXPECT_FALSE(SetAsideFiles(FDir.Path(), Plan(), faults, lgEnglish, output));
        EXPECT_EQ(output.Said.size(), n - 1);
        ASSERT_EQ(output.Complaints.size(), 1u);
        EXPECT_NE(output.Complaints[0].find("cannot move "), std::string::npos);
        ExpectRestored();
    }
}

TEST_F(SetAsideTest, EachFailingJournalWriteStopsAndRestores) {
    const size_t count = Plan().size() * 2;
    for (size_t n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        TFaultPlatform faults;
        faults.FailAppendAt = static_cast<int>(n);
        TCollect output;
        EXPECT_FALSE(SetAsideFiles(FDir.Path(), Plan(), faults, lgEnglish, output));
        EXPECT_EQ(output.Complaints.size(), 1u);
        ExpectRestored();
    }
}

TEST_F(SetAsideTest, DyingAtEveryStepLeavesWhatTheRestoreMends) {
    const size_t count = Plan().size();
    for (size_t n = 1; n <= count * 2; ++n) {
        for (bool afterMove : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (afterMove ? " after move" : " after journal"));
            if (afterMove && n > count) continue;
            TFaultPlatform faults;
            (afterMove ? faults.CrashAfterMoveAt : faults.CrashAfterAppendAt) = static_cast<int>(n);
            TCollect output;
            EXPECT_THROW(SetAsideFiles(FDir.Path(), Plan(), faults, lgEnglish, output), TCrash);
            ExpectRestored();
        }
    }
}

TEST_F(SetAsideTest, AFilePutBackIsNeverOverwritten) {
    TCollect output;
    ASSERT_TRUE(SetAsideFiles(FDir.Path(), Plan(), Os, lgEnglish, output));
    FDir.WriteFile("UserMODs/A.h5u", "the player's new copy");
    TCollect restore;
    EXPECT_FALSE(RestoreLastSet(FDir.Path(), Os, lgEnglish, restore));
    ASSERT_EQ(restore.Complaints.size(), 1u);
    EXPECT_NE(restore.Complaints[0].find("A.h5u"), std::string::npos);
    auto tree = Tree(FDir.Path());
    EXPECT_EQ(tree["UserMODs/A.h5u"], "the player's new copy");
    EXPECT_EQ(tree["UserMODs/模组.h5u"], "cjk");
    EXPECT_TRUE(StoreExists(FDir.Path()));
    FDir.RemoveFile("UserMODs/A.h5u");
    ExpectRestored();
}

TEST_F(SetAsideTest, ATakenLockMovesNothing) {
    ASSERT_TRUE(Os.CreateFolder(SetAsideStore(FDir.Path(), Os)).IsOk());
    {
        auto held = Os.LockFile(SetAsideStore(FDir.Path(), Os) + Os.PathDelimiter() +
                                std::string(SetLockName));
        ASSERT_TRUE(held.IsOk());
        TCollect output;
        EXPECT_FALSE(SetAsideFiles(FDir.Path(), Plan(), Os, lgEnglish, output));
        ASSERT_EQ(output.Complaints.size(), 1u);
        EXPECT_NE(output.Complaints[0].find("another rot-check"), std::string::npos);
        EXPECT_EQ(Tree(FDir.Path()), Original);
    }
    TCollect output;
    ASSERT_TRUE(SetAsideFiles(FDir.Path(), Plan(), Os, lgEnglish, output));
    auto held =
        Os.LockFile(SetAsideStore(FDir.Path(), Os) + Os.PathDelimiter() + std::string(SetLockName));
    ASSERT_TRUE(held.IsOk());
    TCollect restore;
    EXPECT_FALSE(RestoreLastSet(FDir.Path(), Os, lgEnglish, restore));
    EXPECT_NE(Tree(FDir.Path()), Original);
    held.Value().reset();
    ExpectRestored();
}

TEST_F(SetAsideTest, AnUnwritableFolderMovesNothingAndCreatesNothing) {
    TFaultPlatform faults;
    faults.DenyFolder = InstallationFolder(Os, FDir.Path(), MapsFolder);
    TCollect output;
    EXPECT_FALSE(SetAsideFiles(FDir.Path(), Plan(), faults, lgEnglish, output));
    ASSERT_EQ(output.Complaints.size(), 1u);
    EXPECT_NE(output.Complaints[0].find("cannot write to "), std::string::npos);
    EXPECT_TRUE(output.Denied);
    EXPECT_EQ(Tree(FDir.Path()), Original);
    EXPECT_FALSE(StoreExists(FDir.Path()));
}

TEST_F(SetAsideTest, AFailureOtherThanDeniedAccessIsNotCalledDenied) {
    TFaultPlatform faults;
    faults.FailMoveAt = 1;
    TCollect output;
    EXPECT_FALSE(SetAsideFiles(FDir.Path(), Plan(), faults, lgEnglish, output));
    EXPECT_FALSE(output.Denied);
    ExpectRestored();
}

TEST_F(SetAsideTest, HasSetAsideOnlyWhileASetIsThere) {
    EXPECT_FALSE(HasSetAside(FDir.Path(), Os));
    EXPECT_FALSE(HasSetAside("", Os));
    EXPECT_FALSE(StoreExists(FDir.Path()));
    TCollect output;
    ASSERT_TRUE(SetAsideFiles(FDir.Path(), Plan(), Os, lgEnglish, output));
    EXPECT_TRUE(HasSetAside(FDir.Path(), Os));
    ExpectRestored();
    EXPECT_FALSE(HasSetAside(FDir.Path(), Os));
}

TEST_F(SetAsideTest, TheRestorePlanNamesTheLastSetsFilesAndMovesNothing) {
    TCollect none;
    ShowRestorePlan(FDir.Path(), Os, lgEnglish, none);
    EXPECT_TRUE(none.Said.empty());
    ASSERT_EQ(none.Complaints.size(), 1u);
    EXPECT_NE(none.Complaints[0].find("nothing to restore"), std::string::npos);
    EXPECT_FALSE(StoreExists(FDir.Path()));

    const auto plan = Plan();
    TCollect output;
    ASSERT_TRUE(SetAsideFiles(FDir.Path(), plan, Os, lgEnglish, output));
    const auto after = Tree(FDir.Path());
    TCollect shown;
    ShowRestorePlan(FDir.Path(), Os, lgEnglish, shown);
    EXPECT_TRUE(shown.Complaints.empty());
    ASSERT_EQ(shown.Said.size(), plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(shown.Said[i].rfind("would restore: ", 0), 0u) << shown.Said[i];
        EXPECT_NE(shown.Said[i].find(" -> " + plan[i].From), std::string::npos) << shown.Said[i];
    }
    EXPECT_EQ(Tree(FDir.Path()), after);
    ExpectRestored();
}

TEST_F(SetAsideTest, NoSetIsNothingToRestoreAndWritesNothing) {
    TCollect output;
    EXPECT_FALSE(RestoreLastSet(FDir.Path(), Os, lgEnglish, output));
    EXPECT_EQ(output.Complaints.size(), 1u);
    EXPECT_FALSE(StoreExists(FDir.Path()));
}

TEST_F(SetAsideTest, RestoresTheLatestSetFirst) {
    TCollect output;
    auto plan = Plan();
    ASSERT_TRUE(SetAsideFiles(FDir.Path(), {plan[0]}, Os, lgEnglish, output));
    ASSERT_TRUE(SetAsideFiles(FDir.Path(), {plan[1]}, Os, lgEnglish, output));
    TCollect first;
    EXPECT_TRUE(RestoreLastSet(FDir.Path(), Os, lgEnglish, first));
    ASSERT_EQ(first.Said.size(), 1u);
    EXPECT_NE(first.Said[0].find(plan[1].Name), std::string::npos);
    EXPECT_TRUE(StoreExists(FDir.Path()));
    ExpectRestored();
}

TEST(SetAsideJournalTest, FieldsSurviveTabsBreaksAndPercents) {
    const std::string name = "a\tb\nc\rd%e 100%25";
    EXPECT_EQ(EscapeJournalField(name).find_first_of("\t\n\r"), std::string::npos);
    EXPECT_EQ(UnescapeJournalField(EscapeJournalField(name)), name);
    EXPECT_EQ(EscapeJournalField("C:\\Games\\UserMODs\\Мод.h5u"), "C:\\Games\\UserMODs\\Мод.h5u");
}

}  // namespace
