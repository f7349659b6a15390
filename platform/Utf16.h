// Conversions between the program's UTF-8 text and UTF-16, the Windows system's text. Pure
// computation; no system call. A UTF-16 name may hold an unpaired surrogate (NTFS allows it):
// such a surrogate is kept in UTF-8 as the three bytes its code point would take (ED A0 80 to
// ED BF BF), so the name converts back to the very same UTF-16 and still opens.
#pragma once

#include <string>
#include <string_view>

// text as UTF-16. Surrogates kept as above come back as they were; every byte sequence that is
// not UTF-8 becomes one U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);
// code as one UTF-16 unit, or as a surrogate pair above U+FFFF.
void AppendUtf16(std::u16string& out, char32_t code);

// text as UTF-8, unpaired surrogates kept as above.
std::string Utf8FromUtf16(std::u16string_view text);

// text with every unpaired surrogate replaced by U+FFFD: the form in which it is shown.
std::u16string ShownUtf16(std::u16string_view text);

// text with every kept surrogate (three bytes ED A0 80 to ED BF BF) replaced by U+FFFD's bytes,
// so that it is UTF-8 that any reader takes. Other bytes stay as they are.
std::string ShownUtf8(std::string_view text);
