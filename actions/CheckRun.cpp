#include "actions/CheckRun.h"

#include <cstdio>
#include <memory>

#include "actions/RunTexts.h"
#include "checker/URoTChecker.h"
#include "game/InstallationLayout.h"
#include "platform/RuntimeErrors.h"
#include "platform/Utf8.h"
#include "probe/FileVersion.h"
#include "probe/UHoMM5Locate.h"

namespace {

// A failed gate or a missing file. Its text is never shown: the run's handler writes its own.
class ERunFailure : public EBaseException {
  public:
    ERunFailure() : EBaseException(RunTexts::RunFailed.English) {}
    const char* ClassName() const override { return "ERunFailure"; }
};

}  // namespace

TCheckRun::TCheckRun(TActionOutput& frontEnd, TPlatform& platform, TLanguage language)
    : FFrontEnd(frontEnd), FPlatform(platform), FLanguage(language) {}

void TCheckRun::Button1Click(const TInstallationRoot& root) {
    FFrontEnd.SetControlsEnabled(false);
    struct TEnableAgain {
        TActionOutput& FrontEnd;
        ~TEnableAgain() { FrontEnd.SetControlsEnabled(true); }
    } enableAgain{FFrontEnd};
    RunCheck(root);
}

void TCheckRun::RunCheck(const TInstallationRoot& root) {
    FReport = TRunReport{};
    FReport.Root = root;
    FCheckerLines = lkStep;
    const TGameEdition edition = DetectEdition(root.Text(), FPlatform);
    FReport.Edition = edition;
    bool failed = true;
    FFrontEnd.ClearLog();
    auto checker = std::make_unique<TRoTChecker>(FPlatform);
    checker->FLanguage = FLanguage;
    checker->FOnLog = [this](const std::string& line) { AddLogLine(line); };
    checker->FOnVerdict = [this](const TVerdict& verdict) { NoteVerdict(verdict); };
    checker->FOnOfficialArchive = [this](const TOfficialArchiveReport& archive) {
        NoteOfficialArchive(archive);
    };

    try {
        CheckGates(root.Text(), edition);
        Append("");
        CheckModFiles(root.Text());
        Append("");
        failed = !ConformancePass(*checker, root.Text());
    } catch (...) {
        // Every failure of the checks ends here, whatever raised it; its own text is not shown.
        if (FReport.Stop == rsNone) FReport.Stop = rsError;
        Append("");
        Append("");
        Append(RunTexts::FinishedWithErrorsSeeAbove.In(FLanguage), lkEnd);
    }
    checker.reset();

    FReport.Success = !failed;
    FFrontEnd.ShowClosingBox(
        (failed ? RunTexts::ClosingBoxFailure : RunTexts::ClosingBoxSuccess).In(FLanguage),
        RunTexts::ClosingCaption.In(FLanguage),
        failed ? mbOk | mbIconError : mbOk | mbIconInformation);
}

void TCheckRun::CheckGates(const std::string& root, TGameEdition edition) {
    // The gate's reason says whether the folder is the game's at all.
    if (edition != RequiredEdition) TellNotGameFolder(root);
    Append(FillText(RunTexts::LineFormat, {RunTexts::EditionLabel.In(FLanguage),
                                           EditionDisplayText(edition, FLanguage)}));
    Explain([&] { return EditionReasonText(FReport, FLanguage); });
    if (edition != RequiredEdition) {
        FReport.Stop = rsEditionGate;
        if (FReport.NotGameFolder) Append(NotGameFolderText(FReport, FPlatform, FLanguage));
        throw ERunFailure();
    }
    // The executable is not read for another edition.
    TFileVersion version;
    FReport.Executable = InstallationFile(FPlatform, root, GameExecutable);
    if (ReadFixedFileVersion(FReport.Executable, version, FPlatform)) FReport.Version = version;
    Append(FillText(RunTexts::LineFormat, {RunTexts::VersionLabel.In(FLanguage),
                                           VersionDisplayText(FReport.Version, FLanguage)}));
    Explain([&] { return VersionReasonText(FReport, FLanguage); });
    if (!VersionMeetsRule(version)) {
        FReport.Stop = rsVersionGate;
        throw ERunFailure();
    }
}

void TCheckRun::TellNotGameFolder(const std::string& root) {
    // Without any of them the player most likely picked the wrong folder: say so, not only why
    // the gate failed.
    // An empty root names no folder, so nothing relative to the current one is looked at.
    if (root.empty()) {
        FReport.NotGameFolder = true;
        return;
    }
    // A folder that cannot be read is there all the same.
    const TResult<TFileAttributes> attributes = FPlatform.FileAttributes(root);
    if (attributes.IsOk() ? !attributes->IsDirectory() : attributes.Status().IsNotFound()) {
        FReport.NotGameFolder = true;
        FReport.FolderMissing = true;
        return;
    }
    FReport.NotGameFolder =
        !FPlatform.FileExists(InstallationFile(FPlatform, root, GameExecutable)) &&
        !FPlatform.DirectoryExists(InstallationFolder(FPlatform, root, ProfilesFolder)) &&
        !FPlatform.DirectoryExists(InstallationFolder(FPlatform, root, DataFolder));
}

void TCheckRun::CheckModFiles(const std::string& root) {
    for (const TInstallationFile& file : ModFilePaths) {
        FReport.ModFiles.push_back({InstallationFile(FPlatform, root, file), std::nullopt, "", ""});
    }
    for (size_t index = 0; index < FReport.ModFiles.size(); ++index) {
        TModFile& file = FReport.ModFiles[index];
        // Written before the test, so the last line before a failure names the missing file.
        Append(RunTexts::Checking.In(FLanguage) + EscapeControlCharacters(file.Path), lkModFile,
               index);
        const TResult<TFileAttributes> attributes = FPlatform.FileAttributes(file.Path);
        file.Present = !file.Path.empty() && attributes.IsOk() && !attributes->IsDirectory();
        // A folder that cannot be entered hides the file; that is no proof it is missing.
        if (!attributes.IsOk() && !attributes.Status().IsNotFound()) {
            file.Error = StatusText(attributes.Status(), FPlatform, FLanguage);
        }
        // The scan passes over these two files, so a cut or empty copy would go unseen: RoT
        // would not load while the check passed.
        if (*file.Present) {
            const TOfficialArchiveReport read = ReadArchiveWhole(file.Path, FPlatform, FLanguage);
            if (read.State == osMissing) file.Present = false;
            if (read.State == osUnreadable) {
                file.Damage = read.Error;
                file.DamageFault = read.Fault;
            }
        }
        Explain([&] { return ModFileReasonText(file, FLanguage); });
        if (!*file.Present || !file.Damage.empty()) {
            FReport.Stop = rsModFiles;
            throw ERunFailure();
        }
    }
}

void TCheckRun::AddLogLine(const std::string& line) {
    // The checker's lines carry names from the disk and from archives. Each names what is
    // handed over next.
    const TLineKind kind = line.empty() ? lkStep : FCheckerLines;
    Append(EscapeControlCharacters(line), kind,
           kind == lkOfficialArchive ? FReport.OfficialArchives.size() : FReport.Verdicts.size());
    FFrontEnd.ProcessMessages();
}

void TCheckRun::NoteVerdict(const TVerdict& verdict) {
    FReport.Verdicts.push_back(verdict);
    Explain([&] { return VerdictReasonText(verdict, FLanguage); });
}

void TCheckRun::NoteOfficialArchive(const TOfficialArchiveReport& archive) {
    FReport.OfficialArchives.push_back(archive);
    Explain([&] { return OfficialArchiveText(archive, FLanguage); });
}

bool TCheckRun::ConformancePass(TRoTChecker& checker, const std::string& root) {
    // The folders hang off the root as it stands, as the executable's path does.
    FCheckerLines = lkOfficialArchive;
    checker.CollectReservedNames(InstallationFolder(FPlatform, root, DataFolder));
    FCheckerLines = lkVerdict;
    for (std::string_view folder : ScannedFolders) {
        checker.ScanFolder(InstallationFolder(FPlatform, root, folder));
    }
    FCheckerLines = lkStep;
    Append("");
    Append("");
    FReport.ClosingList = std::move(checker.FClosingList);
    if (!FReport.ClosingList.empty()) {
        Append(RunTexts::FinishedWithErrorsBecauseOf.In(FLanguage), lkEnd);
        for (size_t index = 0; index < FReport.ClosingList.size(); ++index) {
            const TClosingEntry& entry = FReport.ClosingList[index];
            Append(RunTexts::OffenderIndent + EscapeControlCharacters(entry.Path) +
                       ClosingNoteText(entry.Code, FLanguage),
                   lkClosingEntry, index);
            Explain([&] { return ClosingReasonText(FReport, entry, FLanguage); });
        }
        return false;
    }
    Append(RunTexts::FinishedSuccessfully.In(FLanguage), lkEnd);
    NoteUnreadArchives();
    return true;
}

void TCheckRun::NoteUnreadArchives() {
    // The success vouches only for what was read; the game may fail on the rest too.
    size_t count = 0;
    std::string paths;
    for (const TVerdict& verdict : FReport.Verdicts) {
        if (!IsUnreadArchive(verdict)) continue;
        ++count;
        if (!paths.empty()) paths += "; ";
        paths += verdict.Path;
    }
    if (count == 0) return;
    Append(FillText(RunTexts::UnreadArchives.In(FLanguage), {std::to_string(count)}));
    Explain([&] { return FillText(RunTexts::UnreadArchivesNamed.In(FLanguage), {paths}); });
}
