// What the writer says, in the log's two languages; "%1" stands for the path or number a text is
// about.
#pragma once

#include "platform/Texts.h"
#include "writer/SetAsideJournal.h"

namespace WriterTexts {

// In each pair the Russian text comes first and the English second. A text that ends in a space is
// a beginning: the path or name is appended straight after it, so the space must stay in both
// languages.
inline constexpr TText Moved{"перемещён: ", "moved: "};
inline constexpr TText WouldMove{"будет перемещён: ", "would move: "};
inline constexpr TText Restored{"возвращён: ", "restored: "};
inline constexpr TText WouldRestore{"будет возвращён: ", "would restore: "};
// Complete as it stands, unlike the next one, which ends where the store's path goes.
inline constexpr TText NothingToSetAside{"убирать нечего", "nothing to set aside"};
inline constexpr TText NothingToRestore{"возвращать нечего: нет набора в ",
                                        "nothing to restore: no set in "};
// RefuseBeforeMoving builds its line from this, the path, ": ", the reason and NothingMoved:
// "cannot write to X: reason; nothing was moved".
inline constexpr TText CannotWrite{"нельзя писать в ", "cannot write to "};
// Opens with "; " because it closes a longer line; NothingMovedLine is the same statement standing
// alone.
inline constexpr TText NothingMoved{"; ничего не перемещено", "; nothing was moved"};
inline constexpr TText NothingMovedLine{"ничего не перемещено", "nothing was moved"};
// The leading space and the brackets let it follow the system's reason directly.
inline constexpr TText RunAsAdministrator{" (запустите программу от имени администратора)",
                                          " (run the program as administrator)"};
inline constexpr TText Locked{"другой rot-check уже перемещает файлы в ",
                              "another rot-check is moving files in "};
// Has its place for the path inside the sentence, so it goes through Filled; "%1" must appear in
// both languages.
inline constexpr TText IsLink{"%1 — ссылка, а по ссылкам программа не ходит; ничего не перемещено",
                              "%1 is a link, and links are never followed here; nothing was moved"};
inline constexpr TText CannotMove{"нельзя переместить ", "cannot move "};
inline constexpr TText CannotJournal{"нельзя записать журнал ", "cannot write the journal "};
// Continues a failure that has already been told, and ends where the place of the record is named.
inline constexpr TText Stopped{"; остановлено: перемещённое раньше записано в ",
                               "; stopped: what moved before is recorded in "};
// The two English literals join into one, so the space that ends the first keeps "do" and "not"
// apart.
inline constexpr TText NotRestored{
    "не возвращён: %1 — там уже есть файл; сравните их и удалите лишний, затем повторите",
    "not brought back: %1 — a file is already there; compare the two, delete the one you do "
    "not need, then restore again"};
inline constexpr TText Missing{"не найден ни в наборе, ни в установке: ",
                               "missing: neither the set nor the installation holds "};
// Here "%1" is a number: filled with 3, it adds " and 3 more" to a list of names.
inline constexpr TText MissingMore{" и ещё %1", " and %1 more"};
inline constexpr TText Changed{"не перемещён: %1 заменён или удалён после проверки",
                               "not moved: %1 was replaced or removed after the check"};
// Takes two things in two ways: the path is filled in at "%1", and Flush appends the reason after
// the colon.
inline constexpr TText CannotFlush{"нельзя сбросить на диск %1: ", "cannot flush %1 to the disk: "};
inline constexpr TText LeftInSet{"осталось в наборе: ", "left in the set: "};
// "%1" is the set that stays, while the thing that could not be removed is appended at the end.
inline constexpr TText SetNotRemoved{
    "все файлы возвращены, но набор %1 остался (удалите его вручную): нельзя удалить ",
    "every file is back, but the set %1 stays (delete it by hand): cannot remove "};
inline constexpr TText CannotRemove{"нельзя удалить %1: ", "cannot remove %1: "};
// Opens a bracket that FromLayoutEnd closes, so the two belong together with a reason between
// them.
inline constexpr TText FromLayout{"журнал %1 не годится (", "the journal %1 cannot be used ("};
inline constexpr TText FromLayoutEnd{"): возвращаются файлы, которые лежат в папках набора",
                                     "): the files the set's folders hold are brought back"};
inline constexpr TText Interrupted{
    "запуск, создавший этот набор, прервался; перемещённое им возвращается",
    "the run that made this set stopped before its end; what it moved is brought back"};
// Ends where the line's number is appended; "%1" is the journal.
inline constexpr TText JournalRefused{"журнал %1 отклонён в строке ",
                                      "the journal %1 is refused at line "};
// This and the next few are clauses about the journal, without a capital or a full stop, so that
// they can stand inside a longer sentence.
inline constexpr TText JournalMissing{"его нет", "it is missing"};
inline constexpr TText JournalEmpty{"он пуст или оборван", "it is empty or cut short"};
inline constexpr TText JournalFolder{"это папка", "it is a folder"};
// The limit is spelled out in both texts, not filled in; if the limit changes, both must be
// edited. 4 MiB is 4194304 bytes.
inline constexpr TText JournalTooLarge{"в нём %1 байт, больше, чем пишет любой запуск (4 МиБ)",
                                       "it holds %1 bytes, more than any run writes (4 MiB)"};
inline constexpr TText JournalElsewhere{
    "его строка %1 прежнего формата называет другую установку или набор",
    "its line %1, of the earlier format, names another installation or set"};
inline constexpr TText NamesFolder{"в нём названа папка: ", "it names a folder: "};
// Also what JournalFaultText falls back on for a fault it has no case for.
inline constexpr TText UnknownRecord{"не запись набора", "not a record of a set"};
// The four folder names are written out in both languages and must be kept in step with the
// folders accepted.
inline constexpr TText OutsideFolders{
    "путь вне папок data, UserMODs, Maps и UserCampaigns установки",
    "a path outside the installation's data, UserMODs, Maps and UserCampaigns"};
inline constexpr TText NotPlainName{"не простое имя файла", "not a plain file name"};
// Used by PinJudged when the pinned folder is not the one judged; it says itself that nothing was
// moved.
inline constexpr TText FolderChanged{
    "«%1» изменилась, пока программа работала; ничего не перемещено",
    "\"%1\" changed while the program ran; nothing was moved"};

}  // namespace WriterTexts

// Why a journal line was refused.
const char* JournalFaultText(TJournalFault fault, TLanguage language);
