// The programs this one starts: each a program name (found on the PATH, as a shell finds it) and
// its arguments, never passed through a shell. The platform hands out the implementation of its
// operating system (TPlatform::Processes).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Status.h"

// How a program run briefly fared: it ended by the time with status 0, it runs on (left
// running), or it could not start or ended otherwise.
enum class TBriefRun { brSucceeded, brRunsOn, brFailed };

// Environment variables set for a program started, on top of this program's own: name, value.
using TEnvironmentAdditions = std::vector<std::pair<std::string, std::string>>;

class TProcesses {
  public:
    TProcesses() = default;
    TProcesses(const TProcesses&) = delete;
    TProcesses& operator=(const TProcesses&) = delete;
    virtual ~TProcesses() = default;

    // Hands this process over to command: on POSIX the process becomes it, so that whoever
    // waits for this one waits for the game; on Windows it runs and this process ends with its
    // exit status. Returns only when command cannot start, with the failure. folder, when not
    // empty, is its working folder; command sees this program's environment with the variables
    // of extra set on top.
    virtual TStatus ReplaceWithProgram(const std::vector<std::string>& command,
                                       const std::string& folder,
                                       const TEnvironmentAdditions& extra) = 0;
    // Starts command with its output thrown away and waits for it at most milliseconds. One
    // that runs on is left running.
    virtual TBriefRun RunBriefly(const std::vector<std::string>& command, int milliseconds) = 0;
    // Starts command, run in folder when that is not empty, and does not wait for it: it holds
    // none of this program's handles and outlives it. The failure when it cannot start. command
    // sees this program's environment with the variables of extra set on top.
    virtual TStatus StartProgram(const std::vector<std::string>& command, const std::string& folder,
                                 const TEnvironmentAdditions& extra) = 0;
    // The path of program as the PATH finds it; empty when it finds none.
    virtual std::string FindOnPath(const std::string& program) = 0;
};
