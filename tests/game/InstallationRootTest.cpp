/*
 * Checks how a folder text is turned into the root of an installation, and which words explain a
 * folder that cannot be used. Most tests go through ChooseInstallationRoot and look at three
 * results: Error, empty when the folder will do; Root, filled in even when there is an error; and
 * Folder, the text it was given. The trees are real ones in temporary folders, while failures that
 * are hard to produce on a disk come from wrappers that override one platform call and pass on the
 * rest. Expected paths are written with one delimiter and converted for the running system. Tests
 * of relative texts change the current folder of the whole process and must put it back.
 */
#include "game/InstallationRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/SystemErrorTexts.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

TPlatform& Os() { return TPlatform::Default(); }

// text with "\\" as this system's delimiter.
std::string Native(std::string text) {
    for (char& c : text) {
        // Replaces each backslash, so on POSIX no text passed through here can keep one as part of
        // a name.
        if (c == '\\') c = Os().PathDelimiter();
    }
    return text;
}

// The root a folder text names, whatever is wrong with it.
std::string Reduced(const std::string& text) {
    // The error is dropped, so the language passed here has no effect on the result.
    return ChooseInstallationRoot(text, Os(), lgEnglish).Root.Text();
}

TEST(UnusableFolderTest, WhatTheSystemSays) {
    TTempDir dir;
    TPlatform& platform = TPlatform::Default();
    dir.MakeFolder("empty");
    dir.WriteFile("file.txt", "text");
    // An empty answer means the folder can be used; a folder with nothing in it qualifies as well.
    EXPECT_EQ(UnusableFolderText(dir.Path(), platform, lgRussian), "");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("empty"), platform, lgRussian), "");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("missing"), platform, lgRussian),
              "Нет такого файла или папки");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("missing"), platform, lgEnglish),
              "No such file or folder");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("file.txt"), platform, lgRussian), "Это не папка");
    // A folder below a file: the file on the way is the cause.
    const std::string below = platform.AppendName(dir.PathOf("file.txt"), "sub");
    // The second path lies two levels below the file, so looking only at the direct parent would
    // not find the cause.
    for (const std::string& path : {below, platform.AppendName(below, "deeper")}) {
        EXPECT_EQ(UnusableFolderText(path, platform, lgEnglish), "Not a folder") << path;
    }
}

// A folder whose every look fails with one error.
class TFailingFolder : public TPlatformWrapper {
  public:
    TFailingFolder() : TPlatformWrapper(TPlatform::Default()) {}
    TResult<TFileAttributes> FileAttributes(const std::string& path) override {
        // Matches anywhere in the path, so looks at anything below HoMM5 fail as well, while the
        // folders above it are answered by the real system.
        if (path.find("HoMM5") != std::string::npos) return TStatus(Code);
        return TPlatformWrapper::FileAttributes(path);
    }
    uint32_t Code = errSuccess;
};

// What rot-check says after "FOLDER: " for each failure a player meets, in both languages: the
// program's own words, never the system's in the other language.
TEST(UnusableFolderTest, InBothLanguages) {
    const struct {
        uint32_t Code;
        const char* Russian;
        const char* English;
    } rows[] = {
        {errFileNotFound, "Нет такого файла или папки", "No such file or folder"},
        {errPathNotFound, "Нет такого файла или папки", "No such file or folder"},
        {errDirectoryName, "Это не папка", "Not a folder"},
        {errInvalidName, "Недопустимое имя файла или папки",
         "The file or folder name is not valid"},
        {errAccessDenied, "Доступ запрещён", "Access denied"},
        {errWriteProtect, "Диск доступен только для чтения", "The disk is read-only"},
        {112, "На диске нет места", "The disk is full"},
        {errSharingViolation, "Файл занят другой программой",
         "The file is in use by another program"},
        {errLockViolation, "Часть файла заблокирована другой программой",
         "Another program has locked a part of the file"},
        {170, "Устройство или ресурс заняты", "The device or resource is busy"},
        {errCantResolve, "Путь идёт через ссылку, по которой не пройти",
         "The path goes through a link that cannot be followed"},
        {errFilenameTooLong, "Слишком длинное имя файла или путь",
         "The file name or the path is too long"},
        {1117, "Ошибка ввода-вывода: диск или носитель, возможно, неисправен",
         "Input/output error: the disk or the medium may be faulty"},
    };
    TTempDir dir;
    TFailingFolder platform;
    // Never created on the disk: the wrapper answers before the disk is asked.
    const std::string folder = dir.PathOf("HoMM5");
    for (const auto& row : rows) {
        platform.Code = row.Code;
        EXPECT_EQ(ChooseInstallationRoot(folder, platform, lgRussian).Error, row.Russian)
            << row.Code;
        EXPECT_EQ(ChooseInstallationRoot(folder, platform, lgEnglish).Error, row.English)
            << row.Code;
    }
    // A code without words of the program's own falls back to the system's message, with the
    // number added so that the failure can still be told apart.
    platform.Code = errNotSameDevice;
    EXPECT_EQ(ChooseInstallationRoot(folder, platform, lgEnglish).Error,
              platform.SystemErrorMessage(errNotSameDevice) + " (code 17)");
}

class ChooseRootTest : public ::testing::Test {
  protected:
    // HoMM5 has both a profile file and the executable, either of which marks it as the game.
    // Loose has neither, so a file in it cannot stand for an installation.
    void SetUp() override {
        Game = Dir.MakeFolder("HoMM5");
        Dir.WriteFile("HoMM5/profiles/autoexec_a2.cfg", "");
        Dir.WriteFile("HoMM5/bin/H5_Game.exe", "MZ");
        Dir.WriteFile("HoMM5/readme.txt", "text");
        Dir.MakeFolder("HoMM5/UserMODs");
        Dir.MakeFolder("HoMM5/data");
        Dir.WriteFile("Loose/notes.txt", "text");
    }
    // relative under the folder, with a trailing delimiter when it ends in "/".
    std::string Path(const std::string& relative) const {
        std::string path = Dir.PathOf(relative);
        if (!relative.empty() && relative.back() == '/') path += Platform.PathDelimiter();
        return path;
    }

    TTempDir Dir;
    TPlatform& Platform = TPlatform::Default();
    std::string Game;
};

TEST_F(ChooseRootTest, FolderFormsNamingTheInstallation) {
    // The letter case of several forms differs from what SetUp created, and they must work on a
    // case-sensitive file system too. In the last form ".." is resolved first, which leaves
    // HoMM5/bin, and then bin is taken off.
    const char* const forms[] = {
        "HoMM5",
        "HoMM5/",
        "HoMM5/bin",
        "HoMM5/bin/H5_Game.exe",
        "HoMM5/bin/h5_game.EXE",
        "HoMM5/readme.txt",
        "HoMM5/USERMODS",
        "HoMM5/usermods/",
        "HoMM5/Data/",
        "HoMM5/data/../bin/",
    };
    for (const char* form : forms) {
        const TRootChoice choice = ChooseInstallationRoot(Path(form), Platform, lgRussian);
        EXPECT_EQ(choice.Error, "") << form;
        EXPECT_EQ(choice.Root.Text(), Game) << form;
        // Folder keeps the text as it was given, trailing delimiter included, although Root has
        // been reduced.
        EXPECT_EQ(choice.Folder, Path(form)) << form;
    }
}

// A file stands for its folder when the folder holds the game by its own files: a profile file
// of any edition, or the executable.
TEST(FileOfAnInstallationTest, TheGameIsToldByItsOwnFiles) {
    const struct {
        const char* Name;
        std::vector<const char*> Files;
        bool Installation;
    } rows[] = {
        {"base game's profile", {"profiles/autoexec.cfg"}, true},
        {"first add-on's profile", {"profiles/autoexec_a1.cfg"}, true},
        {"executable alone", {"bin/H5_Game.exe"}, true},
        {"a folder named like a profile", {"profiles/autoexec_a2.cfg/x"}, false},
        {"other files", {"profiles/other.cfg", "bin/other.exe"}, false},
    };
    for (const auto& row : rows) {
        // A new folder for each row, or the files of an earlier row would make the later ones pass
        // as installations.
        TTempDir dir;
        const std::string game = dir.MakeFolder("HoMM5");
        for (const char* file : row.Files) dir.WriteFile(std::string("HoMM5/") + file, "x");
        // The file handed over is no evidence of the game by itself; what lies beside it decides.
        const std::string readme = dir.WriteFile("HoMM5/readme.txt", "text");
        const TRootChoice choice = ChooseInstallationRoot(readme, Os(), lgEnglish);
        EXPECT_EQ(choice.Error, row.Installation ? "" : "Not a folder") << row.Name;
        if (row.Installation) {
            EXPECT_EQ(choice.Root.Text(), game) << row.Name;
        }
    }
}

TEST_F(ChooseRootTest, WhatCannotBeChecked) {
    struct {
        const char* Form;
        uint32_t Code;
    } const cases[] = {
        {"missing", errFileNotFound},
        {"nowhere/deeper", errPathNotFound},
        {"Loose/notes.txt", errDirectoryName},
        {"Loose/notes.txt/", errDirectoryName},
        {"Loose/notes.txt/sub", errDirectoryName},
        {"Loose/notes.txt/sub/deeper", errDirectoryName},
    };
    for (const auto& row : cases) {
        const TRootChoice choice = ChooseInstallationRoot(Path(row.Form), Platform, lgEnglish);
        EXPECT_EQ(choice.Error, SystemErrorText(TStatus(row.Code), Platform, lgEnglish))
            << row.Form;
        EXPECT_EQ(choice.Folder, Path(row.Form)) << row.Form;
    }
    EXPECT_EQ(ChooseInstallationRoot(Path("nowhere/deeper"), Platform, lgRussian).Error,
              "Нет такого файла или папки");
    EXPECT_EQ(ChooseInstallationRoot(Path("Loose/notes.txt/sub"), Platform, lgRussian).Error,
              "Это не папка");
}

// A current folder that the system cannot name.
class TNamelessCurrentFolder : public TPlatformWrapper {
  public:
    TNamelessCurrentFolder() : TPlatformWrapper(TPlatform::Default()) {}
    TResult<std::string> CurrentFolder() override { return TStatus(errFilenameTooLong); }
};

TEST_F(ChooseRootTest, RelativeFolderNeedsACurrentFolder) {
    TNamelessCurrentFolder platform;
    // Each of these has to be joined to the current folder first, so the failure to name that
    // folder becomes the error, and Folder still returns the form as given.
    for (const char* form : {".", "HoMM5", "..", "bin/H5_Game.exe"}) {
        const TRootChoice choice = ChooseInstallationRoot(form, platform, lgEnglish);
        EXPECT_EQ(choice.Error, "The file name or the path is too long") << form;
        EXPECT_EQ(choice.Folder, form);
    }
    EXPECT_EQ(ChooseInstallationRoot(Game, platform, lgRussian).Root.Text(), Game)
        << "a full path needs none";
}

TEST_F(ChooseRootTest, TrailingQuote) {
    const TRootChoice choice = ChooseInstallationRoot(Game + "\"", Platform, lgEnglish);
    // On the Windows command line a backslash before a quote makes the quote part of the argument,
    // so the text arrives with a quote at its end. No Windows file name can contain one, so
    // dropping it loses nothing.
    if (IsWindowsBuild) {
        // What `rot-check "C:\Games\HoMM5\"` hands over.
        EXPECT_EQ(choice.Error, "");
        EXPECT_EQ(choice.Root.Text(), Game);
        EXPECT_EQ(choice.Folder, Game);
    } else {
        // A POSIX name may end in a quote: the folder is another one, and missing here.
        EXPECT_EQ(choice.Error, "No such file or folder");
        // Made only after the check above, which needs this folder to be missing.
        const std::string quoted = Dir.MakeFolder("HoMM5\"");
        EXPECT_EQ(ChooseInstallationRoot(quoted, Platform, lgRussian).Root.Text(), quoted);
    }
}

TEST(FolderTextTest, ReducedToTheRoot) {
    const std::string root = Os().PathDelimiter() == '\\' ? "D:\\Games\\HoMM5" : "/games/HoMM5";
    struct {
        std::string Text;
        std::string Root;
    } const cases[] = {
        {root + Native("\\bin\\"), root},
        {root + Native("\\bin"), root},
        {root + Native("\\USERMODS"), root},
        {root + Native("\\usercampaigns\\"), root},
        {root + Native("\\data\\bin"), root + Native("\\data")},
        {root + Native("\\\\"), root},
        {root + Native("\\MyMaps"), root + Native("\\MyMaps")},
        {root, root},
        {"", ""},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Reduced(row.Text), row.Root) << row.Text;
    }
    EXPECT_EQ(Reduced(Native("Games\\HoMM5\\bin")), Os().ExpandFileName(Native("Games\\HoMM5")))
        << "a relative root is made full";
    // The file system's root keeps its delimiter: "/" on POSIX, "C:\\" on Windows.
    const std::string top = Os().ExpandFileName(Native("\\bin"));
    // Takes off the three letters of "bin" and leaves the delimiter: "/bin" gives "/", "C:\bin"
    // gives "C:\".
    EXPECT_EQ(Reduced(Native("\\bin")), top.substr(0, top.size() - 3));
    EXPECT_EQ(Reduced(Native("\\")), top.substr(0, top.size() - 3));
}

// The current folder for the object's life.
class TCurrentFolder {
  public:
    // The old folder is saved in the initializer list, which runs before the body switches to the
    // new one. Copying is ruled out because a second object would switch back once more.
    explicit TCurrentFolder(const std::string& folder)
        : FPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;
    ~TCurrentFolder() { std::filesystem::current_path(FPrevious); }

  private:
    std::filesystem::path FPrevious;
};

TEST(FolderTextTest, RelativeTextIsMadeFullBeforeItIsReduced) {
    TTempDir dir;
    const std::string game = dir.MakeFolder("HoMM5");
    for (const char* folder : {"HoMM5\\bin", "HoMM5\\data", "HoMM5\\UserMODs", "Other"}) {
        dir.MakeFolder(Native(folder));
    }
    struct {
        const char* Current;
        std::string Text;
        std::string Root;
    } const cases[] = {
        {"HoMM5\\bin", ".", game},
        {"HoMM5\\bin", Native(".\\"), game},
        {"HoMM5\\data", ".", game},
        {"HoMM5\\UserMODs", ".", game},
        {"HoMM5\\data", Native("..\\bin"), game},
        {"HoMM5", ".", game},
        {"HoMM5", "data", game},
        {"Other", Native("..\\HoMM5\\USERMODS\\"), game},
        {"Other", ".", dir.PathOf("Other")},
    };
    for (const auto& row : cases) {
        // Lives for one row, so the process has left the temporary folder before dir, declared
        // earlier, is destroyed; Windows does not remove a folder that is some process's current
        // one.
        const TCurrentFolder current(dir.PathOf(Native(row.Current)));
        EXPECT_EQ(Reduced(row.Text), row.Root) << row.Current << " " << row.Text;
    }
}

// Another process of the program is handed the text a root was chosen from: chosen again, it is
// the same root, even for a root whose own folder is named as one of its sub-folders.
TEST(FolderTextTest, ChosenAgainFromItsTextTheRootIsTheSame) {
    TTempDir dir;
    for (const char* folder : {"Games\\bin\\bin", "Games\\bin\\data", "HoMM5\\bin"}) {
        dir.MakeFolder(Native(folder));
    }
    dir.WriteFile(Native("HoMM5\\bin\\H5_Game.exe"), "MZ");
    // The last text names nothing on the disk; its root comes from the text alone and has to be
    // repeatable as well.
    for (const char* text : {"Games\\bin\\bin", "Games\\bin\\data\\", "HoMM5",
                             "HoMM5\\bin\\H5_Game.exe", "missing\\bin"}) {
        const TInstallationRoot root =
            ChooseInstallationRoot(dir.PathOf(Native(text)), Os(), lgEnglish).Root;
        // Choosing again from the root's own text could go one step too far: Games\bin\bin gives
        // Games\bin, and that text would give Games. ChosenFrom hands on the earlier text, so the
        // same single step is taken again.
        EXPECT_EQ(Reduced(root.ChosenFrom()), root.Text()) << text;
    }
    // Pins the result itself, since the loop above only compares two choices with each other.
    EXPECT_EQ(Reduced(dir.PathOf(Native("Games\\bin\\bin"))), dir.PathOf(Native("Games\\bin")));
}

}  // namespace
