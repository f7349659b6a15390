#include "actions/GateRules.h"

bool VersionMeetsRule(const TFileVersion& version) {
    return version.Major == RequiredVersion.Major && version.Minor >= RequiredVersion.LowestMinor;
}

std::string LowestVersionText() {
    return std::to_string(RequiredVersion.Major) + "." +
           std::to_string(RequiredVersion.LowestMinor);
}

std::string FirstVersionAboveText() { return std::to_string(RequiredVersion.Major + 1) + ".0"; }

std::string RequiredMajorText() { return std::to_string(RequiredVersion.Major); }
