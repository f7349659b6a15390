// rot-check's own messages, beyond the check's log, in the log's two languages and in UTF-8:
// what it says about a names file, a list of files and an installation it cannot use.
#pragma once

#include "platform/Texts.h"

namespace ModsTexts {

inline constexpr TText IsADirectory{"Это папка", "Is a directory"};
inline constexpr TText NamesFileTooLarge{"это не файл имён: он слишком велик",
                                         "not a names file: it is too large"};
inline constexpr TText NamesFileNotText{"это не текстовый файл имён: в нём есть байт NUL",
                                        "not a text file of names: it holds a NUL byte"};
inline constexpr TText NamesFileLaterFormat{
    "файл имён более поздней версии формата; обновите rot-check",
    "a names file of a later format; update rot-check"};
inline constexpr TText NamesFileNoName{"в нём нет ни одного имени", "holds no name"};
// Standard input as the name of what could not be read.
inline constexpr TText StandardInput{"стандартный ввод", "standard input"};
// How to judge mods when no installation was found.
inline constexpr TText ModsWithoutGame{
    "укажите игру (--game ПАПКА) или файл имён (--names-from СПИСОК)",
    "name the game with --game FOLDER or a names file with --names-from LIST"};
// An installation whose official archives give no name.
inline constexpr TText NoNameCollected{"официальные архивы игры не дали ни одного занятого имени",
                                       "the game's official archives gave no reserved name"};

// The comment lines of a names file that --reserved-names writes.
// %1 the installation, the home folder written "~"
inline constexpr TText NamesFileSource{"Зарезервированные имена игры в %1",
                                       "Reserved names of the game in %1"};
// %1 the edition's name
inline constexpr TText NamesFileEdition{"Версия HoMM5: %1", "Edition: %1"};
// %1 the executable's version
inline constexpr TText NamesFileVersion{"Версия exe-файла: %1", "Executable version: %1"};
// The names of the official archives read follow, each after a blank.
inline constexpr TText NamesFileArchivesRead{"Прочитаны официальные архивы:",
                                             "Official archives read:"};
// %1 the program's version
inline constexpr TText NamesFileWrittenBy{"Записано программой rot-check %1",
                                          "Written by rot-check %1"};

}  // namespace ModsTexts
