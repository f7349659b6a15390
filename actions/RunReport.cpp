#include "actions/RunReport.h"

#include <algorithm>

#include "actions/RemedyTexts.h"
#include "actions/RunTexts.h"
#include "actions/ShellQuote.h"
#include "game/InstallationLayout.h"
#include "platform/Utf8.h"

std::string EditionDisplayText(TGameEdition edition, TLanguage language) {
    return EditionText(edition, language);
}

std::string VersionDisplayText(const std::optional<TFileVersion>& version, TLanguage language) {
    if (!version) return RunTexts::UnknownVersion.In(language);
    return VersionNumberText(*version);
}

std::string EditionReasonText(const TRunReport& report, TLanguage language) {
    if (report.Edition != RequiredEdition) {
        if (report.Root.Text().empty()) return RunTexts::NoFolderReason.In(language);
        if (report.FolderMissing) return RunTexts::FolderMissingReason.In(language);
        if (report.NotGameFolder)
            return RunTexts::NotGameFolderReason.Filled(
                language, {std::string(ProfilesFolder), std::string(DataFolder)});
    }
    const TGameEdition edition = report.Edition;
    const std::string required = EditionDisplayText(RequiredEdition, language);
    if (edition == RequiredEdition)
        return FillText(RunTexts::EditionPassed.In(language), {required});
    return FillText(RunTexts::EditionFailed.In(language),
                    {required, EditionDisplayText(edition, language)});
}

std::string VersionReasonText(const TRunReport& report, TLanguage language) {
    const std::string lowest = LowestVersionText();
    const std::string major = RequiredMajorText();
    if (!report.Version)
        return FillText(RunTexts::VersionUnread.In(language), {report.Executable, lowest, major});
    const std::string found = VersionDisplayText(report.Version, language);
    return FillText(VersionMeetsRule(*report.Version) ? RunTexts::VersionPassed.In(language)
                                                      : RunTexts::VersionFailed.In(language),
                    {found, lowest, major});
}

std::string ModFileReasonText(const TModFile& file, TLanguage language) {
    if (!file.Error.empty())
        return FillText(RunTexts::ModFileUnreadable.In(language), {file.Error});
    if (!file.Damage.empty())
        return FillText(RunTexts::ModFileDamaged.In(language),
                        {ReadErrorText(file.Damage, file.DamageFault, language)});
    return file.Present.value_or(false) ? RunTexts::ModFilePresent.In(language)
                                        : RunTexts::ModFileMissing.In(language);
}

std::string NotGameFolderText(const TRunReport& report, TPlatform& platform, TLanguage language) {
    if (report.FolderMissing)
        return RunTexts::FolderMissing.Filled(language,
                                              {EscapeControlCharacters(report.Root.Text())});
    std::string executable = PathEnding(platform, GameExecutable);
    executable.erase(0, 1);
    return RunTexts::NotGameFolder.Filled(
        language, {executable, std::string(ProfilesFolder), std::string(DataFolder)});
}

std::string FailedCheckHint(const TRunReport& report, TPlatform& platform, TLanguage language) {
    const bool offending =
        std::any_of(report.ClosingList.begin(), report.ClosingList.end(),
                    [](const TClosingEntry& entry) { return entry.Code == ccOffending; });
    if (!offending) return RunTexts::ExplainHint.In(language);
    return RemedyTexts::ExplainOrSetAsideHint.Filled(
        language, {EscapeControlCharacters(ShellQuoted(report.Root.Text(), platform))});
}

std::string ClosingReasonText(const TRunReport& report, const TClosingEntry& entry,
                              TLanguage language) {
    if (entry.Code == ccNoOfficial) return NoOfficialArchiveReasonText(language);
    if (entry.Code == ccMissingOfficial) return MissingOfficialReasonText(language);
    if (entry.Code == ccDamagedOfficial) {
        for (const TOfficialArchiveReport& archive : report.OfficialArchives) {
            if (archive.State == osUnreadable && archive.Path == entry.Path) {
                return UnreadableOfficialReasonText(archive, language);
            }
        }
    }
    const TVerdictReason wanted = entry.Code == ccUnlisted ? vrCannotList : vrReservedEntry;
    if (entry.Verdict >= report.Verdicts.size() ||
        report.Verdicts[entry.Verdict].Reason != wanted) {
        return NoOfficialArchiveReasonText(language);
    }
    const TVerdict& verdict = report.Verdicts[entry.Verdict];
    return entry.Code == ccUnlisted ? UnlistedFolderReasonText(verdict, language)
                                    : VerdictReasonText(verdict, language);
}

std::string PathInsideRoot(const std::string& path, const std::string& root, TPlatform& platform) {
    if (root.empty()) return path;
    const std::string base = platform.FolderPrefix(root);
    if (path.size() <= base.size() ||
        !platform.SamePathText(std::string_view(path).substr(0, base.size()), base))
        return path;
    return path.substr(base.size());
}
