// rot-check's arguments: options in their long and short forms, values, FOLDER, and every usage
// error; and which folders cannot be checked at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console/CommandLine.h"
#include "app/console/HelpText.h"
#include "platform/SystemErrorTexts.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLineTest, OptionsAndFolder) {
    struct {
        Args Arguments;
        bool Json, Explain, English, Help, Version, HaveFolder;
        const char* Folder;
    } const cases[] = {
        {{}, false, false, false, false, false, false, ""},
        {{"x"}, false, false, false, false, false, true, "x"},
        {{"--json", "x"}, true, false, false, false, false, true, "x"},
        {{"-e", "x"}, false, true, false, false, false, true, "x"},
        {{"x", "--explain"}, false, true, false, false, false, true, "x"},
        {{"--lang", "en", "x"}, false, false, true, false, false, true, "x"},
        {{"--lang=en", "--lang", "ru"}, false, false, false, false, false, false, ""},
        {{"--lang", "EN"}, false, false, true, false, false, false, ""},
        {{"--lang=En", "--lang", "rU"}, false, false, false, false, false, false, ""},
        {{"-h"}, false, false, false, true, false, false, ""},
        {{"--help"}, false, false, false, true, false, false, ""},
        {{"-V"}, false, false, false, false, true, false, ""},
        {{"--version"}, false, false, false, false, true, false, ""},
        {{"--", "-e"}, false, false, false, false, false, true, "-e"},
        {{"-"}, false, false, false, false, false, true, "-"},
    };
    for (const auto& row : cases) {
        std::string shown;
        for (const std::string& argument : row.Arguments) shown += "[" + argument + "]";
        const TCommandLine line = ParseCommandLine(row.Arguments, lgRussian);
        EXPECT_EQ(line.Error, "") << shown;
        EXPECT_EQ(line.Json, row.Json) << shown;
        EXPECT_EQ(line.Explain, row.Explain) << shown;
        EXPECT_EQ(line.Language == lgEnglish, row.English) << shown;
        EXPECT_EQ(line.Action == TConsoleAction::Help, row.Help) << shown;
        EXPECT_EQ(line.Action == TConsoleAction::Version, row.Version) << shown;
        EXPECT_EQ(line.HaveFolder, row.HaveFolder) << shown;
        EXPECT_EQ(line.Folder, row.Folder) << shown;
    }
}

TEST(CommandLineTest, EachRunDoesOneAction) {
    struct {
        Args Arguments;
        TConsoleAction Action;
    } const cases[] = {
        {{}, TConsoleAction::Check},
        {{"--explain", "x"}, TConsoleAction::Check},
        {{"--list"}, TConsoleAction::List},
        {{"--mods", "a.pak"}, TConsoleAction::Mods},
        {{"--reserved-names"}, TConsoleAction::ReservedNames},
        {{"--set-aside", "-n"}, TConsoleAction::SetAside},
        {{"--restore"}, TConsoleAction::Restore},
        {{"--play", "--", "wine"}, TConsoleAction::Play},
        {{"--mods", "--help"}, TConsoleAction::Help},
        {{"--version", "--help"}, TConsoleAction::Help},
        {{"--list", "-V"}, TConsoleAction::Version},
    };
    for (const auto& row : cases) {
        const TCommandLine line = ParseCommandLine(row.Arguments, lgEnglish);
        EXPECT_EQ(line.Error, "") << row.Arguments.size();
        EXPECT_EQ(line.Action, row.Action) << row.Arguments.size();
    }
}

// The usage error of arguments, asked in English.
std::string EnglishError(const Args& arguments) {
    Args english = {"--lang=en"};
    english.insert(english.end(), arguments.begin(), arguments.end());
    return ParseCommandLine(english, lgRussian).Error;
}

TEST(CommandLineTest, UsageErrorsNameTheFirstProblem) {
    struct {
        Args Arguments;
        const char* Error;
    } const cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x", "--frobnicate"}, "unknown option '-x'"},
        {{"-ej"}, "unknown option '-ej'"},
        {{"a", "b"}, "only one FOLDER may be given"},
        {{""}, "FOLDER is empty"},
        {{"--", ""}, "FOLDER is empty"},
        {{"--lang"}, "option '--lang' needs a value"},
        {{"--lang", "de"}, "--lang takes ru or en, not 'de'"},
        {{"--lang", "ENG"}, "--lang takes ru or en, not 'ENG'"},
        {{"--lang="}, "--lang takes ru or en, not ''"},
        {{"--json=yes"}, "option '--json' takes no value"},
        {{"--mods"}, "--mods needs at least one FILE ('-' reads them from stdin)"},
        {{"--mods", "--game=", "x"}, "--game needs a FOLDER"},
        {{"--mods", "--names-from", "", "x"}, "--names-from needs a LIST"},
        {{"--mods", "", "x"}, "FILE is empty"},
        {{"--list", "x"}, "--list takes no FOLDER"},
    };
    for (const auto& row : cases) EXPECT_EQ(EnglishError(row.Arguments), row.Error) << row.Error;
    // The JSON switch still counts, so the error can be reported as a document.
    EXPECT_TRUE(ParseCommandLine({"--frobnicate", "--json"}, lgRussian).Json);
    // In the language the user asked for, unless --lang names another.
    EXPECT_EQ(ParseCommandLine({"--json=yes"}, lgRussian).Error,
              "параметр «--json» не принимает значения");
}

// Every pairing that the table does not allow is refused, never dropped in silence.
TEST(CommandLineTest, OptionsThatDoNotGoTogetherAreUsageErrors) {
    struct {
        Args Arguments;
        const char* Error;
    } const cases[] = {
        {{"--reserved-names", "--json"}, "--json does not go with --reserved-names"},
        {{"--mods", "--list", "x"}, "--mods and --list exclude each other"},
        {{"--list", "--json"}, "--json does not go with --list"},
        {{"--list", "-e"}, "--explain does not go with --list"},
        {{"--mods", "-e", "x"}, "--explain does not go with --mods"},
        {{"--reserved-names", "-e"}, "--explain does not go with --reserved-names"},
        {{"--mods", "--reserved-names", "x"}, "--mods and --reserved-names exclude each other"},
        {{"--set-aside", "--restore"}, "--set-aside and --restore exclude each other"},
        {{"--set-aside", "--json"}, "--json does not go with --set-aside"},
        {{"--restore", "--json"}, "--json does not go with --restore"},
        {{"--restore", "-n"}, "--dry-run does not go with --restore"},
        {{"--set-aside", "--list"}, "--set-aside and --list exclude each other"},
        {{"--restore", "--mods", "x"}, "--restore and --mods exclude each other"},
        {{"-n"}, "--dry-run goes with --set-aside"},
        {{"--game", "g"}, "--game goes with --mods"},
        {{"--names-from", "l", "x"}, "--names-from goes with --mods"},
        {{"-0"}, "--null goes with --mods"},
        {{"--reserved-names", "--game", "g"}, "--game does not go with --reserved-names"},
        {{"--mods", "--game", "g", "--names-from", "l", "x"},
         "--game and --names-from exclude each other"},
        {{"--mods", "-0", "x.h5u"}, "-0 splits the names '-' reads; give '-' among the FILEs"},
        {{"--json", "-e"}, "--explain and --json exclude each other"},
    };
    for (const auto& row : cases) EXPECT_EQ(EnglishError(row.Arguments), row.Error) << row.Error;
    for (const Args& fine : {Args{"--mods", "-0", "--json", "-"}, Args{"--set-aside", "-n", "-e"},
                             Args{"--reserved-names", "--lang", "en", "x"},
                             Args{"--help", "--json", "--list"}, Args{"--restore", "-e", "x"}}) {
        EXPECT_EQ(ParseCommandLine(fine, lgRussian).Error, "") << fine.front() << " " << fine[1];
    }
}

// Each action with each option: "+" where the action takes it, "-" where it is refused, naming
// the option and the action; and any two actions exclude each other.
TEST(CommandLineTest, EveryActionWithEveryOption) {
    struct {
        Args Option;
        const char* Name;
    } const options[] = {
        {{"--explain"}, "--explain"}, {{"--lang", "ru"}, ""},
        {{"--json"}, "--json"},       {{"--dry-run"}, "--dry-run"},
        {{"--game", "g"}, "--game"},  {{"--names-from", "l"}, "--names-from"},
        {{"--null"}, "--null"},       {{"--help"}, ""},
        {{"--version"}, ""},
    };
    struct {
        const char* Action;  // empty for the check
        const char* Takes;   // one mark per option above
    } const actions[] = {
        {"", "+++----++"},  // the check
        {"--list", "-+-----++"},
        {"--mods", "-++-+++++"},
        {"--reserved-names", "-+-----++"},
        {"--set-aside", "++-+---++"},
        {"--restore", "++-----++"},
        {"--play", "-+-----++"},
    };
    for (const auto& action : actions) {
        for (size_t i = 0; i < std::size(options); ++i) {
            Args arguments;
            if (*action.Action != 0) arguments.push_back(action.Action);
            arguments.insert(arguments.end(), options[i].Option.begin(), options[i].Option.end());
            // --mods needs a FILE; "-" lets --null be.
            if (std::string(action.Action) == "--mods") arguments.push_back("-");
            const std::string error = EnglishError(arguments);
            const std::string shown = std::string(action.Action) + " " + options[i].Option[0];
            if (action.Takes[i] == '+') {
                EXPECT_EQ(error, "") << shown;
            } else if (*action.Action == 0) {
                EXPECT_EQ(error.rfind(std::string(options[i].Name) + " goes with ", 0), 0u)
                    << shown << ": " << error;
            } else {
                EXPECT_EQ(error,
                          std::string(options[i].Name) + " does not go with " + action.Action)
                    << shown;
            }
        }
        for (const auto& other : actions) {
            if (*action.Action == 0 || *other.Action == 0 || &other == &action) continue;
            EXPECT_EQ(EnglishError({action.Action, other.Action, "x"}),
                      std::string(action.Action) + " and " + other.Action + " exclude each other");
        }
    }
}

TEST(CommandLineTest, HelpFollowsTheLanguageAndSaysWhatTheMarksMean) {
    const std::string english = UsageText(lgEnglish);
    EXPECT_EQ(english.rfind("usage: rot-check", 0), 0u);
    for (const char* part : {"[!!!]  offending", "[???]  questionable", "[ OK]  with --mods",
                             "remove it", "-e, --explain", "--lang ru|en", "-h, --help",
                             "-V, --version", "-0, --null", "--names-from LIST",
                             "rot-check --mods [--game FOLDER | --names-from LIST] [-0] FILE..."}) {
        EXPECT_NE(english.find(part), std::string::npos) << part;
    }
    const std::string russian = UsageText(lgRussian);
    EXPECT_EQ(russian.rfind("вызов: rot-check", 0), 0u);
    for (const char* part : {"[!!!]  мешает", "[???]  под вопросом", "[ OK]  только у --mods",
                             "-e, --explain", "--lang ru|en", "Код выхода"}) {
        EXPECT_NE(russian.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(ParseCommandLine({"--help"}, lgRussian).Action, TConsoleAction::Help);
    EXPECT_EQ(ParseCommandLine({"--help"}, lgEnglish).Language, lgEnglish) << "the user's language";
    EXPECT_EQ(ParseCommandLine({"--lang=ru", "--help"}, lgEnglish).Language, lgRussian);
    EXPECT_EQ(ParseCommandLine({"--lang", "en"}, lgRussian).Language, lgEnglish);
}

TEST(CommandLineTest, UnusableFolders) {
    TTempDir dir;
    TPlatform& platform = TPlatform::Default();
    dir.MakeFolder("empty");
    dir.WriteFile("file.txt", "text");
    EXPECT_EQ(UnusableFolderText(dir.Path(), platform, lgRussian), "");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("empty"), platform, lgRussian), "");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("missing"), platform, lgRussian),
              "Нет такого файла или папки");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("missing"), platform, lgEnglish),
              "No such file or folder");
    EXPECT_EQ(UnusableFolderText(dir.PathOf("file.txt"), platform, lgRussian), "Это не папка");
    // A folder below a file: the file on the way is the cause.
    const std::string below = platform.AppendName(dir.PathOf("file.txt"), "sub");
    for (const std::string& path : {below, platform.AppendName(below, "deeper")}) {
        EXPECT_EQ(UnusableFolderText(path, platform, lgEnglish), "Not a folder") << path;
    }
}

// A folder whose every look fails with one error.
class TFailingFolder : public TPlatformWrapper {
  public:
    TFailingFolder() : TPlatformWrapper(TPlatform::Default()) {}
    TResult<TFileAttributes> FileAttributes(const std::string& path) override {
        if (path.find("HoMM5") != std::string::npos) return TStatus(Code);
        return TPlatformWrapper::FileAttributes(path);
    }
    uint32_t Code = errSuccess;
};

// What rot-check says after "FOLDER: " for each failure a player meets, in both languages: the
// program's own words, never the system's in the other language.
TEST(CommandLineTest, UnusableFolderInBothLanguages) {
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
    const std::string folder = dir.PathOf("HoMM5");
    for (const auto& row : rows) {
        platform.Code = row.Code;
        EXPECT_EQ(ChooseInstallationRoot(folder, platform, lgRussian).Error, row.Russian)
            << row.Code;
        EXPECT_EQ(ChooseInstallationRoot(folder, platform, lgEnglish).Error, row.English)
            << row.Code;
    }
    platform.Code = errNotSameDevice;
    EXPECT_EQ(ChooseInstallationRoot(folder, platform, lgEnglish).Error,
              platform.SystemErrorMessage(errNotSameDevice) + " (code 17)");
}

class ChooseRootTest : public ::testing::Test {
  protected:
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
        const TFolderChoice choice = ChooseInstallationRoot(Path(form), Platform, lgRussian);
        EXPECT_EQ(choice.Error, "") << form;
        EXPECT_EQ(choice.Root, Game) << form;
        EXPECT_EQ(choice.Folder, Path(form)) << form;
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
        const TFolderChoice choice = ChooseInstallationRoot(Path(row.Form), Platform, lgEnglish);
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
    for (const char* form : {".", "HoMM5", "..", "bin/H5_Game.exe"}) {
        const TFolderChoice choice = ChooseInstallationRoot(form, platform, lgEnglish);
        EXPECT_EQ(choice.Error, "The file name or the path is too long") << form;
        EXPECT_EQ(choice.Folder, form);
    }
    EXPECT_EQ(ChooseInstallationRoot(Game, platform, lgRussian).Root, Game)
        << "a full path needs none";
}

TEST_F(ChooseRootTest, TrailingQuote) {
    const TFolderChoice choice = ChooseInstallationRoot(Game + "\"", Platform, lgEnglish);
    if (IsWindowsBuild) {
        // What `rot-check "C:\Games\HoMM5\"` hands over.
        EXPECT_EQ(choice.Error, "");
        EXPECT_EQ(choice.Root, Game);
        EXPECT_EQ(choice.Folder, Game);
    } else {
        // A POSIX name may end in a quote: the folder is another one, and missing here.
        EXPECT_EQ(choice.Error, "No such file or folder");
        const std::string quoted = Dir.MakeFolder("HoMM5\"");
        EXPECT_EQ(ChooseInstallationRoot(quoted, Platform, lgRussian).Root, quoted);
    }
}

}  // namespace
