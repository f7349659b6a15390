// rot-check --reserved-names and --mods: the reserved names of an installation as a names file,
// and mods judged before they are installed. Both print to the console and answer the exit
// status.
#pragma once

#include <string>

#include "app/CommandLine.h"
#include "app/ConsoleFrontEnd.h"
#include "platform/Platform.h"

// Prints the names file of the installation at root: 0; or, when an official archive is damaged
// or missing, or no name was collected, the reason on stderr and nothing printed: 2.
int RunReservedNames(TConsoleFrontEnd& console, const TCommandLine& line, const std::string& root,
                     TPlatform& platform);

// Judges line.Files ("-" reads names from standard input, one a line, or NUL-separated with
// line.NullSeparated) against the names of the installation at root, or of line.NamesFrom when
// root is empty: 1 when a file offends; else 2 when a file could not be judged, standard input
// could not be read or the names cannot be had (an unusable names file, a damaged
// installation); 0 only when every file was read and none offends.
int RunMods(TConsoleFrontEnd& console, const TCommandLine& line, const std::string& root,
            TPlatform& platform);
