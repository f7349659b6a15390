#include "platform/Utf8Decode.h"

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

locale_t UnicodeCaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}
