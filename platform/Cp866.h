// Code page 866 (the Russian OEM code page) to UTF-8, for the POSIX build, whose ANSI code page
// is UTF-8. Pure computation; no system call.
#pragma once

#include <string>

// text with every byte taken as a code page 866 character, encoded as UTF-8. Bytes below 0x80
// are ASCII and stay as they are.
std::string Cp866ToUtf8(const std::string& text);
