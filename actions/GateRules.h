// What an installation must be for the modification: the second add-on, and an executable of
// version 3.1 or later within major version 3. The rule is written once here; the gates, the
// texts that state it and the JSON report all take it from these values.
#pragma once

#include <cstdint>
#include <string>

#include "probe/FileVersion.h"
#include "probe/UHoMM5Locate.h"

// The edition the modification needs.
inline constexpr TGameEdition RequiredEdition = geAddon2;

// The executable versions the modification runs with: Major.LowestMinor and later, below
// Major + 1.
struct TVersionRule {
    uint16_t Major;
    uint16_t LowestMinor;
};
inline constexpr TVersionRule RequiredVersion = {3, 1};

// Whether version meets RequiredVersion.
bool VersionMeetsRule(const TFileVersion& version);

// "3.1", the lowest version that meets the rule, and "4.0", the first above it.
std::string LowestVersionText();
std::string FirstVersionAboveText();
// "3", the major version the rule keeps to.
std::string RequiredMajorText();
