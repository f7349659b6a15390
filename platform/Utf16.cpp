#include "platform/Utf16.h"

#include <optional>

#include "platform/Utf8.h"

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether the three bytes at index are a surrogate kept in UTF-8.
bool IsKeptSurrogate(std::string_view text, size_t index) {
    if (index + 2 >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[index]);
    const auto second = static_cast<unsigned char>(text[index + 1]);
    const auto third = static_cast<unsigned char>(text[index + 2]);
    return lead == 0xED && second >= 0xA0 && second <= 0xBF && third >= 0x80 && third <= 0xBF;
}

// The character at text[at], at moved past what it took; nothing for a byte that begins no
// well-formed sequence (at moved past it) or a sequence broken off (at moved to the byte that
// broke it). The range of the second byte rules out overlong forms and code points past
// U+10FFFF; unlike strict UTF-8, ED A0..BF (a surrogate) is taken: that is how one is kept.
std::optional<char32_t> DecodeKeepingSurrogates(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    ++at;
    if (lead < 0x80) return lead;
    int following = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        following = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        if (lead == 0xE0) low = 0xA0;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return std::nullopt;
    }
    char32_t code = lead & (0x3F >> following);
    for (int i = 0; i < following; ++i, ++at) {
        const auto byte = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
        if (at >= text.size() || byte < (i == 0 ? low : 0x80) || byte > (i == 0 ? high : 0xBF)) {
            return std::nullopt;
        }
        code = (code << 6) | (byte & 0x3F);
    }
    return code;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const std::optional<char32_t> code = DecodeKeepingSurrogates(text, at);
        // A broken sequence is one U+FFFD for the bytes that began it; the next byte starts anew.
        if (!code) {
            out += Replacement;
        } else {
            AppendUtf16(out, *code);
        }
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00));
            ++at;
        } else {
            // An unpaired surrogate takes the three bytes of its code point.
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string ShownUtf16(std::u16string_view text) {
    std::u16string out(text);
    for (size_t at = 0; at < out.size(); ++at) {
        if (IsHighSurrogate(out[at]) && at + 1 < out.size() && IsLowSurrogate(out[at + 1])) {
            ++at;
        } else if (IsHighSurrogate(out[at]) || IsLowSurrogate(out[at])) {
            out[at] = Replacement;
        }
    }
    return out;
}

std::string ShownUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (IsKeptSurrogate(text, at)) {
            out += "\xEF\xBF\xBD";
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
        return;
    }
    const char32_t above = code - 0x10000;
    out += static_cast<char16_t>(0xD800 + (above >> 10));
    out += static_cast<char16_t>(0xDC00 + (above & 0x3FF));
}
