// The launch guard's installation and command: taken from what a launcher hands over.
#include <gtest/gtest.h>

#include <filesystem>

#include "actions/LaunchGuard.h"
#include "actions/RunTexts.h"
#include "fixtures/DemoInstallation.h"
#include "tests/support/InstallationRootOf.h"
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

// Starts nothing: records what would start, and finds any program in Found ("" finds none).
class TRecordedStarts : public TPlatformWrapper {
  public:
    using TPlatformWrapper::TPlatformWrapper;
    TStatus StartProgram(const std::vector<std::string>& command, const std::string& folder,
                         const TEnvironmentAdditions& extra) override {
        Started.push_back(command);
        Folders.push_back(folder);
        Environments.push_back(extra);
        return TStatus();
    }
    std::string FindOnPath(const std::string& program) override {
        return Found.empty() ? Found : Found + program;
    }
    std::string Found = "/usr/bin/";
    std::vector<std::vector<std::string>> Started;
    std::vector<std::string> Folders;
    std::vector<TEnvironmentAdditions> Environments;
};

// Under Wine the game lies in a prefix and wine runs it there; where no wine is found nothing
// would start. Either way the game starts in its bin folder.
TEST_F(LaunchGuardTest, TheGameStartsInItsBinFolder) {
    for (const char* found : {"/usr/bin/", ""}) {
        SCOPED_TRACE(found);
        TTempDir dir;
        std::string root = dir.Path();
        if (!Os.IsWindows()) {
            dir.WriteFile("pfx/system.reg", "WINE REGISTRY Version 2\n");
            dir.WriteFile("pfx/user.reg", "WINE REGISTRY Version 2\n");
            root = dir.MakeFolder("pfx/drive_c/HoMM5");
        }
        const std::string exe = dir.WriteFile(
            (Os.IsWindows() ? std::string() : "pfx/drive_c/HoMM5/") + "bin/H5_Game.exe", "game");
        TRecordedStarts platform(Os);
        platform.Found = found;
        std::string folder;
        const std::vector<std::string> command =
            DefaultGameCommand(InstallationRootOf(root), platform, folder);
        EXPECT_EQ(folder, Os.AppendName(root, "bin"));
        if (Os.IsWindows()) {
            EXPECT_EQ(command, std::vector<std::string>{exe});
        } else if (*found) {
            EXPECT_EQ(command, (std::vector<std::string>{"/usr/bin/wine", exe}));
        } else {
            EXPECT_TRUE(command.empty()) << command.size();
        }
    }
}

// The window's guard: the game starts, without waiting, only after a check that passed.
TEST_F(LaunchGuardTest, TheGameStartsOnlyAfterACheckThatPassed) {
    struct {
        const char* Name;
        TDemoLayout Layout;
        bool CutRoTFile;  // RoT's mod file cut to its first 100 bytes
        bool Passes;
    } const cases[] = {
        {"clean", dlClean, false, true},
        {"offending", dlMixed, false, false},
        {"RoT's file damaged", dlClean, true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        TTempDir dir;
        TDemoOptions options;
        options.Layout = row.Layout;
        // Under Wine the game lies in a prefix, where it runs.
        const std::string at = Os.IsWindows() ? "" : "pfx/drive_c/HoMM5/";
        if (!Os.IsWindows()) {
            dir.WriteFile("pfx/system.reg", "WINE REGISTRY Version 2\n");
            dir.WriteFile("pfx/user.reg", "WINE REGISTRY Version 2\n");
        }
        const std::string root = Os.IsWindows() ? dir.Path() : dir.MakeFolder("pfx/drive_c/HoMM5");
        WriteDemoInstallation(root, options);
        if (row.CutRoTFile) {
            std::filesystem::resize_file(dir.PathOf(at + "UserMODs/RoT_MOD.h5u"), 100);
        }
        TRecordedStarts platform(Os);
        TSilentOutput output;
        TCheckRun run(output, platform);
        const TGameStart start = CheckThenStartGame(run, InstallationRootOf(root), platform);
        EXPECT_EQ(start.CheckPassed, row.Passes);
        EXPECT_EQ(run.Report().Success, row.Passes);
        if (!row.Passes) {
            EXPECT_TRUE(platform.Started.empty());
            continue;
        }
        ASSERT_EQ(platform.Started.size(), 1u);
        EXPECT_TRUE(start.Started.IsOk());
        EXPECT_EQ(platform.Started[0], start.Command);
        EXPECT_EQ(platform.Started[0].back(), dir.PathOf(at + "bin/H5_Game.exe"));
        EXPECT_EQ(platform.Folders[0], dir.PathOf(at + "bin"));
        const TEnvironmentAdditions prefix = {{"WINEPREFIX", Os.RealPath(dir.PathOf("pfx"))}};
        EXPECT_EQ(platform.Environments[0], Os.IsWindows() ? TEnvironmentAdditions() : prefix);
    }
}

// Keeps nothing and tells nobody: no report folder, no notifier, no window started.
class TQuietGuardPlatform : public TRecordedStarts {
  public:
    using TRecordedStarts::TRecordedStarts;
    std::string EnvironmentVariable(const std::string&) override { return std::string(); }
    std::string HomeFolder() override { return std::string(); }
};

class TRemarks : public TActionOutput {
  public:
    void AppendLine(const std::string& line) override { Lines.push_back(line); }
    void Remark(const std::string& text) override { Remarked += text; }
    std::vector<std::string> Lines;
    std::string Remarked;
};

// A failed check never starts the game; what is remarked is each verdict and the run's last
// word with the closing list, or the whole log of a run that stopped before it judged anything.
TEST_F(LaunchGuardTest, AFailedCheckRemarksWhyAndStartsNothing) {
    TDemoOptions options;
    options.Layout = dlSmall;
    WriteDemoInstallation(Dir.Path(), options);
    const std::string empty = Dir.MakeFolder("Empty");
    const auto under = [&](const std::string& relative) { return Dir.PathOf(relative); };
    const std::string offending = under("data/Mod.pak");
    const std::string folder = under("Maps/Text") + Os.PathDelimiter();
    struct TCase {
        const char* Name;
        std::string Root;
        bool WholeLog;
        std::string Expected;
    };
    const TCase cases[] = {
        {"verdicts and the closing list", Dir.Path(), false,
         "[!!!]  " + offending + "\n[???]  " + under("UserMODs/Clean.h5u") + "\n[!!!]  " + folder +
             "\n[???]  " + under("UserCampaigns/Campaign.h5c") + "\n" +
             RunTexts::FinishedWithErrorsBecauseOf.English + "\n   " + offending + "\n"},
        {"stopped at a gate", empty, true, ""},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TQuietGuardPlatform platform(Os);
        platform.Found = "";
        TRemarks output;
        EXPECT_EQ(RunLaunchGuard(InstallationRootOf(test.Root), {"game"}, "", platform, lgEnglish,
                                 output),
                  TGuardOutcome::goCheckFailed);
        EXPECT_TRUE(platform.Started.empty());
        std::string expected = test.Expected;
        if (test.WholeLog) {
            TRemarks log;
            TCheckRun run(log, Os, lgEnglish);
            run.RunCheck(InstallationRootOf(test.Root));
            for (const std::string& line : log.Lines) expected += line + "\n";
        }
        EXPECT_EQ(output.Remarked, expected);
    }
}

}  // namespace
