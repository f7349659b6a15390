#include "actions/GameCommand.h"

#include "game/InstallationLayout.h"
#include "probe/GamePrefix.h"
#include "probe/SteamGame.h"

namespace {

constexpr TText NoWine = {
    "wine не найден в PATH: укажите после -- команду, которая запускает игру, например "
    "rot-check --play -- wine ~/Games/HoMM5/bin/H5_Game.exe",
    "wine is not on the PATH: give the command that starts the game after --, as in "
    "rot-check --play -- wine ~/Games/HoMM5/bin/H5_Game.exe",
};
constexpr TText NoPrefix = {
    "%1 не лежит ни в одном префиксе Wine, а в новом префиксе игра не запустится как надо: "
    "укажите после -- команду, которая запускает игру, например "
    "rot-check --play -- env WINEPREFIX=%2 wine %3",
    "%1 lies in no Wine prefix, and in a new one the game would not run as it should: give the "
    "command that starts the game after --, as in "
    "rot-check --play -- env WINEPREFIX=%2 wine %3",
};
constexpr TText SteamLaunchOption = {
    "%1 — игра из библиотеки Steam, но %2: запускайте её из Steam, указав в её параметрах "
    "запуска: rot-check --play -- %command%",
    "%1 is a game of a Steam library, but %2: start it from Steam with this in its launch "
    "options: rot-check --play -- %command%",
};
constexpr TText NoSteam = {"steam не найден в PATH", "steam is not on the PATH"};
constexpr TText NoManifest = {
    "ни в одном appmanifest_<id>.acf в %1 нет installdir \"%2\"",
    "no appmanifest_<id>.acf in %1 has installdir \"%2\"",
};

constexpr TText ArgumentNames = {
    "аргумент команды «%1» называет исполняемый файл игры, но ",
    "the command's argument \"%1\" names the game's executable, but ",
};
constexpr TText Missing = {"такого файла нет", "there is no such file"};
constexpr TText MissingAt = {"файла %1 нет", "there is no file %1"};
constexpr TText NotInBin = {"%1 лежит не в папке bin установки игры",
                            "%1 is not in the bin folder of an installation"};
constexpr TText NoDrive = {"в префиксе Wine %1 нет такого диска",
                           "the Wine prefix %1 has no such drive"};
constexpr TText NoFolder = {"путь относителен, а рабочую папку узнать нельзя",
                            "the path is relative and the working folder cannot be named"};
constexpr TText NotChecked = {
    ": какую установку запустит команда, не проверить, и она не запускается",
    ": the installation it starts cannot be checked, so it is not started",
};

}  // namespace

TGameLaunch DefaultGameLaunch(const std::string& root, const std::string& foundPrefix,
                              TPlatform& platform, TLanguage language) {
    TGameLaunch launch;
    const std::string executable = InstallationFile(platform, root, GameExecutable);
    launch.Folder = InstallationFolder(platform, root, BinFolder);
    if (platform.IsWindows()) {
        launch.Command = {executable};
        return launch;
    }
    // A Steam library inside a prefix belongs to the Steam of that prefix, not the native one.
    std::string prefix = PrefixHoldingPath(platform, root, {});
    if (prefix.empty()) {
        if (const auto steam = SteamGameOf(platform, root)) {
            const std::string program = platform.FindOnPath("steam");
            if (!steam->AppId.empty() && !program.empty()) {
                launch.Command = {program, "steam://rungameid/" + steam->AppId};
                return launch;
            }
            const std::string why =
                program.empty() ? std::string(NoSteam.In(language))
                                : FillText(NoManifest.In(language),
                                           {platform.AppendName(steam->Library, "steamapps"),
                                            steam->InstallDir});
            launch.Refusal = FillText(SteamLaunchOption.In(language), {root, why});
            return launch;
        }
    }
    if (prefix.empty()) prefix = foundPrefix;
    if (prefix.empty()) prefix = PrefixHoldingPath(platform, root, UsersWinePrefixes(platform));
    if (prefix.empty()) {
        launch.Refusal =
            FillText(NoPrefix.In(language),
                     {root, "~/Games/heroes-v", "~/Games/heroes-v/drive_c/.../bin/H5_Game.exe"});
        return launch;
    }
    const std::string wine = platform.FindOnPath("wine");
    if (wine.empty()) {
        launch.Refusal = NoWine.In(language);
        return launch;
    }
    launch.Command = {wine, executable};
    launch.Environment = {{"WINEPREFIX", prefix}};
    return launch;
}

std::string GameArgumentRefusal(const TCommandGame& game, const std::vector<std::string>& command,
                                TLanguage language) {
    const std::string argument =
        game.Argument < command.size() ? command[game.Argument] : std::string();
    std::string why;
    switch (game.Fault) {
        case TGameArgumentFault::gfMissing:
            why = game.Path.empty() || game.Path == argument
                      ? std::string(Missing.In(language))
                      : FillText(MissingAt.In(language), {game.Path});
            break;
        case TGameArgumentFault::gfNotInBin:
            why = FillText(NotInBin.In(language), {game.Path});
            break;
        case TGameArgumentFault::gfNoDrive:
            why = FillText(NoDrive.In(language), {game.Prefix});
            break;
        case TGameArgumentFault::gfNoFolder:
            why = NoFolder.In(language);
            break;
        case TGameArgumentFault::gfNone:
            break;
    }
    return FillText(ArgumentNames.In(language), {argument}) + why + NotChecked.In(language);
}
