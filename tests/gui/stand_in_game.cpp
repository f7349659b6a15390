// stand-in-game: put in an installation as bin\H5_Game.exe, so that a test sees the game start.
// Writes "game-started.txt" into its working folder, holding that folder (UTF-8), and ends. The
// file appears whole or not at all: it is written under another name first.
#include <windows.h>

#include <string>

#include "platform/Win32Text.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::wstring folder(::GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    const std::string text = Utf8FromWide(folder);
    const HANDLE file = ::CreateFileW(L"game-started.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const bool wrote =
        ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    ::CloseHandle(file);
    if (!wrote) return 1;
    return ::MoveFileExW(L"game-started.tmp", L"game-started.txt", MOVEFILE_REPLACE_EXISTING) ? 0
                                                                                              : 1;
}
