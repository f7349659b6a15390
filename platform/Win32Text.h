// Conversions between a Windows code page and UTF-16, for the Windows build's platform code and
// its window. Windows only: include it only where <windows.h> may be included.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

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
