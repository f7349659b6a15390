// --play: the check before the game starts, and the window that says why it did not.
#include <string>

#include "actions/LaunchGuard.h"
#include "actions/RunTexts.h"
#include "actions/StartFailure.h"
#include "app/window/PlayRemedy.h"
#include "app/window/UMainForm.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "platform/Utf8.h"
#include "platform/Win32Text.h"

using namespace WindowTexts;

namespace {

// A program and why it could not be started, when the reason does not name it.
constexpr TText ProgramAndReason{"%1: %2", "%1: %2"};

}  // namespace

TMainForm::TPlayOutcome TMainForm::Play(const TInstallationRoot& root, int showCommand) {
    if (!Create()) return TPlayOutcome::poNoWindow;
    ::SetWindowTextW(JvDirectoryEdit1, WideFromUtf8(root.Text()).c_str());
    // The log pane takes the lines of this very check, so a failure shows without a second run.
    FQuietRun = true;
    TPlatform& platform = TPlatform::Default();
    TGameStart start;
    RunBusy([&] {
        start = CheckThenStartGame(FRun, root, platform);
        FLogShowsCheck = true;
    });
    FQuietRun = false;
    const TLanguage language = WindowLanguage();
    // The way to the menu item reads as the check's own box does: on the line after it.
    std::string box = PlayRefused.In(language) + std::string(CanSetAside() ? "\n" : "\n\n") +
                      PlayRemedyText(FRun.Report(), CanSetAside(), language);
    if (start.CheckPassed) {
        if (start.Started.IsOk()) return TPlayOutcome::poGameStarted;
        const std::string program =
            EscapeControlCharacters(start.Command.empty() ? root.Text() : start.Command.front());
        const std::string reason = StartFailureReason(start.Started, program, platform, language);
        // Some of the system's texts name the program already.
        box = PlayNotStarted.Filled(language,
                                    {reason.find(program) != std::string::npos
                                         ? reason
                                         : ProgramAndReason.Filled(language, {program, reason})});
    }
    Reveal(showCommand);
    RunBusy([&] { ShowRunBox(box, RunTexts::ClosingCaption.In(language), mbOk | mbIconError); });
    return TPlayOutcome::poShown;
}
