#include "actions/SetAsidePlan.h"

#include <algorithm>
#include <set>

#include "game/InstallationLayout.h"
#include "writer/SetAsideJournal.h"

namespace {

// The paths that never move: the official archives and the modification's own files.
std::vector<std::string> ProtectedFiles(const std::string& root, TPlatform& platform) {
    std::vector<std::string> files;
    for (std::string_view name : OfficialArchiveNames)
        files.push_back(InstallationFile(platform, root, {DataFolder, name}));
    for (const TInstallationFile& file : ModFilePaths)
        files.push_back(InstallationFile(platform, root, file));
    return files;
}

// As the scan tells them: where names tell case, a name that differs from the game's own file
// in case alone is another file, which the game loads beside it; such a twin may move.
bool IsProtected(const std::vector<std::string>& protectedFiles, std::string_view folder,
                 const std::string& path, const std::string& name, TPlatform& platform) {
    return std::any_of(
               protectedFiles.begin(), protectedFiles.end(),
               [&](const std::string& file) { return platform.SamePathText(file, path); }) ||
           (platform.IsWindows() && folder == DataFolder &&
            std::any_of(OfficialArchiveNames.begin(), OfficialArchiveNames.end(),
                        [&](std::string_view official) {
                            return platform.SameTextIgnoreCase(name, official);
                        }));
}

}  // namespace

std::vector<TSetAsideFile> PlanSetAside(const TRunReport& report, TPlatform& platform) {
    std::vector<TSetAsideFile> plan;
    const std::string& root = report.Root.Text();
    if (root.empty()) return plan;
    const std::vector<std::string> protectedFiles = ProtectedFiles(root, platform);
    std::set<std::string> planned;
    for (const TClosingEntry& entry : report.ClosingList) {
        if (entry.Code != ccOffending) continue;
        for (std::string_view folder : ScannedFolders) {
            const std::string folderPath = InstallationFolder(platform, root, folder);
            const std::string prefix = platform.FolderPrefix(folderPath);
            if (entry.Path.size() <= prefix.size() || entry.Path.compare(0, prefix.size(), prefix))
                continue;
            const std::string name = entry.Path.substr(prefix.size());
            // What moves is what a journal can name, or the set could not come back.
            if (!IsPlainFileName(name, platform)) continue;
            if (IsProtected(protectedFiles, folder, entry.Path, name, platform)) break;
            // A link is moved as the link; a folder never moves.
            const TResult<TEntryStatus> judged = platform.EntryStatus(entry.Path);
            if (!judged.IsOk() || judged->Kind == TEntryKind::ekFolder ||
                judged->Kind == TEntryKind::ekOther) {
                break;
            }
            if (!planned.insert(entry.Path).second) break;
            const std::string onDisk =
                folderPath.substr(folderPath.rfind(platform.PathDelimiter()) + 1);
            plan.push_back({entry.Path, onDisk, name, judged.Value()});
            break;
        }
    }
    return plan;
}
