/*
 * Answers which edition a folder holds and where the registry says the game is installed. The
 * edition comes from profile files on disk; the folder comes from two registry entries, whose text
 * is first cut down to a folder and then tested for existence. All access goes through the
 * platform passed in, so the same rules also serve a Wine prefix, whose platform answers from the
 * prefix's own registry files. The public probes turn exceptions into an empty or unknown answer.
 */
#include "probe/UHoMM5Locate.h"

#include <array>
#include <iterator>

#include "game/InstallationLayout.h"
#include "platform/AsciiCase.h"
#include "probe/ProbeTexts.h"

namespace {

struct TProfile {
    std::string_view FileName;
    TGameEdition Edition;
};

// Probed in this order; a later present file overrides an earlier one.
constexpr std::array<TProfile, 3> Profiles = {{
    {ProfileFileNames[0], geBase},
    {ProfileFileNames[1], geAddon1},
    {ProfileFileNames[2], geAddon2},
}};

// A string value of the accepted type, up to its first NUL; empty for anything else.
std::string RegistryString(TPlatform& platform, TRegistryRoot root, const std::string& key,
                           const std::string& name) {
    // A failed read, a missing value and a value of another type all look the same to callers: an
    // empty string.
    const TResult<TRegistryValue> value = platform.ReadRegistryValue(root, key, name);
    if (!value.IsOk() || value->Type != RegSz) return std::string();
    // Without a NUL, find gives npos and substr keeps the whole text.
    return value->Data.substr(0, value->Data.find('\0'));
}

std::string ExistingFolder(TPlatform& platform, const std::string& path) {
    return platform.DirectoryExists(path) ? path : std::string();
}

}  // namespace

const char* EditionText(TGameEdition edition, TLanguage language) {
    // A negative or too large edition becomes an index past the table's end and is shown as
    // unknown. The table must keep the order of TGameEdition.
    const size_t index = static_cast<size_t>(edition);
    return ProbeTexts::Editions[index < std::size(ProbeTexts::Editions) ? index : size_t{geUnknown}]
        .In(language);
}

const char* EditionName(TGameEdition edition) {
    // With no default case, a value outside the enumerators also falls through to "unknown".
    switch (edition) {
        case geBase:
            return "base";
        case geAddon1:
            return "addon1";
        case geAddon2:
            return "addon2";
        case geUnknown:
            break;
    }
    return "unknown";
}

TGameEdition DetectEdition(const std::string& root, TPlatform& platform) noexcept {
    try {
        if (!platform.DirectoryExists(root)) return geUnknown;
        const std::string profiles = InstallationFolder(platform, root, ProfilesFolder);
        TGameEdition edition = geUnknown;
        // The loop must not stop at the first hit: with the base and second add-on files present
        // and the first add-on's absent, the answer is geAddon2.
        for (const TProfile& profile : Profiles) {
            if (IsInstalledFile(platform, platform.JoinPath(profiles, profile.FileName)))
                edition = profile.Edition;
        }
        return edition;
    } catch (...) {
        // A probe answers; it never fails. Whatever went wrong means no edition was told.
        return geUnknown;
    }
}

// Registry values are Windows paths, whatever system reads them: their separators are "\".
std::string RegisteredByFileAssociation(TPlatform& platform) noexcept {
    try {
        std::string command =
            RegistryString(platform, rrClassesRoot, "h5c_auto_file\\shell\\open\\command", "");
        if (command.empty()) return std::string();
        // The quote has to go before the cut, or it would stay at the front of the folder:
        // "C:\Games\HoMM5\bin\H5_Game.exe" in quotes becomes C:\Games\HoMM5.
        if (command.find('"') != std::string::npos) command.erase(0, 1);
        // The search runs on a folded copy, but folding ASCII letters keeps the length, so the
        // offset holds for command too. Without a "\bin\" the command is returned uncut.
        const auto bin = LowerAscii(command).find("\\bin\\");
        if (bin != std::string::npos) command.erase(bin);
        return command;
    } catch (...) {
        // A probe answers; it never fails. Whatever went wrong means no folder was found.
        return std::string();
    }
}

std::string RegisteredByAppPaths(TPlatform& platform) noexcept {
    try {
        std::string path = RegistryString(
            platform, rrLocalMachine,
            "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\H5_Game.exe", "Path");
        // The 4 is the length of "\bin": "C:\Games\HoMM5\Bin" becomes "C:\Games\HoMM5".
        if (platform.EndsTextIgnoreCase(path, "\\bin")) path.erase(path.size() - 4);
        return path;
    } catch (...) {
        // A probe answers; it never fails. Whatever went wrong means no folder was found.
        return std::string();
    }
}

std::string LocateByFileAssociation(TPlatform& platform) noexcept {
    try {
        return ExistingFolder(platform, RegisteredByFileAssociation(platform));
    } catch (...) {
        return std::string();
    }
}

std::string LocateByAppPaths(TPlatform& platform) noexcept {
    try {
        const std::string path = RegisteredByAppPaths(platform);
        // With no entry there is nothing to test, so the disk is not asked about an empty path.
        return path.empty() ? path : ExistingFolder(platform, path);
    } catch (...) {
        return std::string();
    }
}

std::string LocateFailureText(TLanguage language, TPlatform& platform) noexcept {
    try {
        // Empty text means success, so the lookups run first; past this line, each folder the
        // registry names has failed the existence test.
        if (!LocateInstallation(platform).empty()) return std::string();
        std::string named;
        for (const std::string& folder :
             {RegisteredByFileAssociation(platform), RegisteredByAppPaths(platform)}) {
            // On the second pass named holds just the first folder, so plain equality is enough to
            // list a folder once when both entries agree. Two different folders are joined by ",
            // ".
            if (folder.empty() || folder == named) continue;
            named += (named.empty() ? "" : ", ") + folder;
        }
        if (named.empty()) return ProbeTexts::NoRegistryEntry.In(language);
        return ProbeTexts::RegistryMissingFolder.Filled(language, {named});
    } catch (...) {
        return ProbeTexts::RegistryUnreadable.In(language);
    }
}

std::string LocateInstallation(TPlatform& platform) noexcept {
    // The App Paths entry is read only when the file association gives no existing folder, so a
    // stale association does not hide a good entry.
    const std::string folder = LocateByFileAssociation(platform);
    return folder.empty() ? LocateByAppPaths(platform) : folder;
}
