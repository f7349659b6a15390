// Where an installation of the game keeps what the check reads: the fixed names of its folders and
// files, written once, and their paths inside an installation root on the platform a caller is
// handed. Reads only.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Platform.h"

// Folders of the installation root, spelt as the game's installer spells them.
inline constexpr std::string_view BinFolder = "bin";
inline constexpr std::string_view DataFolder = "data";
inline constexpr std::string_view MapsFolder = "Maps";
inline constexpr std::string_view ProfilesFolder = "profiles";
inline constexpr std::string_view UserCampaignsFolder = "UserCampaigns";
inline constexpr std::string_view UserModsFolder = "UserMODs";

// A file of the installation: a folder of the root and the file's name in it.
struct TInstallationFile {
    std::string_view Folder;
    std::string_view Name;
};

inline constexpr TInstallationFile GameExecutable = {BinFolder, "H5_Game.exe"};

// The profile file each edition installs, in probing order: the base game's, the first add-on's,
// the second add-on's.
inline constexpr std::array<std::string_view, 3> ProfileFileNames = {
    "autoexec.cfg", "autoexec_a1.cfg", "autoexec_a2.cfg"};

// The official archives of the data folder, read in this order.
inline constexpr std::array<std::string_view, 6> OfficialArchiveNames = {
    "a2p1-data.pak", "a2p1-texts.pak", "data.pak", "sound.pak", "soundsfx.pak", "texts.pak",
};
// The same archives as files of the installation, tested in this order.
inline constexpr std::array<TInstallationFile, 6> OfficialArchivePaths = [] {
    std::array<TInstallationFile, 6> files{};
    for (size_t i = 0; i < files.size(); ++i) files[i] = {DataFolder, OfficialArchiveNames[i]};
    return files;
}();
// The modification's own two files, tested in this order.
inline constexpr std::array<TInstallationFile, 2> ModFilePaths = {{
    {MapsFolder, "Realm_of_Tirash.h5m"},
    {UserModsFolder, "RoT_MOD.h5u"},
}};

// Folders a folder text may end in and still name the installation, tried in this order.
inline constexpr std::array<std::string_view, 5> KnownSubfolders = {
    BinFolder, MapsFolder, DataFolder, UserModsFolder, UserCampaignsFolder};
// The folders the conformance pass scans, in this order.
inline constexpr std::array<std::string_view, 4> ScannedFolders = {DataFolder, UserModsFolder,
                                                                   MapsFolder, UserCampaignsFolder};

// The folder of root (an installation root's text, TInstallationRoot), the folder's name as
// TPlatform::JoinPath finds it.
std::string InstallationFolder(TPlatform& platform, const std::string& root,
                               std::string_view folder);
// The file of root, each name as TPlatform::JoinPath finds it.
std::string InstallationFile(TPlatform& platform, const std::string& root, TInstallationFile file);

// The delimiter and folder: how a path ends that names the folder.
std::string PathEnding(TPlatform& platform, std::string_view folder);
// The delimiter, the file's folder, the delimiter and its name: how a path ends that names it.
std::string PathEnding(TPlatform& platform, TInstallationFile file);

// Whether a file of the installation is there at path. A failure other than a missing name
// (access denied, a file in use ...) gets a second opinion from a search.
bool IsInstalledFile(TPlatform& platform, const std::string& path);
