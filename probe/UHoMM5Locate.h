// Probes of a game installation: which edition of the game it holds, told by the profile files
// each edition installs, and where the game was installed, told by the registry. They read
// only and never fail: every failure folds into an unknown edition or an empty folder.
#pragma once

#include <string>

#include "platform/Platform.h"

enum TGameEdition {
    geUnknown = 0,
    geBase = 1,
    geAddon1 = 2,
    geAddon2 = 3,
};

// The edition's name as the check run shows it, in language.
const char* EditionText(TGameEdition edition, TLanguage language);
// The edition's name in plain ASCII, for reports read by programs.
const char* EditionName(TGameEdition edition);

// The edition installed in root (with or without a trailing delimiter): the last present of the
// base game's, the first and the second add-on's profile files, or geUnknown when none is present
// or root is not an existing folder.
TGameEdition DetectEdition(const std::string& root,
                           TPlatform& platform = TPlatform::Default()) noexcept;

// The installation folder from the open command of the "h5c_auto_file" file type: the command
// without its first character when it holds a double quote, cut at its first "\bin\" (letter
// case ignored). Empty unless that names an existing folder.
std::string LocateByFileAssociation(TPlatform& platform = TPlatform::Default()) noexcept;

// The installation folder from the "Path" of the game's "App Paths" entry, less a final "\bin"
// (letter case ignored). Empty unless that names an existing folder.
std::string LocateByAppPaths(TPlatform& platform = TPlatform::Default()) noexcept;

// The folders the two lookups above take from the registry, before the test that they exist;
// empty where there is no entry.
std::string RegisteredByFileAssociation(TPlatform& platform = TPlatform::Default()) noexcept;
std::string RegisteredByAppPaths(TPlatform& platform = TPlatform::Default()) noexcept;

// Why neither lookup gives a folder, in language: "no registry entry for the game", or "the
// registry names a missing folder: C:\Games\HoMM5". Empty when one of them gives a folder.
std::string LocateFailureText(TLanguage language,
                              TPlatform& platform = TPlatform::Default()) noexcept;

// The file association's folder, else the App Paths folder, else empty.
std::string LocateInstallation(TPlatform& platform = TPlatform::Default()) noexcept;
