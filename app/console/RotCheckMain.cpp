// rot-check [OPTION]... [FOLDER]: checks an installation folder from the command line, with the
// same run as the window. Each action hands back its outcome; ExitStatusOf alone makes it the
// exit status.
#include <exception>
#include <string>
#include <vector>

#include "actions/CheckRun.h"
#include "actions/GameCommand.h"
#include "actions/InstallationList.h"
#include "actions/LaunchGuard.h"
#include "actions/ModsTexts.h"
#include "actions/RunTexts.h"
#include "actions/Version.h"
#include "app/ExitStatus.h"
#include "app/console/CommandLine.h"
#include "app/console/ConsoleFrontEnd.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/HelpText.h"
#include "app/console/JsonReport.h"
#include "app/console/ModsCommands.h"
#include "app/console/SetAsideCommand.h"
#include "game/InstallationRoot.h"
#include "platform/SystemErrorTexts.h"
#include "platform/Utf8.h"

namespace {

// An error that keeps the action from running: its line on stderr, and with --json a document
// naming it on stdout.
TRefused Refuse(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform,
                const std::string& kind, const std::string& message, bool tryHelp) {
    // An argument echoed in the message may hold any byte.
    platform.WriteStandardError("rot-check: " + EscapeControlCharacters(message) + "\n" +
                                (tryHelp ? TryHelpText(line.Language) : ""));
    if (line.Json) console.Write(JsonErrorReport(kind, message));
    return {};
}

// outcome, unless the standard output failed: then that is said, and is the outcome.
TOutcome Finish(TConsoleFrontEnd& console, TOutcome outcome, TPlatform& platform,
                TLanguage language) {
    console.Flush();
    if (console.WriteStatus().IsOk()) return outcome;
    const std::string why = SystemErrorText(console.WriteStatus(), platform, language);
    platform.WriteStandardError(ConsoleTexts::WriteError.Filled(language, {why}));
    return TOutputFailed{};
}

// The installation root of FOLDER (haveFolder and given), or of the installation found: true
// and root set, with the prefix the search found it in when it did; else false, the reason
// said.
bool FindRoot(TConsoleFrontEnd& console, const TCommandLine& line, bool haveFolder,
              const std::string& given, TPlatform& platform, TInstallationRoot& root,
              std::string* foundPrefix = nullptr) {
    std::string folder = given;
    if (!haveFolder) {
        const TInstallationSearch search = SearchInstallations(line.Language, platform);
        // Without a game --mods can still take a names file, which its own hint names.
        if (search.Found.empty() && line.Action == TConsoleAction::Mods) {
            console.Complain(ModsTexts::ModsWithoutGame.In(line.Language));
        } else {
            console.Remark(InstallationChoiceNote(search, line.Language));
        }
        if (search.Found.empty()) {
            if (line.Json) {
                console.Write(
                    JsonErrorReport("folder", ConsoleTexts::NoInstallationFound.In(line.Language)));
            }
            return false;
        }
        folder = search.Found.front().Folder;
        if (foundPrefix != nullptr) *foundPrefix = search.Found.front().Prefix;
    }
    const TRootChoice choice = ChooseInstallationRoot(folder, platform, line.Language);
    if (!choice.Error.empty()) {
        Refuse(console, line, platform, "folder", choice.Folder + ": " + choice.Error, false);
        return false;
    }
    root = choice.Root;
    return true;
}

TOutcome ShowHelp(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform&) {
    console.Write(UsageText(line.Language));
    return TTextShown{};
}

TOutcome ShowVersion(TConsoleFrontEnd& console, const TCommandLine&, TPlatform&) {
    console.Write("rot-check " ROT_VERSION_TEXT "\n");
    return TTextShown{};
}

TOutcome List(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform) {
    return TInstallationsFound{ListInstallations(platform, line.Language, console)};
}

TOutcome Check(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform) {
    TInstallationRoot root;
    if (!FindRoot(console, line, line.HaveFolder, line.Folder, platform, root)) return TRefused{};
    TCheckRun run(console, platform, line.Language);
    run.RunCheck(root);
    if (line.Json) console.Write(JsonReport(run.Report(), line.Language));
    if (!line.Json && !line.Explain && !run.Report().Success) {
        // The log goes first, so the hint stands after it on a terminal; output that could not
        // be written is said instead.
        console.Flush();
        if (console.WriteStatus().IsOk())
            console.Complain(FailedCheckHint(run.Report(), platform, line.Language));
    }
    return run.TakeReport();
}

// --mods with a names file needs no installation.
TOutcome Mods(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform) {
    TInstallationRoot root;
    if (!line.HaveNamesFrom && !FindRoot(console, line, line.HaveGame, line.Game, platform, root)) {
        return TRefused{};
    }
    return RunMods(console, line, root, platform);
}

TOutcome ReservedNames(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform) {
    TInstallationRoot root;
    if (!FindRoot(console, line, line.HaveFolder, line.Folder, platform, root)) return TRefused{};
    return TReservedNamesOutcome{RunReservedNames(console, line, root, platform)};
}

TOutcome SetAside(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform) {
    TInstallationRoot root;
    if (!FindRoot(console, line, line.HaveFolder, line.Folder, platform, root)) return TRefused{};
    return TSetAsideOutcome{RunSetAsideCommand(console, line, platform, root),
                            line.Action == TConsoleAction::Restore};
}

// The launch guard: the game's command, or the game itself, started only when the check passes.
// Without FOLDER the installation is the one whose game the command starts, or the one found.
TOutcome Play(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform) {
    std::string commandRoot;
    if (!line.HaveFolder && !line.Command.empty()) {
        const TResult<std::string> working = platform.CurrentFolder();
        const TCommandGame game = FindGameOfCommand(
            platform, line.Command, working.IsOk() ? working.Value() : std::string());
        if (game.Named && game.Root.empty()) {
            return Refuse(console, line, platform, "folder",
                          GameArgumentRefusal(game, line.Command, line.Language), false);
        }
        commandRoot = game.Root;
    }
    TInstallationRoot root;
    std::string foundPrefix;
    if (!FindRoot(console, line, line.HaveFolder || !commandRoot.empty(),
                  commandRoot.empty() ? line.Folder : commandRoot, platform, root, &foundPrefix)) {
        return TRefused{};
    }
    TGameLaunch launch;
    launch.Command = line.Command;
    if (launch.Command.empty()) {
        launch = DefaultGameLaunch(root.Text(), foundPrefix, platform, line.Language);
    }
    if (launch.Command.empty())
        return Refuse(console, line, platform, "usage", launch.Refusal, false);
    console.Flush();
    std::fflush(stdout);
    return RunLaunchGuard(root, launch.Command, launch.Folder, launch.Environment, platform,
                          line.Language, console);
}

// Every action and what runs it.
constexpr struct {
    TConsoleAction Action;
    TOutcome (*Run)(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform);
} Actions[] = {
    {TConsoleAction::Check, Check},         {TConsoleAction::List, List},
    {TConsoleAction::Mods, Mods},           {TConsoleAction::ReservedNames, ReservedNames},
    {TConsoleAction::SetAside, SetAside},   {TConsoleAction::Restore, SetAside},
    {TConsoleAction::Play, Play},           {TConsoleAction::Help, ShowHelp},
    {TConsoleAction::Version, ShowVersion},
};

TOutcome Run(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform) {
    if (!line.Error.empty()) return Refuse(console, line, platform, "usage", line.Error, true);
    for (const auto& [action, run] : Actions) {
        if (action == line.Action) return run(console, line, platform);
    }
    // The parser chooses only actions of the table.
    return TInternalError{};
}

}  // namespace

int main(int argc, char** argv) {
    TPlatform& platform = TPlatform::Default();
    const TCommandLine line =
        ParseCommandLine(platform.CommandLineArguments(argc, argv), platform.UserLanguage());
    try {
        // A mod's verdict always comes with its reason.
        TConsoleFrontEnd console(platform, line.Json,
                                 line.Explain || line.Action == TConsoleAction::Mods);
        return ExitCodeOf(Finish(console, Run(console, line, platform), platform, line.Language));
    } catch (const std::exception& error) {
        // Only exhausted resources get here; the run itself reports every failure of a check.
        // In pieces: memory may be what ran out.
        platform.WriteStandardError("rot-check: ");
        platform.WriteStandardError(error.what());
        platform.WriteStandardError("\n");
        return ExitCodeOf(TInternalError{});
    }
}
