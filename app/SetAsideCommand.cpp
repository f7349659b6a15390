#include "app/SetAsideCommand.h"

#include <cstdio>

#include "app/CheckRun.h"
#include "app/SetAside.h"

namespace {

constexpr int StatusFailed = 2;

// Progress goes with the log; a complaint goes to stderr after what the log holds so far.
class TConsoleSetAsideOutput : public TSetAsideOutput {
  public:
    explicit TConsoleSetAsideOutput(TConsoleFrontEnd& console) : FConsole(console) {}
    void Say(const std::string& line) override { FConsole.Write(line + "\n"); }
    void Complain(const std::string& line) override {
        FConsole.Flush();
        std::fprintf(stderr, "rot-check: %s\n", line.c_str());
    }

  private:
    TConsoleFrontEnd& FConsole;
};

}  // namespace

int RunSetAsideCommand(TConsoleFrontEnd& console, const TCommandLine& line, TPlatform& platform,
                       const std::string& root) {
    TConsoleSetAsideOutput output(console);
    if (line.Restore) {
        const bool allBack = RestoreLastSet(root, platform, line.Language, output);
        console.Write("\n");
        TCheckRun check(console, platform, line.Language);
        check.RunCheck(root);
        return allBack ? 0 : StatusFailed;
    }
    TCheckRun run(console, platform, line.Language);
    run.RunCheck(root);
    const std::vector<TSetAsideFile> plan = PlanSetAside(run.Report(), platform);
    console.Write("\n");
    if (plan.empty()) {
        ShowNothingToSetAside(line.Language, output);
        return console.ExitStatus();
    }
    if (line.DryRun) {
        ShowSetAsidePlan(root, plan, platform, line.Language, output);
        return console.ExitStatus();
    }
    if (!SetAsideFiles(root, plan, platform, line.Language, output)) return StatusFailed;
    console.Write("\n");
    TCheckRun again(console, platform, line.Language);
    again.RunCheck(root);
    return console.ExitStatus();
}
