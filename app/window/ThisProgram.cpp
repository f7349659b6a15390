#include "app/window/ThisProgram.h"

#include "platform/Win32Text.h"

namespace {

// The program's name as the system shows it: the executable's file name without extension.
std::wstring ApplicationTitle() {
    std::wstring path = ThisProgramPath();
    path.erase(0, path.find_last_of(L"\\/") + 1);
    const size_t dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos) path.erase(dot);
    return path;
}

}  // namespace

std::wstring ThisProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring SwitchArguments(const wchar_t* programSwitch, const std::string& root) {
    std::wstring folder = WideFromUtf8(root);
    // A backslash before the closing quote would escape it.
    if (!folder.empty() && folder.back() == L'\\') folder += L'\\';
    return std::wstring(programSwitch) + L" \"" + folder + L"\"";
}

void ShowFailureBox(HWND owner, const std::exception& failure) {
    std::string text = failure.what();
    // The default handling ends a message with a full stop unless it ends with punctuation.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    ::MessageBoxW(owner, ShownWideFromUtf8(text).c_str(), ApplicationTitle().c_str(),
                  MB_OK | MB_ICONERROR);
}
