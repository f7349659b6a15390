// The reader of a Wine prefix's registry files: any two texts as system.reg and user.reg give a
// hive or nothing, and the locator's lookups on them end, whatever links and keys they hold.
#include "fuzz/FuzzTarget.h"
#include "probe/WineRegistry.h"

std::vector<std::string> FuzzSeeds() {
    const std::string system =
        "WINE REGISTRY Version 2\n"
        ";; All keys relative to \\\\Machine\n\n"
        "#arch=win64\n\n"
        "[Software\\\\Classes\\\\Wow6432Node\\\\.h5c] 1700000000\n"
        "@=\"H5.Campaign\"\n\n"
        "[Software\\\\Classes\\\\Wow6432Node\\\\H5.Campaign\\\\shell\\\\open\\\\command] "
        "1700000000\n"
        "@=\"\\\"C:\\\\Games\\\\\\x418\\x433\\x440\\x44b\\\\bin\\\\H5_Game.exe\\\" \\\"%1\\\"\"\n\n"
        "[Software\\\\Wow6432Node] 1700000000\n"
        "#link\n"
        "\"SymbolicLinkValue\"=hex(6):5c,00,52,00\n\n"
        "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\H5_Game.exe]\n"
        "\"Path\"=str(2):\"C:\\\\Games\\\\HoMM5\\\\bin\"\n"
        "\"Other\"=dword:00000001\n"
        "\"Bytes\"=hex:01,02,\\\n  03\n";
    const std::string user =
        "WINE REGISTRY Version 2\n"
        ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
        "[Software\\\\Classes\\\\.h5c]\n"
        "@=\"User.Campaign\"\n";
    return {JoinParts({system, user}), JoinParts({system, ""}), "WINE REGISTRY Version 2\n[a"};
}

void FuzzOne(std::string_view data) {
    const std::vector<std::string_view> parts = SplitParts(data, 2);
    std::optional<TRegHive> system = ParseRegFile(std::string(parts[0]));
    if (!system) return;
    TPrefixRegistry registry{std::move(*system),
                             parts.size() > 1 ? ParseRegFile(std::string(parts[1])) : std::nullopt};
    for (const TRegistryRoot root : {rrClassesRoot, rrLocalMachine}) {
        ReadPrefixValue(registry, root, ".h5c", "");
        ReadPrefixValue(registry, root, "H5.Campaign\\shell\\open\\command", "");
        ReadPrefixValue(registry, root,
                        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\H5_Game.exe",
                        "Path");
    }
}
