// The case-insensitive comparison over UTF-16 answers as CompareStringA over the ANSI bytes did,
// for every text the ANSI code page holds. Windows only; run under 1251 and again under 1252.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Win32Text.h"

namespace {

// Written in UTF-8; a text the ANSI code page cannot hold is left out of the table.
const char* const Texts[] = {
    // Cyrillic of both cases, with Ё and ё.
    "Текстуры",
    "ТЕКСТУРЫ",
    "текстуры",
    "Текстура",
    "Тексты",
    "ТЕКСТЫ",
    "Ёж",
    "ёж",
    "ЁЖ",
    "Еж",
    "еж",
    "ёжик",
    "Ёжик",
    "Ї",
    "ї",
    "Ў",
    "ў",
    "Ґ",
    "ґ",
    "Я",
    "я",
    "Э",
    // Latin, with and without accents.
    "GameMechanics",
    "gamemechanics",
    "GAMEMECHANICS",
    "Café",
    "CAFÉ",
    "café",
    "cafe",
    "Ærø",
    "ærø",
    "ÆRØ",
    "straße",
    "STRASSE",
    "Ÿ",
    "ÿ",
    "y",
    "Š",
    "š",
    "é",
    "É",
    "e",
    "E",
    // Digits and punctuation.
    "1",
    "10",
    "2",
    "a1",
    "A1",
    "1a",
    "a-b",
    "a_b",
    "ab",
    "a'b",
    "a b",
    "-",
    "_",
    "~",
    "[",
    "]",
    "{",
    ".",
    "..",
    "a.pak",
    "A.PAK",
    "a~1",
    "Maps\\",
    "maps/",
    "",
    " ",
};

// Bytes that stand for themselves in the ANSI code page, whatever character (if any) they map to:
// 0x98 is none in 1251.
const char* const AnsiBytes[] = {"\x98",
                                 "a\x98",
                                 "A\x98"
                                 "b",
                                 "\x98\x98",
                                 "\xa0",
                                 "\xad",
                                 "\xff"};

struct TRow {
    std::string Ansi;
    std::string Shown;  // for failure messages
};

// text in the ANSI code page, or false when it lacks one of its characters.
bool ToAnsi(const std::string& utf8, std::string& ansi) {
    const std::wstring wide = WideFromUtf8(utf8);
    if (wide.empty()) {
        ansi.clear();
        return true;
    }
    BOOL lacking = FALSE;
    const int length =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                              static_cast<int>(wide.size()), nullptr, 0, nullptr, &lacking);
    ansi.assign(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                          ansi.data(), length, nullptr, &lacking);
    return !lacking;
}

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(AnsiComparisonTest_Windows, WideComparisonAnswersAsTheAnsiOne) {
    // A run on another code page says which, so that it cannot pass on the usual one.
    if (const char* expected = std::getenv("ROT_EXPECTED_ANSI_CODE_PAGE")) {
        ASSERT_EQ(::GetACP(), static_cast<UINT>(std::atoi(expected)));
    }
    TPlatform& platform = TPlatform::Default();
    std::vector<TRow> rows;
    for (const char* text : Texts) {
        std::string ansi;
        if (ToAnsi(text, ansi)) rows.push_back({ansi, text});
    }
    for (const char* bytes : AnsiBytes) rows.push_back({bytes, "bytes of " + std::string(bytes)});
    // Both test code pages hold the most of the table.
    ASSERT_GT(rows.size(), 50u) << "code page " << ::GetACP();

    int compared = 0;
    for (const TRow& a : rows) {
        const std::string utf8A = platform.AnsiToUtf8(a.Ansi);
        for (const TRow& b : rows) {
            const std::string utf8B = platform.AnsiToUtf8(b.Ansi);
            const int before = ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.Ansi.data(),
                                                static_cast<int>(a.Ansi.size()), b.Ansi.data(),
                                                static_cast<int>(b.Ansi.size()));
            ASSERT_NE(before, 0) << a.Shown << " / " << b.Shown;
            EXPECT_EQ(platform.SameTextIgnoreCase(utf8A, utf8B), before == CSTR_EQUAL)
                << "[" << a.Shown << "] [" << b.Shown << "] code page " << ::GetACP();
            EXPECT_EQ(Sign(platform.CompareTextIgnoreCase(utf8A, utf8B)), before - CSTR_EQUAL)
                << "[" << a.Shown << "] [" << b.Shown << "] code page " << ::GetACP();
            ++compared;
        }
    }
    EXPECT_EQ(compared, static_cast<int>(rows.size() * rows.size()));
}

TEST(AnsiComparisonTest_Windows, AnsiBytesComeBackFromTheirUtf8) {
    // A name read in the ANSI code page keeps its meaning: its UTF-8 form converts back to the
    // very bytes, the unmapped 0x98 of 1251 included.
    TPlatform& platform = TPlatform::Default();
    for (const char* bytes : AnsiBytes) {
        const std::string utf8 = platform.AnsiToUtf8(bytes);
        EXPECT_EQ(NarrowToCodePage(WideFromUtf8(utf8), CP_ACP), bytes) << utf8;
    }
}

}  // namespace
