#include "actions/DesktopNotice.h"

#include "game/InstallationLayout.h"
#include "probe/GamePrefix.h"

namespace {

constexpr int NoticeWait = 1500;
constexpr const char* WindowProgram = "RoT.Checker.exe";

struct TNotifier {
    std::vector<std::string> Command;
    // A dialog stays until the player closes it, so one still running has shown itself; a
    // notification ends at once, so one still running is stuck (no notification service).
    bool RunningMeansShown;
};

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsRunner(const std::string& argument) {
    const std::string name = BaseName(argument);
    return name.rfind("wine", 0) == 0 || name == "proton";
}

// The runner and its words (proton's verb) up to the game's executable in command.
std::vector<std::string> RunnerOfCommand(const std::vector<std::string>& command,
                                         TPlatform& platform) {
    std::string ending(1, '/');
    ending.append(GameExecutable.Folder).append(1, '/').append(GameExecutable.Name);
    for (size_t game = 0; game < command.size(); ++game) {
        std::string path = command[game];
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        if (!platform.EndsTextIgnoreCase(path, ending)) continue;
        for (size_t runner = game; runner-- > 0;) {
            if (IsRunner(command[runner])) {
                return std::vector<std::string>(command.begin() + runner, command.begin() + game);
            }
        }
        return {};
    }
    return {};
}

// wine from the PATH, in the prefix root lies in when it lies in one (environment receives it).
std::vector<std::string> WineOnPath(const std::string& root, TPlatform& platform,
                                    TEnvironmentAdditions& environment) {
    const std::string wine = platform.Processes().FindOnPath("wine");
    if (wine.empty()) return {};
    const std::string prefix = PrefixHoldingPath(platform, root, UsersWinePrefixes(platform));
    if (!prefix.empty()) environment.emplace_back("WINEPREFIX", prefix);
    return {wine};
}

// root as Wine's drive Z: (the whole file system, in every prefix Wine and Proton make).
std::string WindowsPath(const std::string& root) {
    std::string path = "Z:" + root;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

}  // namespace

bool ShowDesktopNotice(const std::string& title, const std::string& body, TPlatform& platform) {
    const TNotifier notifiers[] = {
        {{"notify-send", "--app-name=rot-check", "--urgency=critical", title, body}, false},
        {{"zenity", "--error", "--no-markup", "--title=" + title, "--text=" + body}, true},
        {{"kdialog", "--title", title, "--error", body}, true},
        {{"xmessage", "-center", "-title", title, title + "\n\n" + body}, true},
    };
    for (const TNotifier& notifier : notifiers) {
        if (platform.Processes().FindOnPath(notifier.Command[0]).empty()) continue;
        const TBriefRun run = platform.Processes().RunBriefly(notifier.Command, NoticeWait);
        if (run == TBriefRun::brSucceeded) return true;
        if (run == TBriefRun::brRunsOn && notifier.RunningMeansShown) return true;
    }
    return false;
}

std::vector<std::string> NoticeWindowCommand(const std::string& root,
                                             const std::vector<std::string>& command,
                                             TPlatform& platform,
                                             TEnvironmentAdditions& environment) {
    const std::string self = platform.RealPath("/proc/self/exe");
    const size_t slash = self.find_last_of('/');
    if (slash == std::string::npos) return {};
    // Beside it in the tarball; where the package keeps files that are not Linux programs.
    const std::string folder = self.substr(0, slash + 1);
    std::string window = folder + WindowProgram;
    if (!platform.FileExists(window)) window = folder + "../lib/rot-check/" + WindowProgram;
    if (!platform.FileExists(window)) return {};
    window = platform.ExpandFileName(window);
    std::vector<std::string> started = RunnerOfCommand(command, platform);
    if (started.empty()) started = WineOnPath(root, platform, environment);
    if (started.empty()) return {};
    started.insert(started.end(), {window, "--play", WindowsPath(root)});
    return started;
}
