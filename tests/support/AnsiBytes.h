// Names as a program of this system stores them in an archive it makes: in the ANSI code page,
// which is UTF-8 on POSIX. Lets the same test names read the same on both builds.
#pragma once

#include <string>
#include <string_view>

// utf8 in the ANSI code page; a character the code page lacks becomes its default character.
std::string AnsiBytes(std::string_view utf8);
