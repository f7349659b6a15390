// The search for installations without a folder, on a home folder and a registry the test sets:
// its order, its sources, one line per installation, and what rot-check says about it. Real
// Wine prefixes are tried by the command line's locator test.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/InstallationSearch.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

class TSearchPlatform : public TPlatformWrapper {
  public:
    TSearchPlatform() : TPlatformWrapper(TPlatform::Default()) {}

    TResult<TRegistryValue> ReadRegistryValue(TRegistryRoot root, const std::string&,
                                              const std::string& name) override {
        const auto found = Registry.find(root == rrClassesRoot ? "" : name);
        if (found == Registry.end()) return TStatus(errFileNotFound);
        return TRegistryValue{RegSz, found->second};
    }
    std::string EnvironmentVariable(const std::string& name) override {
        const auto found = Environment.find(name);
        return found == Environment.end() ? std::string() : found->second;
    }
    std::string HomeFolder() override { return Home; }

    std::map<std::string, std::string> Registry;  // "" the association, "Path" App Paths
    std::map<std::string, std::string> Environment;
    std::string Home;
};

TEST(InstallationSearchTest, WindowsListsBothLookupsEachFolderOnce) {
    if (!IsWindowsBuild) GTEST_SKIP() << "the registry is searched on Windows";
    TTempDir dir;
    const std::string game = dir.MakeFolder("Game");
    dir.MakeFolder("Game\\bin");
    const std::string other = dir.MakeFolder("Other");
    dir.MakeFolder("Other\\bin");
    TSearchPlatform platform;
    platform.Registry[""] = "\"" + game + "\\bin\\H5_Game.exe\" \"%1\"";
    platform.Registry["Path"] = game + "\\bin";
    TInstallationSearch search = SearchInstallations(platform);
    ASSERT_EQ(search.Found.size(), 1u);
    EXPECT_EQ(search.Found[0].Folder, game);
    EXPECT_EQ(search.Found[0].Source, "registry file-association");

    platform.Registry["Path"] = other + "\\bin";
    search = SearchInstallations(platform);
    EXPECT_EQ(InstallationListing(search),
              game + "\tregistry file-association\n" + other + "\tregistry app-paths\n");
    EXPECT_NE(InstallationChoiceNote(search).find("other installations found:\n  " + other),
              std::string::npos)
        << InstallationChoiceNote(search);

    platform.Registry.clear();
    search = SearchInstallations(platform);
    EXPECT_TRUE(search.Found.empty());
    EXPECT_NE(InstallationChoiceNote(search).find("h5c_auto_file"), std::string::npos);
}

TEST(InstallationSearchTest, LinuxSteamLibrariesOfTheHomeFolder) {
    if (IsWindowsBuild) GTEST_SKIP() << "Wine prefixes and Steam libraries are searched on Linux";
    TTempDir dir;
    TSearchPlatform platform;
    platform.Home = dir.MakeFolder("home");
    // A registry answer is never taken on Linux: the installer wrote into a prefix.
    platform.Registry[""] = "\"" + dir.MakeFolder("registered") + "/bin/H5_Game.exe\"";
    const std::string library = dir.MakeFolder("lib");
    dir.WriteFile("home/.local/share/Steam/steamapps/libraryfolders.vdf",
                  "\"libraryfolders\" { \"0\" { \"path\" \"" + library + "\" } }");
    dir.WriteFile("lib/SteamApps/common/B/BIN/h5_game.exe", "MZ");
    dir.WriteFile("lib/SteamApps/common/A/bin/H5_Game.exe", "MZ");
    dir.MakeFolder("lib/SteamApps/common/C/bin/H5_Game.exe");
    dir.WriteFile("lib/SteamApps/common/D/bin/other.exe", "MZ");

    const TInstallationSearch search = SearchInstallations(platform);
    const std::string source = "steam-library " + library;
    EXPECT_EQ(InstallationListing(search), dir.PathOf("lib/SteamApps/common/A") + "\t" + source +
                                               "\n" + dir.PathOf("lib/SteamApps/common/B") + "\t" +
                                               source + "\n");
    EXPECT_EQ(InstallationChoiceNote(search),
              "rot-check: checking " + dir.PathOf("lib/SteamApps/common/A") + " (found in " +
                  source + ")\nrot-check: other installations found:\n  " +
                  dir.PathOf("lib/SteamApps/common/B") + " (" + source +
                  ")\nrot-check: to check another one, pass its folder: rot-check FOLDER "
                  "(rot-check --list lists them all)\n");
}

TEST(InstallationSearchTest, LinuxWithoutAHomeFolderSaysSo) {
    if (IsWindowsBuild) GTEST_SKIP() << "Wine prefixes and Steam libraries are searched on Linux";
    TSearchPlatform platform;
    platform.Environment["WINEPREFIX"] = "/nonexistent/prefix";
    const TInstallationSearch search = SearchInstallations(platform);
    EXPECT_TRUE(search.Found.empty());
    const std::string note = InstallationChoiceNote(search);
    EXPECT_NE(note.find("wine-prefix /nonexistent/prefix: no Wine prefix there"), std::string::npos)
        << note;
    EXPECT_NE(note.find("home folder: unknown"), std::string::npos) << note;
}

}  // namespace
