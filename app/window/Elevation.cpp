#include "app/window/Elevation.h"

#include <windows.h>

#include <shellapi.h>

#include "actions/SetAsideWorkflow.h"
#include "app/window/CollectedLines.h"
#include "app/window/LogPaneHint.h"
#include "app/window/ThisProgram.h"
#include "app/window/UMainForm.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "platform/Win32Text.h"

namespace {

constexpr const char* LanguageSwitchText = "--lang";

// The arguments that hand the window's language to another instance: "--lang xx ".
std::wstring LanguageArguments(TLanguage language) {
    return WideFromUtf8(std::string(LanguageSwitchText) +
                        (language == lgEnglish ? " en " : " ru "));
}

}  // namespace

bool RunElevatedAction(const std::wstring& elevatedSwitch, const TInstallationRoot& root) {
    TPlatform& platform = TPlatform::Default();
    const bool setAside = elevatedSwitch == SetAsideElevatedSwitch;
    const std::string caption =
        (setAside ? WindowTexts::SetAsideCaption : WindowTexts::RestoreCaption)
            .In(WindowLanguage());
    // The plan comes from a fresh check under the lock: the window's report may be stale.
    TCollectedLines done(root, {}, {caption, "", "", nullptr, "", 0});
    const TWorkflowOutcome outcome =
        setAside ? RunSetAsideWorkflow(root, platform, WindowLanguage(), false, done)
                 : RunRestoreWorkflow(root, platform, WindowLanguage(), done);
    const bool ok = outcome.Result != TWorkflowResult::wrFailed;
    ShowListDialog(nullptr, done.Result(ok));
    return ok;
}

void TMainForm::RunElevated(const wchar_t* elevatedSwitch, const TInstallationRoot& root) {
    const std::wstring exe = ThisProgramPath();
    if (exe.empty()) return;
    // The elevated instance speaks as this one does, whatever made this one choose.
    const std::wstring parameters =
        LanguageArguments(WindowLanguage()) + SwitchArguments(elevatedSwitch, root.ChosenFrom());
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    execute.hwnd = FHandle;
    execute.lpVerb = L"runas";
    execute.lpFile = exe.c_str();
    execute.lpParameters = parameters.c_str();
    execute.nShow = SW_SHOWNORMAL;
    // Declined at the system's prompt: nothing more to do.
    if (!::ShellExecuteExW(&execute) || execute.hProcess == nullptr) return;
    const TKernelHandle process(execute.hProcess);
    const THintPause pause(FHint, FHintPauses);
    const TControlsDisabled disabled(*this);
    // The window keeps painting while the other instance works; that one shows what it did.
    HANDLE handle = process.get();
    while (::MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1) {
        ProcessMessages();
    }
}
