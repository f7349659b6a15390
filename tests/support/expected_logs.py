"""The log of the small demo installation (make-demo --layout small), written out once for the
scripts that check it: the command line's on each build and the window's."""

SCANNED = ["a2p1-data.pak", "a2p1-texts.pak", "data.pak", "sound.pak", "soundsfx.pak",
           "texts.pak"]

TEXTS = {
    "ru": {
        "edition": " * Версия HoMM5: Heroes of Might and Magic V - Повелители Орды",
        "version": " * Версия exe-файла: 3.1.0.0",
        "checking": " . проверка ",
        "scanning": " . сканирование ",
        "offenders": " Проверка на соотв. требованиям RoT завершена с ошибками из-за следующих "
                     "файлов/папок:",
    },
    "en": {
        "edition": " * HoMM5 edition: Heroes of Might and Magic V - Tribes of the East",
        "version": " * Executable version: 3.1.0.0",
        "checking": " . checking ",
        "scanning": " . scanning ",
        "offenders": " RoT conformance check finished with errors because of the following "
                     "files/folders:",
    },
}


def small_installation_log(path, lang="ru"):
    """The log's lines. path(*names) is the path the program prints for names under the
    installation; a last name "" stands for the trailing separator of a folder."""
    text = TEXTS[lang]
    lines = [text["edition"], text["version"], "",
             text["checking"] + path("Maps", "Realm_of_Tirash.h5m"),
             text["checking"] + path("UserMODs", "RoT_MOD.h5u"), ""]
    lines += [text["scanning"] + path("data", name) for name in SCANNED]
    lines += ["",
              "[!!!]  " + path("data", "Mod.pak"),
              "[???]  " + path("UserMODs", "Clean.h5u"),
              "[!!!]  " + path("Maps", "Text", ""),
              "[???]  " + path("UserCampaigns", "Campaign.h5c"),
              "", "", text["offenders"], "   " + path("data", "Mod.pak")]
    return lines
