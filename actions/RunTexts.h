// The texts a check run shows, each kept once, in the log's two languages and in UTF-8: the same
// bytes in both builds (the Windows build converts them to UTF-16 where it shows them).
#pragma once

#include "checker/CheckerTexts.h"

namespace RunTexts {

// %1, %2 ... are filled in, as in every text.
inline constexpr const char* LineFormat = " * %1: %2";
inline constexpr const char* VersionFormat = "%1.%2.%3.%4";
inline constexpr const char* OffenderIndent = "   ";
inline constexpr const char* ClosingCaption = "Проверка завершена";
inline constexpr const char* ClosingBoxFailure =
    "Проверка на соотв. требованиям RoT завершена с ошибками (см. логи)";
// The window's hint on its log pane, shown when the pointer rests there.
inline constexpr const char* LogPaneHint =
    "Двойной щелчок по строке (или Enter) показывает, почему она такова";
inline constexpr const char* ClosingBoxSuccess =
    "Проверка на соотв. требованиям RoT успешно завершена.";

// The lines of a run's log and the reasons of its gates, in one language.
struct TLogTexts {
    const char* EditionLabel;
    const char* VersionLabel;
    const char* UnknownVersion;
    const char* Checking;
    const char* FinishedWithErrorsSeeAbove;
    const char* FinishedWithErrorsBecauseOf;
    const char* FinishedSuccessfully;
    // Edition names by TGameEdition; null where the probe's own text serves.
    const char* Editions[4];
    // Reasons: %1, %2 ... are filled in.
    const char* EditionPassed;  // %1 the required edition
    const char* EditionFailed;  // %1 the required edition, %2 the one found
    // The version rule: %2 the lowest version, %3 the major version it keeps to.
    const char* VersionPassed;  // %1 the version found
    const char* VersionFailed;  // %1 the version found
    const char* VersionUnread;  // %1 the executable's path
    const char* ModFilePresent;
    const char* ModFileMissing;
    const char* ModFileUnreadable;  // %1 the system's reason
    const char* ModFileDamaged;     // %1 why it could not be read whole
    // The command line's hint on stderr after a failed check shown without reasons.
    const char* ExplainHint;
    // After a failed gate, for a folder without the game's executable, profiles and data:
    // %1, %2, %3 those three, as the platform writes them.
    const char* NotGameFolder;
    // After the success line, when archives in the scanned folders could not be read: %1 how
    // many; its reason names them, %1 the paths.
    const char* UnreadArchives;
    const char* UnreadArchivesNamed;
};

inline constexpr TLogTexts Russian = {
    "Версия HoMM5",
    "Версия exe-файла",
    "Неизвестна",
    " . проверка ",
    " Проверка на соотв. требованиям RoT завершена с ошибками (см. выше)",
    " Проверка на соотв. требованиям RoT завершена с ошибками из-за следующих файлов/папок:",
    " Проверка на соотв. требованиям RoT успешно завершена.",
    {nullptr, nullptr, nullptr, nullptr},
    "требуется второе дополнение (%1), и найдено именно оно",
    "требуется второе дополнение (%1); найдено: %2",
    "%1 отвечает правилу: %2 или новее в пределах старшей версии %3",
    "требуется %2 или новее в пределах старшей версии %3; найдено: %1",
    "требуется %2 или новее в пределах старшей версии %3; версию %1 прочитать не удалось",
    "файл модификации на месте",
    "файла модификации нет; проверка на этом остановлена",
    "папку с файлом модификации не удалось прочитать (%1); проверка на этом остановлена",
    "файл модификации повреждён (%1): установите RoT заново; проверка на этом остановлена",
    "запустите с --explain, чтобы увидеть причину",
    "Папка не похожа на папку игры: в ней нет %1, %2 и %3",
    " Не удалось прочитать архивов: %1 — проверка не смогла их оценить (см. [???] выше).",
    "не прочитаны: %1",
};

inline constexpr TLogTexts English = {
    "HoMM5 edition",
    "Executable version",
    "Unknown",
    " . checking ",
    " RoT conformance check finished with errors (see above)",
    " RoT conformance check finished with errors because of the following files/folders:",
    " RoT conformance check finished successfully.",
    {"Unknown", "Heroes of Might and Magic V", "Heroes of Might and Magic V - Hammers of Fate",
     "Heroes of Might and Magic V - Tribes of the East"},
    "the second add-on (%1) is required, and that is what was found",
    "the second add-on (%1) is required; found: %2",
    "%1 meets the rule: %2 or later within major version %3",
    "required: %2 or later within major version %3; found: %1",
    "required: %2 or later within major version %3; the version of %1 could not be read",
    "the modification's file is there",
    "the modification's file is missing; the check stops here",
    "the folder of the modification's file could not be read (%1); the check stops here",
    "the modification's file is damaged (%1): install RoT again; the check stops here",
    "run with --explain to see why",
    "The folder does not look like the game's folder: it holds no %1, %2 or %3",
    " Archives that could not be read: %1 — the check could not judge them (see [???] above).",
    "not read: %1",
};

inline const TLogTexts& Log(TLanguage language) {
    return language == lgEnglish ? English : Russian;
}

}  // namespace RunTexts
