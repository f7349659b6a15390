// Case-insensitive comparison of UTF-8 text, for the POSIX build: letters are folded through
// the C.UTF-8 locale (Latin, Cyrillic, Greek ...), whatever the user's locale. Bytes that are
// not valid UTF-8 compare as themselves, after every character.
#pragma once

#include <string_view>

// Below 0, 0 or above 0 as a sorts before, with or after b, case ignored.
int CompareUtf8IgnoreCase(std::string_view a, std::string_view b);
