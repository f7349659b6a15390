// RoT.Checker.exe: the window that checks a Heroes of Might and Magic V installation; ends with
// exit code 0 when the window is closed. Its command line is empty, except when the window starts
// itself elevated for one action on an installation: --set-aside-elevated ROOT or
// --restore-elevated ROOT.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <exception>
#include <memory>
#include <string>

#include "app/UMainForm.h"
#include "platform/Win32Text.h"

namespace {

// The shell's folder dialog wants OLE on the window's thread.
class TOleScope {
  public:
    TOleScope() : FInitialized(SUCCEEDED(::OleInitialize(nullptr))) {}
    TOleScope(const TOleScope&) = delete;
    TOleScope& operator=(const TOleScope&) = delete;
    ~TOleScope() {
        if (FInitialized) ::OleUninitialize();
    }

  private:
    bool FInitialized;
};

struct TArgumentsDeleter {
    void operator()(LPWSTR* arguments) const { ::LocalFree(arguments); }
};

// The elevated action the command line asks for, and its installation; empty when none.
std::wstring ElevatedAction(std::wstring& root) {
    int count = 0;
    const std::unique_ptr<LPWSTR, TArgumentsDeleter> arguments(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!arguments || count != 3) return L"";
    const std::wstring action = arguments.get()[1];
    if (action != SetAsideElevatedSwitch && action != RestoreElevatedSwitch) return L"";
    root = arguments.get()[2];
    return action;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    const TOleScope ole;
    try {
        std::wstring root;
        const std::wstring action = ElevatedAction(root);
        if (!action.empty()) return RunElevatedAction(action, Utf8FromWide(root));
        TMainForm mainForm(instance);
        if (!mainForm.Show(showCommand)) return 1;
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) mainForm.Dispatch(message);
        return 0;
    } catch (const std::exception& failure) {
        // Only exhausted resources get here; the window's own procedure shows what a run drops.
        ShowFailureBox(nullptr, failure);
        return 1;
    }
}
