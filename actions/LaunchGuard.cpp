#include "actions/LaunchGuard.h"

#include "actions/CheckRun.h"
#include "actions/GameCommand.h"
#include "actions/PlayFailure.h"
#include "actions/PlayTexts.h"
#include "actions/StartFailure.h"
#include "game/InstallationLayout.h"
#include "platform/Utf8.h"

namespace {

// The log of a run, kept rather than shown.
class TKeptLog : public TActionOutput {
  public:
    void ClearLog() override { Lines.clear(); }
    void AppendLine(const std::string& line) override { Lines.push_back(line); }
    bool ShowsReasons() const override { return false; }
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

}  // namespace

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
    start.Started = start.Command.empty() ? TStatus(errFileNotFound)
                                          : platform.Processes().StartProgram(
                                                start.Command, launch.Folder, launch.Environment);
    return start;
}

TGuardOutcome RunLaunchGuard(const std::string& root, const std::vector<std::string>& command,
                             const std::string& folder, const TEnvironmentAdditions& environment,
                             TPlatform& platform, TLanguage language, TActionOutput& output) {
    TKeptLog log;
    TCheckRun run(log, platform, language);
    run.RunCheck(root);
    const TRunReport& report = run.Report();
    TPlayFailure failure;
    failure.Root = root;
    if (report.Success) {
        const TStatus status =
            platform.Processes().ReplaceWithProgram(command, folder, environment);
        const std::string program = EscapeControlCharacters(command.front());
        const std::string reason = StartFailureReason(status, program, platform, language);
        const std::string line = FillText(PlayTexts::CannotStart.In(language), {program}) + reason;
        output.Complain(line);
        failure.CommandFailed = true;
        failure.Program = command.front();
        failure.Reason = reason;
        TellPlayFailure(failure, line + "\n", command, platform, language, output);
        return TGuardOutcome::goCannotStart;
    }
    std::string why;
    for (const std::string& line : WhyLines(log.Lines)) why += line + "\n";
    output.Remark(why);
    failure.Scanned = !report.ClosingList.empty();
    failure.InTheWay = report.ClosingList.size();
    for (const TClosingEntry& entry : report.ClosingList) {
        if (entry.Code == ccOffending) ++failure.Offending;
    }
    TellPlayFailure(failure, why, command, platform, language, output);
    return TGuardOutcome::goCheckFailed;
}

TGuardOutcome RunLaunchGuard(const std::string& root, const std::vector<std::string>& command,
                             const std::string& folder, TPlatform& platform, TLanguage language,
                             TActionOutput& output) {
    return RunLaunchGuard(root, command, folder, {}, platform, language, output);
}
