// The order NTFS keeps the names of a folder in, for the POSIX build, so that a folder is listed
// alike on every machine and as Windows lists it.
#pragma once

#include <string>
#include <string_view>

// The key name sorts by: its UTF-16 code units, each character of one unit upper-cased by its
// simple (one-to-one) mapping, a byte that is not part of valid UTF-8 counting as the unit
// 0xDC00 + the byte.
std::u16string NtfsSortKey(std::string_view name);

// The units of name as NtfsSortKey reads them, before upper-casing: the tie-break between names
// that differ only in case.
std::u16string Utf16Units(std::string_view name);
