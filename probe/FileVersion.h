// The fixed file version of an executable, read from its version resource. Reads only; never
// fails: a file without a readable version gives four zeros.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"

struct TFileVersion {
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Revision = 0;
};

// "A.B.C.D", as Windows shows a file's version.
std::string VersionNumberText(const TFileVersion& version);

// True with version filled when the file at path has a fixed file version; false with four
// zeros otherwise.
bool ReadFixedFileVersion(const std::string& path, TFileVersion& version,
                          TPlatform& platform = TPlatform::Default()) noexcept;
