// rot-check's help, made from the table of actions and options (OptionTable.h).
#pragma once

#include <string>

#include "platform/Texts.h"

// The whole help in language, ending with a line break: the usage of each action, the options
// from the table that the parser reads, the marks and the exit status.
std::string UsageText(TLanguage language);
// What follows a usage error's line, in language.
const char* TryHelpText(TLanguage language);
