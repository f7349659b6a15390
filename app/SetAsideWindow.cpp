// The window's set-aside and restore: the menu's two actions over the shared workflow, the
// question and the result in the list dialog, and the elevated instance that repeats one.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/RemedyTexts.h"
#include "actions/RunTexts.h"
#include "actions/SetAsidePlan.h"
#include "actions/SetAsideWorkflow.h"
#include "app/ListDialog.h"
#include "app/UMainForm.h"
#include "app/WindowTexts.h"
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

// The set-aside workflow as the window runs it: the question and the result in the list
// dialog, what the writer says kept for the result, and a check shown in the log unless it only
// plans the moves.
class TCollectedLines : public TSetAsideFrontEnd {
  public:
    // The action's texts, and how its checks show.
    struct TAction {
        std::string Caption;
        std::string Question;
        std::string Button;
        const TText* FolderLine = nullptr;  // %1 the set
        std::string Undo;                   // how to undo what moved, when it can be
        // The check that plans a set-aside stays out of the log, which shows the last check
        // already.
        int SilentChecks = 0;
    };

    // window: empty for an instance without a window.
    TCollectedLines(std::string root, TWorkflowWindow window, TAction action)
        : FRoot(std::move(root)), FWindow(std::move(window)), FAction(action) {}

    void AppendLine(const std::string& line) override { Say(line); }
    void Say(const std::string& line) override {
        if (line.empty()) return;
        Lines.push_back(line);
        const TLanguage language = WindowLanguage();
        FHeading = line == RemedyTexts::CheckAfterSetAside.In(language) ||
                   line == RemedyTexts::CheckAfterRestore.In(language);
    }
    void Complain(const std::string& line) override { Lines.push_back(line); }
    void AccessDenied() override { Denied = true; }
    const TRunReport& Check(const std::string& root) override {
        const TRunReport& report = RunCheck(root);
        // A heading in the result is followed by what the check found, wherever it is shown.
        if (FHeading) SayVerdict(report);
        FHeading = false;
        return report;
    }
    bool Confirm(const std::string& set, const std::vector<std::string>& lines) override {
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
    void SayHowToUndo(const std::string&) override {}
    // What moved is told before the check that follows, unless an administrator may still do
    // it: that offer comes with the result at the end.
    void Moved(bool ok) override {
        if (!FWindow.Ask || (!ok && Denied)) return;
        Told = true;
        if (ok && !FAction.Undo.empty()) Lines.push_back(FAction.Undo);
        FWindow.Ask(Result(ok));
    }
    // The result as the dialog shows it.
    TListDialogContent Result(bool ok) const {
        return {FAction.Caption, (ok ? MoveDone : MoveFailed).In(WindowLanguage()),
                InsideRoot(Lines, FRoot, TPlatform::Default()), "", ""};
    }

    std::vector<std::string> Lines;
    bool Denied = false;
    bool Told = false;

  private:
    const TRunReport& RunCheck(const std::string& root) {
        if (FWindow.Show && FChecks++ >= FAction.SilentChecks) return FWindow.Show(root);
        FSilentRun = std::make_unique<TCheckRun>(FSilent, TPlatform::Default(), WindowLanguage());
        FSilentRun->RunCheck(root);
        return FSilentRun->Report();
    }
    // The check's closing lines, without the log they close when no log is shown.
    void SayVerdict(const TRunReport& report) {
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

    std::string FRoot;
    TWorkflowWindow FWindow;
    TAction FAction;
    bool FHeading = false;
    int FChecks = 0;
    TSilentOutput FSilent;
    std::unique_ptr<TCheckRun> FSilentRun;
};

bool RunElevatedAction(const std::wstring& elevatedSwitch, const std::string& root) {
    TPlatform& platform = TPlatform::Default();
    const bool setAside = elevatedSwitch == SetAsideElevatedSwitch;
    const std::string caption = (setAside ? SetAsideCaption : RestoreCaption).In(WindowLanguage());
    // The plan comes from a fresh check under the lock: the window's report may be stale.
    TCollectedLines done(root, {}, {caption, "", "", nullptr, "", 0});
    const TWorkflowOutcome outcome =
        setAside ? RunSetAsideWorkflow(root, platform, WindowLanguage(), false, done)
                 : RunRestoreWorkflow(root, platform, WindowLanguage(), done);
    const bool ok = outcome.Result != TWorkflowResult::wrFailed;
    ShowListDialog(nullptr, done.Result(ok));
    return ok;
}

bool TMainForm::CanSetAside() const {
    return !FRunning && FLogShowsCheck && !FRun.Report().Success &&
           !PlanSetAside(FRun.Report(), TPlatform::Default()).empty();
}

bool TMainForm::CanRestore() const {
    return !FRunning && HasSetAside(FolderRoot(), TPlatform::Default());
}

void TMainForm::SetAsideClick() {
    if (!CanSetAside()) return;
    RunBusy([&] {
        const std::string root = FRun.Report().Root;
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
        const std::string root = FolderRoot();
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
    return {[this](const std::string& root) -> const TRunReport& {
                CheckAgain(root);
                return FRun.Report();
            },
            [this](const TListDialogContent& content) { return Ask(content); }};
}

void TMainForm::FinishMove(const TCollectedLines& done, const TWorkflowOutcome& outcome,
                           const wchar_t* elevatedSwitch, const std::string& root) {
    if (outcome.Result == TWorkflowResult::wrCancelled || done.Told) return;
    const bool ok = outcome.Result != TWorkflowResult::wrFailed;
    TListDialogContent result = done.Result(ok);
    // Windows may let an administrator do what it refused: offered in the result itself.
    if (!ok && done.Denied) {
        result.Question += std::string(" ") + ElevateQuestion.In(WindowLanguage());
        result.ActionButton = ElevateButton.In(WindowLanguage());
    }
    if (Ask(result) && !result.ActionButton.empty()) {
        RunElevated(elevatedSwitch, root);
        CheckAgain(root);
    }
}
