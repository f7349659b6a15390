// A game that lives in a Steam library, and the app id Steam starts it by. Reads only.
#pragma once

#include <optional>
#include <string>

#include "platform/Platform.h"

// Where Steam keeps a game of its library.
struct TSteamGame {
    std::string Library;     // the folder above steamapps
    std::string InstallDir;  // the folder's name under steamapps/common
    // The app id from the library's appmanifest_<id>.acf whose installdir is InstallDir; empty
    // when no manifest says so.
    std::string AppId;
};

// root as a game of a Steam library, when it is a folder <library>/steamapps/common/<dir>
// (names in any letter case); nothing when it is not.
std::optional<TSteamGame> SteamGameOf(TPlatform& platform, const std::string& root);
