#include "game/InstallationLayout.h"

std::string InstallationFolder(TPlatform& platform, const std::string& root,
                               std::string_view folder) {
    return platform.JoinPath(root, folder);
}

std::string InstallationFile(TPlatform& platform, const std::string& root, TInstallationFile file) {
    return platform.JoinPath(platform.JoinPath(root, file.Folder), file.Name);
}

std::string PathEnding(TPlatform& platform, std::string_view folder) {
    return platform.PathDelimiter() + std::string(folder);
}

std::string PathEnding(TPlatform& platform, TInstallationFile file) {
    return PathEnding(platform, file.Folder) + PathEnding(platform, file.Name);
}

std::string ReduceToInstallationRoot(const std::string& folderText, TPlatform& platform) {
    // A relative root would fail the archive reader's full-path test and leave every archive
    // unread while the run ends in success. It is made full before the known sub-folder is
    // looked for, since "." may itself be "bin" or "data".
    std::string root = folderText;
    if (!root.empty() && !platform.IsFullPath(root)) root = platform.ExpandFileName(root);
    // One delimiter only, however many precede it.
    root = platform.ExcludeTrailingDelimiter(root);
    for (std::string_view subfolder : KnownSubfolders) {
        const std::string ending = PathEnding(platform, subfolder);
        if (platform.EndsTextIgnoreCase(root, ending)) {
            root.erase(root.size() - ending.size());
            break;
        }
    }
    return root;
}
