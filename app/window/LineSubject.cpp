#include "app/window/LineSubject.h"

#include "app/window/WindowTexts.h"
#include "platform/Platform.h"

using namespace WindowTexts;

namespace {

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

TLineSubject SubjectOf(TLineKind kind, size_t index, const TRunReport& report) {
    TLineSubject subject;
    switch (kind) {
        case lkModFile:
            if (index < report.ModFiles.size()) {
                const TModFile& file = report.ModFiles[index];
                const bool mended = !file.Present.value_or(true) || !file.Damage.empty();
                subject = {file.Path, false, mended ? rmReinstallRoT : rmNone};
            }
            break;
        case lkOfficialArchive:
            if (index < report.OfficialArchives.size()) {
                const TOfficialArchiveReport& archive = report.OfficialArchives[index];
                subject = {archive.Path, false, archive.State == osRead ? rmNone : rmRepairGame};
            }
            break;
        case lkVerdict:
            if (index < report.Verdicts.size()) {
                const TVerdict& verdict = report.Verdicts[index];
                subject = {verdict.Path, verdict.Kind == vkFolder, VerdictRemedy(verdict)};
            }
            break;
        case lkClosingEntry:
            if (index < report.ClosingList.size()) {
                const TClosingEntry& entry = report.ClosingList[index];
                const bool folder = entry.Code == ccNoOfficial || entry.Code == ccUnlisted ||
                                    (!entry.Path.empty() &&
                                     entry.Path.back() == TPlatform::Default().PathDelimiter());
                subject = {entry.Path, folder,
                           folder && entry.Code == ccOffending ? rmRemoveFolder
                                                               : ClosingRemedy(entry.Code)};
            }
            break;
        case lkStep:
        case lkEnd:
            break;
    }
    return subject;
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
