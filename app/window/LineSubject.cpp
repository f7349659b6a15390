/*
 * Ties a log line to one file or folder of the check's report by looking for each reported path in
 * the line's own text. SubjectOf chooses the lists to search by how the line begins, keeps the
 * longest path found and stores the remedy of that entry beside it. RemedyText later turns the
 * remedy into words. Nothing is kept between calls.
 */
#include "app/window/LineSubject.h"

#include <string_view>

#include "actions/RunTexts.h"
#include "app/window/WindowTexts.h"
#include "platform/Platform.h"
#include "platform/Utf8.h"

using namespace WindowTexts;

namespace {

// An offending verdict is settled by its kind alone; the reason counts only for one that does not
// offend.
TRemedy VerdictRemedy(const TVerdict& verdict) {
    if (verdict.Offending) return verdict.Kind == vkFolder ? rmRemoveFolder : rmSetAside;
    switch (verdict.Reason) {
        case vrNotZip:
        case vrCannotOpen:
        case vrInsideNotJudged:
            return rmDownloadAgain;
        default:
            return rmNone;
    }
}

// Answers for files: SubjectOf picks rmRemoveFolder itself for an offending folder and does not
// ask here.
TRemedy ClosingRemedy(TClosingCode code) {
    switch (code) {
        case ccOffending:
            return rmSetAside;
        case ccDamagedOfficial:
        case ccMissingOfficial:
        case ccNoOfficial:
            return rmRepairGame;
        case ccUnlisted:
            break;
    }
    return rmNone;
}

}  // namespace

TLineSubject SubjectOf(const std::string& line, const TRunReport& report) {
    TLineSubject subject;
    const auto consider = [&](const std::string& path, bool folder, TRemedy remedy) {
        const std::string shown = EscapeControlCharacters(path);
        // Only a strictly longer path replaces the one held, so a tie keeps the first. In a line
        // with "mods/a/b.txt", "mods/a" (6 characters) gives way to the full path (12), whichever
        // is considered first.
        if (shown.empty() || shown.size() <= subject.Path.size()) return;
        if (line.find(shown) == std::string::npos) return;
        subject = {shown, folder, remedy};
    };
    if (line.rfind(RunTexts::OffenderIndent, 0) == 0) {
        for (const TClosingEntry& entry : report.ClosingList) {
            const bool folder =
                entry.Code == ccNoOfficial || entry.Code == ccUnlisted ||
                (!entry.Path.empty() && entry.Path.back() == TPlatform::Default().PathDelimiter());
            consider(
                entry.Path, folder,
                folder && entry.Code == ccOffending ? rmRemoveFolder : ClosingRemedy(entry.Code));
        }
        return subject;
    }
    for (const TVerdict& verdict : report.Verdicts)
        consider(verdict.Path, verdict.Kind == vkFolder, VerdictRemedy(verdict));
    for (const TOfficialArchiveReport& archive : report.OfficialArchives)
        consider(archive.Path, false, archive.State == osRead ? rmNone : rmRepairGame);
    for (const TModFile& file : report.ModFiles) {
        // An unknown Present counts as present, so without damage the file gets no remedy.
        const bool mended = !file.Present.value_or(true) || !file.Damage.empty();
        consider(file.Path, false, mended ? rmReinstallRoT : rmNone);
    }
    return subject;
}

std::string InsideInstallation(const std::string& path, const std::string& root) {
    const std::string base = EscapeControlCharacters(TPlatform::Default().FolderPrefix(root));
    // A path no longer than the base stays whole, so the root itself never becomes an empty text.
    // With a base of 8 characters, a matching path of 12 keeps its last 4.
    if (root.empty() || path.size() <= base.size() ||
        !TPlatform::Default().SamePathText(std::string_view(path).substr(0, base.size()), base))
        return path;
    return path.substr(base.size());
}

std::string RemedyText(TRemedy remedy, TLanguage language) {
    switch (remedy) {
        case rmSetAside:
            return DoSetAside.Filled(language, {SetAsideItem.In(language)});
        case rmRemoveFolder:
            return DoRemoveFolder.In(language);
        case rmRepairGame:
            return DoRepairGame.In(language);
        case rmReinstallRoT:
            return DoReinstallRoT.In(language);
        case rmDownloadAgain:
            return DoDownloadAgain.In(language);
        case rmNone:
            break;
    }
    return std::string();
}
