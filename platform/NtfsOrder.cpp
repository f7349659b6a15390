#include "platform/NtfsOrder.h"

#include <cstdint>
#include <cwctype>

#include "platform/UnicodeCase.h"
#include "platform/Utf16.h"
#include "platform/Utf8.h"

namespace {

// Only characters of one unit change: NTFS upper-cases unit by unit.
uint32_t Upper(uint32_t codePoint) {
    if (codePoint < 'a') return codePoint;
    if (codePoint <= 'z') return codePoint - 32;
    if (codePoint < 0x80 || codePoint >= 0x10000) return codePoint;
    const locale_t locale = UnicodeCaseLocale();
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
        // Most names are ASCII, which needs no decoding.
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x80) {
            units.push_back(static_cast<char16_t>(map(byte)));
            ++at;
            continue;
        }
        const TDecoded next = DecodeUtf8(name, at);
        // A byte outside UTF-8 counts as Python's surrogateescape counts it.
        AppendUtf16(units, next.Valid ? map(next.Value) : 0xDC00 + next.Value);
    }
    return units;
}

}  // namespace

std::u16string NtfsSortKey(std::string_view name) { return Units(name, Upper); }

std::u16string Utf16Units(std::string_view name) {
    return Units(name, [](uint32_t codePoint) { return codePoint; });
}
