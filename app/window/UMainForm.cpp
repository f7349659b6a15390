#include "app/window/UMainForm.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "actions/SetAsidePlan.h"
#include "app/window/ListDialog.h"
#include "app/window/LogPaneHint.h"
#include "app/window/MainFormLayout.h"
#include "app/window/PlayRemedy.h"
#include "app/window/Resources.h"
#include "app/window/ThisProgram.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "game/InstallationLayout.h"
#include "game/InstallationRoot.h"
#include "platform/Utf8.h"
#include "platform/Win32Text.h"

using namespace WindowTexts;

namespace {

constexpr const wchar_t* ClassName = L"TMainForm";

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
constexpr int FontHeight = 11;  // "Tahoma", 8 points

// Distances from the right and bottom edges that the anchors keep.
constexpr int EditRightGap = ClientWidth - (EditBox.Left + EditBox.Width);
constexpr int ButtonRightGap = ClientWidth - (ButtonBox.Left + ButtonBox.Width);
constexpr int MemoRightGap = ClientWidth - (MemoBox.Left + MemoBox.Width);
constexpr int MemoBottomGap = ClientHeight - (MemoBox.Top + MemoBox.Height);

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

}  // namespace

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
    FDpi = ::GetDeviceCaps(TWindowDc(nullptr).Dc(), LOGPIXELSY);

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
    } else {
        OnMenuCommand(LOWORD(wParam));
    }
}

TInstallationRoot TMainForm::FolderRoot() const {
    // As the command line makes it; what is wrong with it the check tells in the log.
    return ChooseInstallationRoot(Utf8FromWide(WindowText(JvDirectoryEdit1)), TPlatform::Default(),
                                  WindowLanguage())
        .Root;
}

void TMainForm::CheckAgain(const TInstallationRoot& root) {
    const TControlsDisabled disabled(*this);
    FRun.RunCheck(root);
    FLogShowsCheck = true;
}

bool TMainForm::Ask(const TListDialogContent& content) {
    const THintPause pause(FHint, FHintPauses);
    return ShowListDialog(FHandle, content);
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
    const TFontDc dc(FHandle, FFont.get());
    SIZE size{};
    ::GetTextExtentPoint32W(dc.Dc(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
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
        shown += '\n';
        shown += SetAsideWayOutText(WindowLanguage());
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
