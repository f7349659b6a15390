// The language of the window's log, reasons, boxes, menu and dialogs: set once at start, before
// the window is made, and the system's user language until then.
#pragma once

#include <string>

#include "platform/Texts.h"

TLanguage WindowLanguage();
void SetWindowLanguage(TLanguage language);
// What --lang takes: "ru" or "en", in either case; false for anything else.
bool ParseWindowLanguage(const std::string& value, TLanguage& language);
