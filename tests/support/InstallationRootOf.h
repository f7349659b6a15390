// The installation root a test's folder names, made as every front end makes one.
#pragma once

#include <string>

#include "game/InstallationRoot.h"
#include "platform/Platform.h"

// ChooseInstallationRoot's root of folder on platform, whatever it says is wrong with it: a
// test of a folder the check refuses still hands the check that folder.
inline TInstallationRoot InstallationRootOf(const std::string& folder,
                                            TPlatform& platform = TPlatform::Default()) {
    return ChooseInstallationRoot(folder, platform, lgEnglish).Root;
}
