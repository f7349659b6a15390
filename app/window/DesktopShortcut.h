// A shortcut on the user's desktop that checks an installation and starts its game only when the
// check passes: this program with --play and the installation's root. Windows only; it never
// replaces a file that is already there.
#pragma once

#include <string>

#include "platform/Texts.h"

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
    // With srExists, when the file there is a shortcut: what it starts, the program and its
    // arguments, in UTF-8.
    std::string ExistingTarget;
};

// Writes the shortcut for root on the desktop, named and described in language: it runs this
// program with --play "root" in root's bin folder and shows the icon of root's game. The name is
// taken before anything is written, so a file that holds it, or takes it meanwhile, is never
// touched. Needs COM on the calling thread.
TShortcutOutcome CreatePlayShortcut(const std::string& root, TLanguage language);
