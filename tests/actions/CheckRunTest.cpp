// The check run as both front ends drive it: its log for every outcome, its closing box, the
// controls around it, and the reduction of the folder text to the installation root.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "actions/CheckRun.h"
#include "archive/ZipLayout.h"
#include "fixtures/DemoInstallation.h"
#include "fixtures/PeBuilder.h"
#include "game/InstallationRoot.h"
#include "tests/checker/MemInstallation.h"
#include "tests/support/BuildKind.h"
#include "tests/support/InstallationRootOf.h"
#include "tests/support/TempDir.h"

namespace {

using Lines = std::vector<std::string>;

TPlatform& Os() { return TPlatform::Default(); }

// The text with every "\" turned into the platform's delimiter.
std::string Native(std::string text) {
    for (char& c : text) {
        if (c == '\\') c = Os().PathDelimiter();
    }
    return text;
}

// The paths of the closing list, in order.
Lines ClosingPaths(const TRunReport& report) {
    Lines paths;
    for (const TClosingEntry& entry : report.ClosingList) paths.push_back(entry.Path);
    return paths;
}

const std::string DamagedNote =
    "  — the game's own archive is damaged or unreadable: repair the game, do not delete it";

class TRecordingFrontEnd : public TActionOutput {
  public:
    void ClearLog() override {
        Log.clear();
        Events.push_back("clear");
    }
    void AppendLine(const std::string& line) override { Log.push_back(line); }
    void ExplainLine(const std::string& reason) override {
        Reasons.emplace_back(Log.empty() ? "" : Log.back(), reason);
    }
    void ProcessMessages() override {
        ++ProcessCalls;
        if (OnProcess) OnProcess();
    }
    void ShowClosingBox(const std::string& text, const std::string& caption,
                        unsigned flags) override {
        BoxText = text;
        BoxCaption = caption;
        BoxFlags = flags;
        Events.push_back("box");
    }
    void SetControlsEnabled(bool enabled) override {
        Events.push_back(enabled ? "enable" : "disable");
    }

    Lines Log;
    // Each reason with the line it follows.
    std::vector<std::pair<std::string, std::string>> Reasons;
    Lines Events;
    std::string BoxText, BoxCaption;
    unsigned BoxFlags = 0;
    int ProcessCalls = 0;
    std::function<void()> OnProcess;
};

const std::string EditionAddon2 = " * Версия HoMM5: Heroes of Might and Magic V - Повелители Орды";
const std::string Version31 = " * Версия exe-файла: 3.1.0.0";
const std::string ErrorLine = " Проверка на соотв. требованиям RoT завершена с ошибками (см. выше)";
const std::string SuccessLine = " Проверка на соотв. требованиям RoT успешно завершена.";
const std::string OffendersLine =
    " Проверка на соотв. требованиям RoT завершена с ошибками из-за следующих файлов/папок:";

class CheckRunTest : public ::testing::Test {
  protected:
    std::string Install(const TDemoOptions& options) {
        WriteDemoInstallation(Dir.Path(), options);
        return Dir.Path();
    }
    // As the window does: the folder text made the root at its edge.
    void Click(const std::string& folderText) {
        Run.Button1Click(ChooseInstallationRoot(folderText, Os(), lgRussian).Root);
    }
    std::string Root() const { return Dir.Path(); }
    std::string Under(const std::string& relative) const {
        return Root() + Native("\\" + relative);
    }
    Lines ScanningLines() const {
        Lines lines;
        for (const char* name : {"a2p1-data.pak", "a2p1-texts.pak", "data.pak", "sound.pak",
                                 "soundsfx.pak", "texts.pak"}) {
            lines.push_back(" . сканирование " + Under("data\\") + name);
        }
        lines.push_back("");
        return lines;
    }
    void ExpectErrorBox() {
        EXPECT_EQ(Front.BoxCaption, "Проверка завершена");
        EXPECT_EQ(Front.BoxText,
                  "Проверка на соотв. требованиям RoT завершена с ошибками (см. логи)");
        EXPECT_EQ(Front.BoxFlags, 0x10u);
        EXPECT_FALSE(Run.Report().Success);
    }
    void ExpectInformationBox() {
        EXPECT_EQ(Front.BoxCaption, "Проверка завершена");
        EXPECT_EQ(Front.BoxText, "Проверка на соотв. требованиям RoT успешно завершена.");
        EXPECT_EQ(Front.BoxFlags, 0x40u);
        EXPECT_TRUE(Run.Report().Success);
    }

    TTempDir Dir;
    TRecordingFrontEnd Front;
    TCheckRun Run{Front};
};

TEST_F(CheckRunTest, EditionGate) {
    TDemoOptions options;
    options.ProfileFiles = {"autoexec.cfg", "autoexec_a1.cfg"};
    Click(Install(options));
    EXPECT_EQ(Front.Log, (Lines{" * Версия HoMM5: Heroes of Might and Magic V - Владыки Севера", "",
                                "", ErrorLine}));
    ExpectErrorBox();
    EXPECT_EQ(Front.Events, (Lines{"disable", "clear", "box", "enable"}));
}

TEST_F(CheckRunTest, VersionGate) {
    struct {
        const char* Name;
        std::optional<TVersionQuad> Version;
        bool Passes;
    } const cases[] = {
        {"3.0.1.2", TVersionQuad{3, 0, 1, 2}, false}, {"2.9.0.0", TVersionQuad{2, 9, 0, 0}, false},
        {"4.1.0.0", TVersionQuad{4, 1, 0, 0}, false}, {"no version", std::nullopt, false},
        {"3.1.0.0", TVersionQuad{3, 1, 0, 0}, true},  {"3.2.0.0", TVersionQuad{3, 2, 0, 0}, true},
    };
    for (const auto& row : cases) {
        TTempDir dir;
        TDemoOptions options;
        options.ExecutableVersion = row.Version;
        options.MapFile = false;
        WriteDemoInstallation(dir.Path(), options);
        Click(dir.Path());
        const std::string versionLine =
            std::string(" * Версия exe-файла: ") + (row.Version ? row.Name : "Неизвестна");
        const std::string mapLine =
            " . проверка " + dir.Path() + Native("\\Maps\\Realm_of_Tirash.h5m");
        const Lines expected =
            row.Passes ? Lines{EditionAddon2, versionLine, "", mapLine, "", "", ErrorLine}
                       : Lines{EditionAddon2, versionLine, "", "", ErrorLine};
        EXPECT_EQ(Front.Log, expected) << row.Name;
    }
}

TEST_F(CheckRunTest, MissingExecutableHasNoVersion) {
    TDemoOptions options;
    options.Executable = false;
    Click(Install(options));
    EXPECT_EQ(Front.Log,
              (Lines{EditionAddon2, " * Версия exe-файла: Неизвестна", "", "", ErrorLine}));
    EXPECT_FALSE(Run.Report().Version.has_value());
}

TEST_F(CheckRunTest, ModificationFiles) {
    const std::string mapLine = " . проверка " + Under("Maps\\Realm_of_Tirash.h5m");
    const std::string modLine = " . проверка " + Under("UserMODs\\RoT_MOD.h5u");
    TDemoOptions noMap;
    noMap.MapFile = false;
    Click(Install(noMap));
    EXPECT_EQ(Front.Log, (Lines{EditionAddon2, Version31, "", mapLine, "", "", ErrorLine}));
    ExpectErrorBox();

    std::filesystem::remove_all(Under("UserMODs"));
    TDemoOptions noMod;
    noMod.ModFile = false;
    Click(Install(noMod));
    EXPECT_EQ(Front.Log,
              (Lines{EditionAddon2, Version31, "", mapLine, modLine, "", "", ErrorLine}));
    ExpectErrorBox();
    EXPECT_EQ(Run.Report().Stop, rsModFiles);
}

TEST_F(CheckRunTest, OffendingArchivesAreListedAtTheEnd) {
    TDemoOptions options;
    options.Layout = dlSmall;
    Click(Install(options));
    Lines expected = {EditionAddon2,
                      Version31,
                      "",
                      " . проверка " + Under("Maps\\Realm_of_Tirash.h5m"),
                      " . проверка " + Under("UserMODs\\RoT_MOD.h5u"),
                      ""};
    for (const auto& line : ScanningLines()) expected.push_back(line);
    for (const auto& line :
         {"[!!!]  " + Under("data\\Mod.pak"), "[???]  " + Under("UserMODs\\Clean.h5u"),
          "[!!!]  " + Under("Maps\\Text\\"), "[???]  " + Under("UserCampaigns\\Campaign.h5c"),
          std::string(), std::string(), OffendersLine, "   " + Under("data\\Mod.pak")}) {
        expected.push_back(line);
    }
    EXPECT_EQ(Front.Log, expected);
    ExpectErrorBox();
    // Every checker line, and no other, lets waiting input through.
    EXPECT_EQ(Front.ProcessCalls, 11);
}

// Each line tells what it is, and its subject stands where it says in the report: a front end
// finds a line's file without reading the line.
TEST_F(CheckRunTest, EachLineSaysWhatItIsAndWhereItsSubjectStands) {
    struct TKinds : TRecordingFrontEnd {
        void LogLine(const TLogLine& line) override {
            Kinds.emplace_back(line.Kind, line.Subject);
            TRecordingFrontEnd::LogLine(line);
        }
        std::vector<std::pair<TLineKind, size_t>> Kinds;
    } front;
    TDemoOptions options;
    options.Layout = dlSmall;
    TCheckRun run(front, Os());
    run.RunCheck(InstallationRootOf(Install(options)));
    const TRunReport& report = run.Report();
    ASSERT_EQ(front.Kinds.size(), front.Log.size());
    std::map<TLineKind, std::vector<size_t>> subjects;
    for (size_t i = 0; i < front.Log.size(); ++i) {
        const auto [kind, subject] = front.Kinds[i];
        const std::string& line = front.Log[i];
        SCOPED_TRACE(line);
        if (kind != lkStep && kind != lkEnd) subjects[kind].push_back(subject);
        const auto ends = [&](const std::string& path) {
            return line.size() >= path.size() &&
                   line.compare(line.size() - path.size(), path.size(), path) == 0;
        };
        switch (kind) {
            case lkModFile:
                ASSERT_LT(subject, report.ModFiles.size());
                EXPECT_TRUE(ends(report.ModFiles[subject].Path));
                break;
            case lkOfficialArchive:
                ASSERT_LT(subject, report.OfficialArchives.size());
                EXPECT_TRUE(ends(report.OfficialArchives[subject].Path));
                break;
            case lkVerdict:
                ASSERT_LT(subject, report.Verdicts.size());
                EXPECT_TRUE(ends(report.Verdicts[subject].Path));
                break;
            case lkClosingEntry:
                ASSERT_LT(subject, report.ClosingList.size());
                EXPECT_TRUE(ends(report.ClosingList[subject].Path));
                break;
            case lkEnd:
                EXPECT_EQ(line, OffendersLine);
                break;
            case lkStep:
                EXPECT_TRUE(line.empty() || line.rfind(" * ", 0) == 0);
                break;
        }
    }
    // Each subject is named by one line, in the report's order.
    const auto upTo = [](size_t count) {
        std::vector<size_t> all(count);
        for (size_t i = 0; i < count; ++i) all[i] = i;
        return all;
    };
    EXPECT_EQ(subjects[lkModFile], upTo(report.ModFiles.size()));
    EXPECT_EQ(subjects[lkOfficialArchive], upTo(report.OfficialArchives.size()));
    EXPECT_EQ(subjects[lkVerdict], upTo(report.Verdicts.size()));
    EXPECT_EQ(subjects[lkClosingEntry], upTo(report.ClosingList.size()));
    EXPECT_EQ(report.Verdicts.size(), 4u);
}

TEST_F(CheckRunTest, OnlyOffendingSubfoldersStillSucceed) {
    TDemoOptions options;
    options.Layout = dlClean;
    Install(options);
    Dir.MakeFolder("UserMODs/GameMechanics");
    Click(Root());
    ASSERT_GE(Front.Log.size(), 3u);
    EXPECT_EQ(Front.Log.back(), SuccessLine);
    EXPECT_NE(std::find(Front.Log.begin(), Front.Log.end(),
                        "[!!!]  " + Under("UserMODs\\GameMechanics\\")),
              Front.Log.end());
    ExpectInformationBox();
}

TEST_F(CheckRunTest, CleanInstallationSucceeds) {
    TDemoOptions options;
    options.Layout = dlClean;
    Click(Install(options) + Native("\\UserMODs\\"));
    Lines tail(Front.Log.end() - 6, Front.Log.end());
    EXPECT_EQ(tail, (Lines{"[???]  " + Under("UserMODs\\NewHeroPortraits.h5u"),
                           "[???]  " + Under("Maps\\Duel.h5m"),
                           "[???]  " + Under("UserCampaigns\\Legends.h5c"), "", "", SuccessLine}));
    ExpectInformationBox();
    EXPECT_EQ(Run.Report().Verdicts.size(), 3u);
}

TEST_F(CheckRunTest, APassingCheckSaysWhichArchivesItCouldNotRead) {
    TDemoOptions options;
    options.Layout = dlClean;
    Install(options);
    Dir.WriteFile("UserMODs/Half.h5u", "PK\x03\x04 cut off");
    Dir.WriteFile("Maps/notes.txt", "not an archive, so not counted");
    for (TLanguage language : {lgRussian, lgEnglish}) {
        TCheckRun run(Front, Os(), language);
        run.Button1Click(InstallationRootOf(Root()));
        EXPECT_TRUE(run.Report().Success);
        EXPECT_EQ(Front.Log.back(),
                  language == lgRussian
                      ? " Не удалось прочитать архивов: 1 — проверка не смогла их оценить (см. "
                        "[???] выше)."
                      : " Archives that could not be read: 1 — the check could not judge them (see "
                        "[???] above).");
        EXPECT_EQ(Front.Reasons.back().second,
                  (language == lgRussian ? "не прочитаны: " : "not read: ") +
                      Under("UserMODs\\Half.h5u"));
    }
}

TEST_F(CheckRunTest, EmptyFolderTextRunsOnAnEmptyRoot) {
    Click("");
    EXPECT_EQ(
        Front.Log,
        (Lines{" * Версия HoMM5: Неизвестна",
               Native("Папка не похожа на папку игры: в ней нет bin\\H5_Game.exe, profiles и data"),
               "", "", ErrorLine}));
    EXPECT_EQ(Run.Report().Root.Text(), "");
    ASSERT_FALSE(Front.Reasons.empty());
    EXPECT_EQ(Front.Reasons[0].second, "папка не указана; укажите папку, куда установлена игра");
}

TEST_F(CheckRunTest, AFolderThatIsNotTheGamesIsToldSo) {
    const std::string russian =
        Native("Папка не похожа на папку игры: в ней нет bin\\H5_Game.exe, profiles и data");
    const std::string english = Native(
        "The folder does not look like the game's folder: it holds no bin\\H5_Game.exe, profiles "
        "or data");
    const std::string notGame =
        "это не папка игры: в ней нет ни исполняемого файла игры, ни папок profiles и data; "
        "укажите папку, куда установлена игра";
    const std::string addon =
        "требуется второе дополнение (Heroes of Might and Magic V - Повелители Орды); найдено: "
        "Неизвестна";
    struct {
        const char* Name;
        std::vector<const char*> Made;  // folders end with "/"; "-" for no folder at all
        TLanguage Language;
        std::string Line;  // after the edition line; empty for none, "%1" for the folder
        std::string Reason;
    } cases[] = {
        {"empty folder", {}, lgRussian, russian, notGame},
        {"empty folder",
         {},
         lgEnglish,
         english,
         "this is not the game's folder: it holds neither the game's executable nor the folders "
         "profiles and data; give the folder the game is installed in"},
        {"other files only", {"Documents/", "notes.txt"}, lgRussian, russian, notGame},
        {"executable only", {"bin/H5_Game.exe"}, lgRussian, "", addon},
        {"profiles only", {"profiles/"}, lgRussian, "", addon},
        {"data only", {"data/"}, lgRussian, "", addon},
        {"no such folder",
         {"-"},
         lgRussian,
         "Такой папки нет: %1",
         "такой папки нет; укажите папку, куда установлена игра"},
        {"no such folder",
         {"-"},
         lgEnglish,
         "There is no such folder: %1",
         "there is no such folder; give the folder the game is installed in"},
    };
    for (const auto& row : cases) {
        TTempDir dir;
        std::string root = dir.Path();
        for (const std::string made : row.Made) {
            if (made == "-") {
                root = Os().AppendName(dir.Path(), "HoMM5");
            } else if (made.back() == '/') {
                dir.MakeFolder(made.substr(0, made.size() - 1));
            } else {
                dir.WriteFile(made, "x");
            }
        }
        TRecordingFrontEnd front;
        TCheckRun run(front, Os(), row.Language);
        run.Button1Click(InstallationRootOf(root));
        ASSERT_GE(front.Log.size(), 4u) << row.Name;
        const Lines tail(front.Log.begin() + 1, front.Log.end());
        const std::string closing = row.Language == lgEnglish
                                        ? " RoT conformance check finished with errors (see above)"
                                        : ErrorLine;
        const std::string line = FillText(row.Line, {root});
        const Lines expected =
            row.Line.empty() ? Lines{"", "", closing} : Lines{line, "", "", closing};
        EXPECT_EQ(tail, expected) << row.Name;
        ASSERT_FALSE(front.Reasons.empty()) << row.Name;
        EXPECT_EQ(front.Reasons[0].first, front.Log[0]) << row.Name;
        EXPECT_EQ(front.Reasons[0].second, row.Reason) << row.Name;
        EXPECT_EQ(run.Report().NotGameFolder, !row.Line.empty()) << row.Name;
        EXPECT_EQ(run.Report().FolderMissing, row.Made == std::vector<const char*>{"-"})
            << row.Name;
        EXPECT_EQ(run.Report().Stop, rsEditionGate) << row.Name;
        EXPECT_EQ(front.BoxFlags, 0x10u) << row.Name;
    }
}

TEST_F(CheckRunTest, FailureFromTheCheckerEndsInTheErrorLines) {
    TDemoOptions options;
    options.Layout = dlClean;
    Install(options);
    Front.OnProcess = [] { throw std::runtime_error("the window went away"); };
    Click(Root());
    ASSERT_GE(Front.Log.size(), 4u);
    EXPECT_EQ(Lines(Front.Log.end() - 4, Front.Log.end()),
              (Lines{" . сканирование " + Under("data\\a2p1-data.pak"), "", "", ErrorLine}));
    ExpectErrorBox();
    EXPECT_EQ(Run.Report().Stop, rsError);
    EXPECT_EQ(Front.Events.back(), "enable");
}

TEST_F(CheckRunTest, EachRunStartsFromAClearedLog) {
    Click("");
    Click("");
    EXPECT_EQ(Front.Events,
              (Lines{"disable", "clear", "box", "enable", "disable", "clear", "box", "enable"}));
    EXPECT_EQ(Front.Log.size(), 5u) << "one run's lines";
}

TEST_F(CheckRunTest, RelativeFolderIsReadAsAFullPath) {
    TDemoOptions options;
    options.Layout = dlSmall;
    WriteDemoInstallation(Dir.PathOf("HoMM5"), options);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(Dir.Path());
    Click("HoMM5");
    std::filesystem::current_path(previous);
    EXPECT_EQ(Run.Report().Root.Text(), Dir.PathOf("HoMM5"));
    EXPECT_EQ(ClosingPaths(Run.Report()), (Lines{Dir.PathOf("HoMM5") + Native("\\data\\Mod.pak")}));
    ExpectErrorBox();
}

// An installation copied with its fixed names in other cases, as Windows would not mind.
class FixedNamesInOtherCasesTest : public CheckRunTest {
  protected:
    void SetUp() override {
        TDemoOptions options;
        options.Layout = dlSmall;
        Install(options);
    }
    void Rename(const std::string& from, const std::string& to) {
        std::filesystem::rename(Dir.PathOf(from), Dir.PathOf(to));
    }
    // Where a path of the log leads: to the real entry on Linux; Windows shows the fixed name.
    std::string Shown(const std::string& onDisk, const std::string& fixed) const {
        return Under(IsWindowsBuild ? fixed : onDisk);
    }
};

TEST_F(FixedNamesInOtherCasesTest, AreFoundAndShownAsTheyAre) {
    Rename("data", "Data");
    Rename("Data/data.pak", "Data/DATA.PAK");
    Rename("Data/texts.pak", "Data/Texts.pak");
    Rename("profiles/autoexec_a2.cfg", "profiles/Autoexec_A2.cfg");
    Rename("bin", "Bin");
    Rename("Maps/Realm_of_Tirash.h5m", "Maps/realm_of_tirash.H5M");
    Rename("UserMODs", "usermods");
    Click(Root());

    Lines expected = {
        EditionAddon2,
        Version31,
        "",
        " . проверка " + Shown("Maps\\realm_of_tirash.H5M", "Maps\\Realm_of_Tirash.h5m"),
        " . проверка " + Shown("usermods\\RoT_MOD.h5u", "UserMODs\\RoT_MOD.h5u"),
        ""};
    for (const auto& [onDisk, fixed] :
         std::vector<std::pair<std::string, std::string>>{{"a2p1-data.pak", "a2p1-data.pak"},
                                                          {"a2p1-texts.pak", "a2p1-texts.pak"},
                                                          {"DATA.PAK", "data.pak"},
                                                          {"sound.pak", "sound.pak"},
                                                          {"soundsfx.pak", "soundsfx.pak"},
                                                          {"Texts.pak", "texts.pak"}}) {
        expected.push_back(" . сканирование " + Shown("Data\\" + onDisk, "data\\" + fixed));
    }
    const std::string offending = Shown("Data\\Mod.pak", "data\\Mod.pak");
    for (const auto& line :
         {std::string(), "[!!!]  " + offending,
          "[???]  " + Shown("usermods\\Clean.h5u", "UserMODs\\Clean.h5u"),
          "[!!!]  " + Under("Maps\\Text\\"), "[???]  " + Under("UserCampaigns\\Campaign.h5c"),
          std::string(), std::string(), OffendersLine, "   " + offending}) {
        expected.push_back(line);
    }
    EXPECT_EQ(Front.Log, expected);
    ExpectErrorBox();
}

TEST_F(FixedNamesInOtherCasesTest, ExactNameWinsWhateverItIs_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "Windows holds one of two names that differ in case";
    // A folder named like the second add-on's profile, beside that file in another case.
    Rename("profiles/autoexec_a2.cfg", "profiles/AUTOEXEC_A2.CFG");
    Dir.MakeFolder("profiles/autoexec_a2.cfg");
    Click(Root());
    ASSERT_FALSE(Front.Log.empty());
    EXPECT_EQ(Front.Log[0], " * Версия HoMM5: Heroes of Might and Magic V - Владыки Севера");

    std::filesystem::remove(Dir.PathOf("profiles/autoexec_a2.cfg"));
    Click(Root());
    ASSERT_FALSE(Front.Log.empty());
    EXPECT_EQ(Front.Log[0], EditionAddon2);
}

TEST_F(FixedNamesInOtherCasesTest, NoDataFolderBesideADataFile_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "Windows holds one of two names that differ in case";
    Rename("data", "Data");
    Dir.WriteFile("data", "not a folder");
    Click(Root());
    // The file is what the exact name finds: nothing reserved, nothing judged in "Data"; and
    // with no official archive found the check cannot vouch for the mods.
    EXPECT_EQ(ClosingPaths(Run.Report()), Lines{Under("data\\")});
    EXPECT_FALSE(Run.Report().Success);
    for (const std::string& line : Front.Log) {
        EXPECT_EQ(line.find("Mod.pak"), std::string::npos) << line;
    }
}

// Under Wine the game loads both of two names that differ in case alone: only the one the check
// resolved is the game's own file, the other is judged like any archive.
TEST_F(FixedNamesInOtherCasesTest, CaseTwinsOfTheGamesOwnFilesAreJudged_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "Windows holds one of two names that differ in case";
    struct {
        const char* Twin;
        const char* Holds;  // an entry of the twin
        const char* Verdict;
    } const cases[] = {
        {"data/Data.pak", "UI/x.xdb", "[!!!]  "},
        {"data/Data.pak", "Mine/x.xdb", "[???]  "},
        {"data/TEXTS.PAK", "Text/x.txt", "[!!!]  "},
        {"UserMODs/rot_mod.h5u", "GameMechanics/x.xdb", "[!!!]  "},
        {"Maps/REALM_OF_TIRASH.h5m", "Mine/x.xdb", "[???]  "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Twin);
        TTempDir dir;
        TDemoOptions options;
        options.Layout = dlSmall;
        WriteDemoInstallation(dir.Path(), options);
        const std::string twin = dir.WriteFile(row.Twin, ZipOf({row.Holds}));
        Run.Button1Click(InstallationRootOf(dir.Path()));
        const TRunReport& report = Run.Report();
        const auto judged = [&](const std::string& path) {
            return std::count_if(report.Verdicts.begin(), report.Verdicts.end(),
                                 [&](const TVerdict& verdict) { return verdict.Path == path; });
        };
        EXPECT_EQ(judged(twin), 1);
        EXPECT_NE(std::find(Front.Log.begin(), Front.Log.end(), row.Verdict + twin),
                  Front.Log.end());
        const Lines closing = ClosingPaths(report);
        const bool offending = std::string(row.Verdict) == "[!!!]  ";
        EXPECT_EQ(std::count(closing.begin(), closing.end(), twin), offending ? 1 : 0);
        // The files the check resolved are passed over as ever.
        for (const char* own : {"data/data.pak", "data/texts.pak", "UserMODs/RoT_MOD.h5u",
                                "Maps/Realm_of_Tirash.h5m"}) {
            EXPECT_EQ(judged(dir.PathOf(own)), 0) << own;
        }
        EXPECT_EQ(report.Stop, rsNone);
    }
}

// With no file of the exact name, the one in another case is what the game reads: its names
// are collected and the scan passes over it, on either system.
TEST_F(FixedNamesInOtherCasesTest, TheOnlyOfficialArchiveInAnotherCaseIsTheGamesOwn) {
    Rename("data/data.pak", "data/DATA.PAK");
    Click(Root());
    const TRunReport& report = Run.Report();
    ASSERT_EQ(report.OfficialArchives.size(), 6u);
    EXPECT_EQ(report.OfficialArchives[2].Path, Shown("data\\DATA.PAK", "data\\data.pak"));
    EXPECT_EQ(report.OfficialArchives[2].State, osRead);
    for (const TVerdict& verdict : report.Verdicts) {
        EXPECT_FALSE(Os().SameTextIgnoreCase(verdict.Path, Under("data\\data.pak")))
            << verdict.Path;
    }
    EXPECT_EQ(ClosingPaths(report), Lines{Under("data\\Mod.pak")});
}

TEST_F(CheckRunTest, EveryGateCheckScanVerdictAndClosingLineHasItsReason) {
    TDemoOptions options;
    options.Layout = dlSmall;
    Click(Install(options));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {EditionAddon2,
         "требуется второе дополнение (Heroes of Might and Magic V - Повелители Орды), и найдено "
         "именно оно"},
        {Version31, "3.1.0.0 отвечает правилу: 3.1 или новее в пределах старшей версии 3"},
        {" . проверка " + Under("Maps\\Realm_of_Tirash.h5m"), "файл модификации на месте"},
        {" . проверка " + Under("UserMODs\\RoT_MOD.h5u"), "файл модификации на месте"},
        {" . сканирование " + Under("data\\a2p1-data.pak"),
         "прочитан, записей: 605; добавлено занятых имён: 5"},
        {" . сканирование " + Under("data\\a2p1-texts.pak"),
         "прочитан, записей: 302; добавлено занятых имён: 2"},
        {" . сканирование " + Under("data\\data.pak"),
         "прочитан, записей: 1204; добавлено занятых имён: 2"},
        {" . сканирование " + Under("data\\sound.pak"),
         "прочитан, записей: 302; добавлено занятых имён: 2"},
        {" . сканирование " + Under("data\\soundsfx.pak"),
         "прочитан, записей: 301; добавлено занятых имён: 1"},
        {" . сканирование " + Under("data\\texts.pak"),
         "прочитан, записей: 302; добавлено занятых имён: 0"},
        {"[!!!]  " + Under("data\\Mod.pak"),
         "запись «UI/Mod/panel.xdb» лежит в «ui» — имени, занятом официальными архивами игры"},
        {"[???]  " + Under("UserMODs\\Clean.h5u"),
         "прочитан, записей: 3; ни одна не лежит под занятым именем"},
        {"[!!!]  " + Under("Maps\\Text\\"), "имя папки «text» занято официальными архивами игры"},
        {"[???]  " + Under("UserCampaigns\\Campaign.h5c"),
         "файл повреждён или это не архив (Недопустимый файл — не архив PKZip)"},
        {"   " + Under("data\\Mod.pak"),
         "запись «UI/Mod/panel.xdb» лежит в «ui» — имени, занятом официальными архивами игры"},
    };
    EXPECT_EQ(Front.Reasons, expected);

    const std::vector<TVerdict>& verdicts = Run.Report().Verdicts;
    ASSERT_EQ(verdicts.size(), 4u);
    EXPECT_EQ(verdicts[0].Reason, vrReservedEntry);
    EXPECT_EQ(verdicts[0].Entry, "UI/Mod/panel.xdb");
    EXPECT_EQ(verdicts[0].ReservedName, "ui");
    EXPECT_EQ(verdicts[1].Reason, vrNoReservedEntry);
    EXPECT_EQ(verdicts[1].Entries, 3);
    EXPECT_FALSE(verdicts[1].OnlyExempt);
    EXPECT_EQ(verdicts[2].Kind, vkFolder);
    EXPECT_EQ(verdicts[2].ReservedName, "text");
    EXPECT_EQ(verdicts[3].Reason, vrNotZip);
    // Archive errors in the log's language.
    EXPECT_EQ(verdicts[3].Error, "Недопустимый файл — не архив PKZip");
    ASSERT_EQ(Run.Report().OfficialArchives.size(), 6u);
    EXPECT_EQ(Run.Report().OfficialArchives[2].State, osRead);
}

TEST_F(CheckRunTest, GateReasonsInBothLanguages) {
    struct {
        const char* Name;
        TDemoOptions Options;
        TLanguage Language;
        std::string Line;
        std::string Reason;
    } cases[] = {
        {"first add-on",
         {},
         lgRussian,
         " * Версия HoMM5: Heroes of Might and Magic V - Владыки Севера",
         "требуется второе дополнение (Heroes of Might and Magic V - Повелители Орды); найдено: "
         "Heroes of Might and Magic V - Владыки Севера"},
        {"first add-on",
         {},
         lgEnglish,
         " * HoMM5 edition: Heroes of Might and Magic V - Hammers of Fate",
         "the second add-on (Heroes of Might and Magic V - Tribes of the East) is required; "
         "found: Heroes of Might and Magic V - Hammers of Fate"},
        {"3.0",
         {},
         lgEnglish,
         " * Executable version: 3.0.0.0",
         "required: 3.1 or later within major version 3; found: 3.0.0.0"},
        {"3.0",
         {},
         lgRussian,
         " * Версия exe-файла: 3.0.0.0",
         "требуется 3.1 или новее в пределах старшей версии 3; найдено: 3.0.0.0"},
    };
    cases[0].Options.ProfileFiles = cases[1].Options.ProfileFiles = {"autoexec_a1.cfg"};
    cases[2].Options.ExecutableVersion = cases[3].Options.ExecutableVersion =
        TVersionQuad{3, 0, 0, 0};
    for (const auto& row : cases) {
        TTempDir dir;
        WriteDemoInstallation(dir.Path(), row.Options);
        TRecordingFrontEnd front;
        TCheckRun run(front, Os(), row.Language);
        run.Button1Click(InstallationRootOf(dir.Path()));
        ASSERT_FALSE(front.Reasons.empty()) << row.Name;
        EXPECT_EQ(front.Reasons.back(), std::make_pair(row.Line, row.Reason)) << row.Name;
        EXPECT_EQ(front.Log.back(), row.Language == lgEnglish
                                        ? " RoT conformance check finished with errors (see above)"
                                        : ErrorLine)
            << row.Name;
    }
}

// The official archives are there, but cannot all be read: the check cannot vouch for the mods.
class UnreadableOfficialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Install.AddFile("profiles/autoexec_a2.cfg");
        Install.AddFile("bin/H5_Game.exe", TPeBuilder().FileVersion({3, 1, 0, 0}).Build().Bytes);
        Install.AddArchive("Maps/Realm_of_Tirash.h5m", {"Maps/x.xdb"});
        Install.AddArchive("UserMODs/RoT_MOD.h5u", {"GameMechanics/y.xdb"});
    }
    void AddOfficial(const char* name) {
        Install.AddArchive(std::string("data/") + name, {"UI/a.xdb", "Text/b.txt"});
    }
    void Check() {
        TCheckRun run(Front, Install.Platform, lgEnglish);
        run.Button1Click(InstallationRootOf(Install.Path(""), Install.Platform));
        Report = run.Report();
        EXPECT_EQ(Install.Platform.OpenFiles, 0);
    }
    std::string Reason(const std::string& line) const {
        for (const auto& [logged, reason] : Front.Reasons) {
            if (logged == line) return reason;
        }
        return "(none)";
    }

    TMemInstallation Install;
    TRecordingFrontEnd Front;
    TRunReport Report;
};

TEST_F(UnreadableOfficialTest, DamagedOfficialArchivesHeadTheClosingList) {
    for (const char* name : {"a2p1-data.pak", "data.pak", "sound.pak", "soundsfx.pak"}) {
        AddOfficial(name);
    }
    Install.AddFile("data/a2p1-texts.pak", "not an archive");
    Install.AddArchive("data/texts.pak", {"Text/x"});
    // Cut off inside its directory.
    std::string cut = ZipOf({"Text/x.txt", "Text/y.txt"});
    Install.AddFile("data/texts.pak", cut.substr(0, cut.size() - 30));
    Install.AddArchive("UserMODs/Bad.h5u", {"UI/x.xdb"});
    Check();
    EXPECT_FALSE(Report.Success);
    EXPECT_EQ(ClosingPaths(Report),
              (Lines{Install.Path("data/a2p1-texts.pak"), Install.Path("data/texts.pak"),
                     Install.Path("UserMODs/Bad.h5u")}));
    EXPECT_EQ(Report.ClosingList[0].Code, ccDamagedOfficial);
    EXPECT_EQ(Report.ClosingList[2].Code, ccOffending);
    const std::vector<std::string> tail(Front.Log.end() - 4, Front.Log.end());
    EXPECT_EQ(tail, (Lines{" RoT conformance check finished with errors because of the following "
                           "files/folders:",
                           "   " + Install.Path("data/a2p1-texts.pak") + DamagedNote,
                           "   " + Install.Path("data/texts.pak") + DamagedNote,
                           "   " + Install.Path("UserMODs/Bad.h5u")}));
    ASSERT_EQ(Report.OfficialArchives.size(), 6u);
    // Fourteen bytes hold no whole end record: reading one runs past the end of the file.
    EXPECT_EQ(Reason("   " + Install.Path("data/a2p1-texts.pak") + DamagedNote),
              "an official archive of the game could not be read (the archive ends before it "
              "should), so the names it reserves are unknown");
    // The archive's own message stays in its error and the reason of its scanning line.
    EXPECT_EQ(Report.OfficialArchives[1].Error, "Stream read error");
    EXPECT_EQ(Reason(" . scanning " + Install.Path("data/a2p1-texts.pak")),
              "could not be read: the archive ends before it should (Stream read error); without "
              "its names the check cannot vouch for the mods");
    EXPECT_EQ(Report.OfficialArchives[1].State, osUnreadable);
    EXPECT_EQ(Report.OfficialArchives[5].State, osUnreadable);
    EXPECT_EQ(Report.OfficialArchives[0].State, osRead);
    EXPECT_EQ(Report.OfficialArchives[0].Entries, 2);
    EXPECT_EQ(Report.OfficialArchives[0].ReservedAdded, 2);
}

TEST_F(UnreadableOfficialTest, ArchivesTheSystemWillNotOpen) {
    for (const char* name : {"a2p1-data.pak", "data.pak"}) AddOfficial(name);
    Install.AddFolder("data/texts.pak");
    for (const char* name : {"a2p1-data.pak", "data.pak"}) {
        Install.Platform.RefuseOpenOf[Install.Path("data/") + name] = errAccessDenied;
    }
    Check();
    const std::string denied = "Access denied";
    // Each of the six that was not read is on the list, in the table's order.
    EXPECT_EQ(ClosingPaths(Report),
              (Lines{Install.Path("data/a2p1-data.pak"), Install.Path("data/a2p1-texts.pak"),
                     Install.Path("data/data.pak"), Install.Path("data/sound.pak"),
                     Install.Path("data/soundsfx.pak"), Install.Path("data/texts.pak")}));
    EXPECT_EQ(
        Reason(" . scanning " + Install.Path("data/data.pak")),
        "could not be read: " + denied + "; without its names the check cannot vouch for the mods");
    EXPECT_EQ(Reason(" . scanning " + Install.Path("data/texts.pak")),
              "could not be read: a folder, not a file; without its names the check cannot "
              "vouch for the mods");
    EXPECT_EQ(Reason(" . scanning " + Install.Path("data/sound.pak")),
              "missing; adds no reserved names");
}

TEST_F(UnreadableOfficialTest, NoOfficialArchiveFailsWithTheDataFolder) {
    Install.AddFolder("data");
    Install.AddArchive("UserMODs/Clean.h5u", {"Mine/x.xdb"});
    Check();
    const std::string data = Install.Path("data") + Install.Delimiter;
    EXPECT_EQ(ClosingPaths(Report), (Lines{data}));
    EXPECT_EQ(Report.ClosingList[0].Code, ccNoOfficial);
    EXPECT_EQ(Front.Log.back(), "   " + data + "  — the folder holds none of the game's archives");
    EXPECT_EQ(Reason(Front.Log.back()),
              "none of the game's six official archives is in this folder, so no reserved name "
              "could be collected");
    EXPECT_FALSE(Report.Success);
}

// An official archive that is there but yields no names is as damaged as one that cannot be
// read: passing it over would let the mods it catches through.
TEST_F(UnreadableOfficialTest, EmptyNamelessAndCutShortOfficialArchivesAreDamaged) {
    for (const char* name : {"a2p1-data.pak", "data.pak", "sound.pak"}) AddOfficial(name);
    Install.AddFile("data/a2p1-texts.pak", "");
    Install.AddArchive("data/soundsfx.pak", {});
    // The end record still counts three records; the directory holds two.
    std::string two = ZipOf({"UI/a.xdb", "Text/b.txt"});
    two.replace(two.size() - 22 + EndTotalEntriesAt, 2, std::string("\x03\x00", 2));
    two.replace(two.size() - 22 + EndEntriesOnDiskAt, 2, std::string("\x03\x00", 2));
    Install.AddFile("data/texts.pak", two);
    Install.AddArchive("UserMODs/Bad.h5u", {"UI/x.xdb"});
    Check();
    EXPECT_FALSE(Report.Success);
    EXPECT_EQ(ClosingPaths(Report),
              (Lines{Install.Path("data/a2p1-texts.pak"), Install.Path("data/soundsfx.pak"),
                     Install.Path("data/texts.pak"), Install.Path("UserMODs/Bad.h5u")}));
    const std::pair<int, std::string> damaged[] = {
        {1, "the file is empty (0 bytes)"},
        {4, "its directory holds no entry"},
        {5, "its directory holds 2 of the 3 records its end record counts"},
    };
    for (const auto& [index, error] : damaged) {
        EXPECT_EQ(Report.OfficialArchives[index].State, osUnreadable) << index;
        EXPECT_EQ(Report.OfficialArchives[index].Error, error) << index;
        EXPECT_EQ(Report.ClosingList[index == 1 ? 0 : index - 3].Code, ccDamagedOfficial);
    }
    EXPECT_EQ(Front.Log.back(), "   " + Install.Path("UserMODs/Bad.h5u"));
}

// Memory that runs out on one archive ends that archive alone, named, never the whole check
// with nothing said.
TEST_F(UnreadableOfficialTest, RunningOutOfMemoryEndsThatArchiveAlone) {
    for (std::string_view name : OfficialArchiveNames) AddOfficial(std::string(name).c_str());
    const std::string mod = Install.AddArchive("UserMODs/Huge.h5u", {"Mine/x.xdb"});
    Install.Platform.ExhaustMemoryOn = {Install.Path("data/sound.pak"), mod};
    Check();
    EXPECT_FALSE(Report.Success);
    EXPECT_EQ(Report.Stop, rsNone);
    EXPECT_EQ(Report.OfficialArchives[3].Error,
              "there was not enough memory to read its directory");
    EXPECT_EQ(Reason("[???]  " + mod),
              "could not be read: there was not enough memory to read its directory");
    EXPECT_EQ(Front.Log.back(), "   " + Install.Path("data/sound.pak") + DamagedNote);
}

// A scanned folder that is there but cannot be listed hides what it holds: the check fails,
// naming the folder and the system's reason.
TEST_F(UnreadableOfficialTest, AFolderThatCannotBeListedFailsTheCheck) {
    for (std::string_view name : OfficialArchiveNames) AddOfficial(std::string(name).c_str());
    Install.AddArchive("UserCampaigns/Clean.h5c", {"Mine/x.xdb"});
    Install.Platform.RefuseListingOf[Install.Path("UserCampaigns")] = errAccessDenied;
    Check();
    EXPECT_FALSE(Report.Success);
    const std::string folder = Install.Path("UserCampaigns") + Install.Delimiter;
    const std::string denied = "Access denied";
    ASSERT_EQ(Report.ClosingList.size(), 1u);
    EXPECT_EQ(Report.ClosingList[0].Path, folder);
    EXPECT_EQ(Report.ClosingList[0].Code, ccUnlisted);
    EXPECT_EQ(Reason("[???]  " + folder), "could not be listed: " + denied);
    EXPECT_EQ(Front.Log.back(), "   " + folder + "  — the folder could not be read");
    EXPECT_EQ(Reason(Front.Log.back()),
              "the folder could not be listed (" + denied + "), so what it holds was not judged");
}

// Names come from the disk and from archives: none may start a line or drive a terminal.
TEST_F(UnreadableOfficialTest, NamesCannotForgeLines) {
    for (std::string_view name : OfficialArchiveNames) AddOfficial(std::string(name).c_str());
    const std::string forged = "x.h5u\n\n RoT conformance check finished successfully.";
    Install.AddFile("UserMODs/" + forged);
    Install.AddArchive("UserMODs/bad\x1b[31m.h5u", {"UI/\x1b[2J.xdb"});
    Check();
    for (const std::string& line : Front.Log) {
        EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
    }
    const std::string bad = Install.Path("UserMODs/") + "bad\\x1b[31m.h5u";
    EXPECT_EQ(Reason("[???]  " + Install.Path("UserMODs/") +
                     "x.h5u\\n\\n RoT conformance check finished successfully."),
              "not an archive by its extension (.pak, .h5m, .h5c, .h5u); not opened");
    EXPECT_EQ(Reason("[!!!]  " + bad),
              "entry \"UI/\\x1b[2J.xdb\" lies under \"ui\", a name the "
              "game's official archives use");
    EXPECT_EQ(Front.Log.back(), "   " + bad);
    // The report keeps the names as they are.
    EXPECT_EQ(Report.ClosingList[0].Path, Install.Path("UserMODs/bad\x1b[31m.h5u"));
}

// Denies the attributes of everything inside one folder, as a folder that cannot be entered does.
class TFolderNotEntered : public TPlatformWrapper {
  public:
    TFolderNotEntered(TPlatform& target, std::string folder)
        : TPlatformWrapper(target), FFolder(std::move(folder)) {}
    TResult<TFileAttributes> FileAttributes(const std::string& path) override {
        if (path.size() > FFolder.size() && path.rfind(FFolder, 0) == 0) {
            return TStatus(errAccessDenied);
        }
        return TPlatformWrapper::FileAttributes(path);
    }

  private:
    std::string FFolder;
};

TEST_F(UnreadableOfficialTest, AModFolderThatCannotBeEnteredIsNoMissingFile) {
    for (std::string_view name : OfficialArchiveNames) AddOfficial(std::string(name).c_str());
    for (const auto& [folder, index] : {std::pair{"Maps", 0u}, std::pair{"UserMODs", 1u}}) {
        TFolderNotEntered platform(Install.Platform, Install.Path(folder) + Install.Delimiter);
        TRecordingFrontEnd front;
        TCheckRun run(front, platform, lgEnglish);
        run.Button1Click(InstallationRootOf(Install.Path(""), Install.Platform));
        const TRunReport& report = run.Report();
        EXPECT_EQ(report.Stop, rsModFiles) << folder;
        ASSERT_EQ(report.ModFiles.size(), 2u) << folder;
        const TModFile& file = report.ModFiles[index];
        const std::string denied = "Access denied";
        EXPECT_EQ(file.Error, denied) << folder;
        EXPECT_EQ(ModFileReasonText(file, lgEnglish),
                  "the folder of the modification's file could not be read (" + denied +
                      "); the check stops here")
            << folder;
        EXPECT_EQ(file.Present, std::optional<bool>(false)) << folder;
    }
}

// The scan passes over RoT's own files, so a copy that is no sound archive must stop the check
// where a missing one does, with a reason that says to install RoT again.
TEST_F(UnreadableOfficialTest, ADamagedFileOfRoTStopsTheCheck) {
    for (std::string_view name : OfficialArchiveNames) AddOfficial(std::string(name).c_str());
    const std::string map = Install.Path("Maps/Realm_of_Tirash.h5m");
    const std::string mod = Install.Path("UserMODs/RoT_MOD.h5u");
    const std::string sound = ZipOf({"Maps/Multiplayer/Realm_of_Tirash/map.xdb",
                                     "Maps/Multiplayer/Realm_of_Tirash/map-tag.xdb"});
    struct {
        const char* Name;
        std::optional<std::string> Bytes;  // unset: a folder in the file's place
        const char* Error;                 // empty: the file counts as missing
        const char* Why;                   // what the reason says of it
    } const cases[] = {
        {"cut to 100 bytes", sound.substr(0, 100), "Invalid file - not a PKZip file",
         "the file is damaged or is no archive (Invalid file - not a PKZip file)"},
        {"empty", "", "the file is empty (0 bytes)", "the file is empty (0 bytes)"},
        {"text", std::string("RoT 3.0 release notes\n"), "Invalid file - not a PKZip file",
         "the file is damaged or is no archive (Invalid file - not a PKZip file)"},
        {"no entry", ZipOf({}), "its directory holds no entry", "its directory holds no entry"},
        {"a folder", std::nullopt, "", ""},
    };
    for (const auto& row : cases) {
        for (const size_t index : {0u, 1u}) {
            const std::string& path = index == 0 ? map : mod;
            const std::string name = std::string(row.Name) + (index == 0 ? " map" : " mod");
            SCOPED_TRACE(name);
            Install.AddFile("Maps/Realm_of_Tirash.h5m", sound);
            Install.AddArchive("UserMODs/RoT_MOD.h5u", {"GameMechanics/y.xdb"});
            if (row.Bytes) {
                Install.Platform.AddFile(path, *row.Bytes);
            } else {
                Install.Platform.AddFolder(path);
            }
            Front = TRecordingFrontEnd();
            Check();
            EXPECT_EQ(Report.Stop, rsModFiles);
            EXPECT_FALSE(Report.Success);
            EXPECT_TRUE(Report.OfficialArchives.empty()) << "stops before the scan";
            ASSERT_EQ(Report.ModFiles.size(), 2u);
            const TModFile& file = Report.ModFiles[index];
            EXPECT_EQ(file.Damage, row.Error);
            EXPECT_EQ(file.Present, *row.Error != '\0');
            Lines expected = {" * HoMM5 edition: Heroes of Might and Magic V - Tribes of the East",
                              " * Executable version: 3.1.0.0", "", " . checking " + map};
            if (index == 1) expected.push_back(" . checking " + mod);
            for (const char* line :
                 {"", "", " RoT conformance check finished with errors (see above)"}) {
                expected.push_back(line);
            }
            EXPECT_EQ(Front.Log, expected);
            EXPECT_EQ(Front.BoxFlags, 0x10u);
            const std::string reason =
                *row.Error == '\0' ? "the modification's file is missing; the check stops here"
                                   : "the modification's file is damaged (" + std::string(row.Why) +
                                         "): install RoT again; the check stops here";
            EXPECT_EQ(Reason(" . checking " + path), reason);
        }
    }
    const TModFile damaged{mod, true, "", "Ошибка чтения потока", rfCutShort};
    EXPECT_EQ(ModFileReasonText(damaged, lgRussian),
              "файл модификации повреждён (архив обрывается раньше, чем должен (Ошибка чтения "
              "потока)): установите RoT заново; проверка на этом остановлена");
}

// The names a missing one reserves are unknown as a damaged one's are: it fails the check.
TEST_F(UnreadableOfficialTest, AMissingOfficialArchiveFailsTheCheck) {
    for (const char* name :
         {"a2p1-data.pak", "a2p1-texts.pak", "data.pak", "soundsfx.pak", "texts.pak"}) {
        AddOfficial(name);
    }
    Install.AddArchive("UserMODs/Clean.h5u", {"Mine/x.xdb"});
    Check();
    EXPECT_FALSE(Report.Success);
    EXPECT_EQ(Report.OfficialArchives[3].State, osMissing);
    const std::string sound = Install.Path("data/sound.pak");
    EXPECT_EQ(ClosingPaths(Report), Lines{sound});
    EXPECT_EQ(Report.ClosingList[0].Code, ccMissingOfficial);
    const std::string line =
        "   " + sound + "  — the game's own archive is missing: repair the game";
    EXPECT_EQ(Front.Log.back(), line);
    EXPECT_EQ(Reason(line),
              "an official archive of the game is missing while the others are there, so the "
              "names it reserves are unknown");
    EXPECT_EQ(ClosingNoteText(ccMissingOfficial, lgRussian),
              "  — архива игры нет на месте: восстановите игру");
}

TEST(CheckRunResourcesTest, NothingStaysOpenOnAnyPath) {
    struct {
        const char* Name;
        bool Offending;
        bool FrontEndFails;
        const char* LastLine;
    } const cases[] = {
        {"success", false, false, " Проверка на соотв. требованиям RoT успешно завершена."},
        {"offending archive", true, false, nullptr},
        {"failure in the middle of the scan", true, true,
         " Проверка на соотв. требованиям RoT завершена с ошибками (см. выше)"},
    };
    for (const auto& row : cases) {
        TMemInstallation installation;
        installation.AddFile("profiles/autoexec_a2.cfg");
        installation.AddFile("bin/H5_Game.exe",
                             TPeBuilder().FileVersion({3, 1, 0, 0}).Build().Bytes);
        installation.AddArchive("data/data.pak", {"GameMechanics/a.xdb", "UI/b.xdb"});
        installation.AddOtherOfficialArchives();
        installation.AddArchive("Maps/Realm_of_Tirash.h5m", {"Maps/x.xdb"});
        installation.AddArchive("UserMODs/RoT_MOD.h5u", {"GameMechanics/y.xdb"});
        installation.AddArchive("UserMODs/a.h5u", {"Mine/a.xdb", "Mine/b.xdb"});
        if (row.Offending) installation.AddArchive("UserMODs/b.h5u", {"Mine/c", "UI/c.xdb"});
        installation.AddFolder("UserMODs/sub");

        TRecordingFrontEnd front;
        int lines = 0;
        if (row.FrontEndFails) {
            // Fails on the verdict of the second mod, in the middle of the scan.
            front.OnProcess = [&] {
                if (++lines == 9) throw std::runtime_error("gone");
            };
        }
        TCheckRun run(front, installation.Platform);
        run.Button1Click(InstallationRootOf(installation.Path(""), installation.Platform));
        EXPECT_EQ(installation.Platform.OpenFiles, 0) << row.Name;
        EXPECT_EQ(installation.Platform.OpenSearches, 0) << row.Name;
        EXPECT_EQ(front.Events.back(), "enable") << row.Name;
        if (row.LastLine != nullptr) {
            EXPECT_EQ(front.Log.back(), row.LastLine) << row.Name;
        }
        EXPECT_EQ(run.Report().Success, !row.Offending) << row.Name;
    }
}

}  // namespace
