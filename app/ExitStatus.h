// What each action of the two programs comes to, and the one place that turns it into the
// process's exit status. Actions hand back their outcomes; only main returns a status.
#pragma once

#include <cstddef>
#include <variant>

#include "actions/ActionOutput.h"
#include "actions/LaunchGuard.h"
#include "actions/RunReport.h"
#include "actions/SetAsideWorkflow.h"

// 0, 1 and 2 are what scripts and launchers already test for; an internal error is kept apart
// from them so that it never reads as a failed check.
enum class TExitStatus : int {
    Passed = 0,
    Failed = 1,
    UsageOrSetUp = 2,
    // Sysexits' internal software error.
    InternalError = 70,
};

// --help or --version printed.
struct TTextShown {};
// A usage error, an unusable FOLDER, no installation found, a game that cannot be started so:
// said before anything ran.
struct TRefused {};
// The standard output could not be written, whatever the action came to.
struct TOutputFailed {};
// A failure no action reports itself reached main: exhausted resources.
struct TInternalError {};
// --list: how many installations were found.
struct TInstallationsFound {
    size_t Count = 0;
};
// --reserved-names: whether the names file was printed.
struct TReservedNamesOutcome {
    bool Written = false;
};
// --set-aside (with or without -n) and --restore.
struct TSetAsideOutcome {
    TWorkflowOutcome Workflow;
    bool Restore = false;
};
// The window's runs, which print nothing a script reads.
enum class TWindowOutcome {
    wiClosed,          // shown, then closed by the player
    wiGameStarted,     // --play: the check passed and the game started
    wiNotShown,        // the window could not be made
    wiElevatedDone,    // an elevated set-aside or restore moved what it had to
    wiElevatedFailed,  // it left something, or could not take the lock
    wiBadLanguage,     // --lang named no language of the window
};

// The check's report, the mods' result and the guard's outcome are the actions' own types.
using TOutcome = std::variant<TTextShown, TRefused, TOutputFailed, TInternalError, TRunReport,
                              TModsResult, TSetAsideOutcome, TGuardOutcome, TInstallationsFound,
                              TReservedNamesOutcome, TWindowOutcome>;

TExitStatus ExitStatusOf(const TOutcome& outcome);

// The status as main returns it.
inline int ExitCodeOf(const TOutcome& outcome) { return static_cast<int>(ExitStatusOf(outcome)); }
