// What rot-check says on its error output about the installations the search found, in the log's
// two languages.
#pragma once

#include "platform/Texts.h"

namespace InstallationListTexts {

// No FOLDER and no installation: where the search looked (lines follow), then what to do.
constexpr TText NoFolderNoGame = {
    "rot-check: FOLDER не указана, и ни одной установки игры не нашлось.\n"
    "Искали здесь:\n",
    "rot-check: no FOLDER was given, and no installation of the game was found.\n"
    "Looked in:\n"};
constexpr TText PassFolder = {"Укажите папку установки: rot-check FOLDER\n",
                              "Pass the installation folder: rot-check FOLDER\n"};
// %1 the folder checked, %2 where it was found.
constexpr TText Checking = {"rot-check: проверяется %1 (найдена: %2)\n",
                            "rot-check: checking %1 (found in %2)\n"};
constexpr TText OthersFound = {"rot-check: найдены и другие установки:\n",
                               "rot-check: other installations found:\n"};
constexpr TText CheckAnother = {
    "rot-check: чтобы проверить другую, укажите её папку: rot-check FOLDER "
    "(все их перечисляет rot-check --list)\n",
    "rot-check: to check another one, pass its folder: rot-check FOLDER "
    "(rot-check --list lists them all)\n"};
// --list: no installation anywhere (the places follow), or only the places that gave none.
constexpr TText NoGame = {"rot-check: ни одной установки игры не нашлось.\nИскали здесь:\n",
                          "rot-check: no installation of the game was found.\nLooked in:\n"};
constexpr TText NothingIn = {"rot-check: не нашлось в:\n", "rot-check: nothing found in:\n"};

}  // namespace InstallationListTexts
