#include "actions/ModsCheck.h"

#include "actions/ModsTexts.h"
#include "actions/Version.h"
#include "game/InstallationLayout.h"
#include "probe/FileVersion.h"
#include "probe/UHoMM5Locate.h"

TCollectedNames CollectInstallationNames(TRoTChecker& checker, const std::string& root,
                                         TPlatform& platform) {
    TCollectedNames names;
    checker.FOnOfficialArchive = [&](const TOfficialArchiveReport& archive) {
        names.OfficialArchives.push_back(archive);
    };
    checker.CollectReservedNames(InstallationFolder(platform, root, DataFolder));
    checker.FOnOfficialArchive = nullptr;
    for (TClosingEntry& entry : checker.FClosingList) {
        TNamesGap gap{std::move(entry), std::nullopt};
        for (const TOfficialArchiveReport& archive : names.OfficialArchives) {
            if (gap.Entry.Code == ccDamagedOfficial && archive.State == osUnreadable &&
                archive.Path == gap.Entry.Path)
                gap.Damaged = archive;
        }
        names.Gaps.push_back(std::move(gap));
    }
    return names;
}

namespace {

// path with the home folder written "~": a names file is published, whose folder is not.
std::string HomeAsTilde(const std::string& path, TPlatform& platform) {
    const std::string home = platform.HomeFolder();
    if (home.size() <= 1 || path.size() < home.size()) return path;
    const std::string head = path.substr(0, home.size());
    // Windows names a folder in any letter case.
    if (platform.IsWindows() ? !platform.SameTextIgnoreCase(head, home) : head != home) return path;
    if (path.size() == home.size()) return "~";
    if (path[home.size()] != platform.PathDelimiter()) return path;
    // Appended, not added: GCC 12 warns falsely on "~" + a temporary string.
    std::string shown(1, '~');
    shown.append(path, home.size(), std::string::npos);
    return shown;
}

}  // namespace

std::vector<std::string> NamesFileComments(const std::string& root, const TCollectedNames& names,
                                           TPlatform& platform, TLanguage language) {
    TFileVersion version;
    const bool versionRead =
        ReadFixedFileVersion(InstallationFile(platform, root, GameExecutable), version, platform);
    std::vector<std::string> comments = {
        ModsTexts::NamesFileSource.Filled(language, {HomeAsTilde(root, platform)}),
        ModsTexts::NamesFileEdition.Filled(
            language, {EditionDisplayText(DetectEdition(root, platform), language)}),
        ModsTexts::NamesFileVersion.Filled(
            language,
            {VersionDisplayText(versionRead ? std::optional(version) : std::nullopt, language)}),
    };
    std::string read = ModsTexts::NamesFileArchivesRead.In(language);
    for (const TOfficialArchiveReport& archive : names.OfficialArchives) {
        if (archive.State != osRead) continue;
        read += ' ';
        read.append(archive.Path, archive.Path.find_last_of(platform.PathDelimiter()) + 1);
    }
    comments.push_back(read);
    comments.push_back(ModsTexts::NamesFileWrittenBy.Filled(language, {ROT_VERSION_TEXT}));
    return comments;
}

TVerdict JudgeModFile(TRoTChecker& checker, const std::string& file, TPlatform& platform) {
    // The archive reader takes full paths only; the user's own form is what is shown.
    const std::string path = platform.IsFullPath(file) ? file : platform.ExpandFileName(file);
    return checker.JudgeArchive(path, file);
}
