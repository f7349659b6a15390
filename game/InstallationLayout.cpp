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

bool IsInstalledFile(TPlatform& platform, const std::string& path) {
    const TResult<TFileAttributes> attributes = platform.FileAttributes(path);
    if (attributes.IsOk()) return !attributes->IsDirectory();
    const TStatus& error = attributes.Status();
    if (error.IsNotFound() || error.Code() == errInvalidName) return false;
    const auto search = platform.FindFirst(path);
    return search.IsOk() && (search.Value()->Current().Attributes & faDirectory) == 0;
}
