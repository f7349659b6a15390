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

namespace {

// Writes text with control characters and ill-formed bytes escaped; exact doubles "\\" and writes
// a C1 character as the "\\xHH" of each of its bytes, so that the text can be read back.
std::string Escape(std::string_view text, bool exact) {
    constexpr const char* Hex = "0123456789abcdef";
    // Most lines are plain ASCII; they are handed back without decoding a character.
    const auto isPlain = [&](unsigned char c) {
        return c >= 0x20 && c < 0x7F && !(exact && c == '\\');
    };
    if (std::all_of(text.begin(), text.end(), isPlain)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    const auto byteEscape = [&](unsigned char byte) {
        out += "\\x";
        out += Hex[byte >> 4];
        out += Hex[byte & 0xF];
    };
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        const TDecoded character = DecodeUtf8(text, at);
        const uint32_t code = character.Value;
        if (exact && code == '\\') {
            out += "\\\\";
        } else if (character.Valid && ((code >= 0x20 && code < 0x7F) || code > 0x9F)) {
            out.append(text, start, at - start);
        } else if (code == '\n') {
            out += "\\n";
        } else if (code == '\r') {
            out += "\\r";
        } else if (code == '\t') {
            out += "\\t";
        } else if (code < 0x80 || !character.Valid || exact) {
            for (size_t i = start; i < at; ++i) byteEscape(static_cast<unsigned char>(text[i]));
        } else {
            out += "\\u00";
            out += Hex[code >> 4];
            out += Hex[code & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) { return Escape(text, false); }

std::string EscapeExactly(std::string_view text) { return Escape(text, true); }

std::string UnescapeExactly(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
        } else if (next == '\\' || next == 'n' || next == 'r' || next == 't') {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\\';
            ++i;
        } else if (next == 'x' && i + 3 < text.size() && HexDigitValue(text[i + 2]) >= 0 &&
                   HexDigitValue(text[i + 3]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 2]) << 4 | HexDigitValue(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
