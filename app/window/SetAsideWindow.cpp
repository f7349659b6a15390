// The window's set-aside and restore: the menu's two actions over the shared workflow, with the
// question and the result in the list dialog.
#include <string>

#include "actions/SetAsidePlan.h"
#include "actions/SetAsideWorkflow.h"
#include "app/window/CollectedLines.h"
#include "app/window/ThisProgram.h"
#include "app/window/UMainForm.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"

using namespace WindowTexts;

bool TMainForm::CanSetAside() const {
    // The flags are tested first, so the plan is made only from a failed check the log shows, and
    // not during a run.
    return !FRunning && FLogShowsCheck && !FRun.Report().Success &&
           !PlanSetAside(FRun.Report(), TPlatform::Default()).empty();
}

bool TMainForm::CanRestore() const {
    // Asks about the folder now in the edit, so no earlier check is needed.
    return !FRunning && HasSetAside(FolderRoot(), TPlatform::Default());
}

void TMainForm::SetAsideClick() {
    if (!CanSetAside()) return;
    RunBusy([&] {
        // The root is the checked one, not the edit's, which may have changed since; it is a copy
        // because a repeated check renews the report.
        const TInstallationRoot root = FRun.Report().Root;
        const TLanguage language = WindowLanguage();
        const std::string restoreItem = RestoreItem.In(language);
        TCollectedLines done(
            root, Window(),
            {SetAsideCaption.In(language), SetAsideQuestion.Filled(language, {restoreItem}),
             SetAsideButton.In(language), &SetAsideFolderLine,
             UndoSetAside.Filled(language, {restoreItem}), 1});
        const TWorkflowOutcome outcome =
            RunSetAsideWorkflow(root, TPlatform::Default(), WindowLanguage(), false, done);
        FinishMove(done, outcome, SetAsideElevatedSwitch, root);
    });
}

void TMainForm::RestoreClick() {
    if (!CanRestore()) return;
    RunBusy([&] {
        const TInstallationRoot root = FolderRoot();
        const TLanguage language = WindowLanguage();
        TCollectedLines done(root, Window(),
                             {RestoreCaption.In(language), RestoreQuestion.In(language),
                              RestoreButton.In(language), &RestoreFolderLine, "", 0});
        const TWorkflowOutcome outcome =
            RunRestoreWorkflow(root, TPlatform::Default(), WindowLanguage(), done);
        FinishMove(done, outcome, RestoreElevatedSwitch, root);
    });
}

TWorkflowWindow TMainForm::Window() {
    // Both callbacks hold this form, so they must not outlive it. The first hands out FRun's own
    // report by reference, which the next check may change.
    return {[this](const TInstallationRoot& root) -> const TRunReport& {
                CheckAgain(root);
                return FRun.Report();
            },
            [this](const TListDialogContent& content) { return Ask(content); }};
}

void TMainForm::FinishMove(const TCollectedLines& done, const TWorkflowOutcome& outcome,
                           const wchar_t* elevatedSwitch, const TInstallationRoot& root) {
    // Nothing is left to tell after a cancelled question or once done.Told is set.
    if (outcome.Result == TWorkflowResult::wrCancelled || done.Told) return;
    // With cancelling ruled out above, whatever is not wrFailed counts as success.
    const bool ok = outcome.Result != TWorkflowResult::wrFailed;
    TListDialogContent result = done.Result(ok);
    // Windows may let an administrator do what it refused: offered in the result itself.
    if (!ok && done.Denied) {
        // Added to the failure's text, so one box both reports it and asks; a refusal noted during
        // a successful move offers nothing.
        result.Question += std::string(" ") + ElevateQuestion.In(WindowLanguage());
        result.ActionButton = ElevateButton.In(WindowLanguage());
    }
    // Agreement counts only when the box had an action button; closing a plain result must not
    // start the elevated instance.
    if (Ask(result) && !result.ActionButton.empty()) {
        RunElevated(elevatedSwitch, root);
        // The elevated instance changes the folder outside this process, so the log and the report
        // are stale until the check is repeated, whether or not it succeeded.
        CheckAgain(root);
    }
}
