/*
 * Gathers what the set-aside and restore workflows say into one list of lines, which a dialog can
 * then show as the result. A check runs either through the window's callback or silently in here,
 * and one that follows a heading adds its verdict to the same list.
 */
#include "app/window/CollectedLines.h"

#include "actions/RunTexts.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "platform/Utf8.h"

using namespace WindowTexts;

void TCollectedLines::Say(const std::string& line) {
    if (!line.empty()) Lines.push_back(line);
}

std::string TCollectedLines::ShownPath(const std::string& path) const {
    return EscapeControlCharacters(PathInsideRoot(path, FRoot.Text(), TPlatform::Default()));
}

void TCollectedLines::Heading(const std::string& heading) {
    Lines.push_back(heading);
    FHeading = true;
}

const TRunReport& TCollectedLines::Check(const TInstallationRoot& root) {
    const TRunReport& report = RunCheck(root);
    // A heading is spent by the first check after it; later checks add no verdict until another
    // heading comes.
    if (FHeading) SayVerdict(report);
    FHeading = false;
    return report;
}

bool TCollectedLines::Confirm(const std::string& set, const std::vector<std::string>& lines) {
    // With no dialog to ask through, the answer is yes and the workflow goes ahead.
    if (!FWindow.Ask) return true;
    std::vector<std::string> files;
    for (const std::string& line : lines) files.push_back(EscapeControlCharacters(line));
    const std::string shownSet = ShownPath(set);
    return FWindow.Ask({FAction.Caption, FAction.Question, files,
                        set.empty() || !FAction.FolderLine
                            ? ""
                            : FAction.FolderLine->Filled(WindowLanguage(), {shownSet}),
                        FAction.Button});
}

void TCollectedLines::Moved(bool ok) {
    if (!FWindow.Ask || (!ok && Denied)) return;
    Told = true;
    // Added before Result copies Lines, so the dialog ends with it.
    if (ok && !FAction.Undo.empty()) Lines.push_back(FAction.Undo);
    FWindow.Ask(Result(ok));
}

TListDialogContent TCollectedLines::Result(bool ok) const {
    return {FAction.Caption, (ok ? MoveDone : MoveFailed).In(WindowLanguage()), Lines, "", ""};
}

const TRunReport& TCollectedLines::RunCheck(const TInstallationRoot& root) {
    // FChecks counts only while Show is set. With SilentChecks 1 the first check tests 0 >= 1 and
    // stays silent, the second tests 1 >= 1 and is shown.
    if (FWindow.Show && FChecks++ >= FAction.SilentChecks) return FWindow.Show(root);
    // The report returned below belongs to this run, so the next silent check invalidates a
    // reference to it.
    FSilentRun = std::make_unique<TCheckRun>(FSilent, TPlatform::Default(), WindowLanguage());
    FSilentRun->RunCheck(root);
    return FSilentRun->Report();
}

void TCollectedLines::SayVerdict(const TRunReport& report) {
    // Skips at most one leading space: the comparison adds 1 or 0 to the pointer, and an empty
    // text stays empty.
    auto trimmed = [](const char* text) { return std::string(text + (*text == ' ')); };
    if (report.Success) {
        Lines.push_back(trimmed(RunTexts::FinishedSuccessfully.In(WindowLanguage())));
    } else if (!report.ClosingList.empty()) {
        Lines.push_back(trimmed(RunTexts::FinishedWithErrorsBecauseOf.In(WindowLanguage())));
        for (const TClosingEntry& entry : report.ClosingList) {
            Lines.push_back(RunTexts::OffenderIndent + ShownPath(entry.Path));
        }
    } else {
        Lines.push_back(FWindow.Show
                            ? trimmed(RunTexts::FinishedWithErrorsSeeAbove.In(WindowLanguage()))
                            : RunTexts::ClosingBoxFailure.In(WindowLanguage()));
    }
}
