#include "platform/Utf8Fold.h"

#include <locale.h>

#include <cstdint>
#include <cwctype>

namespace {

locale_t FoldingLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

// Invalid bytes become code points above Unicode, so they equal only themselves.
constexpr uint32_t InvalidBase = 0x110000;

// Decodes the character at text[at] and moves at past it.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                                : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                                              : 0;
    if (length == 1) {
        ++at;
        return lead;
    }
    if (length == 0 || at + length > text.size()) {
        ++at;
        return InvalidBase + lead;
    }
    uint32_t value = lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return InvalidBase + lead;
        }
        value = (value << 6) | (next & 0x3F);
    }
    at += length;
    return value;
}

uint32_t Fold(uint32_t codePoint) {
    if (codePoint >= InvalidBase) return codePoint;
    if (codePoint < 0x80) return codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32 : codePoint;
    const locale_t locale = FoldingLocale();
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
