/*
 * Runs a modal dialog from a template that holds no controls and builds its content when it opens.
 * Run passes the object through the dialog's creation parameter to Proc, which hands it to Open on
 * WM_INITDIALOG. Open sizes the frame first, then measures the texts and gives the list the height
 * that the other controls leave. The layout is worked out once, as the dialog cannot be resized.
 * FDialog and FFont must be set before a text is measured or a control made. The clicked button's
 * id ends the dialog and becomes Run's answer.
 */
#include "app/window/ListDialog.h"

#include <algorithm>

#include "app/window/Win32Handles.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "platform/Win32Text.h"

namespace {

// Pixels at 96 dots per inch. The client area leaves room for the frame on an 800 x 600 screen
// with a task bar.
constexpr int ClientWidth = 600;
constexpr int ClientHeight = 420;
constexpr int Margin = 11;
constexpr int Gap = 7;
constexpr int ButtonHeight = 25;
constexpr int ButtonWidth = 75;
constexpr int ButtonPadding = 16;
constexpr int ListPadding = 8;

// A dialog without controls, in the shell's dialog font, which the system scales by its DPI
// setting; the controls are made and placed when it opens.
struct alignas(4) TEmptyTemplate {
    // The system reads these fields as one block in this order. Zero in Menu, ClassName and Title
    // means no menu, the standard dialog class and no title; PointSize and Face are expected
    // because DialogStyle has DS_SETFONT.
    DLGTEMPLATE Head;
    WORD Menu;
    WORD ClassName;
    WORD Title;
    WORD PointSize;
    // Room for the 12 characters of "MS Shell Dlg" and the closing null.
    wchar_t Face[13];
};

struct TBox {
    int Left;
    int Top;
    int Width;
    int Height;
};

// Used for the template and again in Place to work out the frame: were the two to differ, the
// client area would miss its intended size.
constexpr DWORD DialogStyle = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

class TListDialog {
  public:
    explicit TListDialog(const TListDialogContent& content) : FContent(content) {
        const TWindowDc screen(nullptr);
        FDpi = ::GetDeviceCaps(screen.Dc(), LOGPIXELSY);
    }

    bool Run(HWND owner) {
        FOwner = owner;
        TEmptyTemplate dialog{};
        dialog.Head.style = DialogStyle;
        // Without an owner the dialog is the program's only window: give it a task-bar button.
        dialog.Head.dwExtendedStyle = owner == nullptr ? WS_EX_APPWINDOW : 0;
        dialog.PointSize = 8;
        ::lstrcpynW(dialog.Face, L"MS Shell Dlg", 13);
        // Returns once EndDialog has been called. A dialog that could not be created gives 0 or
        // -1, which is not IDOK, so failure reads as a refusal.
        const INT_PTR result =
            ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), &dialog.Head, owner,
                                      &TListDialog::Proc, reinterpret_cast<LPARAM>(this));
        return result == IDOK;
    }

  private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        // The object's address comes with this message alone. It is not stored, since the messages
        // handled below need only the dialog and the button's id.
        if (message == WM_INITDIALOG) {
            reinterpret_cast<TListDialog*>(lParam)->Open(dialog);
            // The focus is set already: on the default button.
            return FALSE;
        }
        // Esc and the close box arrive here too: the dialog manager turns both into a WM_COMMAND
        // with IDCANCEL.
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
            (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            ::EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    }

    // MulDiv rounds to the nearest pixel: at 120 dots per inch a margin of 11 is 13.75 and becomes
    // 14.
    int Scale(int pixels) const { return ::MulDiv(pixels, FDpi, USER_DEFAULT_SCREEN_DPI); }

    void Open(HWND dialog) {
        FDialog = dialog;
        FFont = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
        // Must come before the client area is read: the template gives the dialog no size.
        Place();
        RECT client{};
        ::GetClientRect(dialog, &client);
        const int width = client.right - Scale(2 * Margin);

        // From the bottom up: the buttons, the extra line, then the list takes what is left.
        const int buttonsTop = client.bottom - Scale(Margin) - Scale(ButtonHeight);
        const std::wstring cancel = ShownWideFromUtf8(
            (FContent.ActionButton.empty() ? WindowTexts::CloseCaption : WindowTexts::CancelCaption)
                .In(WindowLanguage()));
        const int cancelWidth = ButtonWidthFor(cancel);
        const int cancelLeft = client.right - Scale(Margin) - cancelWidth;
        // At 96 dots per inch in a client area 420 high, the buttons start at 384 and the list
        // ends at 377. An extra line of text height 13 is 17 high, starts at 360 and moves the
        // list's end up to 353.
        int listBottom = buttonsTop - Scale(Gap);
        HWND extra = nullptr;
        if (!FContent.Extra.empty()) {
            const int height = LineHeight() + Scale(4);
            listBottom -= height + Scale(Gap);
            extra = Child(L"EDIT", ShownWideFromUtf8(FContent.Extra),
                          ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, 0, ListDialogExtraId,
                          {Scale(Margin), buttonsTop - Scale(Gap) - height, width, height});
        }

        const std::wstring question = ShownWideFromUtf8(FContent.Question);
        // Measured before the control is made, because the wrapped height also decides where the
        // list starts.
        const int questionHeight = WrappedHeight(question, width);
        Child(L"STATIC", question, SS_LEFT | SS_NOPREFIX, 0, ListDialogQuestionId,
              {Scale(Margin), Scale(Margin), width, questionHeight});
        const int listTop = Scale(Margin) + questionHeight + Scale(Gap);
        HWND list =
            Child(L"LISTBOX", L"", LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                  WS_EX_CLIENTEDGE, ListDialogListId,
                  {Scale(Margin), listTop, width, std::max(listBottom - listTop, 0)});
        FillList(list);
        // The list comes first in the tab order, the buttons last.
        if (extra != nullptr) ::SetWindowPos(extra, list, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

        if (!FContent.ActionButton.empty()) {
            const std::wstring caption = ShownWideFromUtf8(FContent.ActionButton);
            const int actionWidth = ButtonWidthFor(caption);
            Child(L"BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP, 0, IDOK,
                  {cancelLeft - Scale(Gap) - actionWidth, buttonsTop, actionWidth,
                   Scale(ButtonHeight)});
        }
        // Made after the action's button, so it follows that one in the tab order.
        HWND close = Child(L"BUTTON", cancel, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, IDCANCEL,
                           {cancelLeft, buttonsTop, cancelWidth, Scale(ButtonHeight)});
        // Enter away from the action's button answers as Cancel does.
        ::SendMessageW(FDialog, DM_SETDEFID, IDCANCEL, 0);
        ::SetFocus(close);
        // Last: a program that finds the dialog by its caption finds it whole.
        ::SetWindowTextW(dialog, ShownWideFromUtf8(FContent.Caption).c_str());
    }

    // The dialog's fixed size, centred on the owner and kept within the owner's monitor.
    void Place() {
        // Starts as the wanted client area and is widened by the caption and borders, so left and
        // top may turn negative; only the differences are used below.
        RECT frame{0, 0, Scale(ClientWidth), Scale(ClientHeight)};
        ::AdjustWindowRectEx(&frame, DialogStyle, FALSE,
                             static_cast<DWORD>(::GetWindowLongPtrW(FDialog, GWL_EXSTYLE)));
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        const HMONITOR handle = FOwner != nullptr
                                    ? ::MonitorFromWindow(FOwner, MONITOR_DEFAULTTONEAREST)
                                    : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        ::GetMonitorInfoW(handle, &monitor);
        const RECT area = monitor.rcWork;
        // On a small work area the frame shrinks to fit. Open reads the real client area
        // afterwards, so the controls follow.
        const int width = std::min(frame.right - frame.left, area.right - area.left);
        const int height = std::min(frame.bottom - frame.top, area.bottom - area.top);
        // Without an owner, or with a minimized one whose rectangle lies off the screen, the
        // dialog is centred on the work area.
        RECT around = area;
        if (FOwner != nullptr && !::IsIconic(FOwner)) ::GetWindowRect(FOwner, &around);
        // The width was limited to the area above, so the upper bound cannot fall below the lower.
        // An owner from 100 to 500 and a width of 620 give -10, which becomes 0 where the area
        // starts at 0.
        const int left = std::clamp<int>((around.left + around.right - width) / 2, area.left,
                                         area.right - width);
        const int top = std::clamp<int>((around.top + around.bottom - height) / 2, area.top,
                                        area.bottom - height);
        ::SetWindowPos(FDialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    HWND Child(const wchar_t* className, const std::wstring& text, DWORD style, DWORD exStyle,
               int id, const TBox& box) {
        HWND child = ::CreateWindowExW(
            exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, box.Left, box.Top,
            box.Width, box.Height, FDialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
            ::GetModuleHandleW(nullptr), nullptr);
        // A new control uses the system font until told otherwise, and its text would then not fit
        // the sizes measured in FFont.
        if (child != nullptr) {
            ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
        }
        return child;
    }

    // The list's lines, and a width to scroll to that shows the longest whole.
    void FillList(HWND list) {
        if (list == nullptr) return;
        TFontDc dc(FDialog, FFont);
        int widest = 0;
        // A list box does not work out its horizontal range from its items, so the widest line is
        // measured here. A widest line of 500 pixels gives a range of 508 at 96 dots per inch.
        for (const std::string& line : FContent.Lines) {
            const std::wstring wide = ShownWideFromUtf8(line);
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
            SIZE size{};
            ::GetTextExtentPoint32W(dc.Dc(), wide.c_str(), static_cast<int>(wide.size()), &size);
            widest = std::max<int>(widest, size.cx);
        }
        ::SendMessageW(list, LB_SETHORIZONTALEXTENT, widest + Scale(ListPadding), 0);
    }

    int ButtonWidthFor(const std::wstring& caption) const {
        TFontDc dc(FDialog, FFont);
        SIZE size{};
        ::GetTextExtentPoint32W(dc.Dc(), caption.c_str(), static_cast<int>(caption.size()), &size);
        // At 96 dots per inch a caption 50 pixels wide keeps the minimum of 75, while one of 90
        // gets 106.
        return std::max<int>(Scale(ButtonWidth), size.cx + Scale(ButtonPadding));
    }

    int LineHeight() const {
        TFontDc dc(FDialog, FFont);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc.Dc(), &metrics);
        return metrics.tmHeight;
    }

    int WrappedHeight(const std::wstring& text, int width) const {
        TFontDc dc(FDialog, FFont);
        // DT_CALCRECT draws nothing: it keeps the given width and moves the bottom down to the
        // wrapped text's end. An empty text still gets the height of one line.
        RECT box{0, 0, width, 0};
        ::DrawTextW(dc.Dc(), text.c_str(), static_cast<int>(text.size()), &box,
                    DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return std::max<int>(box.bottom, LineHeight());
    }

    // Held by reference: the content must outlive the dialog, which it does because ShowListDialog
    // returns only after closing.
    const TListDialogContent& FContent;
    int FDpi = USER_DEFAULT_SCREEN_DPI;
    HWND FOwner = nullptr;
    HWND FDialog = nullptr;
    // Made by the dialog from its template and only borrowed here, so it must not be deleted.
    HFONT FFont = nullptr;
};

}  // namespace

bool ShowListDialog(HWND owner, const TListDialogContent& content) {
    return TListDialog(content).Run(owner);
}
