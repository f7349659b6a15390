#include "actions/LaunchGuard.h"

#include <algorithm>

#include "actions/CheckRun.h"
#include "actions/GameCommand.h"
#include "actions/PlayFailure.h"
#include "actions/PlayTexts.h"
#include "actions/StartFailure.h"
#include "game/InstallationLayout.h"
#include "platform/Utf8.h"

namespace {

// The log of a run, kept rather than shown: each line with what it is.
class TKeptLog : public TActionOutput {
  public:
    void ClearLog() override { FLines.clear(); }
    void AppendLine(const std::string& line) override { FLines.push_back({line, lkStep}); }
    void LogLine(const TLogLine& line) override { FLines.push_back({line.Text, line.Kind}); }
    bool ShowsReasons() const override { return false; }

    // The lines a player needs to see why: each verdict, and the run's last word with the
    // closing list after it; the whole log when the run stopped before it judged anything.
    std::string WhyText() const {
        const bool judged = std::any_of(FLines.begin(), FLines.end(),
                                        [](const TKept& line) { return line.Kind == lkVerdict; });
        std::string text;
        bool closing = false;
        for (const TKept& line : FLines) {
            closing = closing || line.Kind == lkEnd;
            if (!judged || closing || line.Kind == lkVerdict) text += line.Text + "\n";
        }
        return text;
    }

  private:
    struct TKept {
        std::string Text;
        TLineKind Kind;
    };
    std::vector<TKept> FLines;
};

}  // namespace

std::string InstallationOfCommand(const std::vector<std::string>& command, TPlatform& platform) {
    const TResult<std::string> working = platform.CurrentFolder();
    return FindGameOfCommand(platform, command, working.IsOk() ? working.Value() : std::string())
        .Root;
}

std::vector<std::string> DefaultGameCommand(const TInstallationRoot& root, TPlatform& platform,
                                            std::string& folder) {
    const TGameLaunch launch = DefaultGameLaunch(root.Text(), std::string(), platform, lgEnglish);
    folder = launch.Folder;
    return launch.Command;
}

TGameStart CheckThenStartGame(TCheckRun& run, const TInstallationRoot& root, TPlatform& platform) {
    TGameStart start;
    run.RunCheck(root);
    start.CheckPassed = run.Report().Success;
    if (!start.CheckPassed) return start;
    const TGameLaunch launch = DefaultGameLaunch(root.Text(), std::string(), platform, lgEnglish);
    start.Command = launch.Command;
    start.Started = start.Command.empty() ? TStatus(errFileNotFound)
                                          : platform.Processes().StartProgram(
                                                start.Command, launch.Folder, launch.Environment);
    return start;
}

TGuardOutcome RunLaunchGuard(const TInstallationRoot& root, const std::vector<std::string>& command,
                             const std::string& folder, const TEnvironmentAdditions& environment,
                             TPlatform& platform, TLanguage language, TActionOutput& output) {
    TKeptLog log;
    TCheckRun run(log, platform, language);
    run.RunCheck(root);
    const TRunReport& report = run.Report();
    TPlayFailure failure;
    failure.Root = root.Text();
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
    const std::string why = log.WhyText();
    output.Remark(why);
    failure.Scanned = !report.ClosingList.empty();
    failure.InTheWay = report.ClosingList.size();
    for (const TClosingEntry& entry : report.ClosingList) {
        if (entry.Code == ccOffending) ++failure.Offending;
    }
    TellPlayFailure(failure, why, command, platform, language, output);
    return TGuardOutcome::goCheckFailed;
}

TGuardOutcome RunLaunchGuard(const TInstallationRoot& root, const std::vector<std::string>& command,
                             const std::string& folder, TPlatform& platform, TLanguage language,
                             TActionOutput& output) {
    return RunLaunchGuard(root, command, folder, {}, platform, language, output);
}
