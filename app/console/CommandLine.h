// rot-check's arguments: the options, FOLDER or FILEs. The options live in one table
// (OptionTable.h) that says which action each chooses, which actions each goes with and what it
// excludes; the parser, the usage errors and the help (HelpText.h) all come from it. Reads
// nothing but the arguments.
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
