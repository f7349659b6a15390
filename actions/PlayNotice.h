// What the launch guard tells a player when the game was not started: the notice's title and
// body, in either language.
#pragma once

#include <cstddef>
#include <string>

#include "checker/CheckerTexts.h"
#include "platform/Platform.h"

// Why the game was not started.
struct TPlayFailure {
    std::string Root;
    // The check failed: whether it reached the folders, and how many files or folders stand in
    // the way.
    bool Scanned = false;
    size_t InTheWay = 0;
    // How many of those are mods' archives that offend, which the remedy sets aside.
    size_t Offending = 0;
    // Or it passed and the game's command could not start: the program and the system's reason.
    bool CommandFailed = false;
    std::string Program;
    std::string Reason;
    // Where the report is kept; empty when nowhere.
    std::string ReportPath;
};

std::string PlayNoticeTitle(TLanguage language);

// "1 file or folder stands in the way" and so on, the count in the form its number takes.
std::string InTheWayText(size_t count, TLanguage language);

// The notice's body: what failed, how to see why and, when archives offend, where the remedy
// is, and where the report is.
std::string PlayNoticeBody(const TPlayFailure& failure, TPlatform& platform, TLanguage language);

// Said when the report cannot be kept: the start of the line, the system's reason follows.
std::string ReportNotKeptText(const std::string& path, TLanguage language);
