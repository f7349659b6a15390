#include "actions/PlayNotice.h"

#include <vector>

#include "actions/ShellQuote.h"
#include "platform/Utf8.h"

namespace {

struct TNoticeTexts {
    const char* Title;
    const char* Failed;  // %1 the files or folders in the way
    // Each form of "%1 files or folders stand in the way": one, a few (2-4), many.
    const char* InTheWayOne;
    const char* InTheWayFew;
    const char* InTheWayMany;
    const char* Gates;        // the check stopped before it scanned
    const char* CannotStart;  // %1 the program, %2 why
    const char* MendCommand;  // what to put right in a command that does not start
    const char* SeeWhy;       // %1 the command that shows why
    const char* Mend;         // %1 the command that sets the archives aside
    const char* Report;       // %1 the report file
    const char* NotKept;      // %1 the report file
};

constexpr TNoticeTexts English = {
    "RoT: the game was not started",
    "The check failed: %1.",
    "%1 file or folder stands in the way",
    "%1 files or folders stand in the way",
    "%1 files or folders stand in the way",
    "The check failed before it scanned the game's folders.",
    "The check passed, but the game's command could not be started: %1: %2.",
    "To mend it: give the command that starts the game after -- (its program must be installed).",
    "To see why: %1",
    "To mend it: %1, or the window's menu item \"Убрать мешающие архивы…\".",
    "The report: %1",
    "cannot keep the report %1: ",
};

constexpr TNoticeTexts Russian = {
    "RoT: игра не запущена",
    "Проверка не пройдена: %1.",
    "мешает %1 файл или папка",
    "мешают %1 файла или папки",
    "мешают %1 файлов или папок",
    "Проверка не пройдена ещё до просмотра папок игры.",
    "Проверка пройдена, но команду игры не удалось запустить: %1: %2.",
    "Как исправить: укажите после -- команду, которая запускает игру (её программа должна быть "
    "установлена).",
    "Почему: %1",
    "Как исправить: %1 или пункт меню окна «Убрать мешающие архивы…».",
    "Отчёт: %1",
    "нельзя сохранить отчёт %1: ",
};

const TNoticeTexts& NoticeTexts(TLanguage language) {
    return language == lgEnglish ? English : Russian;
}

// English tells one from many; Russian also a few: 2-4 after any tens but the teens.
const char* InTheWayForm(size_t count, const TNoticeTexts& texts, TLanguage language) {
    if (language == lgEnglish) return count == 1 ? texts.InTheWayOne : texts.InTheWayMany;
    const size_t last = count % 10;
    const size_t lastTwo = count % 100;
    if (lastTwo >= 11 && lastTwo <= 14) return texts.InTheWayMany;
    if (last == 1) return texts.InTheWayOne;
    if (last >= 2 && last <= 4) return texts.InTheWayFew;
    return texts.InTheWayMany;
}

}  // namespace

std::string PlayNoticeTitle(TLanguage language) { return NoticeTexts(language).Title; }

std::string InTheWayText(size_t count, TLanguage language) {
    const TNoticeTexts& texts = NoticeTexts(language);
    return FillText(InTheWayForm(count, texts, language), {std::to_string(count)});
}

std::string PlayNoticeBody(const TPlayFailure& failure, TPlatform& platform, TLanguage language) {
    const TNoticeTexts& texts = NoticeTexts(language);
    const std::string root = ShellQuoted(failure.Root, platform);
    std::vector<std::string> lines;
    if (failure.CommandFailed) {
        lines.push_back(FillText(texts.CannotStart,
                                 {EscapeControlCharacters(failure.Program), failure.Reason}));
        lines.push_back(texts.MendCommand);
    } else {
        lines.push_back(failure.Scanned
                            ? FillText(texts.Failed, {InTheWayText(failure.InTheWay, language)})
                            : std::string(texts.Gates));
        lines.push_back(FillText(texts.SeeWhy, {"rot-check --explain " + root}));
        lines.push_back(FillText(texts.Mend, {"rot-check --set-aside " + root}));
    }
    if (!failure.ReportPath.empty()) {
        lines.push_back(FillText(texts.Report, {EscapeControlCharacters(failure.ReportPath)}));
    }
    std::string body;
    for (const std::string& line : lines) {
        if (!body.empty()) body += '\n';
        body += line;
    }
    return body;
}

std::string ReportNotKeptText(const std::string& path, TLanguage language) {
    return FillText(NoticeTexts(language).NotKept, {EscapeControlCharacters(path)});
}
