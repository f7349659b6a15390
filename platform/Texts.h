// Every text the program shows is a TText: the same words in the log's two languages, with
// "%1", "%2" ... where values are filled in. Tables of TText live beside the code that shows
// them (a *Texts file in each layer); this is the only shape they take.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

enum TLanguage { lgRussian, lgEnglish };

namespace TextRules {

// The placeholders "%1" … "%9" a text holds, one bit each.
constexpr unsigned Placeholders(const char* text) {
    unsigned mask = 0;
    for (; *text; ++text)
        if (text[0] == '%' && text[1] >= '1' && text[1] <= '9') mask |= 1u << (text[1] - '1');
    return mask;
}

// Both languages there (empty only together) and filled by the same placeholders.
constexpr bool IsWholeText(const char* russian, const char* english) {
    if (!russian || !english) return false;
    if ((*russian == '\0') != (*english == '\0')) return false;
    return Placeholders(russian) == Placeholders(english);
}

}  // namespace TextRules

// Made only at compile time, so a text that lacks a language or whose languages disagree on
// what is filled in does not build.
struct TText {
    const char* Russian;
    const char* English;

    consteval TText(const char* russian, const char* english) : Russian(russian), English(english) {
        if (!TextRules::IsWholeText(russian, english))
            throw "a text needs both languages with the same placeholders";
    }
    const char* In(TLanguage language) const { return language == lgEnglish ? English : Russian; }
    // The text in language with "%1", "%2" ... replaced by values in order.
    std::string Filled(TLanguage language, std::initializer_list<std::string> values) const;
};

// The language a POSIX locale name asks for ("ru_RU.UTF-8", "en_GB", "C"): Russian for
// Russian and for "C", "POSIX" or none, the log's language before locales were read; English
// for every other language.
TLanguage LanguageOfLocale(std::string_view locale);

// text with "%1", "%2" ... replaced by the values in order.
std::string FillText(const std::string& text, std::initializer_list<std::string> values);
