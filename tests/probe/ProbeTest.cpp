// The installation probes: edition, executable version and the registry locator.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/PeBuilder.h"
#include "probe/FileVersion.h"
#include "probe/UHoMM5Locate.h"
#include "tests/support/BuildKind.h"
#include "tests/support/MemPlatform.h"
#include "tests/support/TempDir.h"

namespace {

TPlatform& Os() { return TPlatform::Default(); }

// The highest profile decides by itself, with no need for the lower ones: "autoexec_a2.cfg" alone
// already gives geAddon2.
TEST(DetectEditionTest, LastPresentProfileWins) {
    struct {
        const char* Name;
        std::vector<std::string> Files;
        TGameEdition Edition;
    } const cases[] = {
        {"none", {}, geUnknown},
        {"base", {"autoexec.cfg"}, geBase},
        {"base and first add-on", {"autoexec.cfg", "autoexec_a1.cfg"}, geAddon1},
        {"all three", {"autoexec.cfg", "autoexec_a1.cfg", "autoexec_a2.cfg"}, geAddon2},
        {"second add-on alone", {"autoexec_a2.cfg"}, geAddon2},
        {"other files only", {"autoexec_a3.cfg", "game.cfg"}, geUnknown},
    };
    for (const auto& row : cases) {
        TTempDir dir;
        // Made for every row, so that the row without files tests an empty folder and not a
        // missing one.
        dir.MakeFolder("profiles");
        for (const auto& file : row.Files) dir.WriteFile("profiles/" + file, "x");
        EXPECT_EQ(DetectEdition(dir.Path()), row.Edition) << row.Name;
        // The root must work with or without a delimiter at its end.
        EXPECT_EQ(DetectEdition(dir.Path() + Os().PathDelimiter()), row.Edition)
            << row.Name << ", with a trailing delimiter";
    }
}

TEST(DetectEditionTest, FoldersAndMissingRootsTellNothing) {
    TTempDir dir;
    dir.WriteFile("profiles/autoexec.cfg", "x");
    // A folder does not count as a profile, so the search goes on to the lower profile, which is a
    // real file.
    dir.MakeFolder("profiles/autoexec_a2.cfg");
    EXPECT_EQ(DetectEdition(dir.Path()), geBase) << "a folder named like a profile file";

    // A root that is a file, is missing or is empty gives the unknown edition and not an error.
    const std::string file = dir.WriteFile("root-file", "x");
    EXPECT_EQ(DetectEdition(file), geUnknown);
    EXPECT_EQ(DetectEdition(dir.PathOf("missing")), geUnknown);
    EXPECT_EQ(DetectEdition(""), geUnknown);
}

// Where file names are case sensitive, neither the folder nor the files can be found by their
// lower-case names alone, so these rows need a comparison that ignores case.
TEST(DetectEditionTest, ProfilesAreFoundInAnyCase) {
    struct {
        const char* Name;
        std::vector<std::string> Files;
        TGameEdition Edition;
    } const cases[] = {
        {"file in capitals", {"profiles/AUTOEXEC_A2.CFG"}, geAddon2},
        {"folder in capitals", {"PROFILES/autoexec.cfg", "PROFILES/autoexec_a1.cfg"}, geAddon1},
        {"mixed", {"Profiles/Autoexec.cfg", "Profiles/Autoexec_A2.cfg"}, geAddon2},
    };
    for (const auto& row : cases) {
        TTempDir dir;
        for (const auto& file : row.Files) dir.WriteFile(file, "x");
        EXPECT_EQ(DetectEdition(dir.Path()), row.Edition) << row.Name;
    }
}

// An entry with the exact name settles the matter even when it is of the wrong kind. The file
// "profiles" hides the folder "Profiles", so nothing is found. Likewise the folder
// "autoexec_a2.cfg" hides the file "Autoexec_A2.cfg", and the first add-on is the answer.
TEST(DetectEditionTest, ExactNameWinsWhateverItIs_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "Windows holds one of two names that differ in case";
    TTempDir dir;
    dir.WriteFile("Profiles/autoexec_a2.cfg", "x");
    dir.WriteFile("profiles", "a file where the folder was meant");
    EXPECT_EQ(DetectEdition(dir.Path()), geUnknown);

    TTempDir other;
    other.WriteFile("profiles/autoexec_a1.cfg", "x");
    other.WriteFile("profiles/Autoexec_A2.cfg", "x");
    other.MakeFolder("profiles/autoexec_a2.cfg");
    EXPECT_EQ(DetectEdition(other.Path()), geAddon1) << "a folder named like the file";
}

// Profile files whose attributes cannot be read, for the second try through a folder search.
class TDeniedPlatform : public TPlatformWrapper {
  public:
    TDeniedPlatform() : TPlatformWrapper(TPlatform::Default()) {}
    // Only paths that contain "autoexec" fail; the folders above them are still answered by the
    // real platform, as are the calls not overridden here.
    TResult<TFileAttributes> FileAttributes(const std::string& path) override {
        if (path.find("autoexec") == std::string::npos) return Target().FileAttributes(path);
        return TStatus(Error);
    }
    // Public so that a test can change the failure between calls.
    uint32_t Error = errAccessDenied;
};

// When access is denied the file may still exist, so the folder listing is asked instead. It still
// tells files from folders: the a2 entry is a folder and is passed over, and a1 gives geAddon1.
TEST(DetectEditionTest, OtherErrorsAskTheFolderSearch) {
    TTempDir dir;
    dir.WriteFile("profiles/autoexec_a1.cfg", "x");
    dir.MakeFolder("profiles/autoexec_a2.cfg");
    TDeniedPlatform platform;
    EXPECT_EQ(DetectEdition(dir.Path(), platform), geAddon1);
    // These three codes mean that no such file exists, so the answer is final and the listing is
    // not asked, although the a1 file is really there.
    for (uint32_t error : {errFileNotFound, errPathNotFound, errInvalidName}) {
        platform.Error = error;
        EXPECT_EQ(DetectEdition(dir.Path(), platform), geUnknown) << error;
    }
}

TEST(DetectEditionTest, EditionTextsInBothLanguages) {
    const struct {
        TGameEdition Edition;
        const char* Russian;
        const char* English;
    } rows[] = {
        {geUnknown, "Неизвестна", "Unknown"},
        {geBase, "Heroes of Might and Magic V", "Heroes of Might and Magic V"},
        {geAddon1, "Heroes of Might and Magic V - Владыки Севера",
         "Heroes of Might and Magic V - Hammers of Fate"},
        {geAddon2, "Heroes of Might and Magic V - Повелители Орды",
         "Heroes of Might and Magic V - Tribes of the East"},
    };
    for (const auto& row : rows) {
        // Compares the characters; a plain equality check would compare two pointers.
        EXPECT_STREQ(EditionText(row.Edition, lgRussian), row.Russian);
        EXPECT_STREQ(EditionText(row.Edition, lgEnglish), row.English);
    }
}

// The version must come from the fixed block of the version resource, and a failed read must leave
// zeros in all four parts.
TEST(FileVersionTest, OnlyTheFileVersionIsRead) {
    TTempDir dir;
    struct {
        const char* Name;
        TPeBuilder Builder;
        bool Read;
        TVersionQuad Expected;
    } cases[] = {
        {"3.1.0.0 with another product version", TPeBuilder(), true, {3, 1, 0, 0}},
        {"no version resource", TPeBuilder(), false, {0, 0, 0, 0}},
        {"root block of 60 bytes", TPeBuilder(), false, {0, 0, 0, 0}},
        {"PE32", TPeBuilder(), true, {3, 2, 7, 65535}},
    };
    // The builders are set up by index, so the order of the rows above must match these four
    // lines.
    cases[0].Builder.FileVersion({3, 1, 0, 0}).ProductVersion({9, 8, 7, 6});
    cases[1].Builder.WithoutVersionResource();
    // VS_FIXEDFILEINFO takes 52 bytes. A root block that declares 60 is refused, even though a
    // version was set in it.
    cases[2].Builder.FileVersion({3, 1, 0, 0}).ValueLength(60);
    // 65535 is the largest value a 16-bit part can hold, and it must come back whole.
    cases[3].Builder.Kind(TPeKind::pkPe32).FileVersion({3, 2, 7, 65535});
    for (const auto& row : cases) {
        const std::string path = dir.WriteFile("H5_Game.exe", row.Builder.Build().Bytes);
        TFileVersion version;
        // A value no row expects, so a read that fails without clearing its output is noticed.
        version.Major = 77;
        EXPECT_EQ(ReadFixedFileVersion(path, version), row.Read) << row.Name;
        EXPECT_EQ(version.Major, row.Expected[0]) << row.Name;
        EXPECT_EQ(version.Minor, row.Expected[1]) << row.Name;
        EXPECT_EQ(version.Release, row.Expected[2]) << row.Name;
        EXPECT_EQ(version.Revision, row.Expected[3]) << row.Name;
    }
    TFileVersion missing;
    EXPECT_FALSE(ReadFixedFileVersion(dir.PathOf("none.exe"), missing));
    EXPECT_EQ(missing.Major, 0);
}

// A registry with the values a test gives it, and folders that exist in memory.
class TRegistryPlatform : public TMemPlatform {
  public:
    // Values are looked up by root number, key and value name joined with "|". An absent one fails
    // as a missing file would.
    TResult<TRegistryValue> ReadRegistryValue(TRegistryRoot root, const std::string& key,
                                              const std::string& name) override {
        const auto found = Values.find(std::to_string(root) + "|" + key + "|" + name);
        if (found == Values.end()) return TStatus(errFileNotFound);
        return found->second;
    }
    // Nothing follows the last "|" because the command is the key's default value, which has an
    // empty name. The leading digit must be the number of the root the locator asks for.
    void SetCommand(const std::string& data, uint32_t type = RegSz) {
        Values["0|h5c_auto_file\\shell\\open\\command|"] = {type, data};
    }
    // Here the value has a name, "Path", and lies under the other root.
    void SetAppPath(const std::string& data, uint32_t type = RegSz) {
        Values["1|SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\H5_Game.exe|Path"] = {
            type, data};
    }
    std::map<std::string, TRegistryValue> Values;
};

// The Windows number for a string with variables to expand. Both locators must refuse this type,
// even when the data itself would lead to an existing folder.
constexpr uint32_t RegExpandSz = 2;

// A quote anywhere in the command costs it its first character, then the text is cut at the first
// "\bin" in any case, and the rest must be an existing folder. So C:\Games\HoMM5\bin\x "%1" loses
// its "C" and gives ":\Games\HoMM5". The row with a NUL has a length of 19: 14 characters of path,
// the NUL and 4 that must be ignored.
TEST(LocatorTest, FileAssociation) {
    struct {
        const char* Name;
        std::string Command;
        uint32_t Type;
        const char* Expected;
    } const cases[] = {
        {"quoted executable with argument", "\"C:\\Games\\HoMM5\\bin\\H5_Game.exe\" \"%1\"", RegSz,
         "C:\\Games\\HoMM5"},
        {"capital BIN", "\"C:\\Games\\HoMM5\\BIN\\H5_Game.exe\" \"%1\"", RegSz, "C:\\Games\\HoMM5"},
        {"first bin counts", "\"C:\\bin\\Games\\HoMM5\\bin\\H5_Game.exe\"", RegSz, "C:"},
        {"no quote keeps its first character", "XC:\\Games\\HoMM5\\bin\\H5_Game.exe", RegSz,
         "XC:\\Games\\HoMM5"},
        {"a quote later still costs the first character", "C:\\Games\\HoMM5\\bin\\x \"%1\"", RegSz,
         ":\\Games\\HoMM5"},
        {"bare folder", "C:\\Games\\HoMM5", RegSz, "C:\\Games\\HoMM5"},
        {"no bin, not a folder", "\"C:\\Games\\HoMM5\\H5_Game.exe\"", RegSz, ""},
        {"expandable string", "\"C:\\Games\\HoMM5\\bin\\H5_Game.exe\"", RegExpandSz, ""},
        {"up to the first NUL", std::string("C:\\Games\\HoMM5\0junk", 19), RegSz,
         "C:\\Games\\HoMM5"},
    };
    for (const auto& row : cases) {
        TRegistryPlatform platform;
        // The odd folders exist too, because a path that is not a folder comes back as an empty
        // string and would hide how the command was cut.
        platform.AddFolder("C:\\Games\\HoMM5");
        platform.AddFolder("XC:\\Games\\HoMM5");
        platform.AddFolder(":\\Games\\HoMM5");
        platform.AddFolder("C:");
        platform.SetCommand(row.Command, row.Type);
        EXPECT_EQ(LocateByFileAssociation(platform), row.Expected) << row.Name;
    }
}

// Here "\bin" is removed only from the very end of the value. With a backslash after it nothing is
// cut, and the whole path is returned because that folder is added below.
TEST(LocatorTest, AppPaths) {
    struct {
        const char* Name;
        const char* Path;
        uint32_t Type;
        const char* Expected;
    } const cases[] = {
        {"bin folder", "C:\\Games\\HoMM5\\bin", RegSz, "C:\\Games\\HoMM5"},
        {"capital BIN", "C:\\Games\\HoMM5\\BIN", RegSz, "C:\\Games\\HoMM5"},
        {"trailing backslash is kept", "C:\\Games\\HoMM5\\bin\\", RegSz, "C:\\Games\\HoMM5\\bin\\"},
        {"expandable string", "C:\\Games\\HoMM5\\bin", RegExpandSz, ""},
        {"missing folder", "D:\\Nowhere\\bin", RegSz, ""},
    };
    for (const auto& row : cases) {
        TRegistryPlatform platform;
        platform.AddFolder("C:\\Games\\HoMM5");
        platform.AddFolder("C:\\Games\\HoMM5\\bin\\");
        platform.SetAppPath(row.Path, row.Type);
        EXPECT_EQ(LocateByAppPaths(platform), row.Expected) << row.Name;
    }
}

// The registry is filled step by step on one platform. With no values the result is empty, then
// App Paths leads to B, and once the association is set it gives A although the App Paths value is
// still there.
TEST(LocatorTest, FileAssociationWinsOverAppPaths) {
    TRegistryPlatform platform;
    platform.AddFolder("C:\\A");
    platform.AddFolder("C:\\B");
    EXPECT_EQ(LocateInstallation(platform), "");
    platform.SetAppPath("C:\\B\\bin");
    EXPECT_EQ(LocateInstallation(platform), "C:\\B");
    platform.SetCommand("\"C:\\A\\bin\\H5_Game.exe\" \"%1\"");
    EXPECT_EQ(LocateInstallation(platform), "C:\\A");
}

}  // namespace
