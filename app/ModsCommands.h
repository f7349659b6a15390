// rot-check --reserved-names and --mods: the reserved names of an installation as a names file,
// and mods judged before they are installed. Both print to the console and answer the exit
// status.
#pragma once

#include <string>

#include "app/CommandLine.h"
#include "app/ConsoleFrontEnd.h"
#include "platform/Platform.h"

// Prints the names file of the installation at root: 0; or, when an official archive could not
// be read or none is there, the reason on stderr and nothing printed: 1.
int RunReservedNames(TConsoleFrontEnd& console, const TCommandLine& line, const std::string& root,
                     TPlatform& platform);

// Judges line.Files ("-" reads names from standard input, one a line) against the names of the
// installation at root, or of line.NamesFrom when root is empty: 0 when none offends, 1 when one
// does, 2 when the names cannot be had (an unreadable list, a damaged installation).
int RunMods(TConsoleFrontEnd& console, const TCommandLine& line, const std::string& root,
            TPlatform& platform);
