#include "platform/NtfsOrder.h"

#include <locale.h>

#include <cstdint>
#include <cwctype>

namespace {

// Unicode's simple case mappings, whatever the user's locale.
locale_t CaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

constexpr uint32_t EscapeBase = 0xDC00;

// The code point at text[at], moving at past it; a byte that does not begin a well-formed
// sequence (no overlong forms, no surrogates, nothing above U+10FFFF) is escaped alone, so the
// bytes after it are read afresh.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    bool wellFormed = length != 0 && at + length <= text.size();
    for (size_t i = 1; wellFormed && i < length; ++i) {
        const unsigned next = byte(at + i);
        const unsigned min = i == 1 ? low : 0x80;
        const unsigned max = i == 1 ? high : 0xBF;
        wellFormed = next >= min && next <= max;
    }
    if (!wellFormed) {
        ++at;
        return EscapeBase + lead;
    }
    uint32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) value = (value << 6) | (byte(at + i) & 0x3F);
    at += length;
    return value;
}

// Only characters of one unit change: NTFS upper-cases unit by unit.
uint32_t Upper(uint32_t codePoint) {
    if (codePoint < 'a') return codePoint;
    if (codePoint <= 'z') return codePoint - 32;
    if (codePoint < 0x80 || codePoint >= 0x10000 || (codePoint >= 0xD800 && codePoint < 0xE000))
        return codePoint;
    const locale_t locale = CaseLocale();
    if (locale == static_cast<locale_t>(0)) return codePoint;
    const auto upper = static_cast<uint32_t>(towupper_l(static_cast<wint_t>(codePoint), locale));
    return upper < 0x10000 ? upper : codePoint;
}

template <typename TMap>
std::u16string Units(std::string_view name, TMap map) {
    std::u16string units;
    units.reserve(name.size());
    size_t at = 0;
    while (at < name.size()) {
        const uint32_t codePoint = map(NextCodePoint(name, at));
        if (codePoint < 0x10000) {
            units.push_back(static_cast<char16_t>(codePoint));
        } else {
            const uint32_t offset = codePoint - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return units;
}

}  // namespace

std::u16string NtfsSortKey(std::string_view name) { return Units(name, Upper); }

std::u16string Utf16Units(std::string_view name) {
    return Units(name, [](uint32_t codePoint) { return codePoint; });
}
