// The names file: whatever a file holds is read without harm, and every set of names, however
// odd its bytes, is written so that reading it back gives the same set.
#include "actions/ReservedNamesFile.h"
#include "fuzz/FuzzTarget.h"

std::vector<std::string> FuzzSeeds() {
    return {
        "# rot-check reserved names 1\n# Reserved names of the game in C:\\\\Games\n"
        "gamemechanics\ntext\n\\x23x\n\\x20lead\\x20\na\\nb\n",
        "\xEF\xBB\xBF"
        "ui\r\ntext/\r  sounds\\ \t\n#comment\n",
        "# rot-check reserved names 7\nui\n",
        JoinParts({"#x", "a\nb", "c\rd", " blank ", "\x9b", "end\\", "tab\t"}),
        "",
    };
}

void FuzzOne(std::string_view data) {
    TReservedNameSet read;
    const TNamesFileProblem problem = ParseReservedNames(data, read);
    FuzzCheck(problem != nfRead || read.Count() > 0, "a file read without a name");
    FuzzCheck(problem != nfNoName || read.Count() == 0, "names in a file said to hold none");

    // Every part of the input as a name: written and read back, the set is the same.
    TReservedNameSet names;
    for (std::string_view part : SplitParts(data, 64)) {
        if (!part.empty()) names.Add(part);
    }
    if (names.Count() == 0) return;
    const std::string text = ReservedNamesText({std::string(data.substr(0, 40))}, names);
    TReservedNameSet back;
    FuzzCheck(ParseReservedNames(text, back) == nfRead, "a written file is not read");
    FuzzCheck(back.Names() == names.Names(), "a written name reads back as another");
}
