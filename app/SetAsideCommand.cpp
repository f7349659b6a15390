#include "app/SetAsideCommand.h"

#include <cstdio>

#include "app/CheckRun.h"
#include "app/SetAsideWorkflow.h"
#include "platform/Utf8.h"

namespace {

constexpr int StatusFailed = 2;

// A root as the shell takes it back: in double quotes on Windows, in single quotes elsewhere.
std::string Quoted(const std::string& root, TPlatform& platform) {
    if (platform.IsWindows()) return "\"" + root + "\"";
    std::string quoted = "'";
    for (char c : root) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Progress goes with the log; a complaint goes to stderr after what the log holds so far. The
// command line asks nothing: the option was the answer.
class TConsoleSetAside : public TSetAsideFrontEnd {
  public:
    TConsoleSetAside(TConsoleFrontEnd& console, TPlatform& platform, TLanguage language)
        : FConsole(console), FPlatform(platform), FLanguage(language) {}
    void Say(const std::string& line) override { FConsole.Write(line + "\n"); }
    void Complain(const std::string& line) override {
        FConsole.Flush();
        std::fprintf(stderr, "rot-check: %s\n", line.c_str());
    }
    const TRunReport& Check(const std::string& root) override {
        FRun = std::make_unique<TCheckRun>(FConsole, FPlatform, FLanguage);
        FRun->RunCheck(root);
        return FRun->Report();
    }
    bool Confirm(const std::string&, const std::vector<std::string>&) override { return true; }
    void SayHowToUndo(const std::string& root) override {
        FConsole.Write("\n" + std::string(WorkflowTexts(FLanguage).UndoCommand) +
                       EscapeControlCharacters(Quoted(root, FPlatform)) + "\n");
    }

  private:
    TConsoleFrontEnd& FConsole;
    TPlatform& FPlatform;
    TLanguage FLanguage;
    std::unique_ptr<TCheckRun> FRun;
};

}  // namespace

int RunSetAsideCommand(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform,
                       const std::string& root) {
    TConsoleSetAside frontEnd(console, platform, line.Language);
    const TWorkflowOutcome outcome =
        line.Restore ? RunRestoreWorkflow(root, platform, line.Language, frontEnd)
                     : RunSetAsideWorkflow(root, platform, line.Language, line.DryRun, frontEnd);
    if (outcome.Result == TWorkflowResult::wrFailed) return StatusFailed;
    // A restore succeeds when every file went back, whatever the check then finds.
    if (line.Restore) return 0;
    return outcome.CheckPassed ? 0 : 1;
}
