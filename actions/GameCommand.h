// The command that starts the game: the one a launcher hands over, judged for the installation it
// starts, or, when none is given, the one that starts the game where it lives.
#pragma once

#include <string>
#include <vector>

#include "checker/CheckerTexts.h"
#include "platform/Platform.h"
#include "probe/CommandGame.h"

// How the game starts without a command, or why it cannot.
struct TGameLaunch {
    std::vector<std::string> Command;
    std::string Folder;
    TEnvironmentAdditions Environment;
    // Why it cannot start so, saying what to do instead; Command is empty then.
    std::string Refusal;
};

// The game of root started where it lives: on Windows its executable; elsewhere wine from the
// PATH in the Wine prefix that holds root (foundPrefix, when the search found it in one, else the
// prefix above its drive_c or one whose drive holds it), or Steam for a game of a Steam library.
// Never in a prefix that does not hold it.
TGameLaunch DefaultGameLaunch(const std::string& root, const std::string& foundPrefix,
                              TPlatform& platform, TLanguage language);

// Why the game named in command leads to no installation that can be checked: game.Named with
// a fault.
std::string GameArgumentRefusal(const TCommandGame& game, const std::vector<std::string>& command,
                                TLanguage language);
