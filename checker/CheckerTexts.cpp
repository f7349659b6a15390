#include "checker/CheckerTexts.h"

#include <iterator>
#include <new>

#include "archive/AbExcept.h"
#include "checker/URoTChecker.h"
#include "platform/SystemErrorTexts.h"

namespace {

constexpr TText Scanning = {" . сканирование ", " . scanning "};
constexpr const char* OffendingPrefix = "[!!!]  ";
constexpr const char* QuestionablePrefix = "[???]  ";
constexpr const char* CleanPrefix = "[ OK]  ";

constexpr TText ReservedEntry = {
    "запись «%1» лежит в «%2» — имени, занятом официальными архивами игры",
    "entry \"%1\" lies under \"%2\", a name the game's official archives use"};
constexpr TText ReservedTopEntry = {"запись «%1» сама есть имя, занятое официальными архивами игры",
                                    "the entry \"%1\" is itself a name the game's archives hold"};
constexpr TText OddEntry = {
    "запись «%1» игра может прочитать как другой путь (пустое имя в начале, «.» или «..» в "
    "пути, пробелы по краям имени), поэтому архив не признан чистым",
    "the game may read entry \"%1\" as another path (an empty first name, \".\" or \"..\" "
    "in the path, blanks at a name's ends), so the archive is not called clean"};
constexpr TText ReservedFolderEntry = {"; пустая запись папки «%1» лежит в занятом имени «%2»",
                                       "; the empty folder entry \"%1\" lies under the reserved "
                                       "name \"%2\""};
constexpr TText OtherFormat = {
    "это архив %1, а не ZIP, и игра его не прочтёт: распакуйте его и проверьте файлы .h5u или "
    ".pak, которые в нём",
    "a %1 archive, not a ZIP, which the game cannot read: unpack it and check the .h5u or .pak "
    "files inside"};
constexpr TText InsideOffends = {
    "в нём архив игры «%1», и он мешает (см. его строку ниже): не ставьте этот мод",
    "it holds the game archive \"%1\", which offends (see its line below): do not install "
    "this mod"};
constexpr TText InsideClean = {
    "прочитан, записей: %1; каждый архив игры в нём (%2) прочитан целиком, и ни одна запись не "
    "лежит под занятым именем",
    "read, entries: %1; every game archive in it (%2) was read whole, and none of their entries "
    "lies under a reserved name"};
constexpr TText InsideNotJudged = {
    "архив игры «%1» в нём оценить не удалось (см. его строку ниже); распакуйте загрузку и "
    "проверьте его",
    "the game archive \"%1\" in it could not be judged (see its line below); unpack the "
    "download and check it"};
constexpr TText OwnEntryReserved = {
    "в нём есть архивы игры, но его собственная запись «%1» лежит в «%2» — имени, занятом "
    "официальными архивами игры; как его установить, неизвестно, проверьте распакованное",
    "it holds game archives, but its own entry \"%1\" lies under \"%2\", a name the game's "
    "official archives use; how it is to be installed is unknown, check what you unpack"};
constexpr TText TooDeep = {
    "вложен глубже %1 архивов и не открывался: распакуйте загрузку и проверьте его",
    "nested deeper than %1 archives, so it was not opened: unpack the download and check it"};
constexpr TText ReservedFolder = {"имя папки «%1» занято официальными архивами игры",
                                  "the folder's name is \"%1\", a name the game's official "
                                  "archives use"};
constexpr TText NotAnArchive = {"не архив по расширению (%1); не открывался",
                                "not an archive by its extension (%1); not opened"};
constexpr TText CannotOpen = {"не удалось открыть: %1", "could not be opened: %1"};
// What a failure to read an archive comes to, by TReadFault; the archive's own message may
// follow in parentheses.
constexpr TText ReadFaults[] = {
    {"", ""},
    {"файл повреждён или это не архив", "the file is damaged or is no archive"},
    {"архив обрывается раньше, чем должен", "the archive ends before it should"},
};
static_assert(std::size(ReadFaults) == rfCutShort + 1, "words for every fault");
constexpr const char* WithMessage = "%1 (%2)";
constexpr TText NoReservedEntry = {"прочитан, записей: %1; ни одна не лежит под занятым именем",
                                   "read, entries: %1; none lies under a reserved name"};
constexpr TText OnlyExemptEntries = {
    "прочитан, записей: %1; все лежат под именами, которые модам можно занимать (%2)",
    "read, entries: %1; all lie under names mods may use (%2)"};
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
constexpr TText CannotList = {"не удалось получить список содержимого: %1",
                              "could not be listed: %1"};
constexpr TText CannotRead = {"не удалось прочитать: %1", "could not be read: %1"};
constexpr TText EmptyArchive = {"файл пуст (0 байт)", "the file is empty (0 bytes)"};
constexpr TText NoEntry = {"в его каталоге нет ни одной записи", "its directory holds no entry"};
constexpr TText CutShort = {"в его каталоге %1 записей из %2, которые насчитывает конец архива",
                            "its directory holds %1 of the %2 records its end record counts"};
constexpr TText DirectoryTooLarge = {"его каталог слишком велик (%1 МиБ)",
                                     "its directory is too large (%1 MiB)"};
constexpr TText OutOfMemory = {"не хватило памяти, чтобы прочитать его каталог",
                               "there was not enough memory to read its directory"};
constexpr TText UnlistedFolderReason = {
    "папку не удалось прочитать (%1), поэтому её содержимое не проверено",
    "the folder could not be listed (%1), so what it holds was not judged"};

// The archive layer's messages, the English ones its own; a code outside the table keeps its
// English text.
constexpr struct {
    int Code;
    TText Text;
} ArchiveErrors[] = {
    {AbUserAbort, {"Процесс прерван пользователем", "Process aborted by user"}},
    {AbFileNotFound, {"Файл не найден", "File not found"}},
    {AbZipInvalid, {"Недопустимый файл — не архив PKZip", "Invalid file - not a PKZip file"}},
    {AbFullPathRequired, {"Требуется полный путь", "Full Path Required"}},
    {AbInnerArchiveRefused, {"Вложенный архив отклонён", "Inner archive refused"}},
};

constexpr bool SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

// Every English text is the archive layer's message of its code, word for word.
constexpr bool ArchiveLayerSaysTheSame() {
    for (const auto& row : ArchiveErrors) {
        bool found = false;
        for (const TAbError& error : AbErrors)
            found = found || (error.Code == row.Code && SameText(error.Text, row.Text.English));
        if (!found) return false;
    }
    return true;
}
static_assert(ArchiveLayerSaysTheSame(), "the English texts are the archive layer's messages");
// Why an archive inside a download was not opened, by TInnerRefusal.
constexpr TText InnerRefusals[] = {
    {"он сжат методом, который игра не читает",
     "it is compressed by a method the game cannot read"},
    {"он зашифрован", "it is encrypted"},
    {"распакованный, он был бы больше 4 ГиБ или в тысячу раз больше сжатого; не распаковывался "
     "дальше",
     "unpacked, it would pass 4 GiB or a thousandfold its packed size; it was not unpacked "
     "further"},
    {"распакованный, он другого размера, чем записано в загрузке",
     "unpacked, it has another size than the download records"},
    {"его сжатые данные повреждены", "its packed data is damaged"},
    {"загрузка — многотомный архив; распакуйте её", "the download is a spanned set; unpack it"},
};
static_assert(std::size(InnerRefusals) == irSpanned + 1, "a text for every refusal");
constexpr TText StreamReadError = {"Ошибка чтения потока", "Stream read error"};

constexpr TText ClosingNotes[] = {
    {"", ""},
    {"  — архив игры повреждён или недоступен: восстановите игру, не удаляйте его",
     "  — the game's own archive is damaged or unreadable: repair the game, do not delete it"},
    {"  — в папке нет ни одного архива игры", "  — the folder holds none of the game's archives"},
    {"  — папку не удалось прочитать", "  — the folder could not be read"},
    {"  — архива игры нет на месте: восстановите игру",
     "  — the game's own archive is missing: repair the game"},
};

constexpr TText NameTooLong = {"имя слишком длинное", "name too long"};
constexpr TText NameHoldsNul = {"в имени есть байт NUL", "the name holds a NUL byte"};
constexpr TText BadName = {"имя не годится: %1", "not a usable name: %1"};

constexpr TText FolderInsteadOfFile = {"это папка, а не файл", "a folder, not a file"};
constexpr TText UnreadableOfficialReason = {
    "официальный архив игры не удалось прочитать (%1), поэтому занятые им имена неизвестны",
    "an official archive of the game could not be read (%1), so the names it reserves are "
    "unknown"};
constexpr TText MissingOfficialReason = {
    "официального архива игры нет на месте, хотя другие есть, поэтому занятые им имена "
    "неизвестны",
    "an official archive of the game is missing while the others are there, so the names it "
    "reserves are unknown"};
constexpr TText NoOfficialArchiveReason = {
    "в этой папке нет ни одного из шести официальных архивов игры, поэтому занятые имена "
    "собрать не удалось",
    "none of the game's six official archives is in this folder, so no reserved name could be "
    "collected"};

// "a, b, c": the names of a table, for a text that states it.
template <typename TTable>
std::string Listed(const TTable& table) {
    std::string text;
    for (std::string_view name : table) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

}  // namespace

namespace {

std::string FolderEntryNote(const TVerdict& verdict, TLanguage language) {
    if (verdict.ReservedFolderEntry.empty()) return std::string();
    return FillText(ReservedFolderEntry.In(language),
                    {verdict.ReservedFolderEntry, verdict.ReservedFolderName});
}

}  // namespace

std::string ScanningLine(const std::string& path, TLanguage language) {
    return Scanning.In(language) + path;
}

std::string VerdictLine(const TVerdict& verdict) {
    return (verdict.Offending ? OffendingPrefix : QuestionablePrefix) + verdict.Path;
}

std::string JudgedLine(const TVerdict& verdict) {
    if (verdict.Offending) return OffendingPrefix + verdict.Path;
    return (IsJudged(verdict) ? CleanPrefix : QuestionablePrefix) + verdict.Path;
}

bool IsJudged(const TVerdict& verdict) {
    return verdict.Offending || verdict.Reason == vrNoReservedEntry ||
           verdict.Reason == vrInsideClean;
}

bool IsUnreadArchive(const TVerdict& verdict) {
    return verdict.Kind == vkArchive && !verdict.Offending &&
           (verdict.Reason == vrCannotOpen || verdict.Reason == vrNotZip ||
            verdict.Reason == vrCannotRead || verdict.Reason == vrOtherFormat);
}

std::string OpenErrorText(const EFOpenError& error, TPlatform& platform, TLanguage language) {
    return SystemErrorText(error, platform, language);
}

std::string StatusText(const TStatus& status, TPlatform& platform, TLanguage language) {
    return SystemErrorText(status, platform, language);
}

std::string NameTooLongText(TLanguage language) { return NameTooLong.In(language); }

std::string NameHoldsNulText(TLanguage language) { return NameHoldsNul.In(language); }

std::string VerdictReasonText(const TVerdict& verdict, TLanguage language) {
    switch (verdict.Reason) {
        case vrReservedEntry:
            // An entry with no separator is a top-level name itself, not something under one.
            if (verdict.Entry.find_first_of("/\\") == std::string::npos)
                return FillText(ReservedTopEntry.In(language), {verdict.Entry});
            return FillText(ReservedEntry.In(language), {verdict.Entry, verdict.ReservedName});
        case vrOddEntry:
            return FillText(OddEntry.In(language), {verdict.Entry}) +
                   FolderEntryNote(verdict, language);
        case vrOtherFormat:
            return FillText(OtherFormat.In(language), {verdict.Error});
        case vrInsideOffends:
            return FillText(InsideOffends.In(language), {verdict.Entry});
        case vrInsideClean:
            return FillText(InsideClean.In(language), {std::to_string(verdict.Entries),
                                                       std::to_string(verdict.Inside.size())});
        case vrInsideNotJudged:
            return FillText(InsideNotJudged.In(language), {verdict.Entry});
        case vrOwnEntryReserved:
            return FillText(OwnEntryReserved.In(language), {verdict.Entry, verdict.ReservedName});
        case vrTooDeep:
            return FillText(TooDeep.In(language), {std::to_string(TRoTChecker::MaxInsideDepth)});
        case vrReservedFolder:
            return FillText(ReservedFolder.In(language), {verdict.ReservedName});
        case vrNotAnArchive:
            return FillText(NotAnArchive.In(language), {Listed(ArchiveExtensions)});
        case vrCannotOpen:
            return FillText(CannotOpen.In(language), {verdict.Error});
        case vrNotZip:
            if (verdict.Fault == rfOther) return FillText(CannotRead.In(language), {verdict.Error});
            return ReadErrorText(verdict.Error, verdict.Fault, language);
        case vrNoReservedEntry:
            return FillText((verdict.OnlyExempt ? OnlyExemptEntries : NoReservedEntry).In(language),
                            {std::to_string(verdict.Entries), Listed(ExemptNames)}) +
                   FolderEntryNote(verdict, language);
        case vrCannotList:
            return FillText(CannotList.In(language), {verdict.Error});
        case vrCannotRead:
            return FillText(CannotRead.In(language), {verdict.Error});
        case vrBadName:
            return FillText(BadName.In(language), {verdict.Error});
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
            return FillText(OfficialUnreadable.In(language),
                            {ReadErrorText(archive.Error, archive.Fault, language)});
        case osMissing:
            break;
    }
    return OfficialMissing.In(language);
}

std::string FolderInsteadOfFileText(TLanguage language) { return FolderInsteadOfFile.In(language); }

std::string UnreadableOfficialReasonText(const TOfficialArchiveReport& archive,
                                         TLanguage language) {
    // The archive's own message is in the reason of its scanning line.
    const std::string why = archive.Fault == rfOther
                                ? archive.Error
                                : std::string(ReadFaults[archive.Fault].In(language));
    return FillText(UnreadableOfficialReason.In(language), {why});
}

std::string MissingOfficialReasonText(TLanguage language) {
    return MissingOfficialReason.In(language);
}

std::string NoOfficialArchiveReasonText(TLanguage language) {
    return NoOfficialArchiveReason.In(language);
}

std::string ArchiveErrorText(const std::exception& error, TLanguage language) {
    if (const auto* refused = dynamic_cast<const EAbInnerArchiveRefused*>(&error))
        return InnerRefusals[refused->Reason()].In(language);
    if (const auto* archiveError = dynamic_cast<const EAbException*>(&error)) {
        for (const auto& row : ArchiveErrors) {
            if (row.Code == archiveError->ErrorCode()) return row.Text.In(language);
        }
    }
    if (dynamic_cast<const EReadError*>(&error) != nullptr) return StreamReadError.In(language);
    return error.what();
}

std::string ReadErrorText(const std::string& error, TReadFault fault, TLanguage language) {
    if (fault == rfOther) return error;
    return FillText(WithMessage, {ReadFaults[fault].In(language), error});
}

std::string EmptyArchiveText(TLanguage language) { return EmptyArchive.In(language); }

std::string NoEntryText(TLanguage language) { return NoEntry.In(language); }

std::string CutShortText(int64_t entries, int64_t counted, TLanguage language) {
    return FillText(CutShort.In(language), {std::to_string(entries), std::to_string(counted)});
}

std::string DirectoryTooLargeText(uint64_t mebibytes, TLanguage language) {
    return FillText(DirectoryTooLarge.In(language), {std::to_string(mebibytes)});
}

std::string OutOfMemoryText(TLanguage language) { return OutOfMemory.In(language); }

std::string UnlistedFolderReasonText(const TVerdict& verdict, TLanguage language) {
    return FillText(UnlistedFolderReason.In(language), {verdict.Error});
}

std::string ClosingNoteText(TClosingCode code, TLanguage language) {
    return ClosingNotes[code].In(language);
}
