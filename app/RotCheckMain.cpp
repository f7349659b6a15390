// rot-check [--json] [FOLDER]: checks an installation folder from the command line, with the
// same run as the window. Exit status 0 on success, 1 when the check fails, 2 on a usage error.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CheckRun.h"
#include "app/ConsoleFrontEnd.h"
#include "app/InstallationSearch.h"
#include "app/JsonReport.h"
#include "app/Version.h"

namespace {

constexpr const char* Usage =
    "usage: rot-check [--json] [FOLDER]\n"
    "       rot-check --list\n"
    "\n"
    "Checks whether the Heroes of Might and Magic V installation in FOLDER suits the\n"
    "modification RoT, and prints the check's log line by line.\n"
    "Without FOLDER the first installation found is checked: on Windows the one the\n"
    "game's installer registered; on Linux one in a Wine prefix or a Steam library.\n"
    "\n"
    "  --json     print one JSON report instead of the log\n"
    "  --list     print every installation found, a tab and where it was found\n"
    "  --help     print this help\n"
    "  --version  print the version\n"
    "\n"
    "Exit status: 0 the check passed, 1 it failed, 2 usage error or no folder found.\n";

int UsageError(const std::string& message) {
    std::fprintf(stderr, "rot-check: %s\n%s", message.c_str(), Usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    TPlatform& platform = TPlatform::Default();
    const std::vector<std::string> arguments = platform.CommandLineArguments(argc, argv);
    bool json = false;
    bool list = false;
    bool haveFolder = false;
    bool optionsEnded = false;
    std::string folder;
    for (const std::string& arg : arguments) {
        if (!optionsEnded && arg == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (!optionsEnded && arg == "--version") {
            std::puts("rot-check " ROT_VERSION_TEXT);
            return 0;
        }
        if (!optionsEnded && arg == "--json") {
            json = true;
        } else if (!optionsEnded && arg == "--list") {
            list = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option " + arg);
        } else if (haveFolder) {
            return UsageError("only one FOLDER may be given");
        } else {
            folder = arg;
            haveFolder = true;
        }
    }

    if (list && haveFolder) return UsageError("--list takes no FOLDER");
    if (list) {
        const TInstallationSearch search = SearchInstallations(platform);
        platform.WriteStandardOutput(InstallationListing(search));
        return search.Found.empty() ? 1 : 0;
    }
    if (!haveFolder) {
        const TInstallationSearch search = SearchInstallations(platform);
        std::fputs(InstallationChoiceNote(search).c_str(), stderr);
        if (search.Found.empty()) return 2;
        folder = search.Found.front().Folder;
    }
    try {
        TConsoleFrontEnd frontEnd(platform, json);
        TCheckRun run(frontEnd, platform);
        run.Button1Click(folder);
        if (json) platform.WriteStandardOutput(JsonReport(run.Report()));
        return frontEnd.ExitStatus();
    } catch (const std::exception& error) {
        // Only exhausted resources get here; the run itself reports every failure of a check.
        std::fprintf(stderr, "rot-check: %s\n", error.what());
        return 1;
    }
}
