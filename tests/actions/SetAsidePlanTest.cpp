// Which files of a check's closing list a set-aside run moves: offending archives directly in a
// scanned folder, never the game's own files, a folder or an archive in a subfolder.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "actions/SetAsidePlan.h"
#include "game/InstallationLayout.h"
#include "tests/support/BuildKind.h"
#include "tests/support/InstallationRootOf.h"
#include "tests/support/TempDir.h"

namespace {

class SetAsidePlanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* file :
             {"data/data.pak", "data/texts.pak", "data/Mod.pak", "UserMODs/RoT_MOD.h5u",
              "UserMODs/A.h5u", "UserMODs/Ваш мод.h5u", "UserMODs/模组.h5u",
              "UserMODs/Old/inner.h5u", "Maps/Realm_of_Tirash.h5m", "Maps/Big.h5m",
              "UserCampaigns/C.h5c", "bin/Outside.pak"}) {
            Dir.WriteFile(file, file);
        }
        Report.Root = InstallationRootOf(Dir.Path());
        Add(DataFolder, "data.pak", ccOffending);
        Add(DataFolder, "texts.pak", ccDamagedOfficial);
        Add(DataFolder, "Mod.pak", ccOffending);
        Add(UserModsFolder, "RoT_MOD.h5u", ccOffending);
        Add(UserModsFolder, "A.h5u", ccOffending);
        Add(UserModsFolder, "Ваш мод.h5u", ccOffending);
        Add(UserModsFolder, "模组.h5u", ccOffending);
        Add(UserModsFolder, std::string("Old") + Os.PathDelimiter() + "inner.h5u", ccOffending);
        Add(UserModsFolder, "Old", ccOffending);
        Add(MapsFolder, "Big.h5m", ccOffending);
        Add(UserCampaignsFolder, "C.h5c", ccUnlisted);
        Add(BinFolder, "Outside.pak", ccOffending);
    }
    void Add(std::string_view folder, const std::string& name, TClosingCode code) {
        Report.ClosingList.push_back(
            {Os.AppendName(InstallationFolder(Os, Dir.Path(), folder), name), code});
    }
    std::vector<std::string> Planned() {
        std::vector<std::string> names;
        for (const TSetAsideFile& file : PlanSetAside(Report, Os)) {
            names.push_back(file.Folder + "|" + file.Name);
            EXPECT_EQ(file.From,
                      Os.AppendName(InstallationFolder(Os, Dir.Path(), file.Folder), file.Name));
        }
        return names;
    }

    TPlatform& Os = TPlatform::Default();
    TTempDir Dir;
    TRunReport Report;
};

TEST_F(SetAsidePlanTest, OnlyOffendingArchivesDirectlyInScannedFolders) {
    EXPECT_EQ(Planned(),
              (std::vector<std::string>{"data|Mod.pak", "UserMODs|A.h5u", "UserMODs|Ваш мод.h5u",
                                        "UserMODs|模组.h5u", "Maps|Big.h5m"}));
}

// The scan judges a name that differs from the game's own file in case alone, and the plan
// agrees: the twin may move, the file the check resolved never does.
TEST_F(SetAsidePlanTest, ACaseTwinOfTheGamesOwnFileMayMove_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "Windows holds one of two names that differ in case";
    for (const auto& [folder, name] :
         {std::pair{DataFolder, "Data.pak"}, std::pair{UserModsFolder, "rot_mod.h5u"}}) {
        Dir.WriteFile(std::string(folder) + "/" + name, "twin");
        Add(folder, name, ccOffending);
    }
    EXPECT_EQ(Planned(),
              (std::vector<std::string>{"data|Mod.pak", "UserMODs|A.h5u", "UserMODs|Ваш мод.h5u",
                                        "UserMODs|模组.h5u", "Maps|Big.h5m", "data|Data.pak",
                                        "UserMODs|rot_mod.h5u"}));
}

}  // namespace
