// The log pane: the run's lines as they arrive, the reason and the file of each, and the reason
// box that a double-click or Enter on a line opens.
#include <algorithm>
#include <string>

#include "actions/Version.h"
#include "app/window/LineSubject.h"
#include "app/window/LogPaneHint.h"
#include "app/window/MainFormLayout.h"
#include "app/window/UMainForm.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "platform/Utf8.h"
#include "platform/Win32Text.h"

using namespace WindowTexts;

namespace {

constexpr const char* StartupTitle = "Version :  " ROT_VERSION_TEXT;

}  // namespace

bool TMainForm::PrepareLogPane() {
    // The whole log of a large installation must fit; the default stops at 32,767 characters.
    ::SendMessageW(Memo1, EM_SETLIMITTEXT, 0, 0);
    if (!::SetWindowSubclass(Memo1, &TMainForm::LogPaneProc, 0, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    AddLogPaneHint();
    std::string startup = std::string(FormCaption) + "\r\n" + StartupTitle + "\r\n";
    for (const TText& line : StartupLines)
        startup += "\r\n" + std::string(line.In(WindowLanguage()));
    ::SetWindowTextW(Memo1, ShownWideFromUtf8(startup).c_str());
    return true;
}

LRESULT CALLBACK TMainForm::LogPaneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR form) {
    // The line of the caret, or of the selection's start: after a double-click, the word hit.
    const auto caretLine = [&] { return ::SendMessageW(pane, EM_LINEFROMCHAR, WPARAM(-1), 0); };
    const HWND owner = reinterpret_cast<TMainForm*>(form)->FHandle;
    switch (message) {
        case WM_LBUTTONDBLCLK:
            // The first click put the caret on the line; the edit's own double-click would
            // select a word as well.
            ::PostMessageW(owner, WmShowReason, static_cast<WPARAM>(caretLine()), 0);
            return 0;
        case WM_MOUSEMOVE:
            reinterpret_cast<TMainForm*>(form)->OnLogPaneMouseMove();
            break;
        case WM_KEYDOWN:
            if (wParam != VK_RETURN) break;
            ::PostMessageW(owner, WmShowReason, static_cast<WPARAM>(caretLine()), 0);
            return 0;
        case WM_CHAR:
            if (wParam == '\r') return 0;
            break;
        case WM_CONTEXTMENU:
            // The window's menu replaces the edit control's own.
            return ::SendMessageW(owner, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane), lParam);
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(pane, &TMainForm::LogPaneProc, 0);
            break;
        default:
            break;
    }
    return ::DefSubclassProc(pane, message, wParam, lParam);
}

void TMainForm::ClearLog() {
    ::SetWindowTextW(Memo1, L"");
    FLog = Memo1;
    FEntries.clear();
}

void TMainForm::LogLine(const TLogLine& line) {
    AppendLine(line.Text);
    if (FLog == nullptr || FEntries.empty()) return;
    FEntries.back().Kind = line.Kind;
    FEntries.back().Subject = line.Subject;
}

void TMainForm::AppendLine(const std::string& line) {
    if (FLog == nullptr) return;
    // Appended at the end, never by setting the whole text, so a long run stays linear.
    std::wstring text = !FEntries.empty() ? L"\r\n" : L"";
    text += ShownWideFromUtf8(line);
    FEntries.push_back({line, std::nullopt, lkStep, 0, std::string()});
    const LRESULT end = ::SendMessageW(FLog, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(FLog, EM_SETSEL, static_cast<WPARAM>(end), end);
    ::SendMessageW(FLog, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMainForm::ExplainLine(const std::string& reason) {
    if (FLog != nullptr && !FEntries.empty()) FEntries.back().Reason = reason;
}

void TMainForm::ShowLogEnd() {
    // Appending leaves the pane scrolled to the end of the last line, and the marks that open
    // each line out of view: the left edge is shown, with the last line.
    const LRESULT lines = ::SendMessageW(Memo1, EM_GETLINECOUNT, 0, 0);
    const LRESULT start = ::SendMessageW(Memo1, EM_LINEINDEX, std::max<LRESULT>(lines - 1, 0), 0);
    ::SendMessageW(Memo1, EM_SETSEL, static_cast<WPARAM>(start), start);
    ::SendMessageW(Memo1, EM_SCROLLCARET, 0, 0);
    ::SendMessageW(Memo1, WM_HSCROLL, SB_LEFT, 0);
}

TLineSubject TMainForm::Subject(int line) const {
    if (line < 0 || static_cast<size_t>(line) >= FEntries.size()) return {};
    const TLogEntry& entry = FEntries[static_cast<size_t>(line)];
    if (FLogShowsCheck) return SubjectOf(entry.Kind, entry.Subject, FRun.Report());
    if (entry.Dropped.empty()) return {};
    return {entry.Dropped, false, rmNone};
}

std::string TMainForm::LinePath(int line) const {
    const TLineSubject subject = Subject(line);
    // A dropped file lies outside the installation and keeps its whole path.
    return EscapeControlCharacters(
        FLogShowsCheck
            ? PathInsideRoot(subject.Path, FRun.Report().Root.Text(), TPlatform::Default())
            : subject.Path);
}

void TMainForm::ShowReason(int line) {
    if (FRunning || line < 0 || static_cast<size_t>(line) >= FEntries.size() ||
        !FEntries[static_cast<size_t>(line)].Reason)
        return;
    const TLanguage language = WindowLanguage();
    // Under a long installation path the line's name may be out of view: the box names it.
    std::string text = *FEntries[static_cast<size_t>(line)].Reason;
    if (const std::string path = LinePath(line); !path.empty()) {
        const TLineSubject subject = Subject(line);
        text =
            (subject.Folder ? ReasonFolder : ReasonFile).Filled(language, {path}) + "\n\n" + text;
        if (const std::string remedy = RemedyText(subject.Remedy, language); !remedy.empty())
            text += "\n\n" + remedy;
    }
    const THintPause pause(FHint, FHintPauses);
    ::MessageBoxW(FHandle, ShownWideFromUtf8(text).c_str(),
                  ShownWideFromUtf8(ReasonCaption.In(language)).c_str(),
                  MB_OK | MB_ICONINFORMATION);
}
