/*
 * Checks the texts kept in two languages: whether a pair is complete, how numbered placeholders
 * are filled, and which language a locale name selects.
 */
#include <gtest/gtest.h>

#include "platform/Texts.h"

namespace {

// Placeholders may change order between the languages but must be the same ones, and a percent
// sign without a digit after it is plain text. Two empty strings agree with each other; one empty
// side does not.
TEST(TextsTest, AWholeTextHasBothLanguagesAndTheSamePlaceholders) {
    const struct {
        const char* Russian;
        const char* English;
        bool Whole;
    } cases[] = {
        {"есть %1", "there is %1", true},
        {"%2 из %1", "%1 of %2", true},
        {"", "", true},
        {"100%", "100%", true},
        {"есть %1", "there is", false},
        {"%1 и %2", "%1 and %3", false},
        {"", "only English", false},
        {"только русский", "", false},
        {nullptr, "no Russian", false},
    };
    for (const auto& c : cases) {
        // Streaming a null C string is not allowed, so the message puts a word in its place.
        EXPECT_EQ(TextRules::IsWholeText(c.Russian, c.English), c.Whole)
            << (c.Russian ? c.Russian : "null") << " / " << c.English;
    }
}

TEST(TextsTest, FilledReplacesEachPlaceholderByItsValue) {
    constexpr TText text{"%2 из %1 (%3)", "%2 of %1 (%3)"};
    // A value that looks like a placeholder is not filled again, otherwise the last part would
    // become "(10)".
    EXPECT_EQ(text.Filled(lgRussian, {"10", "3", "%1"}), "3 из 10 (%1)");
    // A placeholder with no value given stays as written.
    EXPECT_EQ(text.Filled(lgEnglish, {"10", "3"}), "3 of 10 (%3)");
    EXPECT_EQ(FillText("50%", {"x"}), "50%");
}

// The language part must be exactly "ru": "rus" selects English, while "ru_UA" selects Russian
// whatever its territory.
TEST(TextsTest, ALocaleAsksForRussianOnlyInRussianOrWhenItNamesNoLanguage) {
    const struct {
        const char* Locale;
        TLanguage Language;
    } cases[] = {
        {"ru_RU.UTF-8", lgRussian},
        {"ru", lgRussian},
        {"ru_UA", lgRussian},
        {"C", lgRussian},
        {"POSIX", lgRussian},
        {"C.UTF-8", lgRussian},
        {"", lgRussian},
        {"en_US.UTF-8", lgEnglish},
        {"de_DE@euro", lgEnglish},
        {"uk_UA.UTF-8", lgEnglish},
        {"rus", lgEnglish},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.Locale), c.Language) << c.Locale;
}

}  // namespace
