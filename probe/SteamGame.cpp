/*
 * Decides whether a folder is a game inside a Steam library and finds the app id that belongs to
 * it. The path alone settles the first question, by its last three names. The second is answered
 * from the manifests in the library's steamapps folder, parsed until one names the folder. A game
 * whose manifest is not found is still a result, with an empty app id.
 */
#include "probe/SteamGame.h"

#include "platform/AsciiCase.h"
#include "probe/FileLookup.h"
#include "probe/VdfFile.h"

namespace {

// A manifest holds a few kilobytes; anything far beyond is not one.
constexpr size_t MaxManifest = 1u << 20;

// The text of key among entries, ASCII case ignored as Steam writes keys either way.
const TVdfEntry* Entry(const std::vector<TVdfEntry>& entries, const std::string& key) {
    // Only the entry's key is folded, so key must be passed in lower case. Of duplicate entries
    // the first wins.
    for (const TVdfEntry& entry : entries) {
        if (LowerAscii(entry.Key) == key) return &entry;
    }
    return nullptr;
}

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::optional<TSteamGame> SteamGameOf(TPlatform& platform, const std::string& root) {
    std::string real = platform.RealPath(root);
    // An empty real path means it could not be resolved; root is then judged as written.
    if (real.empty()) real = root;
    while (real.size() > 1 && real.back() == '/') real.pop_back();
    // <library>/steamapps/common/<dir>
    std::string parts[3];
    // Names are taken from the end: "/home/u/steamapps/common/Game" gives "Game", "common",
    // "steamapps" and leaves "/home/u" as the library.
    std::string rest = real;
    for (std::string& part : parts) {
        const size_t slash = rest.find_last_of('/');
        if (slash == std::string::npos) return std::nullopt;
        part = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    if (LowerAscii(parts[1]) != "common" || LowerAscii(parts[2]) != "steamapps" || rest.empty()) {
        return std::nullopt;
    }
    TSteamGame game;
    game.Library = rest;
    game.InstallDir = parts[0];
    // The name as found in the path, not a fixed "steamapps", so that its letter case survives on
    // case-sensitive disks.
    const std::string steamapps = platform.AppendName(rest, parts[2]);
    for (const std::string& name : FolderNames(platform, steamapps)) {
        const std::string lower = LowerAscii(name);
        if (lower.rfind("appmanifest_", 0) != 0 || lower.size() < 4 ||
            lower.compare(lower.size() - 4, 4, ".acf") != 0) {
            continue;
        }
        const auto text =
            ReadWholeFile(platform, platform.AppendName(steamapps, name), MaxManifest);
        const auto entries = text ? ParseVdf(*text) : std::nullopt;
        const TVdfEntry* state = entries ? Entry(*entries, "appstate") : nullptr;
        if (state == nullptr || !state->IsBlock) continue;
        const TVdfEntry* dir = Entry(state->Entries, "installdir");
        const TVdfEntry* id = Entry(state->Entries, "appid");
        if (dir == nullptr || dir->IsBlock || dir->Text != game.InstallDir) continue;
        // Prefix and suffix cannot overlap, so the name has at least 16 characters and the length
        // cannot wrap: "appmanifest_123.acf" has 19, leaving the 3 of "123".
        const std::string fromName = name.substr(12, name.size() - 16);
        const std::string appId = id != nullptr && !id->IsBlock ? id->Text : fromName;
        if (!IsDigits(appId)) continue;
        game.AppId = appId;
        return game;
    }
    return game;
}
