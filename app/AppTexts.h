// The texts a check run shows, each kept once, in UTF-8: the same bytes in both builds (the
// Windows build converts them to UTF-16 where it shows them).
#pragma once

namespace AppTexts {

inline constexpr const char* LineFormat = " * %s: %s";
inline constexpr const char* EditionLabel = "Версия HoMM5";
inline constexpr const char* VersionLabel = "Версия exe-файла";
inline constexpr const char* UnknownVersion = "Неизвестна";
inline constexpr const char* VersionFormat = "%u.%u.%u.%u";
inline constexpr const char* Checking = " . проверка ";
inline constexpr const char* FinishedWithErrorsSeeAbove =
    " Проверка на соотв. требованиям RoT завершена с ошибками (см. выше)";
inline constexpr const char* FinishedWithErrorsBecauseOf =
    " Проверка на соотв. требованиям RoT завершена с ошибками из-за следующих файлов/папок:";
inline constexpr const char* FinishedSuccessfully =
    " Проверка на соотв. требованиям RoT успешно завершена.";
inline constexpr const char* OffenderIndent = "   ";
inline constexpr const char* ClosingCaption = "Проверка завершена";
inline constexpr const char* ClosingBoxFailure =
    "Проверка на соотв. требованиям RoT завершена с ошибками (см. логи)";
inline constexpr const char* ClosingBoxSuccess =
    "Проверка на соотв. требованиям RoT успешно завершена.";

}  // namespace AppTexts
