// rot-check [OPTION]... [FOLDER]: checks an installation folder from the command line, with the
// same run as the window. Exit status 0 on success, 1 when the check fails, 2 on a usage error,
// an unusable folder, no installation found, or output that could not be written.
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
#include "app/CommandLine.h"
#include "app/ConsoleFrontEnd.h"
#include "app/ConsoleTexts.h"
#include "app/JsonReport.h"
#include "app/ModsCommands.h"
#include "app/SetAsideCommand.h"
#include "platform/SystemErrorTexts.h"
#include "platform/Utf8.h"

namespace {

constexpr int StatusUsage = 2;

// An error that keeps the check from running: its line on stderr, and with --json a document
// naming it on stdout.
int Refuse(TConsoleFrontEnd& console, const TCommandLine& line, const std::string& kind,
           const std::string& message, bool tryHelp) {
    // An argument echoed in the message may hold any byte.
    TPlatform::Default().WriteStandardError("rot-check: " + EscapeControlCharacters(message) +
                                            "\n" + (tryHelp ? TryHelpText(line.Language) : ""));
    if (line.Json) console.Write(JsonErrorReport(kind, message));
    return StatusUsage;
}

// status, unless the standard output failed: then that is said, and the status is 2.
int Finish(TConsoleFrontEnd& console, int status, TPlatform& platform, TLanguage language) {
    console.Flush();
    if (console.WriteStatus().IsOk()) return status;
    const std::string why = SystemErrorText(console.WriteStatus(), platform, language);
    platform.WriteStandardError(ConsoleTexts::WriteError.Filled(language, {why}));
    return StatusUsage;
}

// The installation root of FOLDER (haveFolder and given), or of the installation found: 0 and
// root set, with the prefix the search found it in when it did; else the exit status, the
// reason said.
int FindRoot(TConsoleFrontEnd& console, const TCommandLine& line, bool haveFolder,
             const std::string& given, TPlatform& platform, std::string& root,
             std::string* foundPrefix = nullptr) {
    std::string folder = given;
    if (!haveFolder) {
        const TInstallationSearch search = SearchInstallations(line.Language, platform);
        // Without a game --mods can still take a names file, which its own hint names.
        if (search.Found.empty() && line.Mods) {
            console.Complain(ModsTexts::ModsWithoutGame.In(line.Language));
        } else {
            console.Remark(InstallationChoiceNote(search, line.Language));
        }
        if (search.Found.empty()) {
            if (line.Json) {
                console.Write(
                    JsonErrorReport("folder", ConsoleTexts::NoInstallationFound.In(line.Language)));
            }
            return StatusUsage;
        }
        folder = search.Found.front().Folder;
        if (foundPrefix != nullptr) *foundPrefix = search.Found.front().Prefix;
    }
    const TFolderChoice choice = ChooseInstallationRoot(folder, platform, line.Language);
    if (!choice.Error.empty()) {
        return Refuse(console, line, "folder", choice.Folder + ": " + choice.Error, false);
    }
    root = choice.Root;
    return 0;
}

// The launch guard: the game's command, or the game itself, started only when the check passes.
int RunPlay(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform,
            const std::string& root, const std::string& foundPrefix) {
    TGameLaunch launch;
    launch.Command = line.Command;
    if (launch.Command.empty()) {
        launch = DefaultGameLaunch(root, foundPrefix, platform, line.Language);
    }
    if (launch.Command.empty()) return Refuse(console, line, "usage", launch.Refusal, false);
    console.Flush();
    std::fflush(stdout);
    return RunLaunchGuard(root, launch.Command, launch.Folder, launch.Environment, platform,
                          line.Language, console);
}

int Run(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform) {
    if (!line.Error.empty()) return Refuse(console, line, "usage", line.Error, true);
    if (line.Help) {
        console.Write(UsageText(line.Language));
        return 0;
    }
    if (line.Version) {
        console.Write("rot-check " ROT_VERSION_TEXT "\n");
        return 0;
    }
    if (line.List) return ListInstallations(platform, line.Language, console) == 0 ? 1 : 0;
    std::string root;
    std::string foundPrefix;
    // --mods with a names file needs no installation; the launch guard without FOLDER takes
    // the one whose game its command starts, or none.
    std::string commandRoot;
    if (line.Play && !line.HaveFolder && !line.Command.empty()) {
        const TResult<std::string> working = platform.CurrentFolder();
        const TCommandGame game = FindGameOfCommand(
            platform, line.Command, working.IsOk() ? working.Value() : std::string());
        if (game.Named && game.Root.empty()) {
            return Refuse(console, line, "folder",
                          GameArgumentRefusal(game, line.Command, line.Language), false);
        }
        commandRoot = game.Root;
    }
    if (!(line.Mods && line.HaveNamesFrom)) {
        const bool given = line.Mods ? line.HaveGame : line.HaveFolder || !commandRoot.empty();
        const std::string& folder =
            line.Mods ? line.Game : (commandRoot.empty() ? line.Folder : commandRoot);
        if (const int status =
                FindRoot(console, line, given, folder, platform, root, &foundPrefix)) {
            return status;
        }
    }
    if (line.Play) return RunPlay(console, line, platform, root, foundPrefix);
    if (line.Mods) return RunMods(console, line, root, platform);
    if (line.ReservedNames) return RunReservedNames(console, line, root, platform);

    if (line.SetAside || line.Restore) return RunSetAsideCommand(console, line, platform, root);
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
    return console.ExitStatus();
}

}  // namespace

int main(int argc, char** argv) {
    TPlatform& platform = TPlatform::Default();
    const TCommandLine line =
        ParseCommandLine(platform.CommandLineArguments(argc, argv), platform.UserLanguage());
    try {
        // A mod's verdict always comes with its reason.
        TConsoleFrontEnd console(platform, line.Json, line.Explain || line.Mods);
        const int status = Run(console, line, platform);
        return Finish(console, status, platform, line.Language);
    } catch (const std::exception& error) {
        // Only exhausted resources get here; the run itself reports every failure of a check.
        // In pieces: memory may be what ran out.
        platform.WriteStandardError("rot-check: ");
        platform.WriteStandardError(error.what());
        platform.WriteStandardError("\n");
        return 1;
    }
}
