// The search for installations without a folder, on a home folder and a registry the test sets:
// its order, its sources, one line per installation, and what rot-check says about it. Real
// Wine prefixes are tried by the command line's locator test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actions/InstallationList.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

// Registry, environment and home folder answer from the fields below, which a test can change
// between two searches. What is not overridden is left to the wrapper around the default platform,
// so the folders and files a TTempDir makes are looked up on the real disk.
class TSearchPlatform : public TPlatformWrapper {
  public:
    TSearchPlatform() : TPlatformWrapper(TPlatform::Default()) {}

    // The key path is ignored. A read under the classes root gives the "" entry whatever value
    // name is asked for; any other root is looked up by value name, so App Paths' "Path" gives
    // Registry["Path"]. An entry that is not in the map answers errFileNotFound, as a missing
    // value would.
    TResult<TRegistryValue> ReadRegistryValue(TRegistryRoot root, const std::string&,
                                              const std::string& name) override {
        const auto found = Registry.find(root == rrClassesRoot ? "" : name);
        if (found == Registry.end()) return TStatus(errFileNotFound);
        return TRegistryValue{RegSz, found->second};
    }
    // A variable that is not in the map reads as an empty string, so the search cannot tell an
    // unset variable from one set to nothing.
    std::string EnvironmentVariable(const std::string& name) override {
        const auto found = Environment.find(name);
        return found == Environment.end() ? std::string() : found->second;
    }
    std::string HomeFolder() override { return Home; }

    std::map<std::string, std::string> Registry;  // "" the association, "Path" App Paths
    std::map<std::string, std::string> Environment;
    // Empty unless a test sets it, which stands for a user whose home folder is unknown.
    std::string Home;
};

TEST(InstallationSearchTest, WindowsListsBothLookupsEachFolderOnce) {
    if (!IsWindowsBuild) GTEST_SKIP() << "the registry is searched on Windows";
    TTempDir dir;
    const std::string game = dir.MakeFolder("Game");
    // Only the bin folder is made, with no H5_Game.exe in it: a folder named by the registry
    // counts as found without the executable.
    dir.MakeFolder("Game\\bin");
    const std::string other = dir.MakeFolder("Other");
    dir.MakeFolder("Other\\bin");
    TSearchPlatform platform;
    // The two values have different shapes. The association is a command line, so the folder comes
    // from its quoted first word less \bin\H5_Game.exe; App Paths holds the bin folder itself, so
    // only \bin is cut. Both lead to the same Game folder here.
    platform.Registry[""] = "\"" + game + "\\bin\\H5_Game.exe\" \"%1\"";
    platform.Registry["Path"] = game + "\\bin";
    TInstallationSearch search = SearchInstallations(lgEnglish, platform);
    // Two lookups with one folder make one entry, and it keeps the source that was asked first,
    // the file association.
    ASSERT_EQ(search.Found.size(), 1u);
    EXPECT_EQ(search.Found[0].Folder, game);
    EXPECT_EQ(search.Found[0].Source, "registry file-association");

    // Only App Paths moves to the other folder, so the two lookups now disagree and both
    // installations must be listed, the association's still first.
    platform.Registry["Path"] = other + "\\bin";
    search = SearchInstallations(lgEnglish, platform);
    EXPECT_EQ(InstallationListing(search),
              game + "\tregistry file-association\n" + other + "\tregistry app-paths\n");
    // The first entry is the one that gets checked, so only the second belongs under the heading
    // of the others.
    EXPECT_NE(
        InstallationChoiceNote(search, lgEnglish).find("other installations found:\n  " + other),
        std::string::npos)
        << InstallationChoiceNote(search, lgEnglish);

    // With the map empty both lookups fail. The note still names the keys that were tried, so the
    // user can see where an entry was expected.
    platform.Registry.clear();
    search = SearchInstallations(lgEnglish, platform);
    EXPECT_TRUE(search.Found.empty());
    EXPECT_NE(InstallationChoiceNote(search, lgEnglish).find("h5c_auto_file"), std::string::npos);
    // Both keys share one line of the note. The text stops after the colon because the two
    // expectations below put different reasons behind it.
    const std::string places =
        "  registry: HKEY_CLASSES_ROOT\\h5c_auto_file\\shell\\open\\command and "
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
        "Paths\\H5_Game.exe: ";
    EXPECT_EQ(InstallationListingNote(search, lgEnglish),
              "rot-check: no installation of the game was found.\nLooked in:\n" + places +
                  "no registry entry for the game\n");

    // PathOf only builds the path, so the folder does not exist. The association is still absent,
    // yet the reason told is the missing folder, and it is named without the \bin of the registry
    // value.
    platform.Registry["Path"] = dir.PathOf("Gone") + "\\bin";
    search = SearchInstallations(lgEnglish, platform);
    EXPECT_EQ(InstallationListingNote(search, lgEnglish),
              "rot-check: no installation of the game was found.\nLooked in:\n" + places +
                  "the registry names a missing folder: " + dir.PathOf("Gone") + "\n");
}

TEST(InstallationSearchTest, LinuxSteamLibrariesOfTheHomeFolder) {
    if (IsWindowsBuild) GTEST_SKIP() << "Wine prefixes and Steam libraries are searched on Linux";
    TTempDir dir;
    TSearchPlatform platform;
    platform.Home = dir.MakeFolder("home");
    // A registry answer is never taken on Linux: the installer wrote into a prefix.
    platform.Registry[""] = "\"" + dir.MakeFolder("registered") + "/bin/H5_Game.exe\"";
    // The library lies outside the home folder, so it can be reached only through the path written
    // in libraryfolders.vdf.
    const std::string library = dir.MakeFolder("lib");
    dir.WriteFile("home/.local/share/Steam/steamapps/libraryfolders.vdf",
                  "\"libraryfolders\" { \"0\" { \"path\" \"" + library + "\" } }");
    // The four folders under common are the cases: B has a valid game in other letter case, A the
    // usual spelling, C and D no game. B is written before A, while the listing must put A first.
    dir.WriteFile("lib/SteamApps/common/B/BIN/h5_game.exe", "MZ");
    dir.WriteFile("lib/SteamApps/common/A/bin/H5_Game.exe", "MZ");
    // A folder that bears the executable's name is no game; the search has to find a file there.
    dir.MakeFolder("lib/SteamApps/common/C/bin/H5_Game.exe");
    dir.WriteFile("lib/SteamApps/common/D/bin/other.exe", "MZ");

    const TInstallationSearch search = SearchInstallations(lgEnglish, platform);
    const std::string source = "steam-library " + library;
    // Folders are listed as spelled on disk, here SteamApps, and without their bin part. The
    // folder made for the registry value must not appear at all.
    EXPECT_EQ(InstallationListing(search), dir.PathOf("lib/SteamApps/common/A") + "\t" + source +
                                               "\n" + dir.PathOf("lib/SteamApps/common/B") + "\t" +
                                               source + "\n");
    EXPECT_EQ(InstallationChoiceNote(search, lgEnglish),
              "rot-check: checking " + dir.PathOf("lib/SteamApps/common/A") + " (found in " +
                  source + ")\nrot-check: other installations found:\n  " +
                  dir.PathOf("lib/SteamApps/common/B") + " (" + source +
                  ")\nrot-check: to check another one, pass its folder: rot-check FOLDER "
                  "(rot-check --list lists them all)\n");
}

TEST(InstallationSearchTest, LinuxPlacesThatGaveNothingSayWhy) {
    if (IsWindowsBuild) GTEST_SKIP() << "Wine prefixes and Steam libraries are searched on Linux";
    TTempDir dir;
    TSearchPlatform platform;
    platform.Home = dir.MakeFolder("home");
    // This prefix has readable registry files without an entry for the game, while the broken one
    // below fails on the first line of system.reg. The two must give different reasons.
    dir.WriteFile("home/.wine/system.reg", "WINE REGISTRY Version 2\n");
    dir.WriteFile("home/.wine/user.reg", "WINE REGISTRY Version 2\n");
    dir.WriteFile("home/Games/broken/system.reg", "not a registry");
    dir.WriteFile("home/Games/broken/user.reg", "");
    const std::string library = dir.MakeFolder("lib");
    // A common folder without a game is a different answer from no common folder at all. The Steam
    // folder in the home has only the list file, so it gives the second answer.
    dir.MakeFolder("lib/steamapps/common/Empty");
    dir.WriteFile("home/.local/share/Steam/steamapps/libraryfolders.vdf",
                  "\"libraryfolders\" { \"0\" { \"path\" \"" + library + "\" } }");

    // Each language's words for every place, and the note's two heads: nothing found at all,
    // and the places that gave nothing when something was found elsewhere.
    const struct {
        TLanguage Language;
        // Lines[1], the ~/.wine line, is used by its index below, so it has to keep its place in
        // both languages.
        std::vector<std::string> Lines;
        std::string NoGame;
        std::string NothingIn;
    } rows[] = {
        {lgEnglish,
         {"  $WINEPREFIX: not set\n", "  wine-prefix ~/.wine: no registry entry for the game\n",
          "  Steam library list ~/.steam/steam/steamapps/libraryfolders.vdf: missing\n",
          "  steam-library " + library + ": no game in steamapps/common (no bin/H5_Game.exe)\n",
          "  steam-library ~/.local/share/Steam: no steamapps/common folder\n",
          "  lutris-prefix ~/Games/broken: system.reg: not a Wine registry file\n",
          "  bottles-prefix ~/.local/share/bottles/bottles/*: none\n"},
         "rot-check: no installation of the game was found.\nLooked in:\n",
         "rot-check: nothing found in:\n"},
        {lgRussian,
         {"  $WINEPREFIX: не задана\n", "  wine-prefix ~/.wine: в реестре нет записи об игре\n",
          "  список библиотек Steam ~/.steam/steam/steamapps/libraryfolders.vdf: файла нет\n",
          "  steam-library " + library + ": в steamapps/common нет игры (нет bin/H5_Game.exe)\n",
          "  steam-library ~/.local/share/Steam: нет папки steamapps/common\n",
          "  lutris-prefix ~/Games/broken: system.reg: не файл реестра Wine\n",
          "  bottles-prefix ~/.local/share/bottles/bottles/*: ни одного префикса\n"},
         "rot-check: ни одной установки игры не нашлось.\nИскали здесь:\n",
         "rot-check: не нашлось в:\n"},
    };
    const std::string game = "lib/steamapps/common/Game/bin/H5_Game.exe";
    for (const auto& row : rows) {
        // The round before leaves its game behind. Without this removal the second language would
        // find an installation at once and never show the note for nothing found.
        dir.RemoveFile(game);
        TInstallationSearch search = SearchInstallations(row.Language, platform);
        EXPECT_TRUE(search.Found.empty());
        std::string note = InstallationListingNote(search, row.Language);
        // rfind with position 0 matches only at the start, so this checks that the note begins
        // with the head.
        EXPECT_EQ(note.rfind(row.NoGame, 0), 0u) << note;
        for (const std::string& line : row.Lines)
            EXPECT_NE(note.find(line), std::string::npos) << line;
        // With nothing to choose from, the choice note gives the reasons of the places too.
        EXPECT_NE(InstallationChoiceNote(search, row.Language).find(row.Lines[1]),
                  std::string::npos);

        // Once something is found, the note keeps to the places that gave nothing.
        dir.WriteFile(game, "MZ");
        search = SearchInstallations(row.Language, platform);
        ASSERT_EQ(search.Found.size(), 1u);
        note = InstallationListingNote(search, row.Language);
        EXPECT_EQ(note.rfind(row.NothingIn, 0), 0u) << note;
        EXPECT_NE(note.find(row.Lines[1]), std::string::npos) << note;
        // The library now holds a game, so its line must be gone, while ~/.wine, which still gave
        // nothing, stays.
        EXPECT_EQ(note.find("steam-library " + library), std::string::npos) << note;
    }
}

TEST(InstallationSearchTest, LinuxWithoutAHomeFolderSaysSo) {
    if (IsWindowsBuild) GTEST_SKIP() << "Wine prefixes and Steam libraries are searched on Linux";
    TSearchPlatform platform;
    // This place needs no home folder, so it is still tried and reported by its path, beside the
    // one line that says the home is unknown.
    platform.Environment["WINEPREFIX"] = "/nonexistent/prefix";
    const TInstallationSearch search = SearchInstallations(lgEnglish, platform);
    EXPECT_TRUE(search.Found.empty());
    const std::string note = InstallationChoiceNote(search, lgEnglish);
    EXPECT_NE(note.find("wine-prefix /nonexistent/prefix: no Wine prefix there"), std::string::npos)
        << note;
    EXPECT_NE(note.find("home folder: unknown"), std::string::npos) << note;
}

// A folder or a registry value can hold anything; the listing's lines and columns stay its own.
TEST(InstallationSearchTest, NamesCannotForgeListingLines) {
    TInstallationSearch search;
    // Written raw, the line feed would begin a new listing line, the tab a new column, and the
    // escape character would reach the terminal as a command.
    search.Found.push_back({"/games/a\nb\x1b[2J", "wine-prefix /p\tq", ""});
    search.Places.push_back({"wine-prefix /p\nq", "system.reg: missing\r"});
    // The only real tab and line feed left are the listing's own. Those in the names turn into a
    // backslash and a letter, and the escape character into \x1b.
    EXPECT_EQ(InstallationListing(search), "/games/a\\nb\\x1b[2J\twine-prefix /p\\tq\n");
    // One installation gives neither a list of others nor the hint about another folder, and the
    // place that gave nothing is not mentioned.
    EXPECT_EQ(InstallationChoiceNote(search, lgEnglish),
              "rot-check: checking /games/a\\nb\\x1b[2J (found in wine-prefix /p\\tq)\n");
    search.Found.clear();
    // The reason is escaped like the place: its carriage return becomes \r in letters, and the
    // line feed after it is the note's own.
    EXPECT_NE(InstallationListingNote(search, lgEnglish)
                  .find("  wine-prefix /p\\nq: system.reg: missing\\r\n"),
              std::string::npos);
}

}  // namespace
