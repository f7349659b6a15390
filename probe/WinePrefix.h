// The game's installation as a Wine prefix's programs see it: the two registry lookups of the
// Windows locator, read from the prefix's registry files, and the Windows paths they give taken
// through the prefix's drive links to paths of this system. Reads only; never fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "probe/WineRegistry.h"

// Whether folder is a Wine prefix: a folder holding system.reg and user.reg.
bool IsWinePrefix(TPlatform& platform, const std::string& folder);

// The registry of the prefix in folder; nothing when its system.reg cannot be read as one, and
// then, given failure, why in language. A user.reg that cannot be read leaves the user's keys
// out.
std::optional<TPrefixRegistry> ReadPrefixRegistry(TPlatform& platform, const std::string& folder,
                                                  std::string* failure = nullptr,
                                                  TLanguage language = lgEnglish);

// windowsPath ("C:\Games\HoMM5", drive letter in either case) as a path of this system: the
// drive's link in the prefix's dosdevices folder, then each name resolved ignoring case. A
// trailing "\" is kept as a trailing delimiter. Empty when the drive or a name is missing.
std::string MapPrefixPath(TPlatform& platform, const std::string& prefix,
                          const std::string& windowsPath);

// One installation folder a lookup gave, as a path of this system.
struct TPrefixFind {
    std::string Folder;
    const char* Lookup;  // "file-association" or "app-paths"
};

// What the lookups gave in one prefix.
struct TPrefixSearch {
    std::vector<TPrefixFind> Finds;
    // With no find, why, in the language asked for: "system.reg: too large (...)", "no registry
    // entry for the game", "the registry names a missing folder: C:\Games\HoMM5" ...
    std::string Nothing;
};

// What the file association and App Paths lookups give in the prefix in folder, in that order,
// with all the Windows locator's rules; a lookup that gives no folder adds nothing.
TPrefixSearch SearchWinePrefix(const std::string& prefix, TLanguage language,
                               TPlatform& platform = TPlatform::Default()) noexcept;
// The finds of SearchWinePrefix alone.
std::vector<TPrefixFind> LocateInWinePrefix(const std::string& prefix,
                                            TPlatform& platform = TPlatform::Default()) noexcept;
