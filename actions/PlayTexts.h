// The texts of starting the game only when the check passes, in the log's two languages and in
// UTF-8: how the game starts or why it cannot, why a command was not run, and the notice of a
// launch that did not start the game.
#pragma once

#include "platform/Texts.h"

namespace PlayTexts {

// How the game starts without a command, or why it cannot.
inline constexpr TText NoWine{
    "wine не найден в PATH: укажите после -- команду, которая запускает игру, например "
    "rot-check --play -- wine ~/Games/HoMM5/bin/H5_Game.exe",
    "wine is not on the PATH: give the command that starts the game after --, as in "
    "rot-check --play -- wine ~/Games/HoMM5/bin/H5_Game.exe"};
// %1 the installation, %2 a prefix and %3 an executable for the example.
inline constexpr TText NoPrefix{
    "%1 не лежит ни в одном префиксе Wine, а в новом префиксе игра не запустится как надо: "
    "укажите после -- команду, которая запускает игру, например "
    "rot-check --play -- env WINEPREFIX=%2 wine %3",
    "%1 lies in no Wine prefix, and in a new one the game would not run as it should: give the "
    "command that starts the game after --, as in "
    "rot-check --play -- env WINEPREFIX=%2 wine %3"};
// %1 the installation, %2 why Steam cannot start it.
inline constexpr TText SteamLaunchOption{
    "%1 — игра из библиотеки Steam, но %2: запускайте её из Steam, указав в её параметрах "
    "запуска: rot-check --play -- %command%",
    "%1 is a game of a Steam library, but %2: start it from Steam with this in its launch "
    "options: rot-check --play -- %command%"};
inline constexpr TText NoSteam{"steam не найден в PATH", "steam is not on the PATH"};
// %1 the library's steamapps folder, %2 the game's folder in it.
inline constexpr TText NoManifest{"ни в одном appmanifest_<id>.acf в %1 нет installdir \"%2\"",
                                  "no appmanifest_<id>.acf in %1 has installdir \"%2\""};

// Why the game a command names cannot be checked: ArgumentNames (%1 the argument), one of the
// faults, then NotChecked.
inline constexpr TText ArgumentNames{"аргумент команды «%1» называет исполняемый файл игры, но ",
                                     "the command's argument \"%1\" names the game's executable, "
                                     "but "};
inline constexpr TText Missing{"такого файла нет", "there is no such file"};
// %1 the file
inline constexpr TText MissingAt{"файла %1 нет", "there is no file %1"};
// %1 the file
inline constexpr TText NotInBin{"%1 лежит не в папке bin установки игры",
                                "%1 is not in the bin folder of an installation"};
// %1 the prefix
inline constexpr TText NoDrive{"в префиксе Wine %1 нет такого диска",
                               "the Wine prefix %1 has no such drive"};
inline constexpr TText NoFolder{"путь относителен, а рабочую папку узнать нельзя",
                                "the path is relative and the working folder cannot be named"};
inline constexpr TText NotChecked{
    ": какую установку запустит команда, не проверить, и она не запускается",
    ": the installation it starts cannot be checked, so it is not started"};

// The start of the line said when the game's command does not start: %1 the program; the
// reason follows.
inline constexpr TText CannotStart{"нельзя запустить %1: ", "cannot start %1: "};
inline constexpr TText BatchFileRefused{
    "это пакетный файл (.bat, .cmd): Windows выполняет его через интерпретатор команд, который "
    "может принять аргументы за команды, поэтому он не запускается. Укажите вместо него .exe "
    "игры (bin\\H5_Game.exe) или ярлык «Проверить и играть»",
    "it is a batch file (.bat, .cmd): Windows runs it through the command interpreter, which may "
    "take its arguments for commands, so it is not started. Name the game's .exe "
    "(bin\\H5_Game.exe) or the shortcut \"Проверить и играть\" instead"};

// The notice of a launch that did not start the game.
inline constexpr TText NoticeTitle{"RoT: игра не запущена", "RoT: the game was not started"};
// %1 the files or folders in the way
inline constexpr TText Failed{"Проверка не пройдена: %1.", "The check failed: %1."};
// "%1 files or folders stand in the way": one, a few (2-4), many.
inline constexpr TText InTheWayOne{"мешает %1 файл или папка",
                                   "%1 file or folder stands in the way"};
inline constexpr TText InTheWayFew{"мешают %1 файла или папки",
                                   "%1 files or folders stand in the way"};
inline constexpr TText InTheWayMany{"мешают %1 файлов или папок",
                                    "%1 files or folders stand in the way"};
inline constexpr TText Gates{"Проверка не пройдена ещё до просмотра папок игры.",
                             "The check failed before it scanned the game's folders."};
// %1 the program, %2 why
inline constexpr TText CommandFailed{
    "Проверка пройдена, но команду игры не удалось запустить: %1: %2.",
    "The check passed, but the game's command could not be started: %1: %2."};
inline constexpr TText MendCommand{
    "Как исправить: укажите после -- команду, которая запускает игру (её программа должна быть "
    "установлена).",
    "To mend it: give the command that starts the game after -- (its program must be "
    "installed)."};
// %1 the command that shows why
inline constexpr TText SeeWhy{"Почему: %1", "To see why: %1"};
// %1 the command that sets the archives aside, %2 the window's menu item that does it
inline constexpr TText Mend{"Как исправить: %1 или пункт меню окна «%2».",
                            "To mend it: %1, or the window's menu item \"%2\"."};
// %1 the report file
inline constexpr TText Report{"Отчёт: %1", "The report: %1"};
// %1 the report file; the system's reason follows.
inline constexpr TText NotKept{"нельзя сохранить отчёт %1: ", "cannot keep the report %1: "};

}  // namespace PlayTexts
