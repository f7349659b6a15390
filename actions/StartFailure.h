// Why a program could not be started, in the player's language.
#pragma once

#include <string>

#include "checker/CheckerTexts.h"
#include "platform/Platform.h"

// The reason status gives for not starting program: the system's text, or for a batch file
// what to start instead.
std::string StartFailureReason(const TStatus& status, const std::string& program,
                               TPlatform& platform, TLanguage language);
