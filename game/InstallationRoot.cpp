#include "game/InstallationRoot.h"

#include <algorithm>

#include "game/InstallationLayout.h"
#include "platform/SystemErrorTexts.h"

namespace {

// folder, full and in normal form, without the first of KnownSubfolders it ends with; its
// delimiter stays where it names a root of the file system.
std::string ReduceToRoot(const std::string& folder, TPlatform& platform) {
    for (std::string_view subfolder : KnownSubfolders) {
        const std::string ending = PathEnding(platform, subfolder);
        if (platform.EndsTextIgnoreCase(folder, ending))
            return platform.NormalFolder(folder.substr(0, folder.size() - ending.size() + 1));
    }
    return folder;
}

// Whether root holds the game, by its own files: a profile file of an edition, or its
// executable.
bool HoldsInstallation(const std::string& root, TPlatform& platform) {
    if (!platform.DirectoryExists(root)) return false;
    const std::string profiles = InstallationFolder(platform, root, ProfilesFolder);
    const bool profile =
        std::any_of(ProfileFileNames.begin(), ProfileFileNames.end(), [&](std::string_view name) {
            return IsInstalledFile(platform, platform.JoinPath(profiles, name));
        });
    return profile || platform.FileExists(InstallationFile(platform, root, GameExecutable));
}

}  // namespace

std::string UnusableFolderText(const std::string& folder, TPlatform& platform, TLanguage language) {
    const TResult<TFileAttributes> attributes = platform.FileAttributes(folder);
    if (attributes.Status().IsNotFound()) {
        // A file on the way is the real cause, though the system only says nothing is there.
        const char delimiter = platform.PathDelimiter();
        std::string above = folder;
        for (size_t cut = above.find_last_of(delimiter); cut != std::string::npos && cut > 0;
             cut = above.find_last_of(delimiter)) {
            above.erase(cut);
            const TResult<TFileAttributes> ancestor = platform.FileAttributes(above);
            if (ancestor.IsOk() && !ancestor->IsDirectory()) {
                return SystemErrorText(TStatus(errDirectoryName), platform, language);
            }
            if (ancestor.IsOk()) break;
        }
    }
    if (!attributes.IsOk()) return SystemErrorText(attributes.Status(), platform, language);
    // What the system says when a file stands where a folder is wanted.
    if (!attributes->IsDirectory())
        return SystemErrorText(TStatus(errDirectoryName), platform, language);
    const TStatus search = platform.FindFirst(platform.AppendName(folder, "*")).Status();
    // An empty folder finds nothing, which is no error; the check then says what is missing.
    if (!search.IsOk() && search.Code() != errFileNotFound && search.Code() != errNoMoreFiles) {
        return SystemErrorText(search, platform, language);
    }
    return "";
}

TRootChoice ChooseInstallationRoot(const std::string& folderText, TPlatform& platform,
                                   TLanguage language) {
    TRootChoice choice;
    choice.Folder = folderText;
    if (folderText.empty()) return choice;
    const char delimiter = platform.PathDelimiter();
    // No Windows name holds a quote, so it can only be the escaped closing one.
    if (delimiter == '\\' && choice.Folder.size() > 1 && choice.Folder.back() == '"') {
        choice.Folder.pop_back();
    }
    // Said once here rather than as an unread archive after another.
    if (!platform.IsFullPath(choice.Folder)) {
        const TResult<std::string> current = platform.CurrentFolder();
        if (!current.IsOk()) {
            choice.Error = SystemErrorText(current.Status(), platform, language);
            return choice;
        }
    }
    std::string path = platform.NormalFolder(platform.ExpandFileName(choice.Folder));
    const size_t cut = path.find_last_of(delimiter);
    if (cut == std::string::npos || cut + 1 >= path.size()) {
        choice.Root = TInstallationRoot(ReduceToRoot(path, platform), path);
    } else {
        const std::string parent = platform.NormalFolder(path.substr(0, cut + 1));
        path = platform.JoinPath(parent, std::string_view(path).substr(cut + 1));
        const TResult<TFileAttributes> attributes = platform.FileAttributes(path);
        if (attributes.IsOk() && !attributes->IsDirectory()) {
            // Only a file of an installation stands for its folder; any other stays no folder.
            const std::string root = ReduceToRoot(parent, platform);
            if (!HoldsInstallation(root, platform)) {
                choice.Root = TInstallationRoot(path, path);
                choice.Error = SystemErrorText(TStatus(errDirectoryName), platform, language);
                return choice;
            }
            choice.Root = TInstallationRoot(root, path);
        } else {
            choice.Root = TInstallationRoot(ReduceToRoot(path, platform), path);
        }
    }
    choice.Error = UnusableFolderText(choice.Root.Text(), platform, language);
    return choice;
}
