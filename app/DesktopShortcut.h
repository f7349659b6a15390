// A shortcut on the user's desktop that checks an installation and starts its game only when the
// check passes: this program with --play and the installation's root. Windows only; it never
// replaces a file that is already there.
#pragma once

#include <string>

enum class TShortcutResult {
    srWritten,
    srExists,  // a file of its name was there, and was left as it is
    srFailed,
};

struct TShortcutOutcome {
    TShortcutResult Result = TShortcutResult::srFailed;
    // The shortcut's path, in UTF-8; empty when the desktop could not be found.
    std::string Path;
    // Why it was not written, in the system's words.
    std::string Error;
};

// The shortcut's file name on the desktop.
inline constexpr const char* PlayShortcutName = "Проверить и играть.lnk";
// Its comment, shown as its hint.
inline constexpr const char* PlayShortcutDescription =
    "Проверяет игру для RoT и запускает её, только если проверка пройдена";

// Writes the shortcut for root on the desktop: it runs this program with --play "root" in
// root's bin folder and shows the icon of root's game. The name is taken before anything is
// written, so a file that holds it, or takes it meanwhile, is never touched. Needs COM on the
// calling thread.
TShortcutOutcome CreatePlayShortcut(const std::string& root);
