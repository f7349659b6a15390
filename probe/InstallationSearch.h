// Where the game is installed when the user names no folder: on Windows the two registry lookups;
// elsewhere the user's Wine prefixes and Steam libraries, in a fixed order. Reads only.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

// One installation found: its folder as a path of this system, and where it was found
// ("wine-prefix ~/.wine file-association", "steam-library ~/.local/share/Steam" ...).
struct TFoundInstallation {
    std::string Folder;
    std::string Source;
    // The Wine prefix whose registry named it; empty when it was found otherwise.
    std::string Prefix;
};

// One place looked at ("wine-prefix ~/.wine", "Steam library list ...") and, when it gave no
// installation, why ("no registry entry for the game", "missing" ...), in the language of the
// search.
struct TSearchedPlace {
    std::string Where;
    std::string Nothing;
};

struct TInstallationSearch {
    // In the order searched, each installation root once.
    std::vector<TFoundInstallation> Found;
    // Every place looked at, in the order searched.
    std::vector<TSearchedPlace> Places;
};

// Searches, in this order: on Windows the file association, then App Paths; elsewhere the Wine
// prefix in $WINEPREFIX, ~/.wine, the Steam libraries, the Proton prefixes of those libraries,
// then the Lutris and Bottles prefixes. Never fails: what cannot be read is passed over.
TInstallationSearch SearchInstallations(TLanguage language,
                                        TPlatform& platform = TPlatform::Default());
