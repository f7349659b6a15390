#include "app/UMainForm.h"

#include <commctrl.h>
#include <shlobj.h>

#include <shellapi.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "actions/LaunchGuard.h"
#include "actions/ModsAction.h"
#include "actions/RunTexts.h"
#include "actions/SetAsidePlan.h"
#include "actions/SetAsideWorkflow.h"
#include "actions/StartFailure.h"
#include "actions/Version.h"
#include "app/DesktopShortcut.h"
#include "app/ListDialog.h"
#include "app/PlayRemedy.h"
#include "app/Resources.h"
#include "app/WindowTexts.h"
#include "game/InstallationLayout.h"
#include "game/InstallationRoot.h"
#include "platform/AsciiCase.h"
#include "platform/Utf8.h"
#include "platform/Win32Text.h"

using namespace WindowTexts;

namespace {

constexpr const char* FormCaption = "RoT Checker";
constexpr const char* StartupTitle = "Version :  " ROT_VERSION_TEXT;
constexpr const wchar_t* ClassName = L"TMainForm";
constexpr const char* LanguageSwitchText = "--lang";
// A program and why it could not be started, when the reason does not name it.
constexpr TText ProgramAndReason{"%1: %2", "%1: %2"};

// Sizes and positions in pixels at 96 dots per inch.
struct TDesignBox {
    int Left;
    int Top;
    int Width;
    int Height;
};
constexpr int ClientWidth = 767;
constexpr int ClientHeight = 483;
// The label's size comes from its caption's extent, so only its place is fixed here.
constexpr TDesignBox LabelBox{8, 10, 0, 0};
constexpr TDesignBox EditBox{8, 29, 670, 21};
constexpr TDesignBox ButtonBox{684, 27, 75, 25};
constexpr TDesignBox MemoBox{8, 56, 751, 402};
constexpr int BrowseButtonWidth = 21;
constexpr int StatusBarHeight = 19;
// The least room the hint leaves beside it on its monitor.
constexpr int HintMargin = 16;
constexpr int FontHeight = 11;     // "Tahoma", 8 points
constexpr int LogFontHeight = 12;  // "Lucida Console", 9 points

// Distances from the right and bottom edges that the anchors keep.
constexpr int EditRightGap = ClientWidth - (EditBox.Left + EditBox.Width);
constexpr int ButtonRightGap = ClientWidth - (ButtonBox.Left + ButtonBox.Width);
constexpr int MemoRightGap = ClientWidth - (MemoBox.Left + MemoBox.Width);
constexpr int MemoBottomGap = ClientHeight - (MemoBox.Top + MemoBox.Height);

// Control identifiers: away from IDOK and IDCANCEL, which dialog keys send.
constexpr int EditId = 100;
constexpr int BrowseId = 101;
constexpr int MemoId = 102;
constexpr int ButtonId = 103;
constexpr int LabelId = 104;
constexpr int StatusBarId = 105;
constexpr int SetAsideItemId = 200;
constexpr int RestoreItemId = 201;
constexpr int ShortcutItemId = 202;

// Posted by the log pane with a line index, so the box opens once the mouse is let go.
constexpr UINT WmShowReason = WM_APP + 1;

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The program's name as the system shows it: the executable's file name without extension.
std::wstring ApplicationTitle() {
    std::wstring path = ThisProgramPath();
    path.erase(0, path.find_last_of(L"\\/") + 1);
    const size_t dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos) path.erase(dot);
    return path;
}

HFONT CreateDesignFont(const wchar_t* face, int pixels, BYTE charSet, BYTE pitchAndFamily) {
    LOGFONTW font{};
    font.lfHeight = -pixels;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charSet;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    // Where the face is missing, the pitch and family pick the stand-in.
    font.lfPitchAndFamily = pitchAndFamily;
    ::lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return ::CreateFontIndirectW(&font);
}

HWND CreateChild(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style,
                 DWORD exStyle, int id, HFONT font) {
    HWND child = ::CreateWindowExW(
        exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (child != nullptr && font != nullptr) {
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return child;
}

// Opens the folder dialog at the folder the edit names.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && *reinterpret_cast<const wchar_t*>(start) != L'\0') {
        ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
    }
    return 0;
}

struct TItemListDeleter {
    void operator()(LPITEMIDLIST list) const { ::CoTaskMemFree(list); }
};

struct TMenuDeleter {
    void operator()(HMENU menu) const { ::DestroyMenu(menu); }
};

struct TDropDeleter {
    void operator()(HDROP drop) const { ::DragFinish(drop); }
};

struct THandleDeleter {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

// While a menu, a box or a dialog is open, the log pane's hint stays hidden: it would cover them.
class THintPause {
  public:
    // pauses counts the pauses under way: a hint whose timer started before one shows no text.
    THintPause(HWND hint, int& pauses) : FHint(hint), FPauses(pauses) {
        ++FPauses;
        if (FHint == nullptr) return;
        ::SendMessageW(FHint, TTM_ACTIVATE, FALSE, 0);
        ::SendMessageW(FHint, TTM_POP, 0, 0);
    }
    THintPause(const THintPause&) = delete;
    THintPause& operator=(const THintPause&) = delete;
    ~THintPause() {
        --FPauses;
        if (FHint != nullptr) ::SendMessageW(FHint, TTM_ACTIVATE, TRUE, 0);
    }

  private:
    HWND FHint;
    int& FPauses;
};

TRemedy VerdictRemedy(const TVerdict& verdict) {
    if (verdict.Offending) return verdict.Kind == vkFolder ? rmRemoveFolder : rmSetAside;
    switch (verdict.Reason) {
        case vrNotZip:
        case vrCannotOpen:
        case vrInsideNotJudged:
            return rmDownloadAgain;
        default:
            return rmNone;
    }
}

TRemedy ClosingRemedy(TClosingCode code) {
    switch (code) {
        case ccOffending:
            return rmSetAside;
        case ccDamagedOfficial:
        case ccMissingOfficial:
        case ccNoOfficial:
            return rmRepairGame;
        case ccUnlisted:
            break;
    }
    return rmNone;
}

// The file of line among those report names, the longest path the line holds: a folder's
// verdict comes before the verdicts on what it holds. A line of the closing list is matched
// against that list alone, since a verdict names the same path.
TLineSubject SubjectOf(const std::string& line, const TRunReport& report) {
    TLineSubject subject;
    const auto consider = [&](const std::string& path, bool folder, TRemedy remedy) {
        const std::string shown = EscapeControlCharacters(path);
        if (shown.empty() || shown.size() <= subject.Path.size()) return;
        if (line.find(shown) == std::string::npos) return;
        subject = {shown, folder, remedy};
    };
    if (line.rfind(RunTexts::OffenderIndent, 0) == 0) {
        for (const TClosingEntry& entry : report.ClosingList) {
            const bool folder =
                entry.Code == ccNoOfficial || entry.Code == ccUnlisted ||
                (!entry.Path.empty() && entry.Path.back() == TPlatform::Default().PathDelimiter());
            consider(
                entry.Path, folder,
                folder && entry.Code == ccOffending ? rmRemoveFolder : ClosingRemedy(entry.Code));
        }
        return subject;
    }
    for (const TVerdict& verdict : report.Verdicts)
        consider(verdict.Path, verdict.Kind == vkFolder, VerdictRemedy(verdict));
    for (const TOfficialArchiveReport& archive : report.OfficialArchives)
        consider(archive.Path, false, archive.State == osRead ? rmNone : rmRepairGame);
    for (const TModFile& file : report.ModFiles) {
        const bool mended = !file.Present.value_or(true) || !file.Damage.empty();
        consider(file.Path, false, mended ? rmReinstallRoT : rmNone);
    }
    return subject;
}

// path as shown, without the root it lies under.
std::string InsideInstallation(const std::string& path, const std::string& root) {
    const std::string base = EscapeControlCharacters(TPlatform::Default().FolderPrefix(root));
    if (root.empty() || path.size() <= base.size() ||
        !TPlatform::Default().SamePathText(std::string_view(path).substr(0, base.size()), base))
        return path;
    return path.substr(base.size());
}

std::string RemedyText(TRemedy remedy, TLanguage language) {
    switch (remedy) {
        case rmSetAside:
            return DoSetAside.Filled(language, {SetAsideItem.In(language)});
        case rmRemoveFolder:
            return DoRemoveFolder.In(language);
        case rmRepairGame:
            return DoRepairGame.In(language);
        case rmReinstallRoT:
            return DoReinstallRoT.In(language);
        case rmDownloadAgain:
            return DoDownloadAgain.In(language);
        case rmNone:
            break;
    }
    return std::string();
}

// Whether root holds any of the game's executable, profiles and data, as a check tells a folder
// that is not the game's.
bool HoldsGame(const std::string& root) {
    TPlatform& platform = TPlatform::Default();
    return !root.empty() &&
           (platform.FileExists(InstallationFile(platform, root, GameExecutable)) ||
            platform.DirectoryExists(InstallationFolder(platform, root, ProfilesFolder)) ||
            platform.DirectoryExists(InstallationFolder(platform, root, DataFolder)));
}

// The arguments that hand the window's language to another instance: "--lang xx ".
std::wstring LanguageArguments(TLanguage language) {
    return WideFromUtf8(std::string(LanguageSwitchText) +
                        (language == lgEnglish ? " en " : " ru "));
}

std::optional<TLanguage>& ChosenLanguage() {
    static std::optional<TLanguage> language;
    return language;
}

}  // namespace

TLanguage WindowLanguage() {
    std::optional<TLanguage>& language = ChosenLanguage();
    if (!language) language = TPlatform::Default().UserLanguage();
    return *language;
}

void SetWindowLanguage(TLanguage language) { ChosenLanguage() = language; }

bool ParseWindowLanguage(const std::string& value, TLanguage& language) {
    const std::string lower = LowerAscii(value);
    if (lower != "ru" && lower != "en") return false;
    language = lower == "ru" ? lgRussian : lgEnglish;
    return true;
}

void ShowFailureBox(HWND owner, const std::exception& failure) {
    std::string text = failure.what();
    // The default handling ends a message with a full stop unless it ends with punctuation.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    ::MessageBoxW(owner, ShownWideFromUtf8(text).c_str(), ApplicationTitle().c_str(),
                  MB_OK | MB_ICONERROR);
}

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

TMainForm::TMainForm(HINSTANCE instance)
    : FInstance(instance), FRun(*this, TPlatform::Default(), WindowLanguage()) {}

TMainForm::~TMainForm() {
    if (FHandle != nullptr) ::DestroyWindow(FHandle);
}

int TMainForm::Scale(int designPixels) const {
    return ::MulDiv(designPixels, FDpi, USER_DEFAULT_SCREEN_DPI);
}

bool TMainForm::Show(int showCommand) {
    if (!Create()) return false;
    Reveal(showCommand);
    return true;
}

bool TMainForm::Create() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TMainForm::WindowProc;
    windowClass.hInstance = FInstance;
    windowClass.hIcon = ::LoadIconW(FInstance, MAKEINTRESOURCEW(IDI_MAINICON));
    windowClass.hIconSm = static_cast<HICON>(::LoadImageW(
        FInstance, MAKEINTRESOURCEW(IDI_MAINICON), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
        ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = ClassName;
    if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return false;
    }

    // The process is system DPI aware (see the manifest): scale once, when the window is made.
    HDC screen = ::GetDC(nullptr);
    FDpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);

    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, Scale(ClientWidth), Scale(ClientHeight)};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return ::CreateWindowExW(0, ClassName, ShownWideFromUtf8(FormCaption).c_str(), style, left, top,
                             width, height, nullptr, nullptr, FInstance, this) != nullptr;
}

void TMainForm::Reveal(int showCommand) {
    ::ShowWindow(FHandle, showCommand);
    ::UpdateWindow(FHandle);
    ::SetFocus(JvDirectoryEdit1);
}

TMainForm::TPlayOutcome TMainForm::Play(const std::string& root, int showCommand) {
    if (!Create()) return TPlayOutcome::poNoWindow;
    ::SetWindowTextW(JvDirectoryEdit1, WideFromUtf8(root).c_str());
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
            EscapeControlCharacters(start.Command.empty() ? root : start.Command.front());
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

void TMainForm::Dispatch(MSG& message) {
    if (FHandle != nullptr && ::IsDialogMessageW(FHandle, &message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

LRESULT CALLBACK TMainForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* form = static_cast<TMainForm*>(created->lpCreateParams);
        form->FHandle = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TMainForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& failure) {
        // No failure may cross the system's frames. What reaches here escaped a run's guarded
        // section (only exhausted resources do): it is shown, and the window goes on.
        ShowFailureBox(window, failure);
        return 0;
    }
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            if (!CreateControls()) return -1;
            ::DragAcceptFiles(FHandle, TRUE);
            FormCreate();
            return 0;
        case WM_SIZE:
            LayOut(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WmShowReason:
            ShowReason(static_cast<int>(wParam));
            return 0;
        case WM_COMMAND:
            OnCommand(wParam);
            return 0;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) != Memo1) break;
            OnLogPaneMenu(lParam);
            return 0;
        case WM_NOTIFY:
            if (reinterpret_cast<const NMHDR*>(lParam)->hwndFrom != FHint) break;
            if (reinterpret_cast<const NMHDR*>(lParam)->code == TTN_GETDISPINFOW) {
                OnHintText(*reinterpret_cast<NMTTDISPINFOW*>(lParam));
                return 0;
            }
            if (reinterpret_cast<const NMHDR*>(lParam)->code != TTN_SHOW) break;
            OnHintShow();
            return TRUE;
        case WM_DROPFILES:
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
            if (const auto brush = OnCtlColorStatic(reinterpret_cast<HDC>(wParam),
                                                    reinterpret_cast<HWND>(lParam))) {
                return reinterpret_cast<LRESULT>(brush);
            }
            break;
        case WM_NEXTDLGCTL:
            OnNextDlgCtl(wParam, lParam);
            return 0;
        case WM_ACTIVATE:
            if (OnActivate(wParam)) return 0;
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
            FHandle = nullptr;
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(FHandle, message, wParam, lParam);
}

void TMainForm::OnCommand(WPARAM wParam) {
    if (HIWORD(wParam) != BN_CLICKED) return;
    if (LOWORD(wParam) == ButtonId) {
        Button1Click();
    } else if (LOWORD(wParam) == BrowseId) {
        BrowseForFolder();
    } else if (LOWORD(wParam) == SetAsideItemId) {
        SetAsideClick();
    } else if (LOWORD(wParam) == RestoreItemId) {
        RestoreClick();
    } else if (LOWORD(wParam) == ShortcutItemId) {
        ShortcutClick();
    }
}

void TMainForm::OnLogPaneMenu(LPARAM lParam) {
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1) {
        // From the keyboard: under the caret, as the pane shows it.
        DWORD start = 0;
        ::SendMessageW(Memo1, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        const LRESULT position = ::SendMessageW(Memo1, EM_POSFROMCHAR, start, 0);
        at = position == -1 ? POINT{0, 0}
                            : POINT{static_cast<short>(LOWORD(position)),
                                    static_cast<short>(HIWORD(position))};
        RECT client{};
        ::GetClientRect(Memo1, &client);
        at.x = std::clamp<LONG>(at.x, 0, client.right);
        at.y = std::clamp<LONG>(at.y + Scale(LogFontHeight), 0, client.bottom);
        ::ClientToScreen(Memo1, &at);
    }
    const std::unique_ptr<std::remove_pointer_t<HMENU>, TMenuDeleter> menu(::CreatePopupMenu());
    if (!menu) return;
    const auto add = [&](int id, const TText& caption, bool enabled) {
        ::AppendMenuW(menu.get(), MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                      static_cast<UINT_PTR>(id),
                      ShownWideFromUtf8(caption.In(WindowLanguage())).c_str());
    };
    add(SetAsideItemId, SetAsideItem, CanSetAside());
    add(RestoreItemId, RestoreItem, CanRestore());
    ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    add(ShortcutItemId, ShortcutItem, CanCreateShortcut());
    // The choice comes back as a command, so the action runs from the window's own loop.
    const THintPause pause(FHint, FHintPauses);
    ::TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                     FHandle, nullptr);
}

std::string TMainForm::FolderRoot() const {
    // As the command line makes it; what is wrong with it the check tells in the log.
    return ChooseInstallationRoot(Utf8FromWide(WindowText(JvDirectoryEdit1)), TPlatform::Default(),
                                  WindowLanguage())
        .Root.Text();
}

void TMainForm::CheckAgain(const std::string& root) {
    SetControlsEnabled(false);
    struct TEnableAgain {
        TMainForm& Form;
        ~TEnableAgain() { Form.SetControlsEnabled(true); }
    } enableAgain{*this};
    FRun.RunCheck(root);
    FLogShowsCheck = true;
}

bool TMainForm::CanCreateShortcut() const {
    // The shortcut checks at every start, so the game need only be there, not pass today.
    TPlatform& platform = TPlatform::Default();
    const std::string root = FolderRoot();
    return !FRunning && !root.empty() &&
           platform.FileExists(InstallationFile(platform, root, GameExecutable));
}

void TMainForm::ShortcutClick() {
    if (!CanCreateShortcut()) return;
    RunBusy([&] {
        const TLanguage language = WindowLanguage();
        const TShortcutOutcome outcome = CreatePlayShortcut(FolderRoot(), language);
        TListDialogContent content{
            ShortcutCaption.In(language), ShortcutFailed.In(language), {}, "", ""};
        if (!outcome.Path.empty()) content.Lines.push_back(EscapeControlCharacters(outcome.Path));
        if (outcome.Result == TShortcutResult::srWritten) {
            content.Question = ShortcutWritten.In(language);
        } else if (outcome.Result == TShortcutResult::srExists) {
            content.Question =
                ShortcutExists.In(language) + std::string(" ") + ShortcutReplace.In(language);
            if (!outcome.ExistingTarget.empty()) {
                content.Extra = ShortcutPointsTo.Filled(
                    language, {EscapeControlCharacters(outcome.ExistingTarget)});
            }
        } else {
            content.Lines.push_back(outcome.Error);
        }
        Ask(content);
    });
}

bool TMainForm::Ask(const TListDialogContent& content) {
    const THintPause pause(FHint, FHintPauses);
    return ShowListDialog(FHandle, content);
}

void TMainForm::RunElevated(const wchar_t* elevatedSwitch, const std::string& root) {
    const std::wstring exe = ThisProgramPath();
    if (exe.empty()) return;
    // The elevated instance speaks as this one does, whatever made this one choose.
    const std::wstring parameters =
        LanguageArguments(WindowLanguage()) + SwitchArguments(elevatedSwitch, root);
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
    const std::unique_ptr<void, THandleDeleter> process(execute.hProcess);
    const THintPause pause(FHint, FHintPauses);
    SetControlsEnabled(false);
    struct TEnableAgain {
        TMainForm& Form;
        ~TEnableAgain() { Form.SetControlsEnabled(true); }
    } enableAgain{*this};
    // The window keeps painting while the other instance works; that one shows what it did.
    HANDLE handle = process.get();
    while (::MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1) {
        ProcessMessages();
    }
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

void TMainForm::OnDropFiles(HDROP drop) {
    std::vector<std::string> files;
    {
        const std::unique_ptr<std::remove_pointer_t<HDROP>, TDropDeleter> owned(drop);
        const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::wstring name(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            name.resize(::DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
            if (!name.empty()) files.push_back(Utf8FromWide(name));
        }
    }
    if (files.empty()) return;
    RunBusy([&] { JudgeDroppedFiles(files); });
}

void TMainForm::JudgeDroppedFiles(const std::vector<std::string>& files) {
    SetControlsEnabled(false);
    struct TEnableAgain {
        TMainForm& Form;
        ~TEnableAgain() { Form.SetControlsEnabled(true); }
    } enableAgain{*this};
    TModsRequest request;
    request.Root = FolderRoot();
    request.Files = files;
    request.Language = WindowLanguage();
    FLogShowsCheck = false;
    ClearLog();
    JudgeMods(request, TPlatform::Default(), *this);
    ShowLogEnd();
}

void TMainForm::NamesIncomplete(const std::vector<std::string>& lines,
                                const std::vector<std::string>& reasons) {
    // Without the game's files the gaps are the folder's, not the game's: the field is wrong.
    if (!HoldsGame(FolderRoot())) {
        AppendLine(DropOnWrongFolder.In(WindowLanguage()));
        ExplainLine(PickGameFolder.In(WindowLanguage()));
        return;
    }
    AppendLine(NamesNotCollected.In(WindowLanguage()));
    for (size_t i = 0; i < lines.size(); ++i) {
        AppendLine(RunTexts::OffenderIndent + EscapeControlCharacters(lines[i]));
        ExplainLine(EscapeControlCharacters(reasons[i]));
    }
}

HBRUSH TMainForm::OnCtlColorStatic(HDC dc, HWND control) {
    if (control != Memo1 && control != lblHMM5Path) return nullptr;
    // A read-only edit asks here, as a label does: both show the window's face colour.
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

void TMainForm::OnNextDlgCtl(WPARAM wParam, LPARAM lParam) {
    // Tab and Shift+Tab, as the dialog keys send them; a plain window has no default.
    HWND next = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                    : ::GetNextDlgTabItem(FHandle, ::GetFocus(), wParam != 0);
    if (next == nullptr) return;
    ::SetFocus(next);
    // A one-line edit entered by the keyboard has its text selected, ready to replace.
    if (next == JvDirectoryEdit1) ::SendMessageW(next, EM_SETSEL, 0, -1);
}

bool TMainForm::OnActivate(WPARAM wParam) {
    // Keep the focused control across a switch to another window and back.
    if (LOWORD(wParam) == WA_INACTIVE) {
        FFocus = ::GetFocus();
        return false;
    }
    if (FFocus == nullptr || !::IsWindowEnabled(FFocus)) return false;
    ::SetFocus(FFocus);
    return true;
}

void TMainForm::OnClose() {
    // A run goes on to its closing box; the window goes afterwards.
    if (FRunning) {
        FCloseWanted = true;
    } else {
        ::DestroyWindow(FHandle);
    }
}

bool TMainForm::CreateControls() {
    FFont.reset(
        CreateDesignFont(L"Tahoma", Scale(FontHeight), DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS));
    FLogFont.reset(CreateDesignFont(L"Lucida Console", Scale(LogFontHeight), RUSSIAN_CHARSET,
                                    FIXED_PITCH | FF_MODERN));
    if (!FFont || !FLogFont) return false;

    // Creation order is the tab order: folder edit, log pane, check button.
    const std::wstring folderCaption = ShownWideFromUtf8(FolderCaption.In(WindowLanguage()));
    lblHMM5Path = CreateChild(FHandle, L"STATIC", folderCaption, SS_LEFT | SS_NOPREFIX, 0, LabelId,
                              FFont.get());
    JvDirectoryEdit1 = CreateChild(FHandle, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP,
                                   WS_EX_CLIENTEDGE, EditId, FFont.get());
    // Beside the edit rather than inside it: Wine paints an edit's right margin over a child.
    FBrowseButton =
        CreateChild(FHandle, L"BUTTON", L"...", BS_PUSHBUTTON, 0, BrowseId, FFont.get());
    Memo1 = CreateChild(FHandle, L"EDIT", L"",
                        ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL |
                            WS_HSCROLL | WS_TABSTOP,
                        WS_EX_CLIENTEDGE, MemoId, FLogFont.get());
    Button1 = CreateChild(FHandle, L"BUTTON", ShownWideFromUtf8(CheckCaption.In(WindowLanguage())),
                          BS_PUSHBUTTON | WS_TABSTOP, 0, ButtonId, FFont.get());
    // Placed by LayOut, so that its height is the window's rather than its font's.
    StatusBar1 =
        CreateChild(FHandle, STATUSCLASSNAMEW, L"",
                    SBARS_SIZEGRIP | CCS_NORESIZE | CCS_NOPARENTALIGN, 0, StatusBarId, FFont.get());
    if (lblHMM5Path == nullptr || JvDirectoryEdit1 == nullptr || FBrowseButton == nullptr ||
        Memo1 == nullptr || Button1 == nullptr || StatusBar1 == nullptr) {
        return false;
    }

    // The label is as large as its caption, so no font that stands in for Tahoma cuts it.
    FLabelSize = TextSize(folderCaption);
    if (!PrepareLogPane()) return false;

    RECT client{};
    ::GetClientRect(FHandle, &client);
    LayOut(client.right, client.bottom);
    return true;
}

SIZE TMainForm::TextSize(const std::wstring& text) const {
    struct TWindowDc {
        HWND Window;
        HDC Dc;
        ~TWindowDc() { ::ReleaseDC(Window, Dc); }
    } dc{FHandle, ::GetDC(FHandle)};
    const HGDIOBJ previous = ::SelectObject(dc.Dc, FFont.get());
    SIZE size{};
    ::GetTextExtentPoint32W(dc.Dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc.Dc, previous);
    return size;
}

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

void TMainForm::FormCreate() {
    // The folder text is the locator's exactly, so that a run reads what the registry names.
    const std::string folder = LocateInstallation();
    if (!folder.empty()) ::SetWindowTextW(JvDirectoryEdit1, WideFromUtf8(folder).c_str());
}

void TMainForm::LayOut(int width, int height) {
    // All controls move at once, and each repaints whole: moved one by one with their old
    // pixels copied, the buttons and the status bar were left blank under Wine.
    constexpr int PlacedControls = 6;
    HDWP positions = ::BeginDeferWindowPos(PlacedControls);
    const auto place = [&](HWND control, int left, int top, int controlWidth, int controlHeight) {
        if (positions == nullptr) return;
        positions = ::DeferWindowPos(positions, control, nullptr, left, top,
                                     std::max(controlWidth, 0), std::max(controlHeight, 0),
                                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    };
    place(lblHMM5Path, Scale(LabelBox.Left), Scale(LabelBox.Top), FLabelSize.cx, FLabelSize.cy);
    // The folder edit and its browse button share the edit's box.
    const int browseWidth = Scale(BrowseButtonWidth);
    const int editRight = width - Scale(EditRightGap);
    place(JvDirectoryEdit1, Scale(EditBox.Left), Scale(EditBox.Top),
          editRight - browseWidth - Scale(EditBox.Left), Scale(EditBox.Height));
    place(FBrowseButton, std::max(editRight - browseWidth, Scale(EditBox.Left)), Scale(EditBox.Top),
          browseWidth, Scale(EditBox.Height));
    place(Button1, width - Scale(ButtonRightGap) - Scale(ButtonBox.Width), Scale(ButtonBox.Top),
          Scale(ButtonBox.Width), Scale(ButtonBox.Height));
    place(Memo1, Scale(MemoBox.Left), Scale(MemoBox.Top),
          width - Scale(MemoRightGap) - Scale(MemoBox.Left),
          height - Scale(MemoBottomGap) - Scale(MemoBox.Top));
    place(StatusBar1, 0, height - Scale(StatusBarHeight), width, Scale(StatusBarHeight));
    if (positions != nullptr) ::EndDeferWindowPos(positions);
}

void TMainForm::Button1Click() {
    RunBusy([&] {
        FRun.Button1Click(FolderRoot());
        FLogShowsCheck = true;
    });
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

void TMainForm::ShowReason(int line) {
    const auto reason = FReasons.find(line);
    if (FRunning || reason == FReasons.end()) return;
    const TLanguage language = WindowLanguage();
    // Under a long installation path the line's name may be out of view: the box names it.
    std::string text = reason->second;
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

void TMainForm::BrowseForFolder() {
    const std::wstring start = WindowText(JvDirectoryEdit1);
    const std::wstring title = ShownWideFromUtf8(FolderCaption.In(WindowLanguage()));
    BROWSEINFOW browse{};
    browse.hwndOwner = FHandle;
    browse.lpszTitle = title.c_str();
    // Nothing may be created from here, not even a folder.
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    browse.lpfn = BrowseCallback;
    browse.lParam = reinterpret_cast<LPARAM>(start.c_str());
    const THintPause pause(FHint, FHintPauses);
    const std::unique_ptr<ITEMIDLIST, TItemListDeleter> chosen(::SHBrowseForFolderW(&browse));
    if (!chosen) return;
    wchar_t path[MAX_PATH] = {};
    if (::SHGetPathFromIDListW(chosen.get(), path)) ::SetWindowTextW(JvDirectoryEdit1, path);
}

void TMainForm::ClearLog() {
    ::SetWindowTextW(Memo1, L"");
    FLog = Memo1;
    FLogLines = 0;
    FReasons.clear();
    FLines.clear();
    FDropped.clear();
}

TLineSubject TMainForm::Subject(int line) const {
    if (line < 0 || static_cast<size_t>(line) >= FLines.size()) return {};
    if (FLogShowsCheck) return SubjectOf(FLines[static_cast<size_t>(line)], FRun.Report());
    const auto dropped = FDropped.find(line);
    if (dropped == FDropped.end()) return {};
    return {EscapeControlCharacters(dropped->second), false, rmNone};
}

std::string TMainForm::LinePath(int line) const {
    const TLineSubject subject = Subject(line);
    if (subject.Path.empty()) return std::string();
    // A dropped file lies outside the installation and keeps its whole path.
    return FLogShowsCheck ? InsideInstallation(subject.Path, FRun.Report().Root) : subject.Path;
}

void TMainForm::Judged(const TVerdict& verdict, const std::string& reason) {
    TActionOutput::Judged(verdict, reason);
    if (FLogLines > 0) FDropped[FLogLines - 1] = verdict.Path;
}

void TMainForm::JudgedInside(const TVerdict& verdict, const std::string& reason) {
    TActionOutput::Judged(verdict, reason);
    if (FLogLines > 0) FDropped[FLogLines - 1] = verdict.Path;
}

void TMainForm::AppendLine(const std::string& line) {
    if (FLog == nullptr) return;
    // Appended at the end, never by setting the whole text, so a long run stays linear.
    std::wstring text = FLogLines++ > 0 ? L"\r\n" : L"";
    text += ShownWideFromUtf8(line);
    FLines.push_back(line);
    const LRESULT end = ::SendMessageW(FLog, WM_GETTEXTLENGTH, 0, 0);
    ::SendMessageW(FLog, EM_SETSEL, static_cast<WPARAM>(end), end);
    ::SendMessageW(FLog, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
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

void TMainForm::ExplainLine(const std::string& reason) {
    if (FLog != nullptr && FLogLines > 0) FReasons[FLogLines - 1] = reason;
}

void TMainForm::ProcessMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program's end belongs to the main loop, after the run.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

void TMainForm::ShowClosingBox(const std::string& text, const std::string& caption,
                               unsigned flags) {
    if (FQuietRun) return;
    // A failure the menu can mend says where the menu is, on the line after the check's text.
    std::string shown = text;
    const TRunReport& report = FRun.Report();
    if ((flags & mbIconError) != 0 && !report.Success &&
        !PlanSetAside(report, TPlatform::Default()).empty()) {
        shown += "\n" + SetAsideWayOutText(WindowLanguage());
    }
    ShowRunBox(shown, caption, flags);
}

void TMainForm::ShowRunBox(const std::string& shown, const std::string& caption, unsigned flags) {
    ShowLogEnd();
    const THintPause pause(FHint, FHintPauses);
    ::MessageBoxW(FHandle, ShownWideFromUtf8(shown).c_str(), ShownWideFromUtf8(caption).c_str(),
                  flags);
}

void TMainForm::SetControlsEnabled(bool enabled) {
    // A disabled control loses the focus; give it back to the one that had it before the run.
    if (!enabled) FRunFocus = ::GetFocus();
    for (HWND control : {JvDirectoryEdit1, FBrowseButton, Button1}) {
        ::EnableWindow(control, enabled ? TRUE : FALSE);
    }
    if (enabled && FRunFocus != nullptr && ::GetActiveWindow() == FHandle) ::SetFocus(FRunFocus);
}
