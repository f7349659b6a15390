#include "app/console/CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "actions/CheckRun.h"
#include "app/console/ConsoleTexts.h"
#include "platform/AsciiCase.h"

namespace {

// The actions, one bit each; a run does one of them, the check when no option names another.
enum TAction : unsigned {
    acCheck = 1,
    acList = 2,
    acMods = 4,
    acReservedNames = 8,
    acSetAside = 16,
    acRestore = 32,
    acPlay = 64,
};
constexpr unsigned AllActions = 127;

// What each action takes after its options, and its usage line.
constexpr struct {
    TAction Action;
    TConsoleAction Chosen;
    const char* Operands;  // FOLDER at most once, FILE at least once, or nothing
} ActionOperands[] = {
    {acCheck, TConsoleAction::Check, "[FOLDER]"},
    {acList, TConsoleAction::List, ""},
    {acMods, TConsoleAction::Mods, "FILE..."},
    {acReservedNames, TConsoleAction::ReservedNames, "[FOLDER]"},
    {acSetAside, TConsoleAction::SetAside, "[FOLDER]"},
    {acRestore, TConsoleAction::Restore, "[FOLDER]"},
    {acPlay, TConsoleAction::Play, "[FOLDER] [-- COMMAND [ARG]...]"},
};

// The action an option's bit chooses.
TConsoleAction ChosenAction(unsigned action) {
    for (const auto& row : ActionOperands) {
        if (row.Action == action) return row.Chosen;
    }
    return TConsoleAction::Check;
}

// One option: its names, the value it takes, the action it chooses (none for a plain option),
// the actions it goes with, its help and what it sets. Apply answers a usage error's text in
// English and Russian, or nothing.
struct TOption {
    const char* Long;
    char Short;
    const char* Value;  // the value's name in the help; null when it takes none
    unsigned Chooses;
    unsigned GoesWith;
    TText Help;
    bool (*Apply)(TCommandLine& line, const std::string& value);
};

const TOption Options[] = {
    {"explain", 'e', nullptr, 0, acCheck | acSetAside | acRestore, ConsoleTexts::HelpExplain,
     [](TCommandLine& line, const std::string&) { return line.Explain = true; }},
    {"lang", 0, "ru|en", 0, AllActions, ConsoleTexts::HelpLang,
     [](TCommandLine& line, const std::string& value) {
         // Language codes are written in either case ("EN", "Ru").
         const std::string code = LowerAscii(value);
         if (code != "ru" && code != "en") return false;
         line.Language = code == "en" ? lgEnglish : lgRussian;
         return true;
     }},
    {"json", 0, nullptr, 0, acCheck | acMods, ConsoleTexts::HelpJson,
     [](TCommandLine& line, const std::string&) { return line.Json = true; }},
    {"list", 0, nullptr, acList, 0, ConsoleTexts::HelpList,
     [](TCommandLine&, const std::string&) { return true; }},
    {"mods", 0, nullptr, acMods, 0, ConsoleTexts::HelpMods,
     [](TCommandLine&, const std::string&) { return true; }},
    {"game", 0, "FOLDER", 0, acMods, ConsoleTexts::HelpGame,
     [](TCommandLine& line, const std::string& value) {
         line.Game = value;
         line.HaveGame = true;
         return !value.empty();
     }},
    {"names-from", 0, "LIST", 0, acMods, ConsoleTexts::HelpNamesFrom,
     [](TCommandLine& line, const std::string& value) {
         line.NamesFrom = value;
         line.HaveNamesFrom = true;
         return !value.empty();
     }},
    {"null", '0', nullptr, 0, acMods, ConsoleTexts::HelpNull,
     [](TCommandLine& line, const std::string&) { return line.NullSeparated = true; }},
    {"reserved-names", 0, nullptr, acReservedNames, 0, ConsoleTexts::HelpReservedNames,
     [](TCommandLine&, const std::string&) { return true; }},
    {"set-aside", 0, nullptr, acSetAside, 0, ConsoleTexts::HelpSetAside,
     [](TCommandLine&, const std::string&) { return true; }},
    {"dry-run", 'n', nullptr, 0, acSetAside, ConsoleTexts::HelpDryRun,
     [](TCommandLine& line, const std::string&) { return line.DryRun = true; }},
    {"restore", 0, nullptr, acRestore, 0, ConsoleTexts::HelpRestore,
     [](TCommandLine&, const std::string&) { return true; }},
    {"play", 0, nullptr, acPlay, 0, ConsoleTexts::HelpPlay,
     [](TCommandLine&, const std::string&) { return true; }},
    {"help", 'h', nullptr, 0, AllActions, ConsoleTexts::HelpHelp,
     [](TCommandLine&, const std::string&) { return true; }},
    {"version", 'V', nullptr, 0, AllActions, ConsoleTexts::HelpVersion,
     [](TCommandLine&, const std::string&) { return true; }},
};

// "--name", or "-x" for an option known by its short name only.
std::string Spelled(const TOption& option) { return std::string("--") + option.Long; }

const TOption* FindOption(const std::string& argument, std::string& value, bool& hasValue) {
    hasValue = false;
    if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
        for (const TOption& option : Options) {
            if (option.Short != 0 && option.Short == argument[1]) return &option;
        }
        return nullptr;
    }
    if (argument.rfind("--", 0) != 0) return nullptr;
    std::string name = argument.substr(2);
    const size_t equals = name.find('=');
    if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        hasValue = true;
        name.erase(equals);
    }
    for (const TOption& option : Options) {
        if (name == option.Long) return &option;
    }
    return nullptr;
}

// The first usage error, kept until the language is known.
struct TProblem {
    const TText* Text = nullptr;
    std::string First;
    std::string Second;
};

// The options that choose the actions in mask, joined by " | ".
std::string ActionNames(unsigned mask) {
    std::string names;
    for (const TOption& option : Options) {
        if ((option.Chooses & mask) == 0) continue;
        if (!names.empty()) names += " | ";
        names += Spelled(option);
    }
    return names;
}

// Whether the options given go with the action chosen, and FILEs or FOLDER with it.
void CheckCombination(TCommandLine& line, const std::vector<const TOption*>& given,
                      std::vector<std::string> operands, size_t beforeDash, TProblem& problem) {
    const auto fail = [&](const TText& text, const std::string& first = "",
                          const std::string& second = "") {
        if (problem.Text == nullptr) problem = {&text, first, second};
    };
    const TOption* chooser = nullptr;
    for (const TOption* option : given) {
        if (option->Chooses == 0) continue;
        if (chooser != nullptr && chooser != option) {
            fail(ConsoleTexts::ExcludeEachOther, Spelled(*chooser), Spelled(*option));
        }
        chooser = option;
    }
    const unsigned action = chooser != nullptr ? chooser->Chooses : acCheck;
    line.Action = ChosenAction(action);
    for (const TOption* option : given) {
        if (option->Chooses != 0 || (option->GoesWith & action) != 0) continue;
        if (chooser == nullptr) {
            fail(ConsoleTexts::GoesWith, Spelled(*option), ActionNames(option->GoesWith));
        } else {
            fail(ConsoleTexts::NotWith, Spelled(*option), Spelled(*chooser));
        }
    }
    // The launch guard's words after "--" are the game's command, not its FOLDER.
    if (action == acPlay) {
        line.Command.assign(operands.begin() + static_cast<std::ptrdiff_t>(beforeDash),
                            operands.end());
        operands.resize(beforeDash);
    }
    for (const std::string& operand : operands) {
        if (operand.empty()) fail(ConsoleTexts::EmptyOperand, action == acMods ? "FILE" : "FOLDER");
    }
    if (action == acMods) {
        line.Files = operands;
        if (operands.empty()) fail(ConsoleTexts::NeedsFile);
        const bool dash = std::find(operands.begin(), operands.end(), "-") != operands.end();
        if (line.NullSeparated && !dash) fail(ConsoleTexts::NullNeedsDash);
    } else if (!operands.empty()) {
        if (action == acList) fail(ConsoleTexts::TakesNoOperand, Spelled(*chooser));
        if (operands.size() > 1) fail(ConsoleTexts::OneFolder);
        line.Folder = operands.front();
        line.HaveFolder = true;
    }
    if (line.HaveGame && line.HaveNamesFrom)
        fail(ConsoleTexts::ExcludeEachOther, "--game", "--names-from");
    // The report holds every reason already; the log's reasons would go nowhere.
    if (line.Json && line.Explain) fail(ConsoleTexts::ExcludeEachOther, "--explain", "--json");
}

constexpr size_t HelpColumn = 20;

// The options' lines of the help, from the table.
std::string OptionLines(TLanguage language) {
    std::string text;
    for (const TOption& option : Options) {
        std::string head = "  ";
        head += option.Short != 0 ? std::string("-") + option.Short + ", " : "    ";
        head += Spelled(option);
        if (option.Value != nullptr) head += std::string(" ") + option.Value;
        std::string_view help = option.Help.In(language);
        const std::string indent(HelpColumn, ' ');
        bool first = true;
        while (!help.empty()) {
            const size_t end = std::min(help.find('\n'), help.size());
            if (first) {
                // Two blanks at least between an option and its help, else the help goes below.
                const bool fits = head.size() + 2 <= HelpColumn;
                text +=
                    fits ? head + std::string(HelpColumn - head.size(), ' ') : head + "\n" + indent;
            } else {
                text += indent;
            }
            text.append(help.substr(0, end)).append("\n");
            help.remove_prefix(std::min(end + 1, help.size()));
            first = false;
        }
    }
    return text;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments, TLanguage language) {
    TCommandLine line;
    line.Language = language;
    TProblem problem;
    const auto fail = [&](const TText& text, const std::string& first = "",
                          const std::string& second = "") {
        if (problem.Text == nullptr) problem = {&text, first, second};
    };
    bool optionsEnded = false;
    std::vector<std::string> operands;
    size_t beforeDash = SIZE_MAX;
    std::vector<const TOption*> given;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            beforeDash = operands.size();
            continue;
        }
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands.push_back(argument);
            continue;
        }
        std::string value;
        bool hasValue = false;
        const TOption* option = FindOption(argument, value, hasValue);
        if (option == nullptr) {
            fail(ConsoleTexts::UnknownOption, argument);
        } else if (option->Value != nullptr && !hasValue && i + 1 >= arguments.size()) {
            fail(ConsoleTexts::NeedsValue, Spelled(*option));
        } else if (option->Value == nullptr && hasValue) {
            fail(ConsoleTexts::TakesNoValue, Spelled(*option));
        } else {
            if (option->Value != nullptr && !hasValue) value = arguments[++i];
            given.push_back(option);
            if (!option->Apply(line, value)) {
                if (std::string(option->Long) == "lang") {
                    fail(ConsoleTexts::BadLanguage, value);
                } else {
                    fail(ConsoleTexts::EmptyValue, Spelled(*option), option->Value);
                }
            }
        }
    }
    // Help and version answer whatever else is asked, help first.
    const auto givenLong = [&](const char* name) {
        return std::any_of(given.begin(), given.end(), [&](const TOption* option) {
            return std::string(option->Long) == name;
        });
    };
    if (givenLong("help")) {
        line.Action = TConsoleAction::Help;
    } else if (givenLong("version")) {
        line.Action = TConsoleAction::Version;
    } else {
        CheckCombination(line, given, operands, std::min(beforeDash, operands.size()), problem);
    }
    if (problem.Text != nullptr) {
        line.Error = FillText(problem.Text->In(line.Language), {problem.First, problem.Second});
    }
    return line;
}

std::string UsageText(TLanguage language) {
    std::string text;
    // Both leads are seven characters wide.
    const char* lead = ConsoleTexts::UsageLead.In(language);
    const std::string indent(7, ' ');
    for (const auto& [action, chosen, operands] : ActionOperands) {
        text += text.empty() ? lead : indent;
        text += "rot-check ";
        if (action == acCheck) {
            text += "[OPTION]... ";
        } else {
            text += ActionNames(action) + " ";
            if (action == acMods) text += "[--game FOLDER | --names-from LIST] [-0] ";
            if (action == acSetAside) text += "[-n] ";
        }
        text += operands;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += "\n";
    }
    return text + "\n" + ConsoleTexts::HelpIntro.In(language) + "\n" + OptionLines(language) +
           "\n" + ConsoleTexts::HelpMarks.In(language) + "\n" + ConsoleTexts::HelpExit.In(language);
}

const char* TryHelpText(TLanguage language) { return ConsoleTexts::TryHelp.In(language); }
