#include "app/console/SetAsideCommand.h"

#include "actions/CheckRun.h"
#include "actions/RemedyTexts.h"
#include "actions/SetAsideWorkflow.h"
#include "actions/ShellQuote.h"
#include "platform/Utf8.h"

namespace {

// Progress goes with the log; a complaint goes to stderr after what the log holds so far. The
// command line asks nothing: the option was the answer.
class TConsoleSetAside : public TSetAsideFrontEnd {
  public:
    TConsoleSetAside(TConsoleFrontEnd& console, TPlatform& platform, TLanguage language)
        : FConsole(console), FPlatform(platform), FLanguage(language) {}
    void AppendLine(const std::string& line) override { FConsole.AppendLine(line); }
    void Say(const std::string& line) override { FConsole.Say(line); }
    void Complain(const std::string& line) override { FConsole.Complain(line); }
    const TRunReport& Check(const TInstallationRoot& root) override {
        FRun = std::make_unique<TCheckRun>(FConsole, FPlatform, FLanguage);
        FRun->RunCheck(root);
        return FRun->Report();
    }
    bool Confirm(const std::string&, const std::vector<std::string>&) override { return true; }
    void SayHowToUndo(const TInstallationRoot& root) override {
        // Appended piece by piece: GCC 12 warns falsely on "literal" + a temporary string.
        std::string text = "\n";
        text += RemedyTexts::UndoCommand.In(FLanguage);
        text += EscapeControlCharacters(ShellQuoted(root.Text(), FPlatform));
        FConsole.Write(text + "\n");
    }

  private:
    TConsoleFrontEnd& FConsole;
    TPlatform& FPlatform;
    TLanguage FLanguage;
    std::unique_ptr<TCheckRun> FRun;
};

}  // namespace

TWorkflowOutcome RunSetAsideCommand(TConsoleFrontEnd& console, const TCommandLine& line,
                                    TPlatform& platform, const TInstallationRoot& root) {
    TConsoleSetAside frontEnd(console, platform, line.Language);
    return line.Action == TConsoleAction::Restore
               ? RunRestoreWorkflow(root, platform, line.Language, frontEnd)
               : RunSetAsideWorkflow(root, platform, line.Language, line.DryRun, frontEnd);
}
