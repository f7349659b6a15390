// The probes' words in the log's two languages: the editions' names and why a place that was
// searched gave no installation.
#pragma once

#include "platform/Texts.h"

namespace ProbeTexts {

// Edition names by TGameEdition.
inline constexpr TText Editions[] = {
    {"Неизвестна", "Unknown"},
    {"Heroes of Might and Magic V", "Heroes of Might and Magic V"},
    {"Heroes of Might and Magic V - Владыки Севера",
     "Heroes of Might and Magic V - Hammers of Fate"},
    {"Heroes of Might and Magic V - Повелители Орды",
     "Heroes of Might and Magic V - Tribes of the East"},
};

// Where an installation was found, as --list prints it for scripts beside the folder: names,
// the same in every language.
constexpr const char* FileAssociationSource = "registry file-association";
constexpr const char* AppPathsSource = "registry app-paths";

// The places searched, where they are not a path.
constexpr TText RegistryPlaces = {"реестр: %1 и %2", "registry: %1 and %2"};
constexpr TText HomeFolder = {"домашняя папка", "home folder"};
constexpr TText SteamLibraryList = {"список библиотек Steam %1", "Steam library list %1"};

// Why a place gave nothing.
constexpr TText NotSet = {"не задана", "not set"};
constexpr TText Unknown = {"неизвестна", "unknown"};
constexpr TText NoWinePrefix = {"префикса Wine там нет", "no Wine prefix there"};
constexpr TText NoPrefixes = {"ни одного префикса", "none"};
constexpr TText NotLibraryList = {"это не список библиотек", "not a library list"};
constexpr TText NoSteamCommon = {"нет папки steamapps/common", "no steamapps/common folder"};
constexpr TText NoSteamGame = {"в steamapps/common нет игры (нет bin/H5_Game.exe)",
                               "no game in steamapps/common (no bin/H5_Game.exe)"};
constexpr TText FileMissing = {"файла нет", "missing"};
constexpr TText FileTooLarge = {"слишком велик (%1 байт)", "too large (%1 bytes)"};
constexpr TText NotWineRegistry = {"не файл реестра Wine", "not a Wine registry file"};
constexpr TText Unreadable = {"не удалось прочитать", "could not be read"};
constexpr TText NoRegistryEntry = {"в реестре нет записи об игре",
                                   "no registry entry for the game"};
constexpr TText RegistryMissingFolder = {"реестр называет несуществующую папку: %1",
                                         "the registry names a missing folder: %1"};
constexpr TText RegistryUnreadable = {"реестр не удалось прочитать",
                                      "the registry could not be read"};

}  // namespace ProbeTexts
