// The reserved names as a text file that mod authors and mod sites keep beside their builds:
// comment lines beginning with "#" that say where the names came from, then one name a line,
// UTF-8, in the set's order. Written by --reserved-names, read back by --names-from.
#pragma once

#include <string>
#include <vector>

#include "checker/ReservedNameSet.h"
#include "platform/Platform.h"

// The file's text: each comment line after "# ", then the names of set, each line ending in "\n".
std::string ReservedNamesText(const std::vector<std::string>& comments,
                              const TReservedNameSet& set);

// Adds to set every name of the file at path: lines are split at "\n" (a "\r" before it is
// dropped); blank lines and lines beginning with "#" are passed over; a name is taken exactly as
// it stands. Empty when read; else why the file cannot serve: the system's text when it cannot
// be opened or read, or that it is no text file (a NUL byte, or larger than any names file).
std::string ReadReservedNames(TPlatform& platform, const std::string& path, TReservedNameSet& set);
