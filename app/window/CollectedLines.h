// The set-aside workflow as the window runs it: the question and the result in the list dialog,
// what the writer says kept for the result with each path under the root shown without it, so
// that a line stays short enough to read its names, and a check shown in the log unless it only
// plans the moves.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/CheckRun.h"
#include "actions/SetAsideWorkflow.h"
#include "app/window/ListDialog.h"

// How the set-aside workflow shows a check of a root and asks, in a window.
struct TWorkflowWindow {
    std::function<const TRunReport&(const TInstallationRoot&)> Show;
    std::function<bool(const TListDialogContent&)> Ask;
};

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
    TCollectedLines(TInstallationRoot root, TWorkflowWindow window, TAction action)
        : FRoot(std::move(root)), FWindow(std::move(window)), FAction(action) {}

    void AppendLine(const std::string& line) override { Say(line); }
    void Say(const std::string& line) override;
    void Complain(const std::string& line) override { Lines.push_back(line); }
    void AccessDenied() override { Denied = true; }
    std::string ShownPath(const std::string& path) const override;
    // A heading in the result is followed by what the check found, wherever it is shown.
    void Heading(const std::string& heading) override;
    const TRunReport& Check(const TInstallationRoot& root) override;
    bool Confirm(const std::string& set, const std::vector<std::string>& lines) override;
    void SayHowToUndo(const TInstallationRoot&) override {}
    // What moved is told before the check that follows, unless an administrator may still do
    // it: that offer comes with the result at the end.
    void Moved(bool ok) override;
    // The result as the dialog shows it.
    TListDialogContent Result(bool ok) const;

    std::vector<std::string> Lines;
    bool Denied = false;
    bool Told = false;

  private:
    const TRunReport& RunCheck(const TInstallationRoot& root);
    // The check's closing lines, without the log they close when no log is shown.
    void SayVerdict(const TRunReport& report);

    TInstallationRoot FRoot;
    TWorkflowWindow FWindow;
    TAction FAction;
    bool FHeading = false;
    int FChecks = 0;
    TSilentOutput FSilent;
    std::unique_ptr<TCheckRun> FSilentRun;
};
