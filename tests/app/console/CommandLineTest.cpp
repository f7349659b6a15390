// rot-check's arguments: options in their long and short forms, values, FOLDER, and every usage
// error; and which folders cannot be checked at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/console/CommandLine.h"
#include "app/console/HelpText.h"
#include "platform/SystemErrorTexts.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

using Args = std::vector<std::string>;

// The language passed to the parser is Russian, so the English column can be true only through
// --lang. Its value is taken in any case, "EN" or "rU", and the last one given wins.
TEST(CommandLineTest, OptionsAndFolder) {
    struct {
        Args Arguments;
        bool Json, Explain, English, Help, Version, HaveFolder;
        const char* Folder;
    } const cases[] = {
        {{}, false, false, false, false, false, false, ""},
        {{"x"}, false, false, false, false, false, true, "x"},
        {{"--json", "x"}, true, false, false, false, false, true, "x"},
        {{"-e", "x"}, false, true, false, false, false, true, "x"},
        {{"x", "--explain"}, false, true, false, false, false, true, "x"},
        {{"--lang", "en", "x"}, false, false, true, false, false, true, "x"},
        {{"--lang=en", "--lang", "ru"}, false, false, false, false, false, false, ""},
        {{"--lang", "EN"}, false, false, true, false, false, false, ""},
        {{"--lang=En", "--lang", "rU"}, false, false, false, false, false, false, ""},
        {{"-h"}, false, false, false, true, false, false, ""},
        {{"--help"}, false, false, false, true, false, false, ""},
        {{"-V"}, false, false, false, false, true, false, ""},
        {{"--version"}, false, false, false, false, true, false, ""},
        {{"--", "-e"}, false, false, false, false, false, true, "-e"},
        {{"-"}, false, false, false, false, false, true, "-"},
    };
    for (const auto& row : cases) {
        // Built from the arguments in brackets, so that a failure shows where each of them begins
        // and ends.
        std::string shown;
        for (const std::string& argument : row.Arguments) shown += "[" + argument + "]";
        const TCommandLine line = ParseCommandLine(row.Arguments, lgRussian);
        EXPECT_EQ(line.Error, "") << shown;
        EXPECT_EQ(line.Json, row.Json) << shown;
        EXPECT_EQ(line.Explain, row.Explain) << shown;
        EXPECT_EQ(line.Language == lgEnglish, row.English) << shown;
        // Help and version are values of one Action, so a row can expect at most one of these two
        // columns to be true.
        EXPECT_EQ(line.Action == TConsoleAction::Help, row.Help) << shown;
        EXPECT_EQ(line.Action == TConsoleAction::Version, row.Version) << shown;
        EXPECT_EQ(line.HaveFolder, row.HaveFolder) << shown;
        EXPECT_EQ(line.Folder, row.Folder) << shown;
    }
}

// With no action named the run is a check, and options such as --explain leave it one. Help and
// version win over another action, and help wins over version. They also lift that action's
// demands: "--mods --help" has no FILE and is still no error.
TEST(CommandLineTest, EachRunDoesOneAction) {
    struct {
        Args Arguments;
        TConsoleAction Action;
    } const cases[] = {
        {{}, TConsoleAction::Check},
        {{"--explain", "x"}, TConsoleAction::Check},
        {{"--list"}, TConsoleAction::List},
        {{"--mods", "a.pak"}, TConsoleAction::Mods},
        {{"--reserved-names"}, TConsoleAction::ReservedNames},
        {{"--set-aside", "-n"}, TConsoleAction::SetAside},
        {{"--restore"}, TConsoleAction::Restore},
        {{"--play", "--", "wine"}, TConsoleAction::Play},
        {{"--mods", "--help"}, TConsoleAction::Help},
        {{"--version", "--help"}, TConsoleAction::Help},
        {{"--list", "-V"}, TConsoleAction::Version},
    };
    for (const auto& row : cases) {
        const TCommandLine line = ParseCommandLine(row.Arguments, lgEnglish);
        EXPECT_EQ(line.Error, "") << row.Arguments.size();
        EXPECT_EQ(line.Action, row.Action) << row.Arguments.size();
    }
}

// The usage error of arguments, asked in English.
std::string EnglishError(const Args& arguments) {
    // --lang=en has to go first. At the end it would be swallowed as the value of a bare "--lang",
    // as a row below has it, or be read as a folder after "--". The parser is given Russian, so
    // English words show that the option took effect. A later --lang with a bad value still gets
    // its error in English.
    Args english = {"--lang=en"};
    english.insert(english.end(), arguments.begin(), arguments.end());
    return ParseCommandLine(english, lgRussian).Error;
}

// An empty value and an absent one differ for --lang: "--lang=" is a wrong value, "--lang" alone
// lacks one. For --game and --names-from an empty value is refused as if none were given. Language
// names are matched whole, so "ENG" is not "EN".
TEST(CommandLineTest, UsageErrorsNameTheFirstProblem) {
    struct {
        Args Arguments;
        const char* Error;
    } const cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x", "--frobnicate"}, "unknown option '-x'"},
        {{"-ej"}, "unknown option '-ej'"},
        {{"a", "b"}, "only one FOLDER may be given"},
        {{""}, "FOLDER is empty"},
        {{"--", ""}, "FOLDER is empty"},
        {{"--lang"}, "option '--lang' needs a value"},
        {{"--lang", "de"}, "--lang takes ru or en, not 'de'"},
        {{"--lang", "ENG"}, "--lang takes ru or en, not 'ENG'"},
        {{"--lang="}, "--lang takes ru or en, not ''"},
        {{"--json=yes"}, "option '--json' takes no value"},
        {{"--mods"}, "--mods needs at least one FILE ('-' reads them from stdin)"},
        {{"--mods", "--game=", "x"}, "--game needs a FOLDER"},
        {{"--mods", "--names-from", "", "x"}, "--names-from needs a LIST"},
        {{"--mods", "", "x"}, "FILE is empty"},
        {{"--list", "x"}, "--list takes no FOLDER"},
    };
    // The expected error is printed as the label, which finds the row without another column.
    for (const auto& row : cases) EXPECT_EQ(EnglishError(row.Arguments), row.Error) << row.Error;
    // The JSON switch still counts, so the error can be reported as a document.
    EXPECT_TRUE(ParseCommandLine({"--frobnicate", "--json"}, lgRussian).Json);
    // In the language the user asked for, unless --lang names another.
    EXPECT_EQ(ParseCommandLine({"--json=yes"}, lgRussian).Error,
              "параметр «--json» не принимает значения");
}

// Every pairing that the table does not allow is refused, never dropped in silence.
TEST(CommandLineTest, OptionsThatDoNotGoTogetherAreUsageErrors) {
    // Two wordings depend on what else was given: an option alone is told which action it "goes
    // with", and one beside a wrong action "does not go with" it. Two actions are named in the
    // order given. Messages mostly use the long name even when the short one was typed, so "-n" is
    // reported as --dry-run.
    struct {
        Args Arguments;
        const char* Error;
    } const cases[] = {
        {{"--reserved-names", "--json"}, "--json does not go with --reserved-names"},
        {{"--mods", "--list", "x"}, "--mods and --list exclude each other"},
        {{"--list", "--json"}, "--json does not go with --list"},
        {{"--list", "-e"}, "--explain does not go with --list"},
        {{"--mods", "-e", "x"}, "--explain does not go with --mods"},
        {{"--reserved-names", "-e"}, "--explain does not go with --reserved-names"},
        {{"--mods", "--reserved-names", "x"}, "--mods and --reserved-names exclude each other"},
        {{"--set-aside", "--restore"}, "--set-aside and --restore exclude each other"},
        {{"--set-aside", "--json"}, "--json does not go with --set-aside"},
        {{"--restore", "--json"}, "--json does not go with --restore"},
        {{"--restore", "-n"}, "--dry-run does not go with --restore"},
        {{"--set-aside", "--list"}, "--set-aside and --list exclude each other"},
        {{"--restore", "--mods", "x"}, "--restore and --mods exclude each other"},
        {{"-n"}, "--dry-run goes with --set-aside"},
        {{"--game", "g"}, "--game goes with --mods"},
        {{"--names-from", "l", "x"}, "--names-from goes with --mods"},
        {{"-0"}, "--null goes with --mods"},
        {{"--reserved-names", "--game", "g"}, "--game does not go with --reserved-names"},
        {{"--mods", "--game", "g", "--names-from", "l", "x"},
         "--game and --names-from exclude each other"},
        {{"--mods", "-0", "x.h5u"}, "-0 splits the names '-' reads; give '-' among the FILEs"},
        {{"--json", "-e"}, "--explain and --json exclude each other"},
    };
    for (const auto& row : cases) EXPECT_EQ(EnglishError(row.Arguments), row.Error) << row.Error;
    // The counterparts that must pass. -0 is accepted once "-" is among the files, and --help
    // makes the pair --json and --list acceptable, which is refused without it.
    for (const Args& fine : {Args{"--mods", "-0", "--json", "-"}, Args{"--set-aside", "-n", "-e"},
                             Args{"--reserved-names", "--lang", "en", "x"},
                             Args{"--help", "--json", "--list"}, Args{"--restore", "-e", "x"}}) {
        // The message prints the second argument too, so each list here needs at least two.
        EXPECT_EQ(ParseCommandLine(fine, lgRussian).Error, "") << fine.front() << " " << fine[1];
    }
}

// Each action with each option: "+" where the action takes it, "-" where it is refused, naming
// the option and the action; and any two actions exclude each other.
TEST(CommandLineTest, EveryActionWithEveryOption) {
    // The order of these options is the order of the marks in Takes below. An empty Name stands
    // for an option that each action accepts, so no refusal would ever need its name.
    struct {
        Args Option;
        const char* Name;
    } const options[] = {
        {{"--explain"}, "--explain"}, {{"--lang", "ru"}, ""},
        {{"--json"}, "--json"},       {{"--dry-run"}, "--dry-run"},
        {{"--game", "g"}, "--game"},  {{"--names-from", "l"}, "--names-from"},
        {{"--null"}, "--null"},       {{"--help"}, ""},
        {{"--version"}, ""},
    };
    // Position ties a mark to its option. For --set-aside, "++-+---++" has "-" third, so --json is
    // refused, and "+" fourth, so --dry-run is taken. A new option needs a new mark at the same
    // place in every row, or the later marks shift and the index runs past the end.
    struct {
        const char* Action;  // empty for the check
        const char* Takes;   // one mark per option above
    } const actions[] = {
        {"", "+++----++"},  // the check
        {"--list", "-+-----++"},
        {"--mods", "-++-+++++"},
        {"--reserved-names", "-+-----++"},
        {"--set-aside", "++-+---++"},
        {"--restore", "++-----++"},
        {"--play", "-+-----++"},
    };
    for (const auto& action : actions) {
        for (size_t i = 0; i < std::size(options); ++i) {
            Args arguments;
            // A check has no option of its own, so its arguments are the tested option alone.
            if (*action.Action != 0) arguments.push_back(action.Action);
            arguments.insert(arguments.end(), options[i].Option.begin(), options[i].Option.end());
            // --mods needs a FILE; "-" lets --null be.
            if (std::string(action.Action) == "--mods") arguments.push_back("-");
            const std::string error = EnglishError(arguments);
            // Only the first part of the option is shown, which names it without its value.
            const std::string shown = std::string(action.Action) + " " + options[i].Option[0];
            if (action.Takes[i] == '+') {
                EXPECT_EQ(error, "") << shown;
            } else if (*action.Action == 0) {
                // Only the beginning is compared, because the action named at the end depends on
                // the option: --dry-run goes with --set-aside, --game with --mods.
                EXPECT_EQ(error.rfind(std::string(options[i].Name) + " goes with ", 0), 0u)
                    << shown << ": " << error;
            } else {
                // Here both names are known from the tables, so the whole message is compared.
                EXPECT_EQ(error,
                          std::string(options[i].Name) + " does not go with " + action.Action)
                    << shown;
            }
        }
        // Each pair comes up in both orders: six named actions give 30 pairs, and the message must
        // name the first argument first each time.
        for (const auto& other : actions) {
            // The check has no option to pair with. Comparing addresses skips an action paired
            // with itself, which is no conflict between two actions.
            if (*action.Action == 0 || *other.Action == 0 || &other == &action) continue;
            // The "x" gives --mods the FILE it needs. It would be an error for --list, which takes
            // no folder, so these rows also show that the clash of actions is reported ahead of
            // that.
            EXPECT_EQ(EnglishError({action.Action, other.Action, "x"}),
                      std::string(action.Action) + " and " + other.Action + " exclude each other");
        }
    }
}

// Both languages must keep the option names and the marks as they are typed or printed; only the
// words around them are translated.
TEST(CommandLineTest, HelpFollowsTheLanguageAndSaysWhatTheMarksMean) {
    const std::string english = UsageText(lgEnglish);
    // Matches at position 0 only, so nothing may stand before the usage line.
    EXPECT_EQ(english.rfind("usage: rot-check", 0), 0u);
    for (const char* part : {"[!!!]  offending", "[???]  questionable", "[ OK]  with --mods",
                             "remove it", "-e, --explain", "--lang ru|en", "-h, --help",
                             "-V, --version", "-0, --null", "--names-from LIST",
                             "rot-check --mods [--game FOLDER | --names-from LIST] [-0] FILE..."}) {
        EXPECT_NE(english.find(part), std::string::npos) << part;
    }
    const std::string russian = UsageText(lgRussian);
    // The same check of the very beginning, with the Russian word for usage.
    EXPECT_EQ(russian.rfind("вызов: rot-check", 0), 0u);
    for (const char* part : {"[!!!]  мешает", "[???]  под вопросом", "[ OK]  только у --mods",
                             "-e, --explain", "--lang ru|en", "Код выхода"}) {
        EXPECT_NE(russian.find(part), std::string::npos) << part;
    }
    // The second argument is the language used when --lang is absent. The lines below check that
    // help keeps it, and that --lang overrides it in both directions, with help or without.
    EXPECT_EQ(ParseCommandLine({"--help"}, lgRussian).Action, TConsoleAction::Help);
    EXPECT_EQ(ParseCommandLine({"--help"}, lgEnglish).Language, lgEnglish) << "the user's language";
    EXPECT_EQ(ParseCommandLine({"--lang=ru", "--help"}, lgEnglish).Language, lgRussian);
    EXPECT_EQ(ParseCommandLine({"--lang", "en"}, lgRussian).Language, lgEnglish);
}

}  // namespace
