// The game a launch command starts, in the forms launchers write it, and the game started where it
// lives when no command is given: prefixes, links and a Steam library laid out on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "actions/GameCommand.h"
#include "probe/CommandGame.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The real system with the environment, home folder and PATH of the test.
class TTestPlatform : public TPlatformWrapper {
  public:
    using TPlatformWrapper::TPlatformWrapper;
    // Only WINEPREFIX is answered from the test, so a value set on the machine running the tests
    // cannot reach a case. Every other name goes to the wrapped platform.
    std::string EnvironmentVariable(const std::string& name) override {
        return name == "WINEPREFIX" ? WinePrefix : Target().EnvironmentVariable(name);
    }
    std::string HomeFolder() override { return Home; }
    std::string FindOnPath(const std::string& program) override {
        return OnPath.count(program) != 0 ? "/stand-in/" + program : std::string();
    }
    std::string WinePrefix;
    std::string Home;
    std::set<std::string> OnPath = {"wine", "steam"};
};

class GameCommandTest : public testing::Test {
  protected:
    void SetUp() override {
        // The links and the Linux layout are not built on Windows, where Prefix, Game, Root and
        // SteamGame stay empty. The Windows test writes its own files.
        if (IsWindowsBuild) return;
        Os.Home = Dir.MakeFolder("home");
        // This has to come before the d: link below, which needs the dosdevices folder to exist
        // already.
        Prefix = MakePrefix("home/Games/heroes-v");
        Game = Dir.WriteFile("home/Games/heroes-v/drive_c/Games/HoMM5 RoT/bin/H5_Game.exe", "g");
        // Expected roots are compared as exact text, so this one is resolved to its real path with
        // no links left in it.
        Root = Real("home/Games/heroes-v/drive_c/Games/HoMM5 RoT");
        Dir.WriteFile("home/Other/bin/H5_Game.exe", "another");
        Dir.WriteFile("home/loose/H5_Game.exe", "loose");
        Dir.WriteFile("home/Mounted/HoMM5/bin/H5_Game.exe", "on drive d");
        // Drive d: leads out of the prefix to home/Mounted. A game there is tied to the prefix by
        // this link alone, not by its own path.
        fs::create_directory_symlink(Dir.PathOf("home/Mounted"),
                                     Dir.PathOf("home/Games/heroes-v/dosdevices/d:"));
        // Two kinds of link are laid out: this one stands for the whole game folder, so
        // bin/H5_Game.exe can still be read below it, while play.exe links to the program alone
        // and has no bin folder around it.
        fs::create_directory_symlink(Root, Dir.PathOf("home/h5"));
        fs::create_symlink(Game, Dir.PathOf("home/play.exe"));
        SteamGame = Dir.WriteFile("home/lib/steamapps/common/HoMM5/bin/H5_Game.exe", "steam");
        // The manifest ties the folder name HoMM5 to id 15170, which the Steam launch expects in
        // its address. The library lib2 has the same folder but no manifest, so no id can be read
        // there.
        Dir.WriteFile(
            "home/lib/steamapps/appmanifest_15170.acf",
            "\"AppState\"\n{\n\t\"appid\"\t\t\"15170\"\n\t\"installdir\"\t\t\"HoMM5\"\n}\n");
        Dir.WriteFile("home/lib2/steamapps/common/HoMM5/bin/H5_Game.exe", "no manifest");
        Dir.WriteFile("home/run.sh", "#!/bin/sh\n");
    }

    // A prefix as Wine makes one: its registry files and the drives c: and z:.
    std::string MakePrefix(const std::string& relative) {
        Dir.WriteFile(relative + "/system.reg", "WINE REGISTRY Version 2\n");
        Dir.WriteFile(relative + "/user.reg", "WINE REGISTRY Version 2\n");
        Dir.MakeFolder(relative + "/drive_c");
        Dir.MakeFolder(relative + "/dosdevices");
        // The target is relative to dosdevices, so "../drive_c" is the drive_c folder beside it.
        fs::create_directory_symlink("../drive_c", Dir.PathOf(relative + "/dosdevices/c:"));
        fs::create_directory_symlink("/", Dir.PathOf(relative + "/dosdevices/z:"));
        return Real(relative);
    }

    // Asks the default platform directly, not Os, so expected paths do not depend on what a test
    // sets there.
    std::string Real(const std::string& relative) {
        return TPlatform::Default().RealPath(Dir.PathOf(relative));
    }

    TTempDir Dir;
    TTestPlatform Os{TPlatform::Default()};
    std::string Prefix, Game, Root, SteamGame;
};

// Changes only the separators and leaves the drive letter to the caller: "Z:" + Windows("/tmp/a")
// gives "Z:\tmp\a".
std::string Windows(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

TEST_F(GameCommandTest, TheInstallationIsTheOneTheCommandStarts_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "Linux paths and Wine prefixes";
    using F = TGameArgumentFault;
    const std::string bin = Dir.PathOf("home/Games/heroes-v/drive_c/Games/HoMM5 RoT/bin");
    const std::string env = "WINEPREFIX=" + Prefix;
    struct TCase {
        const char* Name;
        std::vector<std::string> Command;
        std::string WinePrefix;  // in the environment
        std::string Working;
        std::string Root;  // expected; empty with a fault or no game named
        // Stays true with a fault: the command does name a game, but the name leads to no usable
        // installation. It is false only when no word names one, as with run.sh.
        bool Named;
        F Fault;
    };
    // Every part below drive_c differs in case from the disk, yet the expected root has the
    // spelling on disk.
    const std::string lower =
        Dir.PathOf("home/Games/heroes-v/drive_c/games/homm5 rot/BIN/h5_game.EXE");
    // The faults part by how far a name gets. Q: has no link in dosdevices, so it is gfNoDrive;
    // C:\Games\Missing has its drive but no file, so it is gfMissing; home/loose/H5_Game.exe
    // exists but its folder is not bin, so it is gfNotInBin. A folder link stays in the expected
    // root, while play.exe is followed to its target.
    const TCase cases[] = {
        {"a Linux path", {"wine", Game}, "", "", Root, true, F::gfNone},
        {"another letter case", {"wine", lower}, "", "", Root, true, F::gfNone},
        {"through a folder link",
         {"wine", Dir.PathOf("home/h5/bin/H5_Game.exe")},
         "",
         "",
         Dir.PathOf("home/h5"),
         true,
         F::gfNone},
        {"a link of another name",
         {"wine", Dir.PathOf("home/play.exe")},
         "",
         "",
         Root,
         true,
         F::gfNone},
        {"C:\\ with $WINEPREFIX",
         {"wine", "C:\\Games\\HoMM5 RoT\\bin\\H5_Game.exe"},
         Prefix,
         "",
         Root,
         true,
         F::gfNone},
        {"c:/ in other case",
         {"wine", "c:/games/homm5 rot/bin/h5_game.exe"},
         Prefix,
         "",
         Root,
         true,
         F::gfNone},
        {"Z:\\ through the root drive",
         {"wine", "Z:" + Windows(Game)},
         Prefix,
         "",
         Root,
         true,
         F::gfNone},
        {"env WINEPREFIX=... wine C:\\...",
         {"env", env, "WINEDEBUG=-all", "wine", "C:\\Games\\HoMM5 RoT\\bin\\H5_Game.exe"},
         "",
         "",
         Root,
         true,
         F::gfNone},
        {"C:\\ run in a folder of the prefix",
         {"wine", "C:\\Games\\HoMM5 RoT\\bin\\H5_Game.exe"},
         "",
         bin,
         Root,
         true,
         F::gfNone},
        {"a bare name in bin", {"wine", "H5_Game.exe"}, "", bin, Root, true, F::gfNone},
        {"a bare name in other case", {"wine", "h5_game.exe"}, "", bin, Root, true, F::gfNone},
        {"a Proton chain",
         {"/steam/ubuntu12_32/reaper", "SteamLaunch", "AppId=15170", "--",
          "/steam/common/Proton 8.0/proton", "waitforexitandrun", SteamGame},
         "",
         "",
         Real("home/lib/steamapps/common/HoMM5"),
         true,
         F::gfNone},
        {"a script naming no game",
         {Dir.PathOf("home/run.sh"), "--fullscreen"},
         "",
         "",
         "",
         false,
         F::gfNone},
        {"C:\\ to nothing",
         {"wine", "C:\\Games\\Missing\\bin\\H5_Game.exe"},
         Prefix,
         "",
         "",
         true,
         F::gfMissing},
        {"a drive the prefix lacks",
         {"wine", "Q:\\bin\\H5_Game.exe"},
         Prefix,
         "",
         "",
         true,
         F::gfNoDrive},
        {"C:\\ with no prefix at all",
         {"wine", "C:\\HoMM5\\bin\\H5_Game.exe"},
         "",
         "",
         "",
         true,
         F::gfNoDrive},
        {"a Linux path to nothing",
         {"wine", Dir.PathOf("home/none/bin/H5_Game.exe")},
         "",
         "",
         "",
         true,
         F::gfMissing},
        {"not in a bin folder",
         {"wine", Dir.PathOf("home/loose/H5_Game.exe")},
         "",
         "",
         "",
         true,
         F::gfNotInBin},
        {"a bare name, no such file here",
         {"wine", "H5_Game.exe"},
         "",
         Dir.Path(),
         "",
         true,
         F::gfMissing},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        Os.WinePrefix = test.WinePrefix;
        const TCommandGame game = FindGameOfCommand(Os, test.Command, test.Working);
        EXPECT_EQ(game.Root, test.Root);
        EXPECT_EQ(game.Named, test.Named);
        EXPECT_EQ(game.Fault, test.Fault);
        // Argument is an index into the command and is read only when a game was named. In the
        // Proton chain it must be 6, the last word, past the launcher's own words.
        if (test.Named) {
            EXPECT_EQ(test.Command[game.Argument].back(), test.Command.back().back());
            // Asked for cases without a fault too: the text must quote the argument exactly as the
            // command wrote it, not the path it resolved to.
            const std::string refusal = GameArgumentRefusal(game, test.Command, lgEnglish);
            EXPECT_NE(refusal.find(test.Command[game.Argument]), std::string::npos) << refusal;
        }
    }
}

TEST_F(GameCommandTest, WithoutACommandTheGameStartsWhereItLives_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "Wine prefixes and Steam";
    struct TCase {
        const char* Name;
        std::string Root;
        // The prefix handed in along with the game. It decides the launch of home/Other, which
        // lies in no prefix: with it Wine starts the game, without it the launch is refused.
        std::string FoundPrefix;
        std::set<std::string> OnPath;
        std::vector<std::string> Command;  // expected; empty: refused
        std::string WinePrefix;            // expected
        // Empty for a launch that succeeds. Searching for an empty string always matches, so the
        // check of Refusal.empty() is what proves there was no refusal.
        const char* Said;                  // in the refusal
    };
    const std::string exe = "/bin/H5_Game.exe";
    const std::string mounted = Dir.PathOf("home/Mounted/HoMM5");
    const std::string other = Dir.PathOf("home/Other");
    const TCase cases[] = {
        {"in a Lutris prefix", Root, "", {"wine"}, {"/stand-in/wine", Root + exe}, Prefix, ""},
        {"on a drive of a prefix",
         mounted,
         "",
         {"wine"},
         {"/stand-in/wine", mounted + exe},
         Prefix,
         ""},
        {"where the search found it",
         other,
         Prefix,
         {"wine"},
         {"/stand-in/wine", other + exe},
         Prefix,
         ""},
        {"in no prefix", other, "", {"wine"}, {}, "", "give the command"},
        {"no wine", Root, "", {}, {}, "", "wine is not on the PATH"},
        {"a Steam game",
         Dir.PathOf("home/lib/steamapps/common/HoMM5"),
         "",
         {"steam"},
         {"/stand-in/steam", "steam://rungameid/15170"},
         "",
         ""},
        {"a Steam game without its manifest",
         Dir.PathOf("home/lib2/steamapps/common/HoMM5"),
         "",
         {"steam"},
         {},
         "",
         "rot-check --play -- %command%"},
        {"no steam",
         Dir.PathOf("home/lib/steamapps/common/HoMM5"),
         "",
         {},
         {},
         "",
         "steam is not on the PATH"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // Replaces the default of wine and steam, so each case has only the programs it lists; an
        // empty set means neither is found.
        Os.OnPath = test.OnPath;
        const TGameLaunch launch = DefaultGameLaunch(test.Root, test.FoundPrefix, Os, lgEnglish);
        EXPECT_EQ(launch.Command, test.Command);
        // With no prefix expected, the launch must add nothing to the environment, not a
        // WINEPREFIX with an empty value.
        const TEnvironmentAdditions environment =
            test.WinePrefix.empty() ? TEnvironmentAdditions()
                                    : TEnvironmentAdditions{{"WINEPREFIX", test.WinePrefix}};
        EXPECT_EQ(launch.Environment, environment);
        EXPECT_NE(launch.Refusal.find(test.Said), std::string::npos) << launch.Refusal;
        // A launch has either a command or a refusal, never both and never neither.
        EXPECT_EQ(launch.Refusal.empty(), !test.Command.empty());
        // The Steam command has two words as well, so wine on the PATH is what picks out the cases
        // whose folder must be the game's bin.
        if (test.Command.size() == 2 && test.OnPath.count("wine")) {
            EXPECT_EQ(launch.Folder, test.Root + "/bin");
        }
    }
}

TEST_F(GameCommandTest, TheInstallationIsTheOneTheCommandStarts_Windows) {
    if (!IsWindowsBuild) GTEST_SKIP() << "Windows paths";
    // The default platform is used as it is, since these cases need no prefix, home folder or PATH
    // of their own.
    TPlatform& os = TPlatform::Default();
    const std::string game = Dir.WriteFile("HoMM5 RoT/bin/H5_Game.exe", "g");
    Dir.WriteFile("loose/H5_Game.exe", "loose");
    const std::string root = Dir.PathOf("HoMM5 RoT");
    std::string lower = game;
    // The cast to unsigned char matters when the temporary path holds non-ASCII bytes:
    // std::tolower is undefined for negative values other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string slashed = game;
    for (char& c : slashed) c = c == '\\' ? '/' : c;
    // No fault is listed here; a game that is named but not usable shows as an empty Root with
    // Named true.
    struct TCase {
        const char* Name;
        std::vector<std::string> Command;
        std::string Working;
        std::string Root;
        bool Named;
    };
    const TCase cases[] = {
        {"a path", {game}, "", root, true},
        {"any case", {lower}, "", root, true},
        {"forward slashes", {slashed}, "", root, true},
        {"a bare name in bin", {"H5_GAME.EXE"}, Dir.PathOf("HoMM5 RoT/bin"), root, true},
        {"to nothing", {"C:\\No\\Such\\bin\\H5_Game.exe"}, "", "", true},
        {"not in bin", {Dir.PathOf("loose/H5_Game.exe")}, "", "", true},
        {"no game named", {"cmd", "/c", "start.bat"}, "", "", false},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const TCommandGame found = FindGameOfCommand(os, test.Command, test.Working);
        // Letter case is ignored because the command may spell the path in lower case, and the
        // root is not required to come back in the spelling on disk.
        EXPECT_TRUE(os.SameTextIgnoreCase(found.Root, test.Root)) << found.Root;
        EXPECT_EQ(found.Named, test.Named);
    }
}

}  // namespace
