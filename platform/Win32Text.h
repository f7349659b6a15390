// Text at the edge of the Windows system: the program's UTF-8 as the UTF-16 the wide functions
// take and give, and code-page bytes as UTF-16. Windows only: include it only where <windows.h>
// may be included.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/Utf16.h"

// text (UTF-8) as the UTF-16 of a wide call; a name read from the system converts back exactly.
inline std::wstring WideFromUtf8(std::string_view text) {
    const std::u16string wide = Utf16FromUtf8(text);
    return std::wstring(wide.begin(), wide.end());
}

// text (UTF-8) as the UTF-16 shown in a window or on a console: an unpaired surrogate shows as
// U+FFFD.
inline std::wstring ShownWideFromUtf8(std::string_view text) {
    const std::u16string wide = ShownUtf16(Utf16FromUtf8(text));
    return std::wstring(wide.begin(), wide.end());
}

// UTF-16 from a wide call as the program's UTF-8.
inline std::string Utf8FromWide(std::wstring_view text) {
    return Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

// text, in codePage, as UTF-16.
inline std::wstring WideFromCodePage(std::string_view text, UINT codePage) {
    if (text.empty()) return std::wstring();
    const int length =
        ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          length);
    return wide;
}

// UTF-16 text in codePage; characters it lacks become its default character.
inline std::string NarrowToCodePage(std::wstring_view text, UINT codePage) {
    if (text.empty()) return std::string();
    const int length = ::WideCharToMultiByte(
        codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                          length, nullptr, nullptr);
    return narrow;
}
