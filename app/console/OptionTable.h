// rot-check's one table of actions and options, as the parser and the help read it: what each
// option chooses, goes with and excludes, what each action takes after its options, and what
// each usage line shows. No rule of the command line is written outside it.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "app/console/CommandLine.h"
#include "platform/Texts.h"

// The actions, one bit each; a run does one of them, the check when no option names another.
enum TActionBit : unsigned {
    acCheck = 1,
    acList = 2,
    acMods = 4,
    acReservedNames = 8,
    acSetAside = 16,
    acRestore = 32,
    acPlay = 64,
};
inline constexpr unsigned AllActions = 127;

// What an action takes after its options.
enum class TOperands {
    None,              // nothing
    Folder,            // FOLDER at most once
    Files,             // FILE at least once
    FolderAndCommand,  // FOLDER at most once, then after "--" the command that starts the game
};

// One action: its bit, what it is, what follows its options and its usage line's operands.
struct TActionRow {
    TActionBit Action;
    TConsoleAction Chosen;
    TOperands Takes;
    const char* Operands;
    // What its usage line shows before the operands; null for the option that chooses it and
    // the options the table shows in its line.
    const char* Options = nullptr;
};

// One option: its names, the value it takes, the action it chooses (none for a plain option),
// the actions it goes with, its help and what it sets. Apply answers whether the value is one
// the option takes.
struct TOption {
    const char* Long;
    char Short = 0;
    const char* Value = nullptr;  // the value's name in the help; null when it takes none
    unsigned Chooses = 0;
    unsigned GoesWith = 0;
    TText Help;
    bool (*Apply)(TCommandLine& line, const std::string& value);
    // The usage error for a value Apply refuses, %1 the value; null: "%1 needs a %2", the
    // option and its value's name.
    const TText* RefusedValue = nullptr;
    // The option (its long name) that this one cannot be given with.
    const char* Excludes = nullptr;
    // The usage error when no FILE is "-", for an option about standard input's names.
    const TText* NeedsDashFile = nullptr;
    // The actions whose usage line shows it.
    unsigned ShownIn = 0;
    // What it answers alone, whatever else is asked: the first such option of the table wins.
    std::optional<TConsoleAction> Answers = std::nullopt;
};

std::span<const TActionRow> ActionTable();
std::span<const TOption> OptionTable();

// "--name".
std::string Spelled(const TOption& option);
// The options that choose the actions in mask, joined by " | ".
std::string ActionNames(unsigned mask);
