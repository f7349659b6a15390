#include "actions/ModsAction.h"

#include "actions/FileList.h"
#include "actions/ModsCheck.h"
#include "actions/ModsTexts.h"
#include "actions/ReservedNamesFile.h"
#include "actions/RunTexts.h"
#include "platform/Utf8.h"

namespace {

// A refused name is shown this far, with a mark that it goes on.
constexpr size_t ShownNameBytes = 120;
constexpr size_t InputBlock = 64 * 1024;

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

// Calls judge with the verdict on each file of request, on the names standard input lists for
// "-", in order. Success, or why standard input could not be read.
template <typename TJudge>
TStatus ForEachVerdict(const TModsRequest& request, TRoTChecker& checker, TPlatform& platform,
                       TJudge&& judge) {
    for (const std::string& file : request.Files) {
        if (file != "-") {
            judge(JudgeModFile(checker, file, platform));
            continue;
        }
        TFileListSplitter splitter(request.NullSeparated, platform.LongestPath());
        const TFileListSplitter::TTake take = [&](const TListedName& listed) {
            judge(listed.Problem == TListedName::lpNone
                      ? JudgeModFile(checker, listed.Name, platform)
                      : RefusedName(listed, request.Language));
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

// The verdicts on what a download holds, depth first, each after the one that holds it.
void JudgedInside(const TVerdict& verdict, TLanguage language, TActionOutput& output) {
    for (const TVerdict& inner : verdict.Inside) {
        output.JudgedInside(inner, language);
        JudgedInside(inner, language, output);
    }
}

// Collects the names of the installation at root into checker; false, with the gaps said, when
// some official archive could not give its names.
bool CollectWholeNames(TRoTChecker& checker, const std::string& root, TPlatform& platform,
                       TLanguage language, TActionOutput& output, TCollectedNames& names) {
    names = CollectInstallationNames(checker, root, platform);
    if (names.Gaps.empty()) return true;
    output.NamesIncomplete(names.Gaps, language);
    return false;
}

}  // namespace

TModsResult JudgeMods(const TModsRequest& request, TPlatform& platform, TActionOutput& output) {
    TRoTChecker checker(platform);
    checker.FLanguage = request.Language;
    // Mods come as downloaded: what a .zip holds is judged too.
    checker.FLookInside = true;
    TNamesSource source;
    if (request.FromNamesFile) {
        const std::string error = ReadReservedNames(platform, request.NamesFrom,
                                                    checker.FReservedNames, request.Language);
        if (!error.empty()) {
            output.NamesFileRefused(request.NamesFrom + ": " + error);
            return mrIncomplete;
        }
        source = {true, request.NamesFrom, checker.FReservedNames.Count()};
    } else {
        // Names it could not collect would vouch for mods they do not know.
        TCollectedNames names;
        if (!CollectWholeNames(checker, request.Root.Text(), platform, request.Language, output,
                               names))
            return mrIncomplete;
        source = {false, request.Root.Text(), checker.FReservedNames.Count()};
    }

    output.NamesRead(source);
    bool anyOffending = false;
    bool allJudged = true;
    const TStatus listed = ForEachVerdict(request, checker, platform, [&](const TVerdict& verdict) {
        anyOffending = anyOffending || verdict.Offending;
        allJudged = allJudged && IsJudged(verdict);
        output.Judged(verdict, request.Language);
        JudgedInside(verdict, request.Language, output);
        output.ProcessMessages();
    });
    std::string listError;
    if (!listed.IsOk()) {
        listError = std::string(ModsTexts::StandardInput.In(request.Language)) + ": " +
                    StatusText(listed, platform, request.Language);
        output.ListUnreadable(listError);
    }
    const TModsResult result = anyOffending                     ? mrOffending
                               : allJudged && listError.empty() ? mrClean
                                                                : mrIncomplete;
    output.ModsJudged(result, listError);
    return result;
}

bool WriteReservedNames(const TInstallationRoot& root, TPlatform& platform, TLanguage language,
                        TActionOutput& output) {
    TRoTChecker checker(platform);
    checker.FLanguage = language;
    TCollectedNames names;
    if (!CollectWholeNames(checker, root.Text(), platform, language, output, names)) return false;
    // A file without names would pass every mod.
    if (checker.FReservedNames.Count() == 0) {
        output.Complain(
            EscapeControlCharacters(root.Text() + ": " + ModsTexts::NoNameCollected.In(language)));
        return false;
    }
    WriteReservedNamesText(NamesFileComments(root.Text(), names, platform, language),
                           checker.FReservedNames,
                           [&](const std::string& piece) { output.WriteText(piece); });
    return true;
}
