// The notice of a launch that did not start the game: the count's form in either language, and
// every body saying how to see why, and where the remedy is when archives offend.
#include <gtest/gtest.h>

#include "actions/PlayNotice.h"

namespace {

// English tells only 1 from the rest. Russian goes by the last digit, except that 11 to 14 take
// the form of many: 21 is like 1 and 22 like 2, but 12 is like 5, and 111 follows its last two
// digits, 11. The verb changes too: singular for 1 and 21, plural otherwise.
TEST(PlayNoticeTest, TheCountTakesTheFormOfItsNumber) {
    const struct {
        size_t Count;
        TLanguage Language;
        const char* Expected;
    } cases[] = {
        {1, lgEnglish, "1 file or folder stands in the way"},
        {2, lgEnglish, "2 files or folders stand in the way"},
        {5, lgEnglish, "5 files or folders stand in the way"},
        {11, lgEnglish, "11 files or folders stand in the way"},
        {21, lgEnglish, "21 files or folders stand in the way"},
        {1, lgRussian, "мешает 1 файл или папка"},
        {2, lgRussian, "мешают 2 файла или папки"},
        {4, lgRussian, "мешают 4 файла или папки"},
        {5, lgRussian, "мешают 5 файлов или папок"},
        {11, lgRussian, "мешают 11 файлов или папок"},
        {12, lgRussian, "мешают 12 файлов или папок"},
        {14, lgRussian, "мешают 14 файлов или папок"},
        {21, lgRussian, "мешает 21 файл или папка"},
        {22, lgRussian, "мешают 22 файла или папки"},
        {111, lgRussian, "мешают 111 файлов или папок"},
    };
    for (const auto& row : cases) {
        // The expected text serves as the name of the row, since it holds both the number and the
        // language.
        SCOPED_TRACE(row.Expected);
        EXPECT_EQ(InTheWayText(row.Count, row.Language), row.Expected);
    }
}

// The failures below are copies of one another with a few fields changed, so each row shows what
// those fields alone do to the body.
TEST(PlayNoticeTest, EveryBodySaysWhatFailedAndHowToGoOn) {
    TPlatform& os = TPlatform::Default();
    TPlayFailure offending;
    offending.Root = "/games/HoMM5";
    offending.Scanned = true;
    offending.InTheWay = 1;
    offending.Offending = 1;
    offending.ReportPath = "/state/rot-check/last-play.txt";
    // Copied before anything is changed, so the root and the report path stay the same. Without a
    // scan there are no counts, and the body must not offer to set anything aside.
    TPlayFailure gates = offending;
    gates.Scanned = false;
    gates.InTheWay = 0;
    gates.Offending = 0;
    // A game archive to repair stands in the way, and nothing to set aside.
    TPlayFailure repair = offending;
    // InTheWay stays 1, so the body still counts the archive. Only Offending decides whether
    // --set-aside is offered, and here it would move nothing.
    repair.Offending = 0;
    // This one keeps its offending archive, yet its row forbids --set-aside: a command that did
    // not start is told as such, whatever the scan counted.
    TPlayFailure command = offending;
    command.CommandFailed = true;
    command.Program = "wine";
    command.Reason = "No such file or directory";
    // The folder stands in a command the user may paste, so its quotes are those of the platform:
    // double on Windows, single elsewhere.
    const std::string quoted = os.IsWindows() ? "\"/games/HoMM5\"" : "'/games/HoMM5'";
    // Failure is a reference to the locals above, so they must stay alive and unchanged while the
    // table is used. Unsaid holds remedies that do not apply, and words of the other language,
    // "Убрать" or "Move", that would show a mixed body.
    const struct {
        const char* Name;
        const TPlayFailure& Failure;
        TLanguage Language;
        std::vector<std::string> Said;
        std::vector<std::string> Unsaid;
    } cases[] = {
        {"offending, English",
         offending,
         lgEnglish,
         {"The check failed: 1 file or folder stands in the way.",
          "To see why: rot-check --explain " + quoted,
          "To mend it: rot-check --set-aside " + quoted +
              ", or the window's menu item \"Move the offending archives aside…\".",
          "The report: /state/rot-check/last-play.txt"},
         {"Убрать"}},
        {"offending, Russian",
         offending,
         lgRussian,
         {"Проверка не пройдена: мешает 1 файл или папка.", "Почему: rot-check --explain " + quoted,
          "Как исправить: rot-check --set-aside " + quoted +
              " или пункт меню окна «Убрать мешающие архивы…».",
          "Отчёт: /state/rot-check/last-play.txt"},
         {"Move"}},
        {"stopped before the scan",
         gates,
         lgEnglish,
         {"before it scanned", "rot-check --explain " + quoted},
         {"--set-aside"}},
        {"a game archive to repair",
         repair,
         lgRussian,
         {"Проверка не пройдена: мешает 1 файл или папка.", "rot-check --explain " + quoted},
         {"--set-aside"}},
        {"the command did not start",
         command,
         lgEnglish,
         {"could not be started: wine: No such file or directory", "after --", "The report: "},
         {"--set-aside"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        const std::string body = PlayNoticeBody(row.Failure, os, row.Language);
        for (const std::string& said : row.Said) {
            // An EXPECT with the whole body printed, so one run shows each missing piece and the
            // text it was sought in.
            EXPECT_NE(body.find(said), std::string::npos) << said << "\n" << body;
        }
        for (const std::string& unsaid : row.Unsaid) {
            EXPECT_EQ(body.find(unsaid), std::string::npos) << unsaid << "\n" << body;
        }
    }
}

}  // namespace
