#include "actions/LaunchGuard.h"

#include "actions/CheckRun.h"
#include "actions/GameCommand.h"
#include "actions/ShellQuote.h"
#include "game/InstallationLayout.h"
#include "platform/Utf8.h"

namespace {

struct TGuardTexts {
    const char* NoticeTitle;
    const char* NoticeFailed;  // %1 how many files or folders stand in the way
    const char* NoticeGates;   // the check stopped before it scanned
    const char* NoticeSeeWhy;  // %1 the command that shows why
    const char* CannotStart;   // %1 the program
    const char* NoCommand;
};

constexpr TGuardTexts English = {
    "RoT: the game was not started",
    "The check failed: %1 files or folders stand in the way.",
    "The check failed before it scanned the game's folders.",
    "To see why: %1",
    "cannot start %1: ",
    "wine is not on the PATH: give the command that starts the game after --, as in "
    "rot-check --play -- wine ~/Games/HoMM5/bin/H5_Game.exe",
};

constexpr TGuardTexts Russian = {
    "RoT: игра не запущена",
    "Проверка не пройдена: мешают файлы и папки (%1).",
    "Проверка не пройдена ещё до просмотра папок игры.",
    "Почему: %1",
    "нельзя запустить %1: ",
    "wine не найден в PATH: укажите после -- команду, которая запускает игру, например "
    "rot-check --play -- wine ~/Games/HoMM5/bin/H5_Game.exe",
};

const TGuardTexts& GuardTexts(TLanguage language) {
    return language == lgEnglish ? English : Russian;
}

// The log of a run, kept rather than shown.
class TKeptLog : public TActionOutput {
  public:
    void ClearLog() override { Lines.clear(); }
    void AppendLine(const std::string& line) override { Lines.push_back(line); }
    std::vector<std::string> Lines;
};

// The lines a player needs to see why: each verdict, and the closing list from its heading on;
// the whole log when the run stopped before it judged anything.
std::vector<std::string> WhyLines(const std::vector<std::string>& log) {
    std::vector<std::string> lines;
    bool judged = false;
    bool closing = false;
    for (const std::string& line : log) {
        const bool verdict = line.rfind("[!!!]", 0) == 0 || line.rfind("[???]", 0) == 0;
        judged = judged || verdict;
        // The closing heading is the first line after the verdicts that is no log step.
        closing = closing || (judged && !verdict && !line.empty());
        if (verdict || closing) lines.push_back(line);
    }
    return judged ? lines : log;
}

// A notice on the desktop, by the first notifier found; never waited for beyond a second.
void ShowNotice(const std::string& title, const std::string& body, TPlatform& platform) {
    const std::vector<std::vector<std::string>> notifiers = {
        {"notify-send", "--app-name=rot-check", "--urgency=critical", title, body},
        {"zenity", "--error", "--title=" + title, "--text=" + body},
        {"kdialog", "--title", title, "--error", body},
    };
    for (const auto& notifier : notifiers) {
        if (platform.FindOnPath(notifier[0]).empty()) continue;
        platform.RunBriefly(notifier, 1000);
        return;
    }
}

}  // namespace

std::string NoGameCommandText(TLanguage language) { return GuardTexts(language).NoCommand; }

std::string InstallationOfCommand(const std::vector<std::string>& command, TPlatform& platform) {
    const TResult<std::string> working = platform.CurrentFolder();
    return FindGameOfCommand(platform, command, working.IsOk() ? working.Value() : std::string())
        .Root;
}

std::vector<std::string> DefaultGameCommand(const std::string& root, TPlatform& platform,
                                            std::string& folder) {
    const TGameLaunch launch = DefaultGameLaunch(root, std::string(), platform, lgEnglish);
    folder = launch.Folder;
    return launch.Command;
}

TGameStart CheckThenStartGame(TCheckRun& run, const std::string& root, TPlatform& platform) {
    TGameStart start;
    run.RunCheck(root);
    start.CheckPassed = run.Report().Success;
    if (!start.CheckPassed) return start;
    const TGameLaunch launch = DefaultGameLaunch(root, std::string(), platform, lgEnglish);
    start.Command = launch.Command;
    start.Started = start.Command.empty()
                        ? TStatus(errFileNotFound)
                        : platform.StartProgram(start.Command, launch.Folder, launch.Environment);
    return start;
}

int RunLaunchGuard(const std::string& root, const std::vector<std::string>& command,
                   const std::string& folder, const TEnvironmentAdditions& environment,
                   TPlatform& platform, TLanguage language, TActionOutput& output) {
    const TGuardTexts& texts = GuardTexts(language);
    TKeptLog log;
    TCheckRun run(log, platform, language);
    run.RunCheck(root);
    const TRunReport& report = run.Report();
    if (report.Success) {
        const TStatus status = platform.ReplaceWithProgram(command, folder, environment);
        output.Complain(EscapeControlCharacters(FillText(texts.CannotStart, {command.front()})) +
                        status.Message(platform));
        return 2;
    }
    std::string why;
    for (const std::string& line : WhyLines(log.Lines)) why += line + "\n";
    output.Remark(why);
    if (!platform.IsWindows()) {
        const std::string body =
            (report.ClosingList.empty()
                 ? std::string(texts.NoticeGates)
                 : FillText(texts.NoticeFailed, {std::to_string(report.ClosingList.size())})) +
            "\n" +
            FillText(texts.NoticeSeeWhy, {"rot-check --explain " + ShellQuoted(root, platform)});
        ShowNotice(texts.NoticeTitle, body, platform);
    }
    return 1;
}

int RunLaunchGuard(const std::string& root, const std::vector<std::string>& command,
                   const std::string& folder, TPlatform& platform, TLanguage language,
                   TActionOutput& output) {
    return RunLaunchGuard(root, command, folder, {}, platform, language, output);
}
