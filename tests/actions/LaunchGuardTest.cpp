// The launch guard's installation and command: taken from what a launcher hands over.
#include <gtest/gtest.h>

#include "actions/LaunchGuard.h"
#include "tests/support/TempDir.h"

namespace {

class LaunchGuardTest : public ::testing::Test {
  protected:
    TPlatform& Os = TPlatform::Default();
    TTempDir Dir;
};

TEST_F(LaunchGuardTest, TheInstallationIsTheOneOfTheCommandsGameExecutable) {
    const std::string exe = Dir.WriteFile("Games/HoMM5/bin/H5_Game.exe", "game");
    Dir.WriteFile("Other/bin/H5_Game.exe", "another game");
    const std::string root = Dir.PathOf("Games/HoMM5");
    struct TCase {
        const char* Name;
        std::vector<std::string> Command;
        std::string Expected;
    };
    const std::string upper = Dir.WriteFile("Upper/BIN/H5_GAME.EXE", "game");
    const TCase cases[] = {
        {"the executable itself", {exe}, root},
        {"after a runner and its words", {"/usr/bin/proton", "waitforexitandrun", exe}, root},
        {"the first of two", {"wine", exe, Dir.PathOf("Other/bin/H5_Game.exe")}, root},
        {"any letter case", {"wine", upper}, Dir.PathOf("Upper")},
        {"a file that is not there", {"wine", Dir.PathOf("Missing/bin/H5_Game.exe")}, ""},
        {"no bin folder", {Dir.WriteFile("H5_Game.exe", "loose")}, ""},
        {"nothing", {}, ""},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        EXPECT_EQ(InstallationOfCommand(test.Command, Os), test.Expected);
    }
}

TEST_F(LaunchGuardTest, TheGameStartsInItsBinFolder) {
    const std::string root = Dir.Path();
    Dir.WriteFile("bin/H5_Game.exe", "game");
    std::string folder;
    const std::vector<std::string> command = DefaultGameCommand(root, Os, folder);
    EXPECT_EQ(folder, Dir.PathOf("bin"));
    if (Os.IsWindows()) {
        EXPECT_EQ(command, std::vector<std::string>{Dir.PathOf("bin/H5_Game.exe")});
    } else if (!command.empty()) {
        EXPECT_EQ(command.back(), Dir.PathOf("bin/H5_Game.exe"));
        EXPECT_EQ(command.size(), 2u);
    }
}

}  // namespace
