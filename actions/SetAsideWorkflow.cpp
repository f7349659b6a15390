#include "actions/SetAsideWorkflow.h"

#include <utility>

#include "actions/RemedyTexts.h"
#include "actions/SetAsidePlan.h"

namespace {

// Holds what a preview says, for the front end only when the preview stops the run; its paths
// are shown as that front end shows them.
class THeldOutput : public TSetAsideOutput {
  public:
    explicit THeldOutput(const TSetAsideOutput& shownBy) : FShownBy(shownBy) {}
    std::string ShownPath(const std::string& path) const override {
        return FShownBy.ShownPath(path);
    }
    void Say(const std::string& line) override { FLines.push_back({false, line}); }
    void Complain(const std::string& line) override { FLines.push_back({true, line}); }
    void AccessDenied() override { FDenied = true; }
    void PassOn(TSetAsideOutput& output) const {
        for (const auto& [complaint, line] : FLines) {
            complaint ? output.Complain(line) : output.Say(line);
        }
        if (FDenied) output.AccessDenied();
    }

  private:
    const TSetAsideOutput& FShownBy;
    std::vector<std::pair<bool, std::string>> FLines;
    bool FDenied = false;
};

}  // namespace

std::string RelativeToRoot(const TSetAsideFile& file, TPlatform& platform) {
    return file.Folder + platform.PathDelimiter() + file.Name;
}

TWorkflowOutcome RunSetAsideWorkflow(const TInstallationRoot& root, TPlatform& platform,
                                     TLanguage language, bool dryRun, TSetAsideFrontEnd& frontEnd) {
    TWorkflowOutcome outcome;
    // A dry run writes nothing, not even the lock.
    std::unique_ptr<TSetAsideLock> lock;
    if (!dryRun) {
        lock = TSetAsideLock::Take(root, platform, language, frontEnd);
        if (!lock) {
            outcome.Result = TWorkflowResult::wrFailed;
            return outcome;
        }
    }
    const TRunReport& report = frontEnd.Check(root);
    outcome.CheckPassed = report.Success;
    frontEnd.Say("");
    if (report.Stop != rsNone) {
        frontEnd.Say(RemedyTexts::StoppedAtGates.In(language));
        return outcome;
    }
    const std::vector<TSetAsideFile> plan = PlanSetAside(report, platform);
    if (plan.empty()) {
        ShowNothingToSetAside(language, frontEnd);
        return outcome;
    }
    const std::string set = dryRun ? NextSetFolder(root, platform) : lock->NewSet();
    if (dryRun) {
        ShowSetAsidePlan(set, plan, platform, language, frontEnd);
        return outcome;
    }
    std::vector<std::string> lines;
    for (const TSetAsideFile& file : plan) lines.push_back(RelativeToRoot(file, platform));
    if (!frontEnd.Confirm(set, lines)) {
        outcome.Result = TWorkflowResult::wrCancelled;
        return outcome;
    }
    const bool moved = SetAsideFiles(*lock, plan, platform, language, frontEnd);
    outcome.Result = moved ? TWorkflowResult::wrDone : TWorkflowResult::wrFailed;
    frontEnd.Moved(moved);
    // Nothing moved, nothing changed: the check stands as shown.
    if (!platform.EntryStatus(set).IsOk()) return outcome;
    frontEnd.Heading(RemedyTexts::CheckAfterSetAside.In(language));
    outcome.CheckPassed = frontEnd.Check(root).Success;
    frontEnd.SayHowToUndo(root);
    return outcome;
}

TWorkflowOutcome RunRestoreWorkflow(const TInstallationRoot& root, TPlatform& platform,
                                    TLanguage language, TSetAsideFrontEnd& frontEnd) {
    TWorkflowOutcome outcome;
    outcome.Result = TWorkflowResult::wrFailed;
    // Nothing is written, not even the lock, when there is no store.
    if (platform.EntryStatus(SetAsideStore(root, platform)).Status().IsNotFound()) {
        ShowNothingToRestore(root, platform, language, frontEnd);
        return outcome;
    }
    // A store left with nothing but its lock goes when the lock is let go.
    std::unique_ptr<TSetAsideLock> lock = TSetAsideLock::Take(root, platform, language, frontEnd);
    if (!lock) return outcome;
    TRestorePreview preview;
    THeldOutput held(frontEnd);
    if (!PreviewRestore(root, platform, language, held, preview)) {
        held.PassOn(frontEnd);
        return outcome;
    }
    if (!frontEnd.Confirm(preview.Set, preview.Files)) {
        outcome.Result = TWorkflowResult::wrCancelled;
        return outcome;
    }
    const bool back = RestoreLastSet(*lock, platform, language, frontEnd);
    outcome.Result = back ? TWorkflowResult::wrDone : TWorkflowResult::wrFailed;
    frontEnd.Moved(back);
    frontEnd.Heading(RemedyTexts::CheckAfterRestore.In(language));
    outcome.CheckPassed = frontEnd.Check(root).Success;
    return outcome;
}
