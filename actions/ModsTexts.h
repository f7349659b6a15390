// rot-check's own messages, beyond the check's log, in the log's two languages and in UTF-8:
// what it says about a names file, a list of files and an installation it cannot use.
#pragma once

#include "checker/CheckerTexts.h"

struct TModsTexts {
    const char* IsADirectory;
    const char* NamesFileTooLarge;
    const char* NamesFileNotText;
    const char* NamesFileLaterFormat;
    const char* NamesFileNoName;
    // Standard input as the name of what could not be read.
    const char* StandardInput;
    // How to judge mods when no installation was found.
    const char* ModsWithoutGame;
    // An installation whose official archives give no name.
    const char* NoNameCollected;
};

inline constexpr TModsTexts RussianModsTexts = {
    "Это папка",
    "это не файл имён: он слишком велик",
    "это не текстовый файл имён: в нём есть байт NUL",
    "файл имён более поздней версии формата; обновите rot-check",
    "в нём нет ни одного имени",
    "стандартный ввод",
    "укажите игру (--game ПАПКА) или файл имён (--names-from СПИСОК)",
    "официальные архивы игры не дали ни одного занятого имени",
};

inline constexpr TModsTexts EnglishModsTexts = {
    "Is a directory",
    "not a names file: it is too large",
    "not a text file of names: it holds a NUL byte",
    "a names file of a later format; update rot-check",
    "holds no name",
    "standard input",
    "name the game with --game FOLDER or a names file with --names-from LIST",
    "the game's official archives gave no reserved name",
};

inline const TModsTexts& ModsTexts(TLanguage language) {
    return language == lgEnglish ? EnglishModsTexts : RussianModsTexts;
}
