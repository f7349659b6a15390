/*
 * Collects the Wine prefixes a user keeps, and tells which prefix a given path is reached through.
 * Paths are resolved to real ones before they are compared, so links to one folder count as that
 * folder. UsersWinePrefixes gives a list that fits the candidates of PrefixHoldingPath, which
 * tries them only when no drive_c above the path settles it.
 */
#include "probe/GamePrefix.h"

#include <set>

#include "platform/AsciiCase.h"
#include "probe/FileLookup.h"
#include "probe/WinePrefix.h"

namespace {

// Whether path is folder or lies under it; both real paths.
bool Holds(const std::string& folder, const std::string& path) {
    // A drive linked to "/", as z: commonly is, would hold every path and let the first candidate
    // win. The delimiter test below keeps /a/b from holding /a/bc.
    if (folder.empty() || folder == "/") return false;
    return path == folder || (path.size() > folder.size() && path[folder.size()] == '/' &&
                              path.compare(0, folder.size(), folder) == 0);
}

// Gives "" for "/a", never "/", and so ends the upward walk in PrefixHoldingPath.
std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

std::string LastName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> UsersWinePrefixes(TPlatform& platform) {
    std::vector<std::string> prefixes;
    std::set<std::string> seen;
    auto add = [&](const std::string& folder) {
        const std::string real = platform.RealPath(folder);
        if (real.empty() || !IsWinePrefix(platform, real) || !seen.insert(real).second) return;
        prefixes.push_back(real);
    };
    const std::string named = platform.EnvironmentVariable("WINEPREFIX");
    if (!named.empty()) add(named);
    const std::string home = platform.HomeFolder();
    if (home.empty()) return prefixes;
    add(platform.AppendName(home, ".wine"));
    for (const char* holder : {"Games", ".local/share/bottles/bottles"}) {
        const std::string folder = platform.AppendName(home, holder);
        for (const std::string& name : FolderNames(platform, folder)) {
            add(platform.AppendName(folder, name));
        }
    }
    return prefixes;
}

std::string PrefixHoldingPath(TPlatform& platform, const std::string& path,
                              const std::vector<std::string>& candidates) {
    const std::string real = platform.RealPath(path);
    if (real.empty()) return std::string();
    // Starts at the path itself: from /p/drive_c/Games the walk reaches /p/drive_c and tries /p. A
    // drive_c whose parent is no prefix does not stop it.
    for (std::string folder = real; !folder.empty(); folder = Parent(folder)) {
        if (LowerAscii(LastName(folder)) != "drive_c") continue;
        const std::string prefix = Parent(folder);
        if (!prefix.empty() && IsWinePrefix(platform, prefix)) return prefix;
    }
    for (const std::string& prefix : candidates) {
        const std::string devices = platform.AppendName(prefix, "dosdevices");
        for (const std::string& name : FolderNames(platform, devices)) {
            // Drives only: "c:", not the serial ports or "c::" of the raw device.
            if (name.size() != 2 || name[1] != ':') continue;
            // A link that RealPath cannot resolve gives an empty folder, which Holds refuses.
            if (Holds(platform.RealPath(platform.AppendName(devices, name)), real)) return prefix;
        }
    }
    return std::string();
}
