/*
 * Keeps one process-wide window language: a value set explicitly wins, otherwise the first read
 * asks the platform and keeps that answer.
 */
#include "app/window/WindowLanguage.h"

#include <optional>

#include "platform/AsciiCase.h"
#include "platform/Platform.h"

namespace {

std::optional<TLanguage>& ChosenLanguage() {
    static std::optional<TLanguage> language;
    return language;
}

}  // namespace

TLanguage WindowLanguage() {
    std::optional<TLanguage>& language = ChosenLanguage();
    if (!language) language = TPlatform::Default().UserLanguage();
    return *language;
}

void SetWindowLanguage(TLanguage language) { ChosenLanguage() = language; }

// On false, language keeps the caller's value; "RU" is lowered to "ru" and gives lgRussian.
bool ParseWindowLanguage(const std::string& value, TLanguage& language) {
    const std::string lower = LowerAscii(value);
    if (lower != "ru" && lower != "en") return false;
    language = lower == "ru" ? lgRussian : lgEnglish;
    return true;
}
