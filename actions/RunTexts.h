// The texts a check run shows, each kept once, in the log's two languages and in UTF-8: the same
// bytes in both builds (the Windows build converts them to UTF-16 where it shows them).
#pragma once

#include "platform/Texts.h"

namespace RunTexts {

// %1, %2 ... are filled in, as in every text.
inline constexpr const char* LineFormat = " * %1: %2";
inline constexpr const char* OffenderIndent = "   ";
inline constexpr TText ClosingCaption{"Проверка завершена", "Check finished"};
inline constexpr TText ClosingBoxFailure{
    "Проверка на соотв. требованиям RoT завершена с ошибками (см. логи)",
    "The RoT conformance check finished with errors (see the log)"};
// The window's hint on its log pane, shown when the pointer rests there.
inline constexpr TText LogPaneHint{
    "Двойной щелчок по строке (или Enter) показывает, почему она такова",
    "Double-click a line (or press Enter) to see why it is so"};
inline constexpr TText ClosingBoxSuccess{"Проверка на соотв. требованиям RoT успешно завершена.",
                                         "The RoT conformance check finished successfully."};

// The lines of a run's log and the reasons of its gates.
inline constexpr TText EditionLabel{"Версия HoMM5", "HoMM5 edition"};
inline constexpr TText VersionLabel{"Версия exe-файла", "Executable version"};
inline constexpr TText UnknownVersion{"Неизвестна", "Unknown"};
inline constexpr TText Checking{" . проверка ", " . checking "};
inline constexpr TText FinishedWithErrorsSeeAbove{
    " Проверка на соотв. требованиям RoT завершена с ошибками (см. выше)",
    " RoT conformance check finished with errors (see above)"};
inline constexpr TText FinishedWithErrorsBecauseOf{
    " Проверка на соотв. требованиям RoT завершена с ошибками из-за следующих файлов/папок:",
    " RoT conformance check finished with errors because of the following files/folders:"};
inline constexpr TText FinishedSuccessfully{
    " Проверка на соотв. требованиям RoT успешно завершена.",
    " RoT conformance check finished successfully."};
// Reasons: %1, %2 ... are filled in.
// %1 the required edition
inline constexpr TText EditionPassed{
    "требуется второе дополнение (%1), и найдено именно оно",
    "the second add-on (%1) is required, and that is what was found"};
// %1 the required edition, %2 the one found
inline constexpr TText EditionFailed{"требуется второе дополнение (%1); найдено: %2",
                                     "the second add-on (%1) is required; found: %2"};
// The version rule: %2 the lowest version, %3 the major version it keeps to.
// %1 the version found
inline constexpr TText VersionPassed{
    "%1 отвечает правилу: %2 или новее в пределах старшей версии %3",
    "%1 meets the rule: %2 or later within major version %3"};
// %1 the version found
inline constexpr TText VersionFailed{
    "требуется %2 или новее в пределах старшей версии %3; найдено: %1",
    "required: %2 or later within major version %3; found: %1"};
// %1 the executable's path
inline constexpr TText VersionUnread{
    "требуется %2 или новее в пределах старшей версии %3; версию %1 прочитать не удалось",
    "required: %2 or later within major version %3; the version of %1 could not be read"};
inline constexpr TText ModFilePresent{"файл модификации на месте",
                                      "the modification's file is there"};
inline constexpr TText ModFileMissing{"файла модификации нет; проверка на этом остановлена",
                                      "the modification's file is missing; the check stops here"};
// %1 the system's reason
inline constexpr TText ModFileUnreadable{
    "папку с файлом модификации не удалось прочитать (%1); проверка на этом остановлена",
    "the folder of the modification's file could not be read (%1); the check stops here"};
// %1 why it could not be read whole
inline constexpr TText ModFileDamaged{
    "файл модификации повреждён (%1): установите RoT заново; проверка на этом остановлена",
    "the modification's file is damaged (%1): install RoT again; the check stops here"};
// The command line's hint on stderr after a failed check shown without reasons; with archives
// to set aside it is RemedyTexts::ExplainOrSetAsideHint.
inline constexpr TText ExplainHint{"запустите с --explain, чтобы увидеть причину",
                                   "run with --explain to see why"};
// The text of a failed gate's exception, which nothing shows.
inline constexpr TText RunFailed{"проверка не пройдена", "check failed"};
// After a failed gate, for a folder without the game's executable, profiles and data:
// %1, %2, %3 those three, as the platform writes them.
inline constexpr TText NotGameFolder{
    "Папка не похожа на папку игры: в ней нет %1, %2 и %3",
    "The folder does not look like the game's folder: it holds no %1, %2 or %3"};
// After a failed gate, for a folder that is not there: %1 the folder.
inline constexpr TText FolderMissing{"Такой папки нет: %1", "There is no such folder: %1"};
// The edition gate's reason when the folder is not the game's (%1, %2 the profiles and data
// folders), is not there, or was not given.
inline constexpr TText NotGameFolderReason{
    "это не папка игры: в ней нет ни исполняемого файла игры, ни папок %1 и %2; укажите папку, "
    "куда установлена игра",
    "this is not the game's folder: it holds neither the game's executable nor the folders %1 "
    "and %2; give the folder the game is installed in"};
inline constexpr TText FolderMissingReason{
    "такой папки нет; укажите папку, куда установлена игра",
    "there is no such folder; give the folder the game is installed in"};
inline constexpr TText NoFolderReason{"папка не указана; укажите папку, куда установлена игра",
                                      "no folder was given; give the folder the game is "
                                      "installed in"};
// After the success line, when archives in the scanned folders could not be read: %1 how
// many; its reason names them, %1 the paths.
inline constexpr TText UnreadArchives{
    " Не удалось прочитать архивов: %1 — проверка не смогла их оценить (см. [???] выше).",
    " Archives that could not be read: %1 — the check could not judge them (see [???] above)."};
inline constexpr TText UnreadArchivesNamed{"не прочитаны: %1", "not read: %1"};

}  // namespace RunTexts
