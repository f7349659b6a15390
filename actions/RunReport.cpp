#include "actions/RunReport.h"

#include <algorithm>

#include "actions/RunTexts.h"
#include "game/InstallationLayout.h"

std::string EditionDisplayText(TGameEdition edition, TLanguage language) {
    const char* text = RunTexts::Log(language).Editions[edition];
    return text != nullptr ? text : EditionText(edition);
}

std::string VersionDisplayText(const std::optional<TFileVersion>& version, TLanguage language) {
    if (!version) return RunTexts::Log(language).UnknownVersion;
    return FillText(RunTexts::VersionFormat,
                    {std::to_string(version->Major), std::to_string(version->Minor),
                     std::to_string(version->Release), std::to_string(version->Revision)});
}

std::string EditionReasonText(TGameEdition edition, TLanguage language) {
    const RunTexts::TLogTexts& texts = RunTexts::Log(language);
    const std::string required = EditionDisplayText(RequiredEdition, language);
    if (edition == RequiredEdition) return FillText(texts.EditionPassed, {required});
    return FillText(texts.EditionFailed, {required, EditionDisplayText(edition, language)});
}

std::string VersionReasonText(const TRunReport& report, TLanguage language) {
    const RunTexts::TLogTexts& texts = RunTexts::Log(language);
    const std::string lowest = LowestVersionText();
    const std::string major = RequiredMajorText();
    if (!report.Version) return FillText(texts.VersionUnread, {report.Executable, lowest, major});
    const std::string found = VersionDisplayText(report.Version, language);
    return FillText(VersionMeetsRule(*report.Version) ? texts.VersionPassed : texts.VersionFailed,
                    {found, lowest, major});
}

std::string ModFileReasonText(const TModFile& file, TLanguage language) {
    const RunTexts::TLogTexts& texts = RunTexts::Log(language);
    if (!file.Error.empty()) return FillText(texts.ModFileUnreadable, {file.Error});
    if (!file.Damage.empty()) return FillText(texts.ModFileDamaged, {file.Damage});
    return file.Present.value_or(false) ? texts.ModFilePresent : texts.ModFileMissing;
}

std::string NotGameFolderText(TPlatform& platform, TLanguage language) {
    std::string executable = PathEnding(platform, GameExecutable);
    executable.erase(0, 1);
    return FillText(RunTexts::Log(language).NotGameFolder,
                    {executable, std::string(ProfilesFolder), std::string(DataFolder)});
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
    const auto found = report.ClosingVerdicts.find(entry.Path);
    if (found == report.ClosingVerdicts.end() || found->second >= report.Verdicts.size() ||
        report.Verdicts[found->second].Reason != wanted) {
        return NoOfficialArchiveReasonText(language);
    }
    const TVerdict& verdict = report.Verdicts[found->second];
    return entry.Code == ccUnlisted ? UnlistedFolderReasonText(verdict, language)
                                    : VerdictReasonText(verdict, language);
}

void NoteVerdict(TRunReport& report, const TVerdict& verdict) {
    // Only these put their paths on the closing list.
    if (verdict.Reason == vrReservedEntry || verdict.Reason == vrCannotList)
        report.ClosingVerdicts.emplace(verdict.Path, report.Verdicts.size());
    report.Verdicts.push_back(verdict);
}
