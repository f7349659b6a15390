#include "writer/WriterTexts.h"

namespace {

constexpr TWriterTexts English = {
    "moved: ",
    "would move: ",
    "restored: ",
    "would restore: ",
    "nothing to set aside",
    "nothing to restore: no set in ",
    "cannot write to ",
    "; nothing was moved",
    "nothing was moved",
    " (run the program as administrator)",
    "another rot-check is moving files in ",
    "{} is a link, and links are never followed here; nothing was moved",
    "cannot move ",
    "cannot write the journal ",
    "; stopped: what moved before is recorded in ",
    "not brought back: {} — a file is already there; compare the two, delete the one you do "
    "not need, then restore again",
    "missing: neither the set nor the installation holds ",
    " and {} more",
    "not moved: {} was replaced or removed after the check",
    "cannot flush {} to the disk: ",
    "left in the set: ",
    "every file is back, but the set {} stays (delete it by hand): cannot remove ",
    "cannot remove {}: ",
    "the journal {} cannot be used (",
    "): the files the set's folders hold are brought back",
    "the run that made this set stopped before its end; what it moved is brought back",
    "the journal {} is refused at line ",
    "it is missing",
    "it is empty or cut short",
    "it is a folder",
    "it holds {} bytes, more than any run writes (4 MiB)",
    "its line {}, of the earlier format, names another installation or set",
    "it names a folder: ",
    "not a record of a set",
    "a path outside the installation's data, UserMODs, Maps and UserCampaigns",
    "not a plain file name",
    "\"{}\" changed while the program ran; nothing was moved",
};

constexpr TWriterTexts Russian = {
    "перемещён: ",
    "будет перемещён: ",
    "возвращён: ",
    "будет возвращён: ",
    "убирать нечего",
    "возвращать нечего: нет набора в ",
    "нельзя писать в ",
    "; ничего не перемещено",
    "ничего не перемещено",
    " (запустите программу от имени администратора)",
    "другой rot-check уже перемещает файлы в ",
    "{} — ссылка, а по ссылкам программа не ходит; ничего не перемещено",
    "нельзя переместить ",
    "нельзя записать журнал ",
    "; остановлено: перемещённое раньше записано в ",
    "не возвращён: {} — там уже есть файл; сравните их и удалите лишний, затем повторите",
    "не найден ни в наборе, ни в установке: ",
    " и ещё {}",
    "не перемещён: {} заменён или удалён после проверки",
    "нельзя сбросить на диск {}: ",
    "осталось в наборе: ",
    "все файлы возвращены, но набор {} остался (удалите его вручную): нельзя удалить ",
    "нельзя удалить {}: ",
    "журнал {} не годится (",
    "): возвращаются файлы, которые лежат в папках набора",
    "запуск, создавший этот набор, прервался; перемещённое им возвращается",
    "журнал {} отклонён в строке ",
    "его нет",
    "он пуст или оборван",
    "это папка",
    "в нём {} байт, больше, чем пишет любой запуск (4 МиБ)",
    "его строка {} прежнего формата называет другую установку или набор",
    "в нём названа папка: ",
    "не запись набора",
    "путь вне папок data, UserMODs, Maps и UserCampaigns установки",
    "не простое имя файла",
    "«{}» изменилась, пока программа работала; ничего не перемещено",
};

}  // namespace

const TWriterTexts& WriterTexts(TLanguage language) {
    return language == lgEnglish ? English : Russian;
}

std::string Fill(const char* text, const std::string& what) {
    std::string filled(text);
    const size_t at = filled.find("{}");
    if (at != std::string::npos) filled.replace(at, 2, what);
    return filled;
}

const char* JournalFaultText(TJournalFault fault, TLanguage language) {
    const TWriterTexts& texts = WriterTexts(language);
    switch (fault) {
        case TJournalFault::jfOutsideFolders:
            return texts.OutsideFolders;
        case TJournalFault::jfNotPlainName:
            return texts.NotPlainName;
        default:
            return texts.UnknownRecord;
    }
}
