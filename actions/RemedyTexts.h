// The texts of the remedy, setting offending archives aside and bringing them back, in the log's
// two languages and in UTF-8: the window's menu items that do it, as every text that points a
// player to them names them, and the workflow's own lines.
#pragma once

#include "platform/Texts.h"

namespace RemedyTexts {

// The log pane's menu items.
inline constexpr TText SetAsideMenuItem{"Убрать мешающие архивы…",
                                        "Move the offending archives aside…"};
inline constexpr TText RestoreMenuItem{"Вернуть убранные архивы…",
                                       "Bring back the archives moved aside…"};

inline constexpr TText StoppedAtGates{
    "проверка остановилась до просмотра папок: сначала исправьте то, что названо выше; ничего "
    "не перемещено",
    "the check stopped before it scanned any folder: first mend what it names above; nothing "
    "was set aside"};
inline constexpr TText CheckAfterSetAside{"Проверка после перемещения:",
                                          "Check after setting aside:"};
inline constexpr TText CheckAfterRestore{"Проверка после возврата:", "Check after restoring:"};
// The folder, quoted for the shell, follows.
inline constexpr TText UndoCommand{"Отменить: rot-check --restore ",
                                   "To undo: rot-check --restore "};

// The command line's hint after a failed check that found archives to set aside: %1 the
// folder, quoted for the shell.
inline constexpr TText ExplainOrSetAsideHint{
    "запустите с --explain, чтобы увидеть причину; убрать мешающие архивы: "
    "rot-check --set-aside %1",
    "run with --explain to see why; to move the offending archives aside: "
    "rot-check --set-aside %1"};

}  // namespace RemedyTexts
