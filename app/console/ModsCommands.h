// rot-check --reserved-names and --mods: the reserved names of an installation as a names file,
// and mods judged before they are installed, printed to the console.
#pragma once

#include <string>

#include "actions/ActionOutput.h"
#include "app/console/CommandLine.h"
#include "app/console/ConsoleFrontEnd.h"
#include "game/InstallationRoot.h"
#include "platform/Platform.h"

// Prints the names file of the installation at root: true; or, when an official archive is
// damaged or missing, or no name was collected, the reason on stderr and nothing printed.
bool RunReservedNames(TConsoleFrontEnd& console, const TCommandLine& line,
                      const TInstallationRoot& root, TPlatform& platform);

// Judges line.Files ("-" reads names from standard input, one a line, or NUL-separated with
// line.NullSeparated) against the names of the installation at root, or of line.NamesFrom when
// root is empty, as JudgeMods judges them.
TModsResult RunMods(TConsoleFrontEnd& console, const TCommandLine& line,
                    const TInstallationRoot& root, TPlatform& platform);
