// --set-aside and --restore on the command line: the check, the engine's moves, and the check
// again, all on one console.
#pragma once

#include <string>

#include "actions/SetAsideWorkflow.h"
#include "app/console/CommandLine.h"
#include "app/console/ConsoleFrontEnd.h"

// Runs --set-aside or --restore on the installation at root.
TWorkflowOutcome RunSetAsideCommand(TConsoleFrontEnd& console, const TCommandLine& line,
                                    TPlatform& platform, const TInstallationRoot& root);
