// Names as Windows sees them on a file system that tells case: a fixed name is found in any case,
// and a folder is listed in the order NTFS keeps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TPlatform& Os() { return TPlatform::Default(); }

// A path under root from UTF-8 parts, whatever the code page of the build. Names beyond ASCII are
// written as their UTF-8 bytes for the same reason.
fs::path Under(const std::string& root, const std::string& relative) {
    return fs::path(root) /
           fs::path(std::u8string(relative.begin(), relative.end())).make_preferred();
}

void MakeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(NamesTest, JoinFindsAFixedNameInAnyCase) {
    TTempDir dir;
    for (const char* folder :
         {"case/Data", "both/data", "both/Data", "twins/Data", "twins/DATA", "kind/Profiles",
          "cyrillic/\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b"}) {  // Карты
        fs::create_directories(Under(dir.Path(), folder));
    }
    for (const char* file : {"case/DATA.PAK", "case/Bin", "kind/profiles"}) {
        MakeFile(Under(dir.Path(), file));
    }
    struct {
        const char* Folder;
        const char* Name;
        const char* Found;  // on a system whose names tell case
    } const cases[] = {
        {"case", "data", "Data"},
        {"case", "data.pak", "DATA.PAK"},
        {"case", "DATA.PAK", "DATA.PAK"},
        {"case", "none", "none"},
        {"both", "data", "data"},          // the exact name first
        {"both", "DATA", "Data"},          // else the first in listing order
        {"twins", "data", "DATA"},         //
        {"kind", "profiles", "profiles"},  // a file where a folder was meant is still the entry
        {"case", "bin", "Bin"},            //
        {"cyrillic", "\xd0\x9a\xd0\x90\xd0\xa0\xd0\xa2\xd0\xab",  // КАРТЫ, Карты
         "\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b"},
        {"none", "data", "data"},  // a missing folder
    };
    for (const auto& row : cases) {
        const std::string folder = Under(dir.Path(), row.Folder).string();
        const std::string expected =
            folder + Os().PathDelimiter() + (IsWindowsBuild ? row.Name : row.Found);
        EXPECT_EQ(Os().JoinPath(folder, row.Name), expected) << row.Folder << " " << row.Name;
    }
    // One delimiter, even where the folder ends with it already.
    const std::string trailing = Under(dir.Path(), "case").string() + Os().PathDelimiter();
    EXPECT_EQ(Os().JoinPath(trailing, "bin"), trailing + (IsWindowsBuild ? "bin" : "Bin"));
}

TEST(NamesTest, AFolderInNormalFormAndThePathsUnderIt) {
    const struct {
        std::string Text;
        std::string Normal;
        std::string Prefix;
    } rows[] = {
        {"\\games\\HoMM5", "\\games\\HoMM5", "\\games\\HoMM5\\"},
        {"\\games\\HoMM5\\", "\\games\\HoMM5", "\\games\\HoMM5\\"},
        {"\\games\\HoMM5\\\\", "\\games\\HoMM5", "\\games\\HoMM5\\"},
        {"\\", "\\", "\\"},
        {"\\\\", "\\", "\\"},
        {"", "", "\\"},
    };
    const auto native = [](std::string text) {
        for (char& c : text) {
            if (c == '\\') c = Os().PathDelimiter();
        }
        return text;
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Os().NormalFolder(native(row.Text)), native(row.Normal)) << row.Text;
        EXPECT_EQ(Os().FolderPrefix(Os().NormalFolder(native(row.Text))), native(row.Prefix))
            << row.Text;
    }
    if (IsWindowsBuild) {
        // A drive's root keeps its delimiter; "C:" alone is the drive's current folder.
        EXPECT_EQ(Os().NormalFolder("C:\\"), "C:\\");
        EXPECT_EQ(Os().NormalFolder("C:\\\\"), "C:\\");
        EXPECT_EQ(Os().NormalFolder("C:"), "C:");
        EXPECT_EQ(Os().FolderPrefix("C:\\"), "C:\\");
    }
}

TEST(NamesTest, NameBelowAFileIsJoinedAsGiven) {
    TTempDir dir;
    const std::string file = dir.WriteFile("bin", "x");
    EXPECT_EQ(Os().JoinPath(file, "H5_Game.exe"), file + Os().PathDelimiter() + "H5_Game.exe");
}

std::vector<std::string> Listed(const std::string& folder) {
    std::vector<std::string> names;
    const auto found = Os().FindFirst(folder + Os().PathDelimiter() + "*");
    if (!found.IsOk()) return names;
    TFolderSearch& search = *found.Value();
    TStatus next;
    for (; next.IsOk(); next = search.Next()) {
        const std::string& name = search.Current().Name;
        if (name != "." && name != "..") names.push_back(name);
    }
    EXPECT_EQ(next.Code(), errNoMoreFiles);
    return names;
}

TEST(NamesTest, FolderIsListedInTheOrderWindowsGives) {
    // Upper-cased units: digits, letters of either case, then "[" and "_", which sort after
    // every letter. Windows gives this order on NTFS, and Wine on any disk.
    const std::vector<std::string> expected = {
        "10.pak", "9.pak", "alpha", "Alpha.txt", "alpha_", "Beta", "Zeta", "[bracket", "_under",
    };
    TTempDir dir;
    // Written in an order of their own, so that the file system's order is not the answer.
    for (auto name = expected.rbegin(); name != expected.rend(); ++name) {
        MakeFile(Under(dir.Path(), *name));
    }
    EXPECT_EQ(Listed(dir.Path()), expected);
}

TEST(NamesTest, FolderIsListedInTheOrderNtfsKeeps_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "Windows lists a folder in its own order";
    // By UTF-16 units after upper-casing: digits, letters of either case, then "[" and "_"
    // (which sort after every letter), Latin-1, Cyrillic, a byte outside UTF-8 as 0xDCFF, and a
    // full-width letter. Names equal but for case come by their own units: capitals first.
    const std::vector<std::string> expected = {
        "10.pak",
        "9.pak",
        "alpha",
        "Alpha.txt",
        "alpha_",
        "Beta",
        "CASE",
        "Case",
        "Zeta",
        "[bracket",
        "_under",
        "\xc3\xa9",                                          // é
        "\xd1\x91\xd0\xbb\xd0\xba\xd0\xb0",                  // ёлка
        "\xd0\xb6\xd1\x83\xd0\xba",                          // жук
        "\xd0\xaf\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xba\xd0\xbe",  // Яблоко
        "\xff-raw",
        "\xef\xbd\x97ide",  // ｗide
    };
    TTempDir dir;
    // Written in an order of their own, so that the file system's order is not the answer.
    for (auto name = expected.rbegin(); name != expected.rend(); ++name) {
        std::ofstream(dir.Path() + "/" + *name) << "x";
    }
    EXPECT_EQ(Listed(dir.Path()), expected);

    const auto search = Os().FindFirst(dir.Path() + "/*");
    ASSERT_TRUE(search.IsOk());
    EXPECT_EQ(search.Value()->Current().Name, ".") << "the folder itself comes first";
}

TEST(NamesTest, MalformedUtf8CountsByteForByte_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "names are UTF-16 on Windows";
    // An overlong form and an encoded surrogate are no characters: each byte counts as 0xDC00 +
    // the byte, after every Cyrillic letter and before the full-width ones.
    const std::vector<std::string> expected = {
        "\xd1\x8f",  // я
        "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xef\xbd\x97",
    };
    TTempDir dir;
    for (auto name = expected.rbegin(); name != expected.rend(); ++name) {
        std::ofstream(dir.Path() + "/" + *name) << "x";
    }
    EXPECT_EQ(Listed(dir.Path()), expected);
    // Nor are they letters to compare with case ignored: an overlong "A" is not an "a".
    EXPECT_FALSE(Os().SameTextIgnoreCase("\xe0\x81\x81", "a"));
    EXPECT_TRUE(Os().SameTextIgnoreCase("\xe0\x81\x81", "\xe0\x81\x81"));
}

}  // namespace
