#include "app/PlayRemedy.h"

#include "actions/GateRules.h"

namespace {

constexpr TText SetAsideRemedy = {
    "Чтобы убрать мешающие архивы, щёлкните по журналу правой кнопкой мыши (или нажмите "
    "Shift+F10) и выберите «Убрать мешающие архивы…», затем запустите игру снова.",
    "To move the offending archives aside, right-click the log (or press Shift+F10) and choose "
    "\"Убрать мешающие архивы…\" (Move the offending archives aside…), then start the game "
    "again.",
};
constexpr TText NotGameFolderRemedy = {
    "Укажите в ярлыке папку, в которой установлена игра.",
    "In the shortcut, name the folder the game is installed in.",
};
constexpr TText EditionRemedy = {
    "Установите второе дополнение игры, «Повелители Орды»: RoT работает только с ним.",
    "Install the game's second add-on, Tribes of the East: RoT runs only with it.",
};
// %1 the lowest version RoT takes.
constexpr TText VersionRemedy = {
    "Обновите игру до версии %1 или новее.",
    "Update the game to version %1 or later.",
};
constexpr TText ModFilesRemedy = {
    "Переустановите RoT: файлы модификации отсутствуют или повреждены (см. журнал).",
    "Reinstall RoT: the modification's files are missing or damaged (see the log).",
};
constexpr TText ClosingListRemedy = {
    "Исправьте то, что названо в конце журнала: восстановите или переустановите игру, если "
    "повреждены её архивы, переустановите RoT, если повреждены его файлы.",
    "Mend what the end of the log names: repair or reinstall the game when its archives are "
    "damaged, reinstall RoT when its files are.",
};
constexpr TText ErrorRemedy = {
    "Проверка прервана ошибкой (см. журнал); устраните её и запустите игру снова.",
    "The check was stopped by an error (see the log); mend it and start the game again.",
};

}  // namespace

std::string PlayRemedyText(const TRunReport& report, bool canSetAside, TLanguage language) {
    if (canSetAside) return SetAsideRemedy.In(language);
    if (report.NotGameFolder) return NotGameFolderRemedy.In(language);
    switch (report.Stop) {
        case rsEditionGate:
            return EditionRemedy.In(language);
        case rsVersionGate:
            return FillText(VersionRemedy.In(language), {LowestVersionText()});
        case rsModFiles:
            return ModFilesRemedy.In(language);
        case rsError:
            return ErrorRemedy.In(language);
        case rsNone:
            break;
    }
    return ClosingListRemedy.In(language);
}
