#include "platform/Utf8Fold.h"

#include <cstdint>
#include <cwctype>

#include "platform/UnicodeCase.h"
#include "platform/Utf8.h"

namespace {

// Invalid bytes become code points above Unicode, so they equal only themselves.
constexpr uint32_t InvalidBase = 0x110000;

uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const TDecoded next = DecodeUtf8(text, at);
    return next.Valid ? next.Value : InvalidBase + next.Value;
}

uint32_t Fold(uint32_t codePoint) {
    if (codePoint >= InvalidBase) return codePoint;
    if (codePoint < 0x80) return codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32 : codePoint;
    const locale_t locale = UnicodeCaseLocale();
    if (locale == static_cast<locale_t>(0)) return codePoint;
    return static_cast<uint32_t>(towlower_l(static_cast<wint_t>(codePoint), locale));
}

}  // namespace

int CompareUtf8IgnoreCase(std::string_view a, std::string_view b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const uint32_t x = Fold(NextCodePoint(a, i));
        const uint32_t y = Fold(NextCodePoint(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}
