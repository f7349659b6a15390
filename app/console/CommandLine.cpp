/*
 * Turns the argument words into one TCommandLine in two stages. ParseCommandLine first walks the
 * words, looks options up in the Options table, lets the entry's Apply store its value, and
 * gathers the options and operands it met. Then either an answering option settles the action, or
 * CheckCombination picks it from the Actions table and judges the pairings and operands. Both
 * stages share one TProblem that keeps the first error; it becomes text at the end, since --lang
 * may come after the faulty word.
 */
#include "app/console/CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "actions/CheckRun.h"
#include "app/console/ConsoleTexts.h"
#include "app/console/OptionTable.h"
#include "platform/AsciiCase.h"

namespace {

// The check's row has to stay first, because ActionRow falls back to it. Help and Version have no
// row: they are set through an option's Answers and skip the checks that need one.
const TActionRow Actions[] = {
    {acCheck, TConsoleAction::Check, TOperands::Folder, "[FOLDER]", "[OPTION]..."},
    {acList, TConsoleAction::List, TOperands::None, ""},
    {acMods, TConsoleAction::Mods, TOperands::Files, "FILE..."},
    {acReservedNames, TConsoleAction::ReservedNames, TOperands::Folder, "[FOLDER]"},
    {acSetAside, TConsoleAction::SetAside, TOperands::Folder, "[FOLDER]"},
    {acRestore, TConsoleAction::Restore, TOperands::Folder, "[FOLDER]"},
    {acPlay, TConsoleAction::Play, TOperands::FolderAndCommand, "[FOLDER] [-- COMMAND [ARG]...]"},
};

// Apply is called without a null test, so options that store nothing, whose effect comes from
// Chooses or Answers, still need a function.
bool Accepted(TCommandLine&, const std::string&) { return true; }

// The order counts: ActionNames lists the choosers in it, and the first entry here with Answers
// wins. An Excludes on one side of a pair is enough, as CheckCombination looks both names up.
const TOption Options[] = {
    {.Long = "explain",
     .Short = 'e',
     .GoesWith = acCheck | acSetAside | acRestore,
     .Help = ConsoleTexts::HelpExplain,
     .Apply = [](TCommandLine& line, const std::string&) { return line.Explain = true; },
     // The report holds every reason already; the log's reasons would go nowhere.
     .Excludes = "json"},
    {.Long = "lang",
     .Value = "ru|en",
     .GoesWith = AllActions,
     .Help = ConsoleTexts::HelpLang,
     .Apply =
         [](TCommandLine& line, const std::string& value) {
             // Language codes are written in either case ("EN", "Ru").
             const std::string code = LowerAscii(value);
             // A refusal leaves Language as it was, so the error comes out in the language set
             // before; "--lang=" with nothing after it is refused here too.
             if (code != "ru" && code != "en") return false;
             line.Language = code == "en" ? lgEnglish : lgRussian;
             return true;
         },
     .RefusedValue = &ConsoleTexts::BadLanguage},
    {.Long = "json",
     .GoesWith = acCheck | acMods,
     .Help = ConsoleTexts::HelpJson,
     .Apply = [](TCommandLine& line, const std::string&) { return line.Json = true; }},
    {.Long = "list", .Chooses = acList, .Help = ConsoleTexts::HelpList, .Apply = Accepted},
    {.Long = "mods", .Chooses = acMods, .Help = ConsoleTexts::HelpMods, .Apply = Accepted},
    {.Long = "game",
     .Value = "FOLDER",
     .GoesWith = acMods,
     .Help = ConsoleTexts::HelpGame,
     .Apply =
         [](TCommandLine& line, const std::string& value) {
             line.Game = value;
             line.HaveGame = true;
             return !value.empty();
         },
     .Excludes = "names-from",
     .ShownIn = acMods},
    {.Long = "names-from",
     .Value = "LIST",
     .GoesWith = acMods,
     .Help = ConsoleTexts::HelpNamesFrom,
     .Apply =
         [](TCommandLine& line, const std::string& value) {
             line.NamesFrom = value;
             line.HaveNamesFrom = true;
             return !value.empty();
         },
     .ShownIn = acMods},
    {.Long = "null",
     .Short = '0',
     .GoesWith = acMods,
     .Help = ConsoleTexts::HelpNull,
     .Apply = [](TCommandLine& line, const std::string&) { return line.NullSeparated = true; },
     .NeedsDashFile = &ConsoleTexts::NullNeedsDash,
     .ShownIn = acMods},
    {.Long = "reserved-names",
     .Chooses = acReservedNames,
     .Help = ConsoleTexts::HelpReservedNames,
     .Apply = Accepted},
    {.Long = "set-aside",
     .Chooses = acSetAside,
     .Help = ConsoleTexts::HelpSetAside,
     .Apply = Accepted},
    {.Long = "dry-run",
     .Short = 'n',
     .GoesWith = acSetAside,
     .Help = ConsoleTexts::HelpDryRun,
     .Apply = [](TCommandLine& line, const std::string&) { return line.DryRun = true; },
     .ShownIn = acSetAside},
    {.Long = "restore", .Chooses = acRestore, .Help = ConsoleTexts::HelpRestore, .Apply = Accepted},
    {.Long = "play", .Chooses = acPlay, .Help = ConsoleTexts::HelpPlay, .Apply = Accepted},
    // Help and version answer whatever else is asked, help first.
    {.Long = "help",
     .Short = 'h',
     .GoesWith = AllActions,
     .Help = ConsoleTexts::HelpHelp,
     .Apply = Accepted,
     .Answers = TConsoleAction::Help},
    {.Long = "version",
     .Short = 'V',
     .GoesWith = AllActions,
     .Help = ConsoleTexts::HelpVersion,
     .Apply = Accepted,
     .Answers = TConsoleAction::Version},
};

const TActionRow& ActionRow(unsigned action) {
    for (const TActionRow& row : Actions) {
        if (row.Action == action) return row;
    }
    return Actions[0];
}

// Finds the table entry for one argument, or null for an unknown one. Sets hasValue each time but
// value only for the "=" form: "--game=" gives an empty value with hasValue true, "--game" leaves
// the value to the caller. Short letters stand alone, so "-en" is not read as -e and -n.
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
    // Splitting at the first "=" lets a value hold more of them: "--names-from=a=b" gives the
    // value "a=b".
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
    // Null means no error yet. It points at the text itself, so fail must be given a text that
    // outlives the parse, as the ConsoleTexts constants do.
    const TText* Text = nullptr;
    std::string First;
    std::string Second;
};

bool Given(const std::vector<const TOption*>& given, const char* name) {
    return std::any_of(given.begin(), given.end(),
                       [&](const TOption* option) { return std::string(option->Long) == name; });
}

// Whether the options given go with the action chosen, and FILEs or FOLDER with it.
void CheckCombination(TCommandLine& line, const std::vector<const TOption*>& given,
                      std::vector<std::string> operands, size_t beforeDash, TProblem& problem) {
    const auto fail = [&](const TText& text, const std::string& first = "",
                          const std::string& second = "") {
        // Later errors are dropped, so the order of the checks below decides which one the user
        // sees, and an error from the word loop goes before them all.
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
    const TActionRow& action = ActionRow(chooser != nullptr ? chooser->Chooses : acCheck);
    line.Action = action.Chosen;
    for (const TOption* option : given) {
        // Choosers were compared above. For the rest the bits decide: --dry-run alone meets
        // acCheck, which its GoesWith lacks, and yields "--dry-run goes with --set-aside"; beside
        // --restore it yields "--dry-run does not go with --restore".
        if (option->Chooses != 0 || (option->GoesWith & action.Action) != 0) continue;
        if (chooser == nullptr) {
            fail(ConsoleTexts::GoesWith, Spelled(*option), ActionNames(option->GoesWith));
        } else {
            fail(ConsoleTexts::NotWith, Spelled(*option), Spelled(*chooser));
        }
    }
    // The launch guard's words after "--" are the game's command, not its FOLDER.
    if (action.Takes == TOperands::FolderAndCommand) {
        // For "--play DIR -- wine x.exe" the operands are DIR, wine, x.exe and beforeDash is 1, so
        // Command gets the last two and DIR stays the FOLDER. The caller has capped beforeDash at
        // the operand count, so without "--" Command is empty.
        line.Command.assign(operands.begin() + static_cast<std::ptrdiff_t>(beforeDash),
                            operands.end());
        operands.resize(beforeDash);
    }
    for (const std::string& operand : operands) {
        if (operand.empty())
            fail(ConsoleTexts::EmptyOperand, action.Takes == TOperands::Files ? "FILE" : "FOLDER");
    }
    if (action.Takes == TOperands::Files) {
        line.Files = operands;
        if (operands.empty()) fail(ConsoleTexts::NeedsFile);
        const bool dash = std::find(operands.begin(), operands.end(), "-") != operands.end();
        for (const TOption* option : given) {
            if (option->NeedsDashFile != nullptr && !dash) fail(*option->NeedsDashFile);
        }
    } else if (!operands.empty()) {
        // chooser is not null here: the row that takes no operand is acList's, reached through
        // --list alone.
        if (action.Takes == TOperands::None) fail(ConsoleTexts::TakesNoOperand, Spelled(*chooser));
        if (operands.size() > 1) fail(ConsoleTexts::OneFolder);
        line.Folder = operands.front();
        line.HaveFolder = true;
    }
    for (const TOption& option : Options) {
        if (option.Excludes != nullptr && Given(given, option.Long) &&
            Given(given, option.Excludes)) {
            fail(ConsoleTexts::ExcludeEachOther, Spelled(option),
                 std::string("--") + option.Excludes);
        }
    }
}

}  // namespace

std::span<const TActionRow> ActionTable() { return Actions; }

std::span<const TOption> OptionTable() { return Options; }

std::string Spelled(const TOption& option) { return std::string("--") + option.Long; }

// Names the actions in mask by their choosing options, in table order. The check has no such
// option and is left out: acCheck | acSetAside | acRestore gives "--set-aside | --restore".
std::string ActionNames(unsigned mask) {
    std::string names;
    for (const TOption& option : Options) {
        if ((option.Chooses & mask) == 0) continue;
        if (!names.empty()) names += " | ";
        names += Spelled(option);
    }
    return names;
}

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
    // Stands for "no -- seen"; the std::min below turns it into the operand count.
    size_t beforeDash = SIZE_MAX;
    std::vector<const TOption*> given;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            beforeDash = operands.size();
            continue;
        }
        // The size test makes a lone "-" an operand, which --mods needs, and also an empty word,
        // which CheckCombination can then report.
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
            // The next word is the value whatever it looks like: "--game --json" names a folder
            // "--json", and a "--" taken this way does not end the options.
            if (option->Value != nullptr && !hasValue) value = arguments[++i];
            given.push_back(option);
            if (!option->Apply(line, value)) {
                if (option->RefusedValue != nullptr) {
                    fail(*option->RefusedValue, value);
                } else {
                    fail(ConsoleTexts::EmptyValue, Spelled(*option), option->Value);
                }
            }
        }
    }
    // Searches the table, not the words, so "--version --help" answers with help.
    const auto answering = std::find_if(
        std::begin(Options), std::end(Options),
        [&](const TOption& option) { return option.Answers && Given(given, option.Long); });
    if (answering != std::end(Options)) {
        // Without CheckCombination, Folder, Files and Command stay empty; an error from the word
        // loop is still reported.
        line.Action = *answering->Answers;
    } else {
        CheckCombination(line, given, operands, std::min(beforeDash, operands.size()), problem);
    }
    if (problem.Text != nullptr) {
        line.Error = FillText(problem.Text->In(line.Language), {problem.First, problem.Second});
    }
    return line;
}
