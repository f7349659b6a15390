// UTF-8 read and written character by character. Pure computation, on both builds: file names on
// POSIX and the texts of other formats are UTF-8 bytes that need not be well formed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TDecoded {
    uint32_t Value;  // the code point, or the lone byte when !Valid
    bool Valid;
};

// The character at text[at], at moved past it. A byte that does not begin a well-formed sequence
// (overlong forms, surrogates and values above U+10FFFF are not) comes back alone and !Valid, so
// the bytes after it are read afresh. REQUIRES: at < text.size().
TDecoded DecodeUtf8(std::string_view text, size_t& at);

// Appends code (any value up to U+10FFFF, surrogates too) in the bytes UTF-8 gives it.
void AppendUtf8(std::string& out, char32_t code);

// text with every control character (C0, DEL and the C1 code points) written as an escape:
// "\n", "\r", "\t", "\x1b", "\u009b" ..., and every byte that is not part of well-formed UTF-8
// as "\xHH", so that a name can neither start a line nor drive a terminal. Every other byte
// stays as it is; "\" is not doubled.
std::string EscapeControlCharacters(std::string_view text);

// text escaped so that UnescapeExactly gives it back byte for byte: as EscapeControlCharacters
// does, but "\" doubled and a C1 character written as the "\xHH" of each of its bytes.
std::string EscapeExactly(std::string_view text);
// text with the escapes "\\", "\n", "\r", "\t" and "\xHH" (either case) turned back into their
// bytes; a "\" that begins none of them stays as it is.
std::string UnescapeExactly(std::string_view text);

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);
