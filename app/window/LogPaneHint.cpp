// The log pane's hint: its making, its text for the line under the pointer, and its place on
// the monitor.
#include <algorithm>

#include "actions/RunTexts.h"
#include "app/window/MainFormLayout.h"
#include "app/window/UMainForm.h"
#include "app/window/WindowLanguage.h"
#include "platform/Win32Text.h"

void TMainForm::AddLogPaneHint() {
    // A tooltip tells where the reasons are without a line in the log or a change of layout.
    // Owned by the window, it goes when the window goes.
    HWND tip =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr, FInstance, nullptr);
    // Without it the window works as before; the hint is a courtesy.
    if (tip == nullptr) return;
    FHint = tip;
    const std::wstring hint = HintText(-1);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = FHandle;
    tool.uId = reinterpret_cast<UINT_PTR>(Memo1);
    // Asked for each time it shows: the line under the pointer may name a file.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Measured in the font it is drawn in: with the system's own, Wine cut its end off.
    ::SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.get()), FALSE);
    // On one line where the monitor has room, wrapped to its width where it has not: Wine
    // draws a wrapped tip a few pixels narrower than it measured it, and loses its last word.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(FHandle, MONITOR_DEFAULTTONEAREST), &monitor);
    const int room = monitor.rcWork.right - monitor.rcWork.left - Scale(HintMargin);
    if (TextSize(hint).cx > room) ::SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, room);
}

std::wstring TMainForm::HintText(int line) const {
    // Wine sizes the tip as if it had no border, which then hides the text's last pixels: two
    // blanks that cannot be trimmed take them.
    const std::string path = LinePath(line);
    return ShownWideFromUtf8(path.empty() ? RunTexts::LogPaneHint.In(WindowLanguage()) : path) +
           L"\u00a0\u00a0";
}

int TMainForm::LineAtPointer() const {
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(Memo1, &at);
    const LRESULT found = ::SendMessageW(Memo1, EM_CHARFROMPOS, 0, MAKELPARAM(at.x, at.y));
    if (found == -1) return -1;
    // The pane gives the line in 16 bits; the first line in view gives the rest.
    const auto first = static_cast<int>(::SendMessageW(Memo1, EM_GETFIRSTVISIBLELINE, 0, 0));
    const int line = first + ((static_cast<int>(HIWORD(found)) - first) & 0xFFFF);
    // Below the last line the pane names the last line; no line is under the pointer there.
    const LRESULT start =
        ::SendMessageW(Memo1, EM_POSFROMCHAR, ::SendMessageW(Memo1, EM_LINEINDEX, line, 0), 0);
    if (start != -1 && at.y >= static_cast<short>(HIWORD(start)) + Scale(LogFontHeight) * 3 / 2)
        return -1;
    return line;
}

void TMainForm::OnHintText(NMTTDISPINFOW& info) {
    FHintLine = LineAtPointer();
    // A tip without text never shows: a menu or a box opened before its timer ran out stays
    // uncovered.
    FHintText = FHintPauses > 0 ? std::wstring() : HintText(FHintLine);
    info.lpszText = FHintText.data();
    info.hinst = nullptr;
}

void TMainForm::OnLogPaneMouseMove() {
    // The tip follows the pointer from line to line, naming each line's file.
    if (FHint == nullptr || !::IsWindowVisible(FHint)) return;
    if (LineAtPointer() != FHintLine) ::SendMessageW(FHint, TTM_UPDATE, 0, 0);
}

void TMainForm::OnHintShow() {
    // Placed by the pointer, the hint may reach past the screen's edge: moved back whole onto
    // the pointer's monitor.
    RECT tip{};
    ::GetWindowRect(FHint, &tip);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromRect(&tip, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const int left =
        std::max<int>(area.left, std::min<int>(tip.left, area.right - (tip.right - tip.left)));
    const int top =
        std::max<int>(area.top, std::min<int>(tip.top, area.bottom - (tip.bottom - tip.top)));
    ::SetWindowPos(FHint, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
