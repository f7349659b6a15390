/*
 * Puts a shortcut to this program on the desktop in two stages: an empty file first claims the
 * name, then a shell link is saved over it. If the name is already taken, the file there is only
 * read, to tell what it starts. If the link cannot be saved, the claimed file is deleted again.
 * Failures come back as the system's text in the outcome, whether they began as Win32 codes or as
 * COM results.
 */
#include "app/window/DesktopShortcut.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "app/window/ThisProgram.h"
#include "app/window/Win32Handles.h"
#include "app/window/WindowTexts.h"
#include "game/InstallationLayout.h"
#include "platform/Platform.h"
#include "platform/SystemErrorTexts.h"
#include "platform/Win32Text.h"

namespace {

std::string ErrorText(DWORD code, TLanguage language) {
    return SystemErrorText(TStatus(code), TPlatform::Default(), language);
}

// Unwraps a Win32 code from its HRESULT: 0x80070005 has the Win32 facility, so code 5 is looked
// up. A result of another facility, such as 0x80040154, is looked up whole.
std::string FailureText(HRESULT result, TLanguage language) {
    // The system knows its own codes better than the COM wrapper around them.
    return ErrorText(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                                : static_cast<DWORD>(result),
                     language);
}

// A new shell link object, or null.
TComPointer<IShellLinkW> NewLink(HRESULT& result) {
    IShellLinkW* created = nullptr;
    result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&created));
    // On null, result holds the reason, which SaveLink passes on and LinkTarget ignores.
    return TComPointer<IShellLinkW>(SUCCEEDED(result) ? created : nullptr);
}

// What the shortcut at path starts, its program and arguments; empty when it is no shortcut.
std::string LinkTarget(const std::wstring& path) {
    HRESULT result = S_OK;
    const TComPointer<IShellLinkW> link = NewLink(result);
    if (!link) return std::string();
    IPersistFile* persisted = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persisted))))
        return std::string();
    // Takes over the reference QueryInterface added, so each return below releases it.
    const TComPointer<IPersistFile> file(persisted);
    if (FAILED(file->Load(path.c_str(), STGM_READ))) return std::string();
    wchar_t program[MAX_PATH] = {};
    wchar_t arguments[INFOTIPSIZE] = {};
    // GetPath answers S_FALSE, which is no failure code, when the link holds no path; hence the
    // test against S_OK. The raw path may still contain unexpanded environment variables.
    if (link->GetPath(program, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK) return std::string();
    // Unreadable arguments do not spoil the answer: the program alone is returned, without a
    // trailing space.
    if (FAILED(link->GetArguments(arguments, INFOTIPSIZE))) arguments[0] = L'\0';
    std::wstring target = program;
    if (arguments[0] != L'\0') target += std::wstring(L" ") + arguments;
    return Utf8FromWide(target);
}

// The link's fields, saved onto path.
HRESULT SaveLink(const std::wstring& path, const std::string& root, TLanguage language) {
    TPlatform& platform = TPlatform::Default();
    const std::wstring program = ThisProgramPath();
    if (program.empty()) return HRESULT_FROM_WIN32(::GetLastError());
    const std::wstring arguments = SwitchArguments(PlaySwitch, root);
    const std::wstring bin = WideFromUtf8(InstallationFolder(platform, root, BinFolder));
    const std::wstring game = WideFromUtf8(InstallationFile(platform, root, GameExecutable));

    HRESULT result = S_OK;
    const TComPointer<IShellLinkW> link = NewLink(result);
    if (!link) return result;
    const std::wstring description =
        ShownWideFromUtf8(WindowTexts::PlayShortcutDescription.In(language));
    // The braces run all five setters before the loop looks at any result; the first failure in
    // their order is the one returned.
    for (const HRESULT step :
         {link->SetPath(program.c_str()), link->SetArguments(arguments.c_str()),
          link->SetWorkingDirectory(bin.c_str()), link->SetIconLocation(game.c_str(), 0),
          link->SetDescription(description.c_str())}) {
        if (FAILED(step)) return step;
    }
    IPersistFile* persisted = nullptr;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persisted));
    if (FAILED(result)) return result;
    const TComPointer<IPersistFile> file(persisted);
    // Save replaces the empty file that CreatePlayShortcut has already made at path.
    return file->Save(path.c_str(), TRUE);
}

}  // namespace

TShortcutOutcome CreatePlayShortcut(const std::string& root, TLanguage language) {
    // Result starts as srFailed, so the early returns for a missing desktop or a failed save need
    // only fill in Error.
    TShortcutOutcome outcome;
    PWSTR found = nullptr;
    const HRESULT located = ::SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &found);
    // Owned before the result is tested, because the shell's buffer has to be freed even when the
    // call fails.
    const TTaskMemory<wchar_t> desktop(found);
    if (FAILED(located) || !desktop) {
        outcome.Error = FailureText(located, language);
        return outcome;
    }
    std::wstring path = desktop.get();
    // A desktop at a drive's root, such as D:\, already ends in a backslash.
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += WideFromUtf8(WindowTexts::PlayShortcutName.In(language));
    outcome.Path = Utf8FromWide(path);

    // The name is ours once this creates the file; a file that has it already stays untouched.
    {
        // CREATE_NEW tests for the name and takes it in one step, so no other program can slip a
        // file in between.
        const HANDLE reserved = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (reserved == INVALID_HANDLE_VALUE) {
            // Read at once, before another system call can overwrite it.
            const DWORD error = ::GetLastError();
            outcome.Result = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                                 ? TShortcutResult::srExists
                                 : TShortcutResult::srFailed;
            outcome.Error = ErrorText(error, language);
            if (outcome.Result == TShortcutResult::srExists)
                outcome.ExistingTarget = LinkTarget(path);
            return outcome;
        }
        // Closes the handle at the end of this block. It was opened with no sharing, so Save could
        // not open the file while it is still held.
        const TKernelHandle closed(reserved);
    }
    const HRESULT saved = SaveLink(path, root, language);
    if (FAILED(saved)) {
        // Only the empty file made above goes.
        ::DeleteFileW(path.c_str());
        outcome.Error = FailureText(saved, language);
        return outcome;
    }
    outcome.Result = TShortcutResult::srWritten;
    return outcome;
}
