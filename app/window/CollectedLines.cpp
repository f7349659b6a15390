#include "app/window/CollectedLines.h"

#include "actions/RemedyTexts.h"
#include "actions/RunTexts.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "platform/Utf8.h"

namespace {

using namespace WindowTexts;

// shown, a text with paths as shown, each path under root without root, as the files are
// listed: a line stays short enough to read its names.
std::string InsideRoot(std::string shown, const std::string& root, TPlatform& platform) {
    const std::string base = EscapeControlCharacters(platform.FolderPrefix(root));
    if (root.empty()) return shown;
    for (size_t at = 0; (at = shown.find(base, at)) != std::string::npos;)
        shown.erase(at, base.size());
    return shown;
}

std::vector<std::string> InsideRoot(const std::vector<std::string>& lines, const std::string& root,
                                    TPlatform& platform) {
    std::vector<std::string> shown;
    for (const std::string& line : lines) shown.push_back(InsideRoot(line, root, platform));
    return shown;
}

}  // namespace

void TCollectedLines::Say(const std::string& line) {
    if (line.empty()) return;
    Lines.push_back(line);
    const TLanguage language = WindowLanguage();
    FHeading = line == RemedyTexts::CheckAfterSetAside.In(language) ||
               line == RemedyTexts::CheckAfterRestore.In(language);
}

const TRunReport& TCollectedLines::Check(const std::string& root) {
    const TRunReport& report = RunCheck(root);
    // A heading in the result is followed by what the check found, wherever it is shown.
    if (FHeading) SayVerdict(report);
    FHeading = false;
    return report;
}

bool TCollectedLines::Confirm(const std::string& set, const std::vector<std::string>& lines) {
    if (!FWindow.Ask) return true;
    TPlatform& platform = TPlatform::Default();
    std::vector<std::string> files;
    for (const std::string& line : lines) files.push_back(EscapeControlCharacters(line));
    const std::string shownSet = InsideRoot(EscapeControlCharacters(set), FRoot, platform);
    return FWindow.Ask({FAction.Caption, FAction.Question, files,
                        set.empty() || !FAction.FolderLine
                            ? ""
                            : FAction.FolderLine->Filled(WindowLanguage(), {shownSet}),
                        FAction.Button});
}

void TCollectedLines::Moved(bool ok) {
    if (!FWindow.Ask || (!ok && Denied)) return;
    Told = true;
    if (ok && !FAction.Undo.empty()) Lines.push_back(FAction.Undo);
    FWindow.Ask(Result(ok));
}

TListDialogContent TCollectedLines::Result(bool ok) const {
    return {FAction.Caption, (ok ? MoveDone : MoveFailed).In(WindowLanguage()),
            InsideRoot(Lines, FRoot, TPlatform::Default()), "", ""};
}

const TRunReport& TCollectedLines::RunCheck(const std::string& root) {
    if (FWindow.Show && FChecks++ >= FAction.SilentChecks) return FWindow.Show(root);
    FSilentRun = std::make_unique<TCheckRun>(FSilent, TPlatform::Default(), WindowLanguage());
    FSilentRun->RunCheck(root);
    return FSilentRun->Report();
}

void TCollectedLines::SayVerdict(const TRunReport& report) {
    auto trimmed = [](const char* text) { return std::string(text + (*text == ' ')); };
    if (report.Success) {
        Lines.push_back(trimmed(RunTexts::FinishedSuccessfully.In(WindowLanguage())));
    } else if (!report.ClosingList.empty()) {
        Lines.push_back(trimmed(RunTexts::FinishedWithErrorsBecauseOf.In(WindowLanguage())));
        for (const TClosingEntry& entry : report.ClosingList) {
            Lines.push_back(RunTexts::OffenderIndent + EscapeControlCharacters(entry.Path));
        }
    } else {
        Lines.push_back(FWindow.Show
                            ? trimmed(RunTexts::FinishedWithErrorsSeeAbove.In(WindowLanguage()))
                            : RunTexts::ClosingBoxFailure.In(WindowLanguage()));
    }
}
