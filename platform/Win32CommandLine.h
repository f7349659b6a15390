// How a program and its arguments are written into one Windows command line, and which
// programs the system would hand to the command interpreter instead of starting them.
#pragma once

#include <string>
#include <vector>

// argument as CommandLineToArgvW and the C runtime read it back: quoted when it holds a blank
// or a quote or is empty, a quote escaped, backslashes doubled only where a quote follows them.
std::wstring QuotedArgument(const std::wstring& argument);

// The command line whose arguments read back exactly as command, its program's name first
// (read by other rules: up to the next quote, backslashes as they are). False when none can
// be written: a name holding a quote, a NUL anywhere, or no name at all.
bool JoinCommandLine(const std::vector<std::wstring>& command, std::wstring& line);

// Whether CreateProcess would run path through cmd.exe: its last name ends in .bat or .cmd, any
// letter case, once what the system drops from a name is dropped (trailing dots and blanks, a
// stream's name after a colon).
bool IsBatchFileName(const std::wstring& path);
