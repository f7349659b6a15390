// UTF-8 and UTF-16 conversions of the Windows edge, pure computation tested on both builds.
#include "platform/Utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) {
        char part[8];
        std::snprintf(part, sizeof part, "%04x ", static_cast<unsigned>(unit));
        out += part;
    }
    return out;
}

TEST(Utf16Test, NamesConvertBothWaysExactly) {
    struct {
        const char* Name;
        std::u16string Wide;
        std::string Utf8;
    } const cases[] = {
        {"ASCII", u"data\\Mod.pak", "data\\Mod.pak"},
        {"Cyrillic", u"Мод.pak", "\xd0\x9c\xd0\xbe\xd0\xb4.pak"},
        {"accents and CJK", u"é英雄", "\xc3\xa9\xe8\x8b\xb1\xe9\x9b\x84"},
        {"a pair", u"\U0001F600", "\xf0\x9f\x98\x80"},
        {"highest code point", u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
        {"unpaired high surrogate", std::u16string{u'a', 0xD800, u'b'},
         "a\xed\xa0\x80"
         "b"},
        {"unpaired low surrogate", std::u16string{0xDFFF}, "\xed\xbf\xbf"},
        {"low before high", std::u16string{0xDC00, 0xD800}, "\xed\xb0\x80\xed\xa0\x80"},
        {"NUL inside", std::u16string{u'a', 0, u'b'}, std::string("a\0b", 3)},
        {"empty", u"", ""},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Utf8FromUtf16(row.Wide), row.Utf8) << row.Name;
        EXPECT_EQ(Hex(Utf16FromUtf8(row.Utf8)), Hex(row.Wide)) << row.Name;
    }
}

TEST(Utf16Test, EachBrokenSequenceBecomesOneReplacement) {
    struct {
        const char* Name;
        std::string Utf8;
        std::u16string Wide;
    } const cases[] = {
        {"stray byte",
         "a\xff"
         "b",
         u"a\uFFFDb"},
        {"lone continuation", "\x80", u"\uFFFD"},
        {"overlong slash", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},
        {"cut short",
         "\xe8\x8b"
         "x",
         u"\uFFFDx"},
        {"cut at the end", "\xf0\x9f\x98", u"\uFFFD"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Hex(Utf16FromUtf8(row.Utf8)), Hex(row.Wide)) << row.Name;
    }
}

TEST(Utf16Test, ShownFormsReplaceOnlyUnpairedSurrogates) {
    const std::u16string wide{u'a', 0xD800, u'b', 0xD83D, 0xDE00, 0xDC00};
    EXPECT_EQ(Hex(ShownUtf16(wide)),
              Hex(std::u16string{u'a', 0xFFFD, u'b', 0xD83D, 0xDE00, 0xFFFD}));
    const std::string kept = Utf8FromUtf16(wide);
    EXPECT_EQ(ShownUtf8(kept),
              "a\xef\xbf\xbd"
              "b\xf0\x9f\x98\x80\xef\xbf\xbd");
    // Text that holds no kept surrogate is shown as it is, broken bytes too.
    for (const std::string& text :
         {std::string("Мод \xe8\x8b\xb1"), std::string("\xed\x9f\xbf"), std::string("\xff\xed")}) {
        EXPECT_EQ(ShownUtf8(text), text);
    }
}

}  // namespace
