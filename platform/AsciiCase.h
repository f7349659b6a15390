// Lower-casing that changes only the ASCII letters A to Z: names in other scripts keep their case
// and rely on the platform's case-insensitive comparison.
#pragma once

#include <string>

inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerAscii(std::string text) {
    for (char& c : text) c = LowerAscii(c);
    return text;
}
