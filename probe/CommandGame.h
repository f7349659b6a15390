// The game a launch command starts: the argument that names the game's executable, in any form
// a launcher writes it, taken to the installation it lies in as Wine (or Windows) would find it.
// Reads only.
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

enum class TGameArgumentFault {
    gfNone,      // it leads to an installation
    gfMissing,   // there is no such file
    gfNotInBin,  // the file is not in an installation's bin folder
    gfNoDrive,   // the prefix it is read through has no such drive
    gfNoFolder,  // it is relative, and the working folder cannot be named
};

struct TCommandGame {
    // Whether an argument names the game's executable, and which.
    bool Named = false;
    size_t Argument = 0;
    // The installation root it leads to; empty with a fault.
    std::string Root;
    TGameArgumentFault Fault = TGameArgumentFault::gfNone;
    // The prefix a Windows path was read through, and the path of this system it came to.
    std::string Prefix;
    std::string Path;
};

// The game of command run in workingFolder: the first argument that names H5_Game.exe (any
// letter case) or, on POSIX, is a link to it. A Windows path ("C:\...", "Z:/...") is read
// through the drives of the prefix the command runs in: WINEPREFIX as the command's own "env
// NAME=value" words or this environment set it, else the prefix that holds workingFolder, else
// ~/.wine. Other paths are taken against workingFolder, each name in any letter case.
TCommandGame FindGameOfCommand(TPlatform& platform, const std::vector<std::string>& command,
                               const std::string& workingFolder);
