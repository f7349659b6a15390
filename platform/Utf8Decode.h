// Reading UTF-8 character by character, for the POSIX build, where file names are UTF-8 bytes that
// need not be well formed.
#pragma once

#include <locale.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TDecoded {
    uint32_t Value;  // the code point, or the lone byte when !Valid
    bool Valid;
};

// The character at text[at], at moved past it. A byte that does not begin a well-formed sequence
// (overlong forms, surrogates and values above U+10FFFF are not) comes back alone and !Valid, so
// the bytes after it are read afresh. REQUIRES: at < text.size().
TDecoded DecodeUtf8(std::string_view text, size_t& at);

// The C.UTF-8 locale, for Unicode's simple case mappings whatever the user's locale; (locale_t)0
// when the system lacks it.
locale_t UnicodeCaseLocale();
