// Reads the fixed file-information block of a Portable Executable's version resource, giving
// what GetFileVersionInfoA and VerQueryValueA with the root block "\" give on Windows. For the
// POSIX build; reads only, and fails softly on anything malformed.
#pragma once

#include "platform/Platform.h"

// The root block when file is a PE32 or PE32+ image whose version resource has one of exactly 52
// bytes; errResourceTypeNotFound for anything else, a file that cannot be read included. Never
// throws.
TResult<TFixedFileInfo> ReadPeFixedFileInfo(TReadFile& file) noexcept;
