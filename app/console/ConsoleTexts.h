// The command line's own words in the log's two languages: its help, its usage errors and its
// notes on stderr. The log's lines and reasons come from the layers that make them.
#pragma once

#include "platform/Texts.h"

namespace ConsoleTexts {

// The help of each option, lines broken where the help breaks them.
constexpr TText HelpExplain = {
    "после каждой проверки, вердикта и итоговой строки — строка\n"
    "с отступом: почему",
    "after each gate, verdict and closing line, one indented line\n"
    "saying why"};
// The default described here is not worked out by the parser: its caller passes that language to
// ParseCommandLine, and --lang replaces it. The rule stands in both halves, so a change to it
// means editing both.
constexpr TText HelpLang = {
    "язык журнала, сообщений и этой справки; без него — язык\n"
    "локали (первой заданной из LC_ALL, LC_MESSAGES, LANG): ru\n"
    "для ru_*, а также для C, POSIX и без локали, en для прочих;\n"
    "в Windows — язык интерфейса",
    "the language of the log, the messages and this help; without\n"
    "it the locale's (the first set of LC_ALL, LC_MESSAGES, LANG):\n"
    "ru for ru_*, and for C, POSIX or none, en for any other; on\n"
    "Windows the user's interface language"};
// The option table lets --json go with the check and --mods and sets it against --explain; beside
// --list, for example, it is a usage error.
constexpr TText HelpJson = {"вместо журнала — один отчёт JSON",
                            "print one JSON report instead of the log"};
// The action takes no operand, so "--list DIR" ends in TakesNoOperand.
constexpr TText HelpList = {"все найденные установки: папка, табуляция, где найдена",
                            "print every installation found, a tab and where it was found"};
constexpr TText HelpMods = {
    "проверить архивы до установки (имя любое; «-» читает имена\n"
    "со стандартного ввода, по одному в строке) по занятым именам\n"
    "найденной установки, --game FOLDER или --names-from LIST;\n"
    "строка и причина на файл: [!!!] мешает, [ OK] прочитан и не\n"
    "мешает, [???] прочитать не удалось",
    "judge archives before they are installed (any name; '-' reads\n"
    "names from stdin, one a line) against the reserved names of\n"
    "the installation found, of --game FOLDER, or of --names-from\n"
    "LIST; one line and its reason per file: [!!!] offends,\n"
    "[ OK] read and clean, [???] could not be read"};
// FOLDER is this option's value, not an operand: with --mods the operands are FILEs, so a folder
// given without --game would be taken for a file to judge.
constexpr TText HelpGame = {"с --mods: занятые имена игры в FOLDER",
                            "with --mods: the reserved names of the game in FOLDER"};
// Describes from the reading side the LIST that HelpReservedNames describes from the writing side;
// a change of format touches both.
constexpr TText HelpNamesFrom = {
    "с --mods: занятые имена из файла, записанного\n"
    "--reserved-names (или составленного вручную)",
    "with --mods: the reserved names of a file written by\n"
    "--reserved-names (or made by hand)"};
// A file name may contain a line break but not a NUL byte, which is why this form exists beside
// one name a line. It concerns standard input alone, hence the NullNeedsDash error when no "-" is
// given.
constexpr TText HelpNull = {
    "с --mods: имена на стандартном вводе разделены байтом NUL\n"
    "(как пишет find -print0)",
    "with --mods: the names on stdin are separated by NUL bytes\n"
    "(as find -print0 writes them)"};
// The output is made to be saved and read back: "--reserved-names > LIST", then "--mods
// --names-from LIST FILE".
constexpr TText HelpReservedNames = {
    "занятые имена установки, по одному в строке, после строк «#»,\n"
    "где сказано, откуда они (файл LIST)",
    "print the reserved names of the installation, one a line,\n"
    "after '#' lines saying where they came from (a LIST file)"};
// The <folder> level keeps equal names apart: x.pak from data and x.pak from Maps go to different
// places in the set. DATE-TIME does the same for separate runs, and --restore works on the last of
// these sets.
constexpr TText HelpSetAside = {
    "проверить, убрать каждый мешающий архив из data, UserMODs,\n"
    "Maps или UserCampaigns в FOLDER/RoT-set-aside/ДАТА-ВРЕМЯ/<папка>/\n"
    "и проверить снова",
    "check, move each offending archive lying directly in data,\n"
    "UserMODs, Maps or UserCampaigns to\n"
    "FOLDER/RoT-set-aside/DATE-TIME/<folder>/, then check again"};
// Also given as -n. It goes with --set-aside and nothing else, so a trial run of --restore is
// refused with NotWith.
constexpr TText HelpDryRun = {"с --set-aside: показать, что было бы убрано, ничего не трогая",
                              "with --set-aside: print what would move, move nothing"};
// Since HelpExit promises 0 only when every file went back, a file held back because its place is
// taken means status 2.
constexpr TText HelpRestore = {
    "вернуть файлы последнего набора на место; файл, который там\n"
    "снова есть, никогда не перезаписывается",
    "move the files of the last set back where they came from;\n"
    "a file found there again is never overwritten"};
// COMMAND is what follows "--", FOLDER what stands before it. In "--play -- wine
// DIR/bin/H5_Game.exe" there is no FOLDER, so by this text DIR is the installation checked.
constexpr TText HelpPlay = {
    "проверить и, только если проверка пройдена, запустить COMMAND\n"
    "(без него — игру: bin/H5_Game.exe, в Linux через wine); без\n"
    "FOLDER установка — та, где лежит bin/H5_Game.exe из COMMAND;\n"
    "код выхода — код COMMAND, 1 если проверка не пройдена",
    "check, and only when the check passes run COMMAND (without it\n"
    "the game: bin/H5_Game.exe, on Linux through wine); without\n"
    "FOLDER the installation is the one of COMMAND's\n"
    "bin/H5_Game.exe; exit status COMMAND's, 1 when the check fails"};
constexpr TText HelpHelp = {"эта справка", "print this help"};
// Like --help, this option replaces the action and skips the pairing checks, so "--version
// --dry-run" is no error; given with --help, it yields to it.
constexpr TText HelpVersion = {"версия программы", "print the version"};

// The usage errors, each with %1, %2 for the names it is about.
constexpr TText BadLanguage = {"--lang принимает ru или en, а не «%1»",
                               "--lang takes ru or en, not '%1'"};
// %2 is the option's Value from the table, as in "--game needs a FOLDER". Options with a
// RefusedValue of their own, such as --lang, do not get here. The English article suits FOLDER and
// LIST; a Value that starts with a vowel would need other wording.
constexpr TText EmptyValue = {"%1: значение %2 пусто", "%1 needs a %2"};
// %1 is the argument as typed, with any "=value" part. Joined short letters such as "-en" end here
// as well.
constexpr TText UnknownOption = {"неизвестный параметр «%1»", "unknown option '%1'"};
// Arises when the option is the last argument; otherwise the next word is taken as its value, even
// one that begins with a dash.
constexpr TText NeedsValue = {"параметру «%1» нужно значение", "option '%1' needs a value"};
// The "=" alone is enough: "--json=" is refused although nothing follows it.
constexpr TText TakesNoValue = {"параметр «%1» не принимает значения",
                                "option '%1' takes no value"};
// %1 is the word FILE or FOLDER, the same in both languages because the usage spells them so. An
// unset shell variable in quotes gives such an operand. The words of --play's COMMAND are not
// tested.
constexpr TText EmptyOperand = {"%1 пуст", "%1 is empty"};
// A path with spaces that was not quoted arrives as several operands and ends here.
constexpr TText OneFolder = {"можно указать только один FOLDER", "only one FOLDER may be given"};
// %1 is the option that chose the action; of the actions in the table, the one behind --list takes
// no operand.
constexpr TText TakesNoOperand = {"%1 не принимает FOLDER", "%1 takes no FOLDER"};
// Can name --mods outright, because its row is the one that takes FILEs.
constexpr TText NeedsFile = {"--mods нужен хотя бы один FILE («-» читает их со стандартного ввода)",
                             "--mods needs at least one FILE ('-' reads them from stdin)"};
// Serves two cases. Two choosers are named in the order typed, while an Excludes pair has the
// table's order: "--json --explain" is still reported as "--explain and --json".
constexpr TText ExcludeEachOther = {"%1 и %2 не сочетаются", "%1 and %2 exclude each other"};
// Used when no option chose an action. %2 may hold several names joined by " | ", as ActionNames
// builds them.
constexpr TText GoesWith = {"%1 — только вместе с %2", "%1 goes with %2"};
// Used when an option did choose the action; %2 is that option, as in "--json does not go with
// --restore".
constexpr TText NotWith = {"%1 не сочетается с %2", "%1 does not go with %2"};
// Reached through the option's NeedsDashFile, which is tested for actions that take FILEs. A "-"
// after "--" counts too, since both kinds of operand are searched together.
constexpr TText NullNeedsDash = {"-0 разделяет имена, читаемые по «-»; укажите «-» среди FILE",
                                 "-0 splits the names '-' reads; give '-' among the FILEs"};

// The help's parts around the table of options; both leads are seven characters wide.
constexpr TText UsageLead = {"вызов: ", "usage: "};
// This paragraph and the two after it carry their own final line break, while the option helps
// above leave their last line open.
constexpr TText HelpIntro = {
    "Проверяет, подходит ли установка Heroes of Might and Magic V в FOLDER для\n"
    "модификации RoT, и выводит журнал проверки строка за строкой.\n"
    "Без FOLDER проверяется первая найденная установка: в Windows — та, что\n"
    "зарегистрировал установщик игры; в Linux — в префиксе Wine или библиотеке Steam.\n",
    "Checks whether the Heroes of Might and Magic V installation in FOLDER suits the\n"
    "modification RoT, and prints the check's log line by line.\n"
    "Without FOLDER the first installation found is checked: on Windows the one the\n"
    "game's installer registered; on Linux one in a Wine prefix or a Steam library.\n"};
// Besides the marks, this text makes promises the actions must keep: the check changes nothing,
// moves stay within one volume, and a move is journaled before it is made. That last order matters
// after an interruption, because a file moved but not yet recorded would be unknown to --restore.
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
// For --mods the order of the cases is part of the promise: with one offending file and one
// unreadable file the status is 1, not 2, and 0 needs every file read. A script can tell an
// internal error, 70, from the program's own verdicts.
constexpr TText HelpExit = {
    "Код выхода: 0 — проверка пройдена, 1 — провалена, 2 — ошибка в параметрах,\n"
    "негодная FOLDER, установка не найдена или вывод не удалось записать.\n"
    "--set-aside даёт код второй проверки или 2, если перенос не удался; --restore —\n"
    "0, если все файлы вернулись, иначе 2. --mods: 1 — какой-то файл мешает; иначе\n"
    "2 — какой-то файл (или список) не удалось прочитать, или занятые имена не\n"
    "получены; 0 — только если каждый файл прочитан и ни один не мешает.\n"
    "Каждому действию — только его параметры; прочие сочетания — ошибка (код 2).\n"
    "Непредвиденная внутренняя ошибка программы (она названа в stderr) — код 70.\n",
    "Exit status: 0 the check passed, 1 it failed, 2 a usage error, an unusable FOLDER,\n"
    "no installation found, or output that could not be written. --set-aside gives the\n"
    "second check's status, or 2 when a move failed; --restore 0 when every file went\n"
    "back, 2 otherwise. --mods: 1 when a file offends; else 2 when a file (or the\n"
    "list) could not be read, or the reserved names could not be had; 0 only when\n"
    "every file was read and none offends.\n"
    "Each action takes only its own options; any other pairing is a usage error (2).\n"
    "An unexpected internal error of the program (named on stderr) exits with 70.\n"};

// What follows a usage error's line.
constexpr TText TryHelp = {"Подробнее: rot-check --help\n", "Try 'rot-check --help'.\n"};

// The standard output could not be written; %1 why.
constexpr TText WriteError = {"rot-check: не удалось записать вывод: %1\n",
                              "rot-check: write error: %1\n"};
// The messages of --json's error reports.
constexpr TText NoInstallationFound = {"установка игры не найдена", "no installation found"};
// Like NoInstallationFound a bare phrase, with no program name and no line break, since it is a
// message inside a report; WriteError is a whole line and carries both.
constexpr TText DamagedInstallation = {"установка повреждена", "damaged installation"};

}  // namespace ConsoleTexts
