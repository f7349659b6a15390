#include "platform/Texts.h"

std::string FillText(const std::string& text, std::initializer_list<std::string> values) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t index = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - '1') : 0;
        if (text[i] == '%' && i + 1 < text.size() && index < values.size()) {
            result += values.begin()[index];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string TText::Filled(TLanguage language, std::initializer_list<std::string> values) const {
    return FillText(In(language), values);
}

TLanguage LanguageOfLocale(std::string_view locale) {
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    if (language.empty() || language == "C" || language == "POSIX" || language == "ru")
        return lgRussian;
    return lgEnglish;
}
