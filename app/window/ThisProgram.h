// This program as another instance of it, a shortcut or a box sees it: its path, its name, and
// the switches that start it for one job.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

// The switch that checks the installation named after it (or the one the window would find)
// and starts the game when the check passes.
inline constexpr const wchar_t* PlaySwitch = L"--play";

// The switches that start this program elevated for one action on the installation named after
// them: set the offending archives aside, or bring the last set back.
inline constexpr const wchar_t* SetAsideElevatedSwitch = L"--set-aside-elevated";
inline constexpr const wchar_t* RestoreElevatedSwitch = L"--restore-elevated";

// This program's own path; empty when the system cannot say.
std::wstring ThisProgramPath();
// The arguments that hand programSwitch and root to this program: root in double quotes, a
// trailing backslash doubled so that it does not escape the closing quote.
std::wstring SwitchArguments(const wchar_t* programSwitch, const std::string& root);

// Shows a failure that nothing else handled in a message box owned by owner (may be null), with
// the program's name as the caption, as the application's default handling of failures does.
void ShowFailureBox(HWND owner, const std::exception& failure);
