// RoT.Checker.exe: the window that checks a Heroes of Might and Magic V installation; ends with
// exit code 0 when the window is closed (ExitStatusOf decides every code). Its command line is
// empty, except when the window starts itself elevated for one action on an installation
// (--set-aside-elevated ROOT or
// --restore-elevated ROOT), and in a shortcut that starts the game only when the check passes:
// --play [FOLDER], exit code 0 once the game is started. Any of these may add --lang ru|en, the
// window's language instead of the system's; another value is refused with exit code 2.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <string>
#include <vector>

#include "app/ExitStatus.h"
#include "app/window/Elevation.h"
#include "app/window/ThisProgram.h"
#include "app/window/UMainForm.h"
#include "app/window/Win32Handles.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "game/InstallationRoot.h"
#include "platform/Win32Text.h"
#include "probe/UHoMM5Locate.h"

namespace {

std::vector<std::wstring> CommandLineArguments() {
    int count = 0;
    const TLocalMemory<LPWSTR> arguments(::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!arguments) return {};
    return std::vector<std::wstring>(arguments.get(), arguments.get() + count);
}

// Takes --lang VALUE or --lang=VALUE out of arguments and sets the window's language by it.
// False, with the value in bad, when the value is not one the window speaks.
bool TakeLanguage(std::vector<std::wstring>& arguments, std::string& bad) {
    const std::wstring name = L"--lang";
    for (size_t i = 1; i < arguments.size(); ++i) {
        std::wstring value;
        size_t taken = 1;
        if (arguments[i] == name) {
            if (i + 1 < arguments.size()) value = arguments[i + 1];
            taken = i + 1 < arguments.size() ? 2 : 1;
        } else if (arguments[i].rfind(name + L"=", 0) == 0) {
            value = arguments[i].substr(name.size() + 1);
        } else {
            continue;
        }
        TLanguage language = lgRussian;
        if (!ParseWindowLanguage(Utf8FromWide(value), language)) {
            bad = Utf8FromWide(value);
            return false;
        }
        SetWindowLanguage(language);
        arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                        arguments.begin() + static_cast<std::ptrdiff_t>(i + taken));
        return true;
    }
    return true;
}

// Says that value is no language the window speaks, in both, since neither was chosen.
void ShowBadLanguage(const std::string& value) {
    const std::string text = WindowTexts::BadLanguage.Filled(lgRussian, {value}) + "\n" +
                             WindowTexts::BadLanguage.Filled(lgEnglish, {value});
    ::MessageBoxW(nullptr, ShownWideFromUtf8(text).c_str(), L"RoT Checker", MB_OK | MB_ICONERROR);
}

// The elevated action the command line asks for, and its installation; empty when none.
std::wstring ElevatedAction(const std::vector<std::wstring>& arguments, std::wstring& root) {
    if (arguments.size() != 3) return L"";
    const std::wstring& action = arguments[1];
    if (action != SetAsideElevatedSwitch && action != RestoreElevatedSwitch) return L"";
    root = arguments[2];
    return action;
}

// The root an elevated action is about: the window handed over the text its root was chosen
// from, which comes back as the same root.
TInstallationRoot ElevatedRoot(const std::wstring& text) {
    return ChooseInstallationRoot(Utf8FromWide(text), TPlatform::Default(), WindowLanguage()).Root;
}

// Whether the command line is --play [FOLDER], and the root it names: FOLDER's, or else the one
// the window would pre-fill.
bool PlayRoot(const std::vector<std::wstring>& arguments, TInstallationRoot& root) {
    if (arguments.size() < 2 || arguments.size() > 3 || arguments[1] != PlaySwitch) return false;
    const std::string folder =
        arguments.size() == 3 ? Utf8FromWide(arguments[2]) : LocateInstallation();
    root = ChooseInstallationRoot(folder, TPlatform::Default(), WindowLanguage()).Root;
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    // The shell's folder dialog wants OLE on the window's thread.
    const TOleScope ole;
    try {
        std::vector<std::wstring> arguments = CommandLineArguments();
        std::string badLanguage;
        if (!TakeLanguage(arguments, badLanguage)) {
            ShowBadLanguage(EscapeControlCharacters(badLanguage));
            return ExitCodeOf(TWindowOutcome::wiBadLanguage);
        }
        std::wstring elevatedRoot;
        const std::wstring action = ElevatedAction(arguments, elevatedRoot);
        if (!action.empty()) {
            return ExitCodeOf(RunElevatedAction(action, ElevatedRoot(elevatedRoot))
                                  ? TWindowOutcome::wiElevatedDone
                                  : TWindowOutcome::wiElevatedFailed);
        }
        TMainForm mainForm(instance);
        TInstallationRoot playRoot;
        if (PlayRoot(arguments, playRoot)) {
            const TMainForm::TPlayOutcome outcome = mainForm.Play(playRoot, showCommand);
            if (outcome == TMainForm::TPlayOutcome::poGameStarted)
                return ExitCodeOf(TWindowOutcome::wiGameStarted);
            if (outcome == TMainForm::TPlayOutcome::poNoWindow)
                return ExitCodeOf(TWindowOutcome::wiNotShown);
        } else if (!mainForm.Show(showCommand)) {
            return ExitCodeOf(TWindowOutcome::wiNotShown);
        }
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) mainForm.Dispatch(message);
        return ExitCodeOf(TWindowOutcome::wiClosed);
    } catch (const std::exception& failure) {
        // Only exhausted resources get here; the window's own procedure shows what a run drops.
        ShowFailureBox(nullptr, failure);
        return ExitCodeOf(TInternalError{});
    }
}
