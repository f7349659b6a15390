#include "actions/ModsCheck.h"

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
    names.Gaps = checker.ClosingList();
    return names;
}

std::vector<std::string> NamesFileComments(const std::string& root, const TCollectedNames& names,
                                           TPlatform& platform) {
    TFileVersion version;
    const bool versionRead =
        ReadFixedFileVersion(InstallationFile(platform, root, GameExecutable), version, platform);
    std::vector<std::string> comments = {
        "Reserved names of the game in " + root,
        std::string("Edition: ") + EditionText(DetectEdition(root, platform), lgEnglish),
        "Executable version: " +
            VersionDisplayText(versionRead ? std::optional(version) : std::nullopt, lgEnglish),
    };
    std::string read = "Official archives read:";
    for (const TOfficialArchiveReport& archive : names.OfficialArchives) {
        if (archive.State != osRead) continue;
        read += ' ';
        read.append(archive.Path, archive.Path.find_last_of(platform.PathDelimiter()) + 1);
    }
    comments.push_back(read);
    comments.push_back("Written by rot-check " ROT_VERSION_TEXT);
    return comments;
}

TVerdict JudgeModFile(TRoTChecker& checker, const std::string& file, TPlatform& platform) {
    // The archive reader takes full paths only; the user's own form is what is shown.
    const std::string path = platform.IsFullPath(file) ? file : platform.ExpandFileName(file);
    return checker.JudgeArchive(path, file);
}
