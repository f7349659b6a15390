// A modal dialog of fixed size for a question or a result about a list of any length: a line
// above the list, the list itself (scrolled both ways, a line never wrapped), one more line
// under it and the buttons, all on the screen whatever the list holds. The window asks before
// it moves files, and says what it did, through it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Texts in UTF-8, shown through the wide functions.
struct TListDialogContent {
    std::string Caption;
    // Above the list; wrapped to the dialog's width.
    std::string Question;
    std::vector<std::string> Lines;
    // One line under the list, shown whole (scrolled, never wrapped); none when empty.
    std::string Extra;
    // The action's button; when empty the dialog only shows, with one button that closes it.
    std::string ActionButton;
};

// The controls, for a program that drives the dialog from outside. The action's button is IDOK,
// the one that cancels or closes IDCANCEL.
inline constexpr int ListDialogQuestionId = 110;
inline constexpr int ListDialogListId = 111;
inline constexpr int ListDialogExtraId = 112;

// Shows content over owner (null for none), centred on it and kept within its monitor's work
// area, and returns when the dialog is closed: true only when the action's button was chosen.
// Cancel is the default button, so Enter anywhere but on the action's button, Esc and the close
// box all answer false.
bool ShowListDialog(HWND owner, const TListDialogContent& content);
