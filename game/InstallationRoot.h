// The installation root: the folder a check, a set-aside or a start of the game is about, in the
// one form every front end makes it, and the one way a folder text becomes it.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/Texts.h"

// A root's text is full and in TPlatform::NormalFolder's form: no trailing delimiter, except
// for a root of the file system ("/", "C:\"). Empty names no folder. The paths under it are
// InstallationFolder's and InstallationFile's of its text.
class TInstallationRoot {
  public:
    TInstallationRoot() = default;

    const std::string& Text() const { return FText; }
    // The full folder text it was chosen from, before the reduction to the root: chosen again,
    // in another process of this program, it makes this same root, where Text() would be
    // reduced once more if the root's own folder bears the name of one of its sub-folders.
    const std::string& ChosenFrom() const { return FChosenFrom; }

  private:
    friend struct TRootChoice ChooseInstallationRoot(const std::string&, TPlatform&, TLanguage);
    TInstallationRoot(std::string text, std::string chosenFrom)
        : FText(std::move(text)), FChosenFrom(std::move(chosenFrom)) {}

    std::string FText;
    std::string FChosenFrom;
};

// The installation root a folder text names, and whether it can be checked.
struct TRootChoice {
    // The text as understood, for messages.
    std::string Folder;
    // Made also when Error is not empty (unless a relative text found no current folder), so
    // that the window's check tells in its log what is wrong with it.
    TInstallationRoot Root;
    // Why Root cannot be checked, in the language asked for; empty when it can.
    std::string Error;
};

// The one way a folder text becomes a root, for the command line, the window and a shortcut's
// start alike. The text is made full against the current folder (so that "." inside "bin" names
// the installation, and its archives can be read); its last name found as the check finds
// names (ignoring case on POSIX); then reduced to the root: the first of KnownSubfolders it
// ends with after a delimiter (letter case ignored) is cut off. A file of an installation
// (bin/H5_Game.exe) stands for its folder; any other file is no folder. On Windows a trailing
// double quote is dropped: it is what `"C:\Games\HoMM5\"` leaves, the last backslash having
// escaped the closing quote. An empty text names no folder and is no error: the check says so.
TRootChoice ChooseInstallationRoot(const std::string& folderText, TPlatform& platform,
                                   TLanguage language);

// Why folder cannot be checked, in language (SystemErrorText): it does not exist, is not a
// folder, or cannot be listed. Empty when it can.
std::string UnusableFolderText(const std::string& folder, TPlatform& platform, TLanguage language);
