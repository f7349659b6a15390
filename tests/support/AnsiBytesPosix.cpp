#include "tests/support/AnsiBytes.h"

std::string AnsiBytes(std::string_view utf8) { return std::string(utf8); }
