/*
 * Turns the program's arguments into a TCommandLine, writes the usage and help texts, and settles
 * which folder is the installation. The Options table drives both parsing and help:
 * ParseCommandLine finds each option there and lets its Apply fill the line, then CheckCombination
 * tests the options and operands against the chosen action. The first mistake is kept as a text
 * with its names and put into words at the end, when the language is settled.
 * ChooseInstallationRoot works apart from the parsing, on a folder's name and the platform, and
 * ends with UnusableFolderText.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "actions/CheckRun.h"
#include "game/InstallationLayout.h"
#include "platform/AsciiCase.h"
#include "probe/UHoMM5Locate.h"

namespace {

// The actions, one bit each; a run does one of them, the check when no option names another.
enum TAction : unsigned {
    // The values are separate bits so that GoesWith can hold a set of actions, tested with one &.
    // No option chooses acCheck; it stands when no chooser was given.
    acCheck = 1,
    acList = 2,
    acMods = 4,
    acReservedNames = 8,
    acSetAside = 16,
    acRestore = 32,
    acPlay = 64,
};
// The sum of all the bits above, 1 + 2 + 4 + 8 + 16 + 32 + 64. An action added to the enum must be
// added here too, or --lang, --help and --version would be refused beside it.
constexpr unsigned AllActions = 127;

// What each action takes after its options, and its usage line.
constexpr struct {
    // UsageText prints one line per entry, in this order.
    TAction Action;
    const char* Operands;  // FOLDER at most once, FILE at least once, or nothing
} ActionOperands[] = {
    {acCheck, "[FOLDER]"},
    {acList, ""},
    {acMods, "FILE..."},
    {acReservedNames, "[FOLDER]"},
    {acSetAside, "[FOLDER]"},
    {acRestore, "[FOLDER]"},
    {acPlay, "[FOLDER] [-- COMMAND [ARG]...]"},
};

// One option: its names, the value it takes, the action it chooses (none for a plain option),
// the actions it goes with, its help and what it sets. Apply answers a usage error's text in
// English and Russian, or nothing.
struct TOption {
    const char* Long;
    // Zero when there is no short name. The digit '0' of --null is a character with a value of its
    // own, so it is not mistaken for that.
    char Short;
    const char* Value;  // the value's name in the help; null when it takes none
    // One action bit, or 0. CheckCombination takes an option with a bit here as the chooser of the
    // run's action, and ActionNames finds the action's spelling through it.
    unsigned Chooses;
    // Not looked at for an option that chooses an action, which is why those entries hold 0. For a
    // plain option it must name at least one action, or the option would be refused everywhere.
    unsigned GoesWith;
    TText Help;
    // Gives false to refuse the value; ParseCommandLine then picks the error text. The options
    // without a value return the assignment itself, which sets the flag and is true.
    bool (*Apply)(TCommandLine& line, const std::string& value);
};

// %1 is the value as it was typed, before it was lowered for the comparison.
constexpr TText BadLanguage = {"--lang принимает ru или en, а не «%1»",
                               "--lang takes ru or en, not '%1'"};
// %1 is the option's spelling, %2 the value's name from the table, so an empty --game gives
// "--game needs a FOLDER".
constexpr TText EmptyValue = {"%1: значение %2 пусто", "%1 needs a %2"};

// The order here is the order of the help's lines and of the names ActionNames joins. An option
// needs a long name, since the lookup, the help and the error texts all use it.
const TOption Options[] = {
    {"explain",
     'e',
     nullptr,
     0,
     acCheck | acSetAside | acRestore,
     {"после каждой проверки, вердикта и итоговой строки — строка\n"
      "с отступом: почему",
      "after each gate, verdict and closing line, one indented line\n"
      "saying why"},
     [](TCommandLine& line, const std::string&) { return line.Explain = true; }},
    {"lang",
     0,
     "ru|en",
     0,
     AllActions,
     {"язык журнала, сообщений и этой справки (по умолчанию ru,\n"
      "как в окне)",
      "the language of the log, the messages and this help (default\n"
      "ru, as in the window)"},
     [](TCommandLine& line, const std::string& value) {
         // Language codes are written in either case ("EN", "Ru").
         const std::string code = LowerAscii(value);
         // A refused code leaves Language as it was, so the complaint comes out in the default
         // language or in that of another --lang on the same line.
         if (code != "ru" && code != "en") return false;
         line.Language = code == "en" ? lgEnglish : lgRussian;
         return true;
     }},
    {"json",
     0,
     nullptr,
     0,
     acCheck | acMods,
     {"вместо журнала — один отчёт JSON", "print one JSON report instead of the log"},
     [](TCommandLine& line, const std::string&) { return line.Json = true; }},
    {"list",
     0,
     nullptr,
     acList,
     0,
     {"все найденные установки: папка, табуляция, где найдена",
      "print every installation found, a tab and where it was found"},
     [](TCommandLine& line, const std::string&) { return line.List = true; }},
    {"mods",
     0,
     nullptr,
     acMods,
     0,
     {"проверить архивы до установки (имя любое; «-» читает имена\n"
      "со стандартного ввода, по одному в строке) по занятым именам\n"
      "найденной установки, --game FOLDER или --names-from LIST;\n"
      "строка и причина на файл: [!!!] мешает, [ OK] прочитан и не\n"
      "мешает, [???] прочитать не удалось",
      "judge archives before they are installed (any name; '-' reads\n"
      "names from stdin, one a line) against the reserved names of\n"
      "the installation found, of --game FOLDER, or of --names-from\n"
      "LIST; one line and its reason per file: [!!!] offends,\n"
      "[ OK] read and clean, [???] could not be read"},
     [](TCommandLine& line, const std::string&) { return line.Mods = true; }},
    {"game",
     0,
     "FOLDER",
     0,
     acMods,
     {"с --mods: занятые имена игры в FOLDER",
      "with --mods: the reserved names of the game in FOLDER"},
     [](TCommandLine& line, const std::string& value) {
         // The value and its flag are stored even when the value is empty; returning false is what
         // makes the empty one an error.
         line.Game = value;
         line.HaveGame = true;
         return !value.empty();
     }},
    {"names-from",
     0,
     "LIST",
     0,
     acMods,
     {"с --mods: занятые имена из файла, записанного\n"
      "--reserved-names (или составленного вручную)",
      "with --mods: the reserved names of a file written by\n"
      "--reserved-names (or made by hand)"},
     [](TCommandLine& line, const std::string& value) {
         line.NamesFrom = value;
         line.HaveNamesFrom = true;
         return !value.empty();
     }},
    {"null",
     '0',
     nullptr,
     0,
     acMods,
     {"с --mods: имена на стандартном вводе разделены байтом NUL\n"
      "(как пишет find -print0)",
      "with --mods: the names on stdin are separated by NUL bytes\n"
      "(as find -print0 writes them)"},
     [](TCommandLine& line, const std::string&) { return line.NullSeparated = true; }},
    {"reserved-names",
     0,
     nullptr,
     acReservedNames,
     0,
     {"занятые имена установки, по одному в строке, после строк «#»,\n"
      "где сказано, откуда они (файл LIST)",
      "print the reserved names of the installation, one a line,\n"
      "after '#' lines saying where they came from (a LIST file)"},
     [](TCommandLine& line, const std::string&) { return line.ReservedNames = true; }},
    {"set-aside",
     0,
     nullptr,
     acSetAside,
     0,
     {"проверить, убрать каждый мешающий архив из data, UserMODs,\n"
      "Maps или UserCampaigns в FOLDER/RoT-set-aside/ДАТА-ВРЕМЯ/<папка>/\n"
      "и проверить снова",
      "check, move each offending archive lying directly in data,\n"
      "UserMODs, Maps or UserCampaigns to\n"
      "FOLDER/RoT-set-aside/DATE-TIME/<folder>/, then check again"},
     [](TCommandLine& line, const std::string&) { return line.SetAside = true; }},
    {"dry-run",
     'n',
     nullptr,
     0,
     acSetAside,
     {"с --set-aside: показать, что было бы убрано, ничего не трогая",
      "with --set-aside: print what would move, move nothing"},
     [](TCommandLine& line, const std::string&) { return line.DryRun = true; }},
    {"restore",
     0,
     nullptr,
     acRestore,
     0,
     {"вернуть файлы последнего набора на место; файл, который там\n"
      "снова есть, никогда не перезаписывается",
      "move the files of the last set back where they came from;\n"
      "a file found there again is never overwritten"},
     [](TCommandLine& line, const std::string&) { return line.Restore = true; }},
    {"play",
     0,
     nullptr,
     acPlay,
     0,
     {"проверить и, только если проверка пройдена, запустить COMMAND\n"
      "(без него — игру: bin/H5_Game.exe, в Linux через wine); без\n"
      "FOLDER установка — та, где лежит bin/H5_Game.exe из COMMAND;\n"
      "код выхода — код COMMAND, 1 если проверка не пройдена",
      "check, and only when the check passes run COMMAND (without it\n"
      "the game: bin/H5_Game.exe, on Linux through wine); without\n"
      "FOLDER the installation is the one of COMMAND's\n"
      "bin/H5_Game.exe; exit status COMMAND's, 1 when the check fails"},
     [](TCommandLine& line, const std::string&) { return line.Play = true; }},
    {"help",
     'h',
     nullptr,
     0,
     AllActions,
     {"эта справка", "print this help"},
     [](TCommandLine& line, const std::string&) { return line.Help = true; }},
    {"version",
     'V',
     nullptr,
     0,
     AllActions,
     {"версия программы", "print the version"},
     [](TCommandLine& line, const std::string&) { return line.Version = true; }},
};

// "--name", or "-x" for an option known by its short name only.
std::string Spelled(const TOption& option) { return std::string("--") + option.Long; }

// Looks an argument up in the table, null when it is not there. A value written after '=' goes
// into value with hasValue set; otherwise value is left untouched and the caller takes the next
// argument if the option needs one. "--lang=en" gives the entry for "lang" and the value "en";
// "--game=" gives hasValue with an empty value, which Apply then refuses.
const TOption* FindOption(const std::string& argument, std::string& value, bool& hasValue) {
    hasValue = false;
    // A short option is exactly two characters. Letters can't be run together: "-en" falls through
    // to the test for "--", fails it and is unknown.
    if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
        for (const TOption& option : Options) {
            // The test against 0 keeps entries without a short name from matching.
            if (option.Short != 0 && option.Short == argument[1]) return &option;
        }
        return nullptr;
    }
    // rfind from position 0 can match only at the start, so this asks whether the argument begins
    // with "--".
    if (argument.rfind("--", 0) != 0) return nullptr;
    std::string name = argument.substr(2);
    // The first '=' divides name from value, so later ones stay in the value: "--game=a=b" gives
    // "a=b".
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

// The usage errors, each a text with %1, %2 for the names it is about.
constexpr TText UnknownOption = {"неизвестный параметр «%1»", "unknown option '%1'"};
constexpr TText NeedsValue = {"параметру «%1» нужно значение", "option '%1' needs a value"};
constexpr TText TakesNoValue = {"параметр «%1» не принимает значения",
                                "option '%1' takes no value"};
// %1 is FILE or FOLDER, by the action.
constexpr TText EmptyOperand = {"%1 пуст", "%1 is empty"};
constexpr TText OneFolder = {"можно указать только один FOLDER", "only one FOLDER may be given"};
constexpr TText TakesNoOperand = {"%1 не принимает FOLDER", "%1 takes no FOLDER"};
constexpr TText NeedsFile = {"--mods нужен хотя бы один FILE («-» читает их со стандартного ввода)",
                             "--mods needs at least one FILE ('-' reads them from stdin)"};
constexpr TText ExcludeEachOther = {"%1 и %2 не сочетаются", "%1 and %2 exclude each other"};
// Used when no action option was given: %2 lists the options that would make this one fit.
constexpr TText GoesWith = {"%1 — только вместе с %2", "%1 goes with %2"};
// Used when an action was chosen that the option does not go with; %2 is that action's option.
constexpr TText NotWith = {"%1 не сочетается с %2", "%1 does not go with %2"};
constexpr TText NullNeedsDash = {"-0 разделяет имена, читаемые по «-»; укажите «-» среди FILE",
                                 "-0 splits the names '-' reads; give '-' among the FILEs"};

// The first usage error, kept until the language is known.
struct TProblem {
    // Null while there is no error. It points at one of the constants above, which outlive the
    // parse.
    const TText* Text = nullptr;
    std::string First;
    std::string Second;
};

// The options that choose the actions in mask, joined by " | ".
std::string ActionNames(unsigned mask) {
    // acCheck adds nothing, as no option chooses it: for acCheck | acMods the result is "--mods".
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
    // Keeps an error found while the arguments were read, and otherwise the first found here, so
    // the order of the tests below decides which of several mistakes is told.
    const auto fail = [&](const TText& text, const std::string& first = "",
                          const std::string& second = "") {
        if (problem.Text == nullptr) problem = {&text, first, second};
    };
    const TOption* chooser = nullptr;
    for (const TOption* option : given) {
        if (option->Chooses == 0) continue;
        // Compares entries of the table, so the same action given twice is accepted, while --list
        // with --mods is an error.
        if (chooser != nullptr && chooser != option) {
            fail(ExcludeEachOther, Spelled(*chooser), Spelled(*option));
        }
        chooser = option;
    }
    // With two different choosers the last one sets the action, but the error is already recorded
    // and the later tests cannot replace it.
    const unsigned action = chooser != nullptr ? chooser->Chooses : acCheck;
    for (const TOption* option : given) {
        // The choosers were judged in the loop above; only plain options are tested against the
        // action.
        if (option->Chooses != 0 || (option->GoesWith & action) != 0) continue;
        if (chooser == nullptr) {
            fail(GoesWith, Spelled(*option), ActionNames(option->GoesWith));
        } else {
            fail(NotWith, Spelled(*option), Spelled(*chooser));
        }
    }
    // The launch guard's words after "--" are the game's command, not its FOLDER.
    if (action == acPlay) {
        // beforeDash counts the operands ahead of "--", and the caller has cut it to the size of
        // the list, so without "--" the command is empty and nothing is dropped. "--play A -- wine
        // x" gives the command "wine x" and leaves A as the FOLDER. For the other actions the
        // words after "--" remain ordinary operands.
        line.Command.assign(operands.begin() + static_cast<std::ptrdiff_t>(beforeDash),
                            operands.end());
        operands.resize(beforeDash);
    }
    // Comes after the command was split off, so an empty argument meant for COMMAND is not
    // refused.
    for (const std::string& operand : operands) {
        if (operand.empty()) fail(EmptyOperand, action == acMods ? "FILE" : "FOLDER");
    }
    if (action == acMods) {
        line.Files = operands;
        if (operands.empty()) fail(NeedsFile);
        // "-" is shorter than two characters, so ParseCommandLine passes it through as an operand.
        const bool dash = std::find(operands.begin(), operands.end(), "-") != operands.end();
        if (line.NullSeparated && !dash) fail(NullNeedsDash);
    } else if (!operands.empty()) {
        // chooser can't be null here, since the action is acList only when an option chose it.
        if (action == acList) fail(TakesNoOperand, Spelled(*chooser));
        if (operands.size() > 1) fail(OneFolder);
        line.Folder = operands.front();
        line.HaveFolder = true;
    }
    // Both go with --mods, so the test against the action lets the pair through and it has to be
    // refused here.
    if (line.HaveGame && line.HaveNamesFrom) fail(ExcludeEachOther, "--game", "--names-from");
    // The report holds every reason already; the log's reasons would go nowhere.
    if (line.Json && line.Explain) fail(ExcludeEachOther, "--explain", "--json");
}

// The help's parts around the table of options.
constexpr TText HelpIntro = {
    "Проверяет, подходит ли установка Heroes of Might and Magic V в FOLDER для\n"
    "модификации RoT, и выводит журнал проверки строка за строкой.\n"
    "Без FOLDER проверяется первая найденная установка: в Windows — та, что\n"
    "зарегистрировал установщик игры; в Linux — в префиксе Wine или библиотеке Steam.\n",
    "Checks whether the Heroes of Might and Magic V installation in FOLDER suits the\n"
    "modification RoT, and prints the check's log line by line.\n"
    "Without FOLDER the first installation found is checked: on Windows the one the\n"
    "game's installer registered; on Linux one in a Wine prefix or a Steam library.\n"};
constexpr TText HelpMarks = {
    "Отметки в журнале, по строке на каждый архив, файл и подпапку в data,\n"
    "UserMODs, Maps и UserCampaigns:\n"
    "  [!!!]  мешает: в архиве есть файлы под именем верхнего уровня, которое занято\n"
    "         собственными архивами игры (GameMechanics, Text, UI ...), так что он\n"
    "         заменил бы файлы игры под RoT; или так названа подпапка. Мешающий архив\n"
    "         проваливает проверку: уберите его из установки (или из этих папок) и\n"
    "         проверьте снова. Мешающую подпапку тоже уберите.\n"
    "  [???]  под вопросом: всё прочее (архив без таких имён, архив, который не\n"
    "         удалось прочитать, обычный файл, другая подпапка). Проверку не\n"
    "         проваливает; посмотрите, если не знаете, откуда оно.\n"
    "  [ OK]  только у --mods: архив прочитан целиком, и ни одна запись не лежит\n"
    "         под занятым именем. Там [???] значит, что файл оценить не удалось.\n"
    "Проверка проваливается и тогда, когда издание или версия игры не подходят для\n"
    "RoT, когда нет собственных файлов RoT, когда проверяемую папку не удалось\n"
    "прочитать или когда официальные архивы игры в data повреждены или их нет на\n"
    "месте: тогда ни за один мод нельзя поручиться. Шесть официальных архивов\n"
    "(data.pak, texts.pak ...) — файлы самой игры: в итоговом списке у них есть\n"
    "пометка; восстановите игру (переустановите или проверьте её файлы), никогда\n"
    "не удаляйте их.\n"
    "\n"
    "Сама проверка только читает. Менять что-либо могут лишь --set-aside и\n"
    "--restore: они переименовывают файлы в пределах тома установки (никогда не\n"
    "копируют и не перезаписывают), записывают каждый перенос в journal.txt набора\n"
    "до того, как его сделать, и никогда не трогают шесть официальных архивов,\n"
    "файлы RoT и подпапки. После прерванного запуска --restore возвращает всё.\n",
    "Marks in the log, one line for each archive, file and sub-folder found in data,\n"
    "UserMODs, Maps and UserCampaigns:\n"
    "  [!!!]  offending: an archive holds files under a top-level name that the game's\n"
    "         own archives use (GameMechanics, Text, UI ...), so it would replace the\n"
    "         game's files under RoT; or a sub-folder bears such a name. An offending\n"
    "         archive fails the check: remove it from the installation (or move it out\n"
    "         of these folders) and check again. Move an offending sub-folder away too.\n"
    "  [???]  questionable: anything else found there (an archive without such names,\n"
    "         one that could not be read, a plain file, another sub-folder). It does not\n"
    "         fail the check; look at it if you do not know where it came from.\n"
    "  [ OK]  with --mods only: the archive was read whole and no entry lies under a\n"
    "         reserved name. There [???] means the file could not be judged.\n"
    "The check also fails when the game's edition or version does not suit RoT, when\n"
    "RoT's own files are missing, when a scanned folder cannot be listed, or when the\n"
    "game's official archives in data are damaged or missing, since then no mod can be\n"
    "vouched for. The six official archives (data.pak, texts.pak ...) are the game's\n"
    "own files: on the closing list they carry a note; repair the game (reinstall it\n"
    "or verify its files), never remove them.\n"
    "\n"
    "The check itself only reads. --set-aside and --restore are the only options that\n"
    "change anything: they rename files within the installation's volume (never copy,\n"
    "never overwrite), journal every move in the set's journal.txt before making it,\n"
    "and never touch the six official archives, RoT's own files or sub-folders. After\n"
    "an interrupted run, --restore brings the tree back.\n"};
constexpr TText HelpExit = {
    "Код выхода: 0 — проверка пройдена, 1 — провалена, 2 — ошибка в параметрах,\n"
    "негодная FOLDER, установка не найдена или вывод не удалось записать.\n"
    "--set-aside даёт код второй проверки или 2, если перенос не удался; --restore —\n"
    "0, если все файлы вернулись, иначе 2. --mods: 1 — какой-то файл мешает; иначе\n"
    "2 — какой-то файл (или список) не удалось прочитать, или занятые имена не\n"
    "получены; 0 — только если каждый файл прочитан и ни один не мешает.\n"
    "Каждому действию — только его параметры; прочие сочетания — ошибка (код 2).\n",
    "Exit status: 0 the check passed, 1 it failed, 2 a usage error, an unusable FOLDER,\n"
    "no installation found, or output that could not be written. --set-aside gives the\n"
    "second check's status, or 2 when a move failed; --restore 0 when every file went\n"
    "back, 2 otherwise. --mods: 1 when a file offends; else 2 when a file (or the\n"
    "list) could not be read, or the reserved names could not be had; 0 only when\n"
    "every file was read and none offends.\n"
    "Each action takes only its own options; any other pairing is a usage error (2).\n"};

// The width of the left column, counted in characters of the option's head, which is plain ASCII.
constexpr size_t HelpColumn = 20;

// The options' lines of the help, from the table.
std::string OptionLines(TLanguage language) {
    std::string text;
    for (const TOption& option : Options) {
        std::string head = "  ";
        // An option without a short name gets four blanks, the width of "-x, ", so that the long
        // names line up.
        head += option.Short != 0 ? std::string("-") + option.Short + ", " : "    ";
        head += Spelled(option);
        if (option.Value != nullptr) head += std::string(" ") + option.Value;
        std::string_view help = option.Help.In(language);
        const std::string indent(HelpColumn, ' ');
        bool first = true;
        while (!help.empty()) {
            // Without a further line break find gives npos, and min turns that into the rest of
            // the text.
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
            // Drops the line and its break. The last line has no break, and min keeps the count
            // within the view, as remove_prefix must not be given more than its size.
            help.remove_prefix(std::min(end + 1, help.size()));
            first = false;
        }
    }
    return text;
}

}  // namespace

// Reads the arguments from left to right, going on after a mistake so that a later --lang or
// --help still counts. An argument is an operand when it follows "--", is shorter than two
// characters or does not begin with '-'. The result's Error holds the first mistake; the other
// fields may then be partly filled.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    TProblem problem;
    const auto fail = [&](const TText& text, const std::string& first = "",
                          const std::string& second = "") {
        if (problem.Text == nullptr) problem = {&text, first, second};
    };
    bool optionsEnded = false;
    std::vector<std::string> operands;
    // Stays at the largest value when there is no "--"; it is cut to the number of operands before
    // CheckCombination uses it.
    size_t beforeDash = SIZE_MAX;
    std::vector<const TOption*> given;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the first "--" is taken as the divider. A later one is an operand and so can be
        // part of COMMAND.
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
            fail(UnknownOption, argument);
        } else if (option->Value != nullptr && !hasValue && i + 1 >= arguments.size()) {
            // Reached when an option that needs a value is the last argument. It is then not
            // applied and not counted among those given.
            fail(NeedsValue, Spelled(*option));
        } else if (option->Value == nullptr && hasValue) {
            // Not applied either: "--help=x" is an error and does not ask for the help.
            fail(TakesNoValue, Spelled(*option));
        } else {
            // The next argument is taken as the value whatever it looks like, and ++i keeps the
            // loop from reading it again: "--lang --json" is a bad language code, not two options.
            if (option->Value != nullptr && !hasValue) value = arguments[++i];
            // Comes before Apply, so an option with a refused value is still on the list when the
            // combination is tested.
            given.push_back(option);
            if (!option->Apply(line, value)) {
                if (std::string(option->Long) == "lang") {
                    fail(BadLanguage, value);
                } else {
                    fail(EmptyValue, Spelled(*option), option->Value);
                }
            }
        }
    }
    // Help and version answer whatever else is asked.
    if (!line.Help && !line.Version) {
        // The operands are handed over as a copy, which CheckCombination may shorten.
        CheckCombination(line, given, operands, std::min(beforeDash, operands.size()), problem);
    }
    if (problem.Text != nullptr) {
        // The language is asked for only now: "--bogus --lang en" complains in English though the
        // mistake comes first. With --help or --version a mistake in a single argument is still
        // put here; only the test of the combination is left out.
        line.Error = FillText(problem.Text->In(line.Language), {problem.First, problem.Second});
    }
    return line;
}

// Builds the whole help: a usage line for each action, the introduction, the options from the
// table, the marks and the exit statuses. The parts end in a line break themselves, so each "\n"
// added between them makes an empty line.
std::string UsageText(TLanguage language) {
    std::string text;
    // Both leads are seven characters wide.
    const char* lead = language == lgEnglish ? "usage: " : "вызов: ";
    const std::string indent(7, ' ');
    for (const auto& [action, operands] : ActionOperands) {
        // text is empty only for the first action, which gets the lead; the others are indented
        // under it.
        text += text.empty() ? lead : indent;
        text += "rot-check ";
        if (action == acCheck) {
            // ActionNames would give nothing for acCheck, so the check's line shows the general
            // options in its place.
            text += "[OPTION]... ";
        } else {
            // The blank put after each piece is left over when an action takes no operands, as
            // with --list, and is cut off before the line ends.
            text += ActionNames(action) + " ";
            if (action == acMods) text += "[--game FOLDER | --names-from LIST] [-0] ";
            if (action == acSetAside) text += "[-n] ";
        }
        text += operands;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += "\n";
    }
    return text + "\n" + HelpIntro.In(language) + "\n" + OptionLines(language) + "\n" +
           HelpMarks.In(language) + "\n" + HelpExit.In(language);
}

const char* TryHelpText(TLanguage language) {
    return language == lgEnglish ? "Try 'rot-check --help'.\n" : "Подробнее: rot-check --help\n";
}

// Gives the reason why folder can't be checked, or an empty text when it can. The folder must
// exist, be a folder and let itself be listed; the first of these that fails gives the message.
std::string UnusableFolderText(const std::string& folder, TPlatform& platform) {
    const TResult<TFileAttributes> attributes = platform.FileAttributes(folder);
    if (attributes.Status().IsNotFound()) {
        // A file on the way is the real cause, though the system only says nothing is there.
        const char delimiter = platform.PathDelimiter();
        std::string above = platform.ExcludeTrailingDelimiter(folder);
        // Climbs one name at a time while the names above are missing too. For "/a/file/b" the
        // first step gives "/a/file", a file, so the message says that no folder is there. The
        // climb ends at the first folder that exists, and cut > 0 ends it before the path would
        // become empty.
        for (size_t cut = above.find_last_of(delimiter); cut != std::string::npos && cut > 0;
             cut = above.find_last_of(delimiter)) {
            above.erase(cut);
            const TResult<TFileAttributes> ancestor = platform.FileAttributes(above);
            if (ancestor.IsOk() && !ancestor->IsDirectory()) {
                return TStatus(errDirectoryName).Message(platform);
            }
            if (ancestor.IsOk()) break;
        }
    }
    // Comes after the climb, so when no file was found on the way the status of folder itself is
    // told.
    if (!attributes.IsOk()) return attributes.Status().Message(platform);
    // What the system says when a file stands where a folder is wanted.
    if (!attributes->IsDirectory()) return TStatus(errDirectoryName).Message(platform);
    // Attributes can be read where a listing is refused, so a search for "*" tries the listing
    // itself.
    const TStatus search = platform.FindFirst(platform.AppendName(folder, "*")).Status();
    // An empty folder finds nothing, which is no error; the check then says what is missing.
    if (!search.IsOk() && search.Code() != errFileNotFound && search.Code() != errNoMoreFiles) {
        return search.Message(platform);
    }
    return "";
}

// Turns the folder a player named into an installation's root, or an Error. A relative name is
// made full, the last name on the path is looked at, and either the folder or, for a file, its
// parent is handed to ReduceToInstallationRoot. Root may be filled while Error is set, so Error
// has to be looked at first.
TFolderChoice ChooseInstallationRoot(const std::string& folder, TPlatform& platform) {
    TFolderChoice choice;
    choice.Folder = folder;
    const char delimiter = platform.PathDelimiter();
    // No Windows name holds a quote, so it can only be the escaped closing one.
    if (delimiter == '\\' && choice.Folder.size() > 1 && choice.Folder.back() == '"') {
        choice.Folder.pop_back();
    }
    // Said once here rather than as an unread archive after another.
    if (!platform.IsFullPath(choice.Folder)) {
        const TResult<std::string> current = platform.CurrentFolder();
        // The current folder is asked for only to learn whether it can be had; its value is not
        // used here.
        if (!current.IsOk()) {
            choice.Error = current.Status().Message(platform);
            return choice;
        }
    }
    std::string path = platform.ExcludeTrailingDelimiter(platform.ExpandFileName(choice.Folder));
    const size_t cut = path.find_last_of(delimiter);
    // There is no last name to split off, as with "/", where cut is 0 and nothing follows it.
    if (cut == std::string::npos || cut + 1 >= path.size()) {
        choice.Root = ReduceToInstallationRoot(path, platform);
    } else {
        // The delimiter is left out, so for a name right under the root, such as "/x", parent is
        // empty. That is why the call below gives the delimiter alone in its place.
        const std::string parent = path.substr(0, cut);
        path = platform.JoinPath(parent, std::string_view(path).substr(cut + 1));
        const TResult<TFileAttributes> attributes = platform.FileAttributes(path);
        if (attributes.IsOk() && !attributes->IsDirectory()) {
            // Only a file of an installation stands for its folder; any other stays no folder.
            const std::string root = ReduceToInstallationRoot(
                parent.empty() ? std::string(1, delimiter) : parent, platform);
            const bool installation =
                DetectEdition(root, platform) != geUnknown ||
                platform.FileExists(InstallationFile(platform, root, GameExecutable));
            if (!installation) {
                // The same message as for a file named where a folder is wanted; Root is not set
                // on this way out.
                choice.Error = TStatus(errDirectoryName).Message(platform);
                return choice;
            }
            choice.Root = root;
        } else {
            // A path that does not exist comes here too, as its attributes are not ok; the test at
            // the end then gives the reason.
            choice.Root = ReduceToInstallationRoot(path, platform);
        }
    }
    // Tests the reduced root, not the name that was given, since the root is what will be checked.
    // The text is empty when the folder can be used.
    choice.Error = UnusableFolderText(choice.Root, platform);
    return choice;
}
