// What the main window's files share: its controls' identifiers, its own message and the
// sizes more than one of them places by.
#pragma once

#include <windows.h>

#include <string>

// Control identifiers: away from IDOK and IDCANCEL, which dialog keys send.
inline constexpr int EditId = 100;
inline constexpr int BrowseId = 101;
inline constexpr int MemoId = 102;
inline constexpr int ButtonId = 103;
inline constexpr int LabelId = 104;
inline constexpr int StatusBarId = 105;
inline constexpr int SetAsideItemId = 200;
inline constexpr int RestoreItemId = 201;
inline constexpr int ShortcutItemId = 202;

// Posted by the log pane with a line index, so the box opens once the mouse is let go.
inline constexpr UINT WmShowReason = WM_APP + 1;

// Pixels at 96 dots per inch.
inline constexpr int LogFontHeight = 12;  // "Lucida Console", 9 points
// The least room the hint leaves beside it on its monitor.
inline constexpr int HintMargin = 16;

// The window's caption, which the log pane's start-up text repeats.
inline constexpr const char* FormCaption = "RoT Checker";

// A control's text, as the system holds it.
inline std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
