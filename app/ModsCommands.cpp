#include "app/ModsCommands.h"

#include <cstdio>
#include <iostream>

#include "app/JsonReport.h"
#include "app/ModsCheck.h"
#include "app/ReservedNamesFile.h"
#include "platform/Utf8.h"

namespace {

constexpr int StatusUsage = 2;

// Each gap in the names, as the closing list of the check would show it, on stderr.
void SayGaps(const TCollectedNames& names, TLanguage language) {
    for (const TClosingEntry& gap : names.Gaps) {
        std::fprintf(stderr, "rot-check: %s%s\n", EscapeControlCharacters(gap.Path).c_str(),
                     ClosingNoteText(gap.Code, language).c_str());
    }
}

// Calls judge with each file of the command line, standard input's lines for "-", in order.
template <typename TJudge>
void ForEachFile(const std::vector<std::string>& files, TJudge&& judge) {
    for (const std::string& file : files) {
        if (file != "-") {
            judge(file);
            continue;
        }
        std::string name;
        while (std::getline(std::cin, name)) {
            if (!name.empty() && name.back() == '\r') name.pop_back();
            if (!name.empty()) judge(name);
        }
    }
}

}  // namespace

int RunReservedNames(TConsoleFrontEnd& console, const TCommandLine& line, const std::string& root,
                     TPlatform& platform) {
    TRoTChecker checker(platform);
    checker.FLanguage = line.Language;
    const TCollectedNames names = CollectInstallationNames(checker, root, platform);
    if (!names.Gaps.empty()) {
        SayGaps(names, line.Language);
        return 1;
    }
    console.Write(
        ReservedNamesText(NamesFileComments(root, names, platform), checker.FReservedNames));
    return 0;
}

int RunMods(TConsoleFrontEnd& console, const TCommandLine& line, const std::string& root,
            TPlatform& platform) {
    TRoTChecker checker(platform);
    checker.FLanguage = line.Language;
    TNamesSource source;
    if (root.empty()) {
        const std::string error =
            ReadReservedNames(platform, line.NamesFrom, checker.FReservedNames);
        if (!error.empty()) {
            std::fprintf(stderr, "rot-check: %s: %s\n", line.NamesFrom.c_str(), error.c_str());
            if (line.Json) console.Write(JsonErrorReport("names", line.NamesFrom + ": " + error));
            return StatusUsage;
        }
        source = {true, line.NamesFrom, checker.FReservedNames.Count()};
    } else {
        const TCollectedNames names = CollectInstallationNames(checker, root, platform);
        if (!names.Gaps.empty()) {
            // Names it could not collect would vouch for mods they do not know.
            SayGaps(names, line.Language);
            if (line.Json) console.Write(JsonErrorReport("names", "damaged installation"));
            return StatusUsage;
        }
        source = {false, root, checker.FReservedNames.Count()};
    }

    if (line.Json) console.Write(JsonModsHead(source));
    bool anyOffending = false;
    bool first = true;
    ForEachFile(line.Files, [&](const std::string& file) {
        const TVerdict verdict = JudgeModFile(checker, file, platform);
        anyOffending = anyOffending || verdict.Offending;
        if (line.Json) {
            console.Write(JsonModsFile(verdict, line.Language, first));
        } else {
            console.AppendLine(EscapeControlCharacters(VerdictLine(verdict)));
            console.ExplainLine(EscapeControlCharacters(VerdictReasonText(verdict, line.Language)));
        }
        first = false;
    });
    if (line.Json) console.Write(JsonModsTail(anyOffending));
    return anyOffending ? 1 : 0;
}
