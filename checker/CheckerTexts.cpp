#include "checker/CheckerTexts.h"

namespace {

// One text in both languages.
struct TText {
    const char* Russian;
    const char* English;
    const char* In(TLanguage language) const { return language == lgEnglish ? English : Russian; }
};

constexpr TText Scanning = {" . сканирование ", " . scanning "};
constexpr const char* OffendingPrefix = "[!!!]  ";
constexpr const char* QuestionablePrefix = "[???]  ";

constexpr TText ReservedEntry = {
    "запись «%1» лежит в «%2» — имени, занятом официальными архивами игры",
    "entry \"%1\" lies under \"%2\", a name the game's official archives use"};
constexpr TText ReservedFolder = {"имя папки «%1» занято официальными архивами игры",
                                  "the folder's name is \"%1\", a name the game's official "
                                  "archives use"};
constexpr TText NotAnArchive = {"не архив по расширению (.pak, .h5m, .h5c, .h5u); не открывался",
                                "not an archive by its extension (.pak, .h5m, .h5c, .h5u); "
                                "not opened"};
constexpr TText CannotOpen = {"не удалось открыть: %1", "could not be opened: %1"};
constexpr TText NotZip = {"не ZIP-архив или архив повреждён: %1",
                          "not a ZIP archive, or a damaged one: %1"};
constexpr TText NoReservedEntry = {"прочитан, записей: %1; ни одна не лежит под занятым именем",
                                   "read, entries: %1; none lies under a reserved name"};
constexpr TText OnlyExemptEntries = {
    "прочитан, записей: %1; все лежат под именами, которые модам можно занимать (maps, test, "
    "campaigns)",
    "read, entries: %1; all lie under names mods may use (maps, test, campaigns)"};
constexpr TText FolderNotReserved = {
    "имя папки не занято официальными архивами; её содержимое не проверяется",
    "the folder's name is not a reserved name; its content is not examined"};

constexpr TText OfficialRead = {"прочитан, записей: %1; добавлено занятых имён: %2",
                                "read, entries: %1; reserved names added: %2"};
constexpr TText OfficialMissing = {"отсутствует; занятых имён не добавляет",
                                   "missing; adds no reserved names"};
constexpr TText OfficialUnreadable = {
    "не удалось прочитать: %1; без его имён проверка не может поручиться за моды",
    "could not be read: %1; without its names the check cannot vouch for the mods"};
constexpr TText FolderInsteadOfFile = {"это папка, а не файл", "a folder, not a file"};
constexpr TText UnreadableOfficialReason = {
    "официальный архив игры не удалось прочитать (%1), поэтому занятые им имена неизвестны",
    "an official archive of the game could not be read (%1), so the names it reserves are "
    "unknown"};
constexpr TText NoOfficialArchiveReason = {
    "в этой папке нет ни одного из шести официальных архивов игры, поэтому занятые имена "
    "собрать не удалось",
    "none of the game's six official archives is in this folder, so no reserved name could be "
    "collected"};

}  // namespace

std::string FillText(const std::string& text, std::initializer_list<std::string> values) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t index = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - '1') : 0;
        if (text[i] == '%' && i + 1 < text.size() && index < values.size()) {
            result += values.begin()[index];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string ScanningLine(const std::string& path, TLanguage language) {
    return Scanning.In(language) + path;
}

std::string VerdictLine(const TVerdict& verdict) {
    return (verdict.Offending ? OffendingPrefix : QuestionablePrefix) + verdict.Path;
}

std::string VerdictReasonText(const TVerdict& verdict, TLanguage language) {
    switch (verdict.Reason) {
        case vrReservedEntry:
            return FillText(ReservedEntry.In(language), {verdict.Entry, verdict.ReservedName});
        case vrReservedFolder:
            return FillText(ReservedFolder.In(language), {verdict.ReservedName});
        case vrNotAnArchive:
            return NotAnArchive.In(language);
        case vrCannotOpen:
            return FillText(CannotOpen.In(language), {verdict.Error});
        case vrNotZip:
            return FillText(NotZip.In(language), {verdict.Error});
        case vrNoReservedEntry:
            return FillText((verdict.OnlyExempt ? OnlyExemptEntries : NoReservedEntry).In(language),
                            {std::to_string(verdict.Entries)});
        case vrFolderNotReserved:
            break;
    }
    return FolderNotReserved.In(language);
}

std::string OfficialArchiveText(const TOfficialArchiveReport& archive, TLanguage language) {
    switch (archive.State) {
        case osRead:
            return FillText(OfficialRead.In(language), {std::to_string(archive.Entries),
                                                        std::to_string(archive.ReservedAdded)});
        case osUnreadable:
            return FillText(OfficialUnreadable.In(language), {archive.Error});
        case osMissing:
            break;
    }
    return OfficialMissing.In(language);
}

std::string FolderInsteadOfFileText(TLanguage language) { return FolderInsteadOfFile.In(language); }

std::string UnreadableOfficialReasonText(const TOfficialArchiveReport& archive,
                                         TLanguage language) {
    return FillText(UnreadableOfficialReason.In(language), {archive.Error});
}

std::string NoOfficialArchiveReasonText(TLanguage language) {
    return NoOfficialArchiveReason.In(language);
}
