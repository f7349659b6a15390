#include "actions/LaunchGuard.h"

#include "actions/CheckRun.h"
#include "actions/ShellQuote.h"
#include "actions/StartFailure.h"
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
    for (const std::string& argument : command) {
        std::string path = argument;
        // A launcher may hand over either delimiter.
        for (char& c : path) {
            if (c == '/' || c == '\\') c = platform.PathDelimiter();
        }
        const std::string ending = PathEnding(platform, GameExecutable);
        if (path.size() <= ending.size() || !platform.EndsTextIgnoreCase(path, ending)) continue;
        if (!platform.FileExists(path)) continue;
        return path.substr(0, path.size() - ending.size());
    }
    return std::string();
}

std::vector<std::string> DefaultGameCommand(const std::string& root, TPlatform& platform,
                                            std::string& folder) {
    const std::string executable = InstallationFile(platform, root, GameExecutable);
    folder = InstallationFolder(platform, root, BinFolder);
    if (platform.IsWindows()) return {executable};
    const std::string wine = platform.FindOnPath("wine");
    if (wine.empty()) return {};
    return {wine, executable};
}

TGameStart CheckThenStartGame(TCheckRun& run, const std::string& root, TPlatform& platform) {
    TGameStart start;
    run.RunCheck(root);
    start.CheckPassed = run.Report().Success;
    if (!start.CheckPassed) return start;
    std::string folder;
    start.Command = DefaultGameCommand(root, platform, folder);
    start.Started = start.Command.empty() ? TStatus(errFileNotFound)
                                          : platform.StartProgram(start.Command, folder);
    return start;
}

int RunLaunchGuard(const std::string& root, const std::vector<std::string>& command,
                   const std::string& folder, TPlatform& platform, TLanguage language,
                   TActionOutput& output) {
    const TGuardTexts& texts = GuardTexts(language);
    TKeptLog log;
    TCheckRun run(log, platform, language);
    run.RunCheck(root);
    const TRunReport& report = run.Report();
    if (report.Success) {
        const TStatus status = platform.ReplaceWithProgram(command, folder);
        const std::string program = EscapeControlCharacters(command.front());
        output.Complain(FillText(texts.CannotStart, {program}) +
                        StartFailureReason(status, program, platform, language));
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
