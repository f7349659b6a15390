#include "app/ModsCommands.h"

#include <cstdio>

#include "app/CliTexts.h"
#include "app/FileList.h"
#include "app/JsonReport.h"
#include "app/ModsCheck.h"
#include "app/ReservedNamesFile.h"
#include "platform/Utf8.h"

namespace {

constexpr int StatusOffending = 1;
constexpr int StatusNotJudged = 2;
// A refused name is shown this far, with a mark that it goes on.
constexpr size_t ShownNameBytes = 120;
constexpr size_t InputBlock = 64 * 1024;

// The program's own complaint on stderr, a name or argument in it escaped.
void Complain(const std::string& text) {
    std::fprintf(stderr, "rot-check: %s\n", EscapeControlCharacters(text).c_str());
}

// Each gap in the names, as the closing list of the check would show it, on stderr.
void SayGaps(const TCollectedNames& names, TLanguage language) {
    for (const TClosingEntry& gap : names.Gaps) {
        Complain(gap.Path + ClosingNoteText(gap.Code, language));
    }
}

// The verdict on a listed name that names no file.
TVerdict RefusedName(const TListedName& listed, TLanguage language) {
    TVerdict verdict;
    verdict.Kind = vkArchive;
    verdict.Path = listed.Name.substr(0, ShownNameBytes);
    if (listed.Name.size() > ShownNameBytes) verdict.Path += "…";
    verdict.Reason = vrBadName;
    verdict.Error = listed.Problem == TListedName::lpTooLong ? NameTooLongText(language)
                                                             : NameHoldsNulText(language);
    return verdict;
}

// Calls judge with the verdict on each file of the command line, on the names standard input
// lists for "-", in order. Success, or why standard input could not be read.
template <typename TJudge>
TStatus ForEachVerdict(const TCommandLine& line, TRoTChecker& checker, TPlatform& platform,
                       TJudge&& judge) {
    for (const std::string& file : line.Files) {
        if (file != "-") {
            judge(JudgeModFile(checker, file, platform));
            continue;
        }
        TFileListSplitter splitter(line.NullSeparated, platform.LongestPath());
        const TFileListSplitter::TTake take = [&](const TListedName& listed) {
            judge(listed.Problem == TListedName::lpNone
                      ? JudgeModFile(checker, listed.Name, platform)
                      : RefusedName(listed, line.Language));
        };
        std::string block(InputBlock, '\0');
        for (;;) {
            const TResult<size_t> read = platform.ReadStandardInput(block.data(), block.size());
            if (!read.IsOk()) return read.Status();
            if (read.Value() == 0) break;
            splitter.Feed(std::string_view(block.data(), read.Value()), take);
        }
        splitter.Finish(take);
    }
    return TStatus();
}

}  // namespace

int RunReservedNames(TConsoleFrontEnd& console, const TCommandLine& line, const std::string& root,
                     TPlatform& platform) {
    TRoTChecker checker(platform);
    checker.FLanguage = line.Language;
    const TCollectedNames names = CollectInstallationNames(checker, root, platform);
    if (!names.Gaps.empty()) {
        SayGaps(names, line.Language);
        return StatusNotJudged;
    }
    // A file without names would pass every mod.
    if (checker.FReservedNames.Count() == 0) {
        Complain(root + ": " + CliTexts(line.Language).NoNameCollected);
        return StatusNotJudged;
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
            ReadReservedNames(platform, line.NamesFrom, checker.FReservedNames, line.Language);
        if (!error.empty()) {
            Complain(line.NamesFrom + ": " + error);
            if (line.Json) console.Write(JsonErrorReport("names", line.NamesFrom + ": " + error));
            return StatusNotJudged;
        }
        source = {true, line.NamesFrom, checker.FReservedNames.Count()};
    } else {
        const TCollectedNames names = CollectInstallationNames(checker, root, platform);
        if (!names.Gaps.empty()) {
            // Names it could not collect would vouch for mods they do not know.
            SayGaps(names, line.Language);
            if (line.Json) console.Write(JsonErrorReport("names", "damaged installation"));
            return StatusNotJudged;
        }
        source = {false, root, checker.FReservedNames.Count()};
    }

    if (line.Json) console.Write(JsonModsHead(source));
    bool anyOffending = false;
    bool allJudged = true;
    bool first = true;
    const TStatus listed = ForEachVerdict(line, checker, platform, [&](const TVerdict& verdict) {
        anyOffending = anyOffending || verdict.Offending;
        allJudged = allJudged && IsJudged(verdict);
        if (line.Json) {
            console.Write(JsonModsFile(verdict, line.Language, first));
        } else {
            console.AppendLine(EscapeControlCharacters(JudgedLine(verdict)));
            console.ExplainLine(EscapeControlCharacters(VerdictReasonText(verdict, line.Language)));
        }
        first = false;
    });
    std::string listError;
    if (!listed.IsOk()) {
        listError = std::string(CliTexts(line.Language).StandardInput) + ": " +
                    StatusText(listed, platform, line.Language);
        console.Flush();
        Complain(listError);
    }
    const TModsResult result = anyOffending                     ? mrOffending
                               : allJudged && listError.empty() ? mrClean
                                                                : mrIncomplete;
    if (line.Json) console.Write(JsonModsTail(result, listError));
    return result == mrOffending ? StatusOffending : result == mrClean ? 0 : StatusNotJudged;
}
