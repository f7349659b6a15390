// Texts a player copies into a shell.
#pragma once

#include <string>

#include "platform/Platform.h"

// text as the platform's shell takes it back as one word: in double quotes on Windows, in single
// quotes elsewhere.
std::string ShellQuoted(const std::string& text, TPlatform& platform);
