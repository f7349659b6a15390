#include "platform/Utf8.h"

#include <algorithm>

TDecoded DecodeUtf8(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return {lead, true};
    }
    size_t length = 0;
    // The bounds of the second byte; the lead narrows them where a wider range would be overlong,
    // a surrogate or beyond U+10FFFF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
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
        wellFormed = next >= (i == 1 ? low : 0x80) && next <= (i == 1 ? high : 0xBF);
    }
    if (!wellFormed) {
        ++at;
        return {lead, false};
    }
    uint32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) value = (value << 6) | (byte(at + i) & 0x3F);
    at += length;
    return {value, true};
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string EscapeControlCharacters(std::string_view text) {
    constexpr const char* Hex = "0123456789abcdef";
    // Most lines hold none; they are handed back without decoding a character.
    const auto isControl = [](unsigned char c) { return c < 0x20 || c == 0x7F || c == 0xC2; };
    if (std::none_of(text.begin(), text.end(), isControl)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const TDecoded character = DecodeUtf8(text, at);
        const uint32_t code = character.Value;
        if (!character.Valid || (code >= 0x20 && code < 0x7F) || code > 0x9F) {
            out.append(text, start, at - start);
        } else if (code == '\n') {
            out += "\\n";
        } else if (code == '\r') {
            out += "\\r";
        } else if (code == '\t') {
            out += "\\t";
        } else if (code < 0x80) {
            out += "\\x";
            out += Hex[code >> 4];
            out += Hex[code & 0xF];
        } else {
            out += "\\u00";
            out += Hex[code >> 4];
            out += Hex[code & 0xF];
        }
    }
    return out;
}
