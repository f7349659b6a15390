// A Wine prefix laid out on disk by hand: its drive links, names in other cases, and the Windows
// locator's rules read through the prefix. Prefixes made by Wine itself are tried end to end by
// the command line's locator test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "probe/FileLookup.h"
#include "probe/WinePrefix.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string RegText(const std::string& body) {
    return "WINE REGISTRY Version 2\n;; All keys relative to REGISTRY\\\\Machine\n\n"
           "#arch=win64\n\n" +
           body;
}

// "[key]" and a line of value, each "\" doubled as Wine writes them.
std::string Key(const std::string& path, const std::string& valueLine) {
    std::string escaped;
    for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "[" + escaped + "] 1\n" + valueLine + "\n\n";
}

std::string Quoted(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    return "\"" + escaped + "\"";
}

class WinePrefixTest : public testing::Test {
  protected:
    void SetUp() override {
        if (IsWindowsBuild) GTEST_SKIP() << "Wine prefixes are read on Linux only";
        Prefix = Dir.MakeFolder("prefix");
        Dir.MakeFolder("prefix/drive_c");
        Dir.MakeFolder("prefix/dosdevices");
        fs::create_directory_symlink("../drive_c", Dir.PathOf("prefix/dosdevices/c:"));
        // The other drive in capitals: Wine takes either.
        fs::create_directory_symlink(Dir.Path(), Dir.PathOf("prefix/dosdevices/Y:"));
        Dir.WriteFile("prefix/user.reg", "WINE REGISTRY Version 2\n");
    }

    void Registry(const std::string& association, const std::string& appPath) {
        std::string body;
        if (!association.empty()) {
            body += Key("Software\\Classes\\Wow6432Node\\h5c_auto_file\\shell\\open\\command",
                        "@=" + Quoted(association));
        }
        if (!appPath.empty()) {
            body += Key("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\H5_Game.exe",
                        "\"Path\"=" + Quoted(appPath));
        }
        Dir.WriteFile("prefix/system.reg", RegText(body));
    }

    TTempDir Dir;
    std::string Prefix;
};

TEST_F(WinePrefixTest, DrivesAndNamesInAnyCase) {
    Dir.MakeFolder("prefix/drive_c/Games/HoMM5/bin");
    Dir.MakeFolder("Outside/Игры");
    const std::string drive = fs::canonical(Dir.PathOf("prefix/drive_c")).string();
    const std::string outside = fs::canonical(Dir.Path()).string();
    struct {
        const char* Windows;
        std::string Mapped;
    } const cases[] = {
        {"C:\\Games\\HoMM5", drive + "/Games/HoMM5"},
        {"c:\\GAMES\\homm5\\BIN\\", drive + "/Games/HoMM5/bin/"},
        {"C:/Games/./Other/../HoMM5", drive + "/Games/HoMM5"},
        {"C:\\", drive},
        {"y:\\outside\\ИГРЫ", outside + "/Outside/Игры"},
        {"C:\\Games\\Missing", ""},
        {"D:\\Games", ""},
        {"\\\\server\\share\\Games", ""},
        {"Games\\HoMM5", ""},
        {"", ""},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(MapPrefixPath(TPlatform::Default(), Prefix, row.Windows), row.Mapped)
            << row.Windows;
    }
}

TEST_F(WinePrefixTest, BothLookupsWithTheLocatorsRules) {
    Dir.MakeFolder("prefix/drive_c/Games/HoMM5/bin");
    Dir.MakeFolder("Other/bin");
    const std::string drive = fs::canonical(Dir.PathOf("prefix/drive_c")).string();
    const std::string outside = fs::canonical(Dir.Path()).string();
    struct {
        const char* Name;
        std::string Association;
        std::string AppPath;
        std::vector<std::string> Found;
    } const cases[] = {
        {"both",
         "\"C:\\games\\HoMM5\\Bin\\H5_Game.exe\" \"%1\"",
         "Y:\\Other\\bin",
         {drive + "/Games/HoMM5", outside + "/Other"}},
        {"neither registered", "", "", {}},
        {"association folder missing", "\"C:\\Gone\\bin\\H5_Game.exe\"", "", {}},
        {"without a quote the first character stays",
         "C:\\Games\\HoMM5\\bin\\H5_Game.exe",
         "",
         {drive + "/Games/HoMM5"}},
        {"app paths with a trailing backslash keeps bin",
         "",
         "C:\\Games\\HoMM5\\bin\\",
         {drive + "/Games/HoMM5/bin/"}},
    };
    for (const auto& row : cases) {
        Registry(row.Association, row.AppPath);
        std::vector<std::string> found;
        for (const TPrefixFind& find : LocateInWinePrefix(Prefix)) found.push_back(find.Folder);
        EXPECT_EQ(found, row.Found) << row.Name;
    }
}

TEST_F(WinePrefixTest, WhatIsAPrefix) {
    EXPECT_FALSE(IsWinePrefix(TPlatform::Default(), Prefix)) << "no system.reg yet";
    Registry("", "");
    EXPECT_TRUE(IsWinePrefix(TPlatform::Default(), Prefix));
    Dir.RemoveFile("prefix/user.reg");
    EXPECT_FALSE(IsWinePrefix(TPlatform::Default(), Prefix));
    Dir.WriteFile("prefix/user.reg", "not a registry");
    Dir.WriteFile("prefix/system.reg", "not a registry either");
    EXPECT_TRUE(LocateInWinePrefix(Prefix).empty());
}

TEST_F(WinePrefixTest, APrefixThatGivesNothingSaysWhy) {
    Dir.MakeFolder("prefix/drive_c/Games/HoMM5/bin");
    struct {
        const char* Name;
        std::string Association;
        std::string AppPath;
        const char* Nothing;
    } const cases[] = {
        {"found", "\"C:\\Games\\HoMM5\\bin\\H5_Game.exe\"", "", ""},
        {"no entry", "", "", "no registry entry for the game"},
        {"association names a missing folder", "\"C:\\Gone\\bin\\H5_Game.exe\"", "",
         "the registry names a missing folder: C:\\Gone"},
        {"both name missing folders", "\"C:\\Gone\\bin\\H5_Game.exe\"", "D:\\Away\\bin",
         "the registry names a missing folder: C:\\Gone, D:\\Away"},
    };
    for (const auto& row : cases) {
        Registry(row.Association, row.AppPath);
        const TPrefixSearch search = SearchWinePrefix(Prefix, lgEnglish);
        EXPECT_EQ(search.Finds.empty(), *row.Nothing != '\0') << row.Name;
        EXPECT_EQ(search.Nothing, row.Nothing) << row.Name;
    }
    Dir.WriteFile("prefix/system.reg", "not a registry");
    EXPECT_EQ(SearchWinePrefix(Prefix, lgEnglish).Nothing, "system.reg: not a Wine registry file");
    Dir.RemoveFile("prefix/system.reg");
    EXPECT_EQ(SearchWinePrefix(Prefix, lgEnglish).Nothing, "system.reg: missing");
}

TEST_F(WinePrefixTest, WholeFileReadsSayWhyTheyGaveNothing) {
    const std::string file = Dir.WriteFile("list.vdf", "0123456789");
    std::string failure;
    EXPECT_EQ(ReadWholeFile(TPlatform::Default(), file, 10, &failure), "0123456789");
    EXPECT_FALSE(ReadWholeFile(TPlatform::Default(), file, 9, &failure));
    EXPECT_EQ(failure, "too large (10 bytes)");
    EXPECT_FALSE(ReadWholeFile(TPlatform::Default(), Dir.PathOf("none.vdf"), 9, &failure));
    EXPECT_EQ(failure, "missing");
}

TEST_F(WinePrefixTest, ResolvingTakesTheFirstListedOfNamesThatDifferInCaseOnly) {
    Dir.MakeFolder("twins/data");
    Dir.MakeFolder("twins/DATA");
    Dir.WriteFile("twins/Data/x", "");
    EXPECT_EQ(ResolveIgnoringCase(TPlatform::Default(), Dir.PathOf("twins"), "data"),
              Dir.PathOf("twins/data"))
        << "the exact name first";
    EXPECT_EQ(ResolveIgnoringCase(TPlatform::Default(), Dir.PathOf("twins"), "dAtA"),
              Dir.PathOf("twins/DATA"))
        << "capitals list first among names equal in upper case";
    EXPECT_EQ(ResolveIgnoringCase(TPlatform::Default(), Dir.PathOf("twins"), "DaTa/X"), "")
        << "only the first match is followed";
}

}  // namespace
