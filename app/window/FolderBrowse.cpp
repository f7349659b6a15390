// The browse button's folder dialog, which fills the folder edit.
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "app/window/LogPaneHint.h"
#include "app/window/MainFormLayout.h"
#include "app/window/UMainForm.h"
#include "app/window/Win32Handles.h"
#include "app/window/WindowLanguage.h"
#include "app/window/WindowTexts.h"
#include "platform/Win32Text.h"

using namespace WindowTexts;

namespace {

// Opens the folder dialog at the folder the edit names.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && *reinterpret_cast<const wchar_t*>(start) != L'\0') {
        ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
    }
    return 0;
}

}  // namespace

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
    const TTaskMemory<ITEMIDLIST> chosen(::SHBrowseForFolderW(&browse));
    if (!chosen) return;
    wchar_t path[MAX_PATH] = {};
    if (::SHGetPathFromIDListW(chosen.get(), path)) ::SetWindowTextW(JvDirectoryEdit1, path);
}
