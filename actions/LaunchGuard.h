// Starting the game only when the check passes: the check runs quietly, then either the game's
// command takes over, or it never starts and the player is told why.
#pragma once

#include <string>
#include <vector>

#include "actions/ActionOutput.h"
#include "actions/CheckRun.h"
#include "checker/CheckerTexts.h"
#include "game/InstallationRoot.h"
#include "platform/Platform.h"

// The installation a launch command run in the current folder starts (FindGameOfCommand); empty
// when no argument names the game or the one that does leads to none.
std::string InstallationOfCommand(const std::vector<std::string>& command, TPlatform& platform);

// How the game of root starts when no command is given (DefaultGameLaunch, its environment left
// out); empty when it cannot start so. folder receives the working folder (bin).
std::vector<std::string> DefaultGameCommand(const TInstallationRoot& root, TPlatform& platform,
                                            std::string& folder);

// How the game fared with a front end that checks and then starts it without waiting.
struct TGameStart {
    bool CheckPassed = false;
    // The game's command, and whether it started; both empty or untried when the check failed.
    std::vector<std::string> Command;
    TStatus Started;
};

// Runs run's check of root, shown as the front end shows it; when it passes, starts the game of
// root as DefaultGameLaunch starts it, and does not wait for it.
TGameStart CheckThenStartGame(TCheckRun& run, const TInstallationRoot& root, TPlatform& platform);

// How the guard ended when it came back: a guard whose check passed hands the process over to
// the game, and comes back only when that fails.
enum class TGuardOutcome {
    goCheckFailed,  // the game never started
    goCannotStart,  // the check passed, but the game's command did not start
};

// Checks root quietly. When the check passes, hands this process over to command, run in
// folder with environment set, and returns only when it cannot start (goCannotStart,
// complained of). When the check fails, command never starts: the log's verdict lines and its
// closing list are remarked (goCheckFailed). Either failure is also told where the player
// launched (TellPlayFailure).
TGuardOutcome RunLaunchGuard(const TInstallationRoot& root, const std::vector<std::string>& command,
                             const std::string& folder, const TEnvironmentAdditions& environment,
                             TPlatform& platform, TLanguage language, TActionOutput& output);
// The same with no variables added.
TGuardOutcome RunLaunchGuard(const TInstallationRoot& root, const std::vector<std::string>& command,
                             const std::string& folder, TPlatform& platform, TLanguage language,
                             TActionOutput& output);
