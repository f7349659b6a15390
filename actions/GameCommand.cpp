/*
 * Works out how to start an installation's game when no command is given, and words the refusal
 * when a given command leads to no installation. The first case that fits settles the launch:
 * Windows, a Steam library, then a Wine prefix. A refused launch leaves Command empty, though
 * Folder is already filled.
 */
#include "actions/GameCommand.h"

#include "actions/PlayTexts.h"
#include "game/InstallationLayout.h"
#include "probe/GamePrefix.h"
#include "probe/SteamGame.h"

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
    // foundPrefix is not consulted yet, so a game in a Steam library outside a prefix goes to
    // Steam even when the caller named one.
    if (prefix.empty()) {
        if (const auto steam = SteamGameOf(platform, root)) {
            const std::string program = platform.Processes().FindOnPath("steam");
            if (!steam->AppId.empty() && !program.empty()) {
                launch.Command = {program, "steam://rungameid/" + steam->AppId};
                return launch;
            }
            // A Steam game that Steam cannot start is refused here and never falls through to
            // wine. With both program and AppId absent, the program is the reason given.
            const std::string why =
                program.empty() ? std::string(PlayTexts::NoSteam.In(language))
                                : FillText(PlayTexts::NoManifest.In(language),
                                           {platform.AppendName(steam->Library, "steamapps"),
                                            steam->InstallDir});
            launch.Refusal = FillText(PlayTexts::SteamLaunchOption.In(language), {root, why});
            return launch;
        }
    }
    if (prefix.empty()) prefix = foundPrefix;
    if (prefix.empty()) prefix = PrefixHoldingPath(platform, root, UsersWinePrefixes(platform));
    if (prefix.empty()) {
        launch.Refusal =
            FillText(PlayTexts::NoPrefix.In(language),
                     {root, "~/Games/heroes-v", "~/Games/heroes-v/drive_c/.../bin/H5_Game.exe"});
        return launch;
    }
    const std::string wine = platform.Processes().FindOnPath("wine");
    if (wine.empty()) {
        launch.Refusal = PlayTexts::NoWine.In(language);
        return launch;
    }
    launch.Command = {wine, executable};
    // Without this, wine would use the inherited or default prefix, which need not hold the game.
    launch.Environment = {{"WINEPREFIX", prefix}};
    return launch;
}

std::string GameArgumentRefusal(const TCommandGame& game, const std::vector<std::string>& command,
                                TLanguage language) {
    // An index past the end of command gives an empty name instead of an out-of-bounds read.
    const std::string argument =
        game.Argument < command.size() ? command[game.Argument] : std::string();
    std::string why;
    switch (game.Fault) {
        case TGameArgumentFault::gfMissing:
            // The path is told only when it adds something to the argument, which the sentence
            // quotes anyway.
            why = game.Path.empty() || game.Path == argument
                      ? std::string(PlayTexts::Missing.In(language))
                      : FillText(PlayTexts::MissingAt.In(language), {game.Path});
            break;
        case TGameArgumentFault::gfNotInBin:
            why = FillText(PlayTexts::NotInBin.In(language), {game.Path});
            break;
        case TGameArgumentFault::gfNoDrive:
            why = FillText(PlayTexts::NoDrive.In(language), {game.Prefix});
            break;
        case TGameArgumentFault::gfNoFolder:
            why = PlayTexts::NoFolder.In(language);
            break;
        case TGameArgumentFault::gfNone:
            break;
    }
    return FillText(PlayTexts::ArgumentNames.In(language), {argument}) + why +
           PlayTexts::NotChecked.In(language);
}
