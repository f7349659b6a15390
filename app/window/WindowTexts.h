// The window's own words, in both languages: its controls, its log pane's menu and boxes, the
// dialogs and the desktop shortcut. The check's log and reasons come from the run's tables.
#pragma once

#include "actions/RemedyTexts.h"
#include "platform/Texts.h"

namespace WindowTexts {

// The controls and the start-up text of the log pane.
inline constexpr TText FolderCaption{"Папка с установленными HoMM5 (и RoT)",
                                     "Folder where HoMM5 (and RoT) is installed"};
inline constexpr TText CheckCaption{"Проверка", "Check"};
inline constexpr TText ReasonCaption{"Причина", "Reason"};
inline constexpr TText StartupLines[] = {
    {"Проверяет, подходит ли установленная игра «Герои Меча и Магии V» для модификации RoT.",
     "Checks whether the installed game Heroes of Might and Magic V suits the RoT "
     "modification."},
    {"Та же проверка запускается из командной строки: rot-check.",
     "The same check runs from the command line: rot-check."},
};

// The log pane's menu; the items are named by other texts as well.
// The remedy's menu items, as every other text that names them names them.
inline constexpr const TText& SetAsideItem = RemedyTexts::SetAsideMenuItem;
inline constexpr const TText& RestoreItem = RemedyTexts::RestoreMenuItem;
inline constexpr TText ShortcutItem{"Создать ярлык «Проверить и играть»",
                                    "Create the \"Check and play\" shortcut"};

// Under a failed check's text in its closing box, when the menu can move the offenders aside.
// %1 the menu's item
inline constexpr TText SetAsideWayOut{
    "Убрать мешающие архивы: щёлкните журнал правой кнопкой → «%1»",
    "To move the offending archives aside: right-click the log → \"%1\""};

// The reason box of a log line: the file, the reason, and what to do.
// %1 the file, inside the installation
inline constexpr TText ReasonFile{"Файл: %1", "File: %1"};
inline constexpr TText ReasonFolder{"Папка: %1", "Folder: %1"};
// %1 the menu's item
inline constexpr TText DoSetAside{
    "Что делать: уберите его пунктом «%1» в меню журнала (правая кнопка мыши) или удалите.",
    "What to do: move it aside with \"%1\" in the log's menu (right-click) or delete it."};
// The menu moves files only: a folder is the player's to take away.
inline constexpr TText DoRemoveFolder{
    "Что делать: удалите эту папку из установки или перенесите её в другое место.",
    "What to do: delete this folder from the installation or move it elsewhere."};
inline constexpr TText DoRepairGame{
    "Что делать: восстановите игру: проверьте целостность её файлов (в Steam, GOG) или "
    "переустановите её.",
    "What to do: repair the game: verify its files (in Steam, GOG) or reinstall it."};
inline constexpr TText DoReinstallRoT{"Что делать: установите RoT заново.",
                                      "What to do: install RoT again."};
inline constexpr TText DoDownloadAgain{"Что делать: скачайте этот мод заново.",
                                       "What to do: download this mod again."};

// Archives dropped onto the window.
inline constexpr TText NamesNotCollected{
    " Архивы не проверены: зарезервированные имена не собраны из-за следующих файлов/папок:",
    " The archives were not checked: the reserved names were not collected because of the "
    "following files/folders:"};
inline constexpr TText DropOnWrongFolder{
    " Архивы не проверены: в поле папки указана не папка игры.",
    " The archives were not checked: the folder field does not name the game's folder."};
inline constexpr TText PickGameFolder{
    "Выберите в поле папки ту папку, в которой установлена игра, и перетащите архивы снова.",
    "Pick the folder the game is installed in, in the folder field, and drop the archives "
    "again."};

// The boxes of a start with --play.
inline constexpr TText PlayRefused{
    "Игра не запущена: проверка на соотв. требованиям RoT завершена с ошибками (см. логи).",
    "The game was not started: the RoT conformance check finished with errors (see the log)."};
// %1 the system's reason, which names the game's executable
inline constexpr TText PlayNotStarted{"Проверка пройдена, но игру запустить не удалось: %1",
                                      "The check passed, but the game could not be started: %1"};
// What the player can do when the check kept the game from starting.
inline constexpr TText NotGameFolderRemedy{
    "Укажите в ярлыке папку, в которой установлена игра.",
    "In the shortcut, name the folder the game is installed in."};
inline constexpr TText EditionRemedy{
    "Установите второе дополнение игры, «Повелители Орды»: RoT работает только с ним.",
    "Install the game's second add-on, Tribes of the East: RoT runs only with it."};
// %1 the lowest version RoT takes
inline constexpr TText VersionRemedy{"Обновите игру до версии %1 или новее.",
                                     "Update the game to version %1 or later."};
inline constexpr TText ModFilesRemedy{
    "Переустановите RoT: файлы модификации отсутствуют или повреждены (см. журнал).",
    "Reinstall RoT: the modification's files are missing or damaged (see the log)."};
inline constexpr TText ClosingListRemedy{
    "Исправьте то, что названо в конце журнала: восстановите или переустановите игру, если "
    "повреждены её архивы, переустановите RoT, если повреждены его файлы.",
    "Mend what the end of the log names: repair or reinstall the game when its archives are "
    "damaged, reinstall RoT when its files are."};
inline constexpr TText ErrorRemedy{
    "Проверка прервана ошибкой (см. журнал); устраните её и запустите игру снова.",
    "The check was stopped by an error (see the log); mend it and start the game again."};

// The desktop shortcut that checks, then plays.
inline constexpr TText PlayShortcutName{"Проверить и играть.lnk", "Check and play.lnk"};
inline constexpr TText PlayShortcutDescription{
    "Проверяет игру для RoT и запускает её, только если проверка пройдена",
    "Checks the game for RoT and starts it only when the check passes"};
inline constexpr TText ShortcutCaption{"Ярлык «Проверить и играть»",
                                       "The \"Check and play\" shortcut"};
inline constexpr TText ShortcutWritten{
    "Ярлык создан на рабочем столе. Он проверяет игру и запускает её, только если проверка "
    "пройдена; иначе открывает это окно с журналом проверки.",
    "The shortcut is on the desktop. It checks the game and starts it only when the check "
    "passes; otherwise it opens this window with the check's log."};
inline constexpr TText ShortcutExists{
    "На рабочем столе уже есть файл с этим именем; он оставлен как есть, новый ярлык не создан.",
    "The desktop already holds a file of this name; it was left as it is, and no new shortcut "
    "was made."};
// %1 the program and arguments the existing shortcut starts
inline constexpr TText ShortcutPointsTo{"Он указывает на: %1", "It points to: %1"};
inline constexpr TText ShortcutReplace{
    "Чтобы заменить его, удалите или переименуйте этот файл и создайте ярлык снова.",
    "To replace it, delete or rename that file and create the shortcut again."};
inline constexpr TText ShortcutFailed{"Ярлык не создан.", "The shortcut was not made."};

// The set-aside and the restore.
inline constexpr TText SetAsideCaption{"Убрать мешающие архивы",
                                       "Move the offending archives aside"};
inline constexpr TText RestoreCaption{"Вернуть убранные архивы",
                                      "Bring back the archives set aside"};
// %1 the menu's restore item
inline constexpr TText SetAsideQuestion{
    "Переместить эти архивы из установки? Вернуть их можно пунктом «%1» в меню журнала.",
    "Move these archives out of the installation? The log's menu item \"%1\" brings them "
    "back."};
inline constexpr TText RestoreQuestion{"Вернуть архивы последнего набора на их прежние места?",
                                       "Bring the archives of the last set back to their places?"};
inline constexpr TText SetAsideButton{"Переместить", "Move"};
inline constexpr TText RestoreButton{"Вернуть", "Bring back"};
// The set the files go to, or come from: %1, inside the installation as the files are.
inline constexpr TText SetAsideFolderLine{"Куда: %1", "To: %1"};
inline constexpr TText RestoreFolderLine{"Откуда: %1", "From: %1"};
// %1 the menu's restore item
inline constexpr TText UndoSetAside{"Отменить: пункт «%1» в меню журнала",
                                    "To undo: the log's menu item \"%1\""};
inline constexpr TText MoveDone{"Готово.", "Done."};
inline constexpr TText MoveFailed{"Сделано не всё.", "Not everything was done."};
inline constexpr TText ElevateQuestion{
    "Windows не даёт доступа к папкам игры. Выполнить это действие от имени администратора?",
    "Windows denies access to the game's folders. Do this as an administrator?"};
inline constexpr TText ElevateButton{"От имени администратора", "As administrator"};

// The list dialog's buttons.
inline constexpr TText CancelCaption{"Отмена", "Cancel"};
inline constexpr TText CloseCaption{"Закрыть", "Close"};

// A start with a --lang the window does not know: said in both languages, since none is
// chosen. %1 the value given
inline constexpr TText BadLanguage{"--lang принимает ru или en, а не «%1»",
                                   "--lang takes ru or en, not \"%1\""};

}  // namespace WindowTexts
