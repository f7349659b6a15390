// Steam's key-value files: any bytes give entries or nothing, and the library list agrees with
// the parse it is made from.
#include "fuzz/FuzzTarget.h"
#include "probe/VdfFile.h"

std::vector<std::string> FuzzSeeds() {
    return {
        "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/player/.local/share/Steam\"\n"
        "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228280\"\t\t\"1234\"\n\t\t}\n\t}\n"
        "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n\t}\n}\n",
        "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n\t\"1\"\t\t\"D:\\\\Steam\"\n}"
        "\n",
        "// comment\n\"a\" { \"b\" \"c\" [$WIN32] }\n",
        "\"a\" { \"b\" { \"c\" {",
    };
}

void FuzzOne(std::string_view data) {
    const bool parsed = ParseVdf(data).has_value();
    const std::optional<std::vector<std::string>> folders = SteamLibraryFolders(data);
    FuzzCheck(parsed || !folders, "libraries listed from text that does not parse");
}
