// Reads the fixed file-information block of a Portable Executable's version resource, giving
// what GetFileVersionInfoA and VerQueryValueA with the root block "\" give on Windows. For the
// POSIX build; reads only, and fails softly on anything malformed.
#pragma once

#include "platform/Platform.h"

// True, with info filled, when file is a PE32 or PE32+ image whose version resource has a root
// block of exactly 52 bytes; false for anything else. Never throws.
bool ReadPeFixedFileInfo(TReadFile& file, TFixedFileInfo& info) noexcept;
