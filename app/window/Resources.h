// Identifiers shared by the window's resource script and its code.
#pragma once

#define IDI_MAINICON 1
