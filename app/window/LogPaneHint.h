// The log pane's hint, a tooltip that names the file of the line under the pointer, or says
// where the reasons are.
#pragma once

#include <windows.h>

#include <commctrl.h>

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
