// rot-check's arguments: the options, FOLDER or FILEs, and the help text. The options live in one
// table that says which action each chooses and which actions each goes with; the parser, the
// usage errors and the help all come from it. Reads nothing but the arguments.
#pragma once

#include <string>
#include <vector>

#include "checker/CheckerTexts.h"
#include "platform/Platform.h"

// What a run does: one action, the check when no option names another; --help and --version
// win over any other.
enum class TConsoleAction {
    Check,
    List,
    Mods,
    ReservedNames,
    SetAside,
    Restore,
    Play,
    Help,
    Version
};

// The action and its options.
struct TCommandLine {
    TConsoleAction Action = TConsoleAction::Check;
    bool Json = false;
    bool Explain = false;
    TLanguage Language = lgRussian;
    // --play: the command after "--" that starts the game; empty for the game itself.
    std::vector<std::string> Command;
    bool DryRun = false;
    bool HaveFolder = false;
    std::string Folder;
    // --mods: the FILEs to judge, in order, "-" for standard input's lines.
    std::vector<std::string> Files;
    // -0: standard input's names are separated by NUL bytes.
    bool NullSeparated = false;
    bool HaveGame = false;
    std::string Game;
    bool HaveNamesFrom = false;
    std::string NamesFrom;
    // The first usage error, in one line in Language; empty when the arguments are well formed
    // and go together.
    std::string Error;
};

// Reads the arguments after the program's name; the language is language unless --lang names
// another. "--" ends the options; "--NAME=VALUE" and
// "--NAME VALUE" both give an option its value. Never fails: a usage error lands in Error, also
// for options that do not go with the action chosen, except beside --help or --version.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments, TLanguage language);

// The whole help in language, ending with a line break: the usage of each action, the options
// from the table that the parser reads, the marks and the exit status.
std::string UsageText(TLanguage language);
// What follows a usage error's line, in language.
const char* TryHelpText(TLanguage language);
