// Setting archives aside and bringing them back as a player asks for it, the same on the
// command line and in the window: the lock taken before the check that plans the moves and
// held through the check after them, the plan confirmed by the front end, the moves made by the
// writer.
#pragma once

#include <string>
#include <vector>

#include "actions/ActionOutput.h"
#include "actions/RunReport.h"
#include "game/InstallationRoot.h"
#include "writer/SetAside.h"

// What the workflow needs from the front end that runs it.
class TSetAsideFrontEnd : public TActionOutput {
  public:
    // Runs a check of root, shown as the front end shows checks, and gives its report.
    virtual const TRunReport& Check(const TInstallationRoot& root) = 0;
    // Whether the player wants plan moved into set (or, for a restore, lines brought back).
    bool Confirm(const std::string& set, const std::vector<std::string>& lines) override = 0;
    // Heads the check that follows the moves: a blank line and the heading by default.
    virtual void Heading(const std::string& heading) {
        Say("");
        Say(heading);
    }
    // Says how to undo a set-aside that moved files.
    virtual void SayHowToUndo(const TInstallationRoot& root) = 0;
    // Comes right after the moves, before the check that follows them: ok when every file
    // moved.
    virtual void Moved(bool ok) { (void)ok; }
};

enum class TWorkflowResult {
    wrDone,       // every file moved, the check after them shown
    wrNothing,    // nothing to move: the check's own result stands
    wrCancelled,  // the player said no
    wrFailed,     // something was not moved, or the lock could not be had: said
};

struct TWorkflowOutcome {
    TWorkflowResult Result = TWorkflowResult::wrNothing;
    bool CheckPassed = false;  // the last check shown
};

// The set-aside: with dryRun, only what would move is said and nothing is written.
TWorkflowOutcome RunSetAsideWorkflow(const TInstallationRoot& root, TPlatform& platform,
                                     TLanguage language, bool dryRun, TSetAsideFrontEnd& frontEnd);
// The restore of the latest set, then a check. With no set, that is said and nothing else.
TWorkflowOutcome RunRestoreWorkflow(const TInstallationRoot& root, TPlatform& platform,
                                    TLanguage language, TSetAsideFrontEnd& frontEnd);

// A file of plan as a path relative to root, for lists a player reads.
std::string RelativeToRoot(const TSetAsideFile& file, TPlatform& platform);
