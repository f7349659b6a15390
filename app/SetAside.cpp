#include "app/SetAside.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <set>

#include "platform/InstallationLayout.h"
#include "platform/Utf8.h"

namespace {

struct TTexts {
    const char* Moved;
    const char* WouldMove;
    const char* Restored;
    const char* NothingToSetAside;
    const char* NothingToRestore;
    const char* CannotWrite;
    const char* NothingMoved;
    const char* RunAsAdministrator;
    const char* Locked;
    const char* CannotMove;
    const char* CannotJournal;
    const char* Stopped;
    const char* Kept;
    const char* Missing;
    const char* CannotRead;
    const char* WouldRestore;
};

constexpr TTexts English = {
    "moved: ",
    "would move: ",
    "restored: ",
    "nothing to set aside",
    "nothing to restore: no set in ",
    "cannot write to ",
    "; nothing was moved",
    " (run the program as administrator)",
    "another rot-check is moving files in ",
    "cannot move ",
    "cannot write the journal ",
    "; stopped: what moved before is recorded in ",
    "kept: a file exists again at ",
    "missing: neither the set nor the installation holds ",
    "cannot read the journal ",
    "would restore: ",
};

constexpr TTexts Russian = {
    "перемещён: ",
    "будет перемещён: ",
    "возвращён: ",
    "убирать нечего",
    "возвращать нечего: нет набора в ",
    "нельзя писать в ",
    "; ничего не перемещено",
    " (запустите программу от имени администратора)",
    "другой rot-check уже перемещает файлы в ",
    "нельзя переместить ",
    "нельзя записать журнал ",
    "; остановлено: перемещённое раньше записано в ",
    "оставлен: снова есть файл ",
    "не найден ни в наборе, ни в установке: ",
    "нельзя прочитать журнал ",
    "будет возвращён: ",
};

const TTexts& Texts(TLanguage language) { return language == lgEnglish ? English : Russian; }

std::string Shown(const std::string& path) { return EscapeControlCharacters(path); }

// The system's reason, with the way out Windows offers when it denies access.
std::string Reason(const TStatus& status, TPlatform& platform, TLanguage language,
                   TSetAsideOutput& output) {
    std::string reason = status.Message(platform);
    if (status.Code() == errAccessDenied) output.AccessDenied();
#ifdef _WIN32
    if (status.Code() == errAccessDenied) reason += Texts(language).RunAsAdministrator;
#else
    (void)language;
#endif
    return reason;
}

// The names in folder, "." and ".." left out; empty when it cannot be listed.
std::vector<TFolderEntry> ListFolder(TPlatform& platform, const std::string& folder) {
    std::vector<TFolderEntry> entries;
    auto search = platform.FindFirst(platform.AppendName(folder, "*"));
    if (!search.IsOk()) return entries;
    do {
        const TFolderEntry& entry = search.Value()->Current();
        if (entry.Name != "." && entry.Name != "..") entries.push_back(entry);
    } while (search.Value()->Next().IsOk());
    return entries;
}

bool Exists(TPlatform& platform, const std::string& path) {
    return platform.FileAttributes(path).IsOk();
}

// A set's name orders by its time, then by its number: "-10" comes after "-9".
struct TSetName {
    std::string Stamp;
    long Number = 1;
    std::string Name;
};

bool ParseSetName(const std::string& name, TSetName& set) {
    constexpr size_t StampLength = 15;
    if (name.size() < StampLength || name[8] != '-') return false;
    for (size_t i = 0; i < StampLength; ++i) {
        if (i != 8 && (name[i] < '0' || name[i] > '9')) return false;
    }
    set.Stamp = name.substr(0, StampLength);
    set.Name = name;
    set.Number = 1;
    if (name.size() > StampLength) {
        if (name[StampLength] != '-' || name.size() == StampLength + 1) return false;
        for (size_t i = StampLength + 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return false;
        }
        set.Number = std::strtol(name.c_str() + StampLength + 1, nullptr, 10);
    }
    return true;
}

// The store goes when nothing but the lock is left in it; the lock is let go first, so that
// Windows may delete its file.
void RemoveStoreIfEmpty(TPlatform& platform, const std::string& store,
                        std::unique_ptr<TFileLock>& lock) {
    for (const TFolderEntry& entry : ListFolder(platform, store)) {
        if (entry.Name != SetLockName) return;
    }
    lock.reset();
    platform.RemoveFile(platform.AppendName(store, SetLockName));
    platform.RemoveEmptyFolder(store);
}

// Empty sub-folders, then the journal when told, then the set itself; whatever still holds a
// file stays.
void RemoveSetIfEmpty(TPlatform& platform, const std::string& set) {
    bool onlyJournal = true;
    for (const TFolderEntry& entry : ListFolder(platform, set)) {
        if ((entry.Attributes & faDirectory) != 0) {
            if (!platform.RemoveEmptyFolder(platform.AppendName(set, entry.Name)).IsOk())
                onlyJournal = false;
        } else if (entry.Name != SetJournalName) {
            onlyJournal = false;
        }
    }
    if (!onlyJournal) return;
    platform.RemoveFile(platform.AppendName(set, SetJournalName));
    platform.RemoveEmptyFolder(set);
}

TResult<std::unique_ptr<TFileLock>> TakeLock(TPlatform& platform, const std::string& store,
                                             TLanguage language, TSetAsideOutput& output) {
    auto lock = platform.LockFile(platform.AppendName(store, SetLockName));
    if (lock.IsOk()) return lock;
    if (lock.Status().Code() == errLockViolation) {
        output.Complain(Texts(language).Locked + Shown(store));
    } else {
        output.Complain(Texts(language).CannotWrite + Shown(store) + ": " +
                        Reason(lock.Status(), platform, language, output) +
                        Texts(language).NothingMoved);
    }
    return lock;
}

struct TJournalRecord {
    std::string From;
    std::string To;
};

// The name of store's most recent set; empty when it holds none.
std::string LastSetName(TPlatform& platform, const std::string& store) {
    std::vector<TSetName> sets;
    for (const TFolderEntry& entry : ListFolder(platform, store)) {
        TSetName set;
        if ((entry.Attributes & faDirectory) != 0 && ParseSetName(entry.Name, set))
            sets.push_back(set);
    }
    auto last = std::max_element(sets.begin(), sets.end(), [](const auto& a, const auto& b) {
        return a.Stamp != b.Stamp ? a.Stamp < b.Stamp : a.Number < b.Number;
    });
    return last == sets.end() ? std::string() : last->Name;
}

// The moves a journal records, each once, in order; a missing journal records none. False when
// it cannot be read.
bool ReadJournal(TPlatform& platform, const std::string& journalPath,
                 std::vector<TJournalRecord>& records) {
    if (!platform.FileExists(journalPath)) return true;
    std::string text;
    try {
        auto file = platform.OpenRead(journalPath, TShareMode::shDenyNone);
        text.resize(static_cast<size_t>(file->Size()));
        text.resize(file->ReadAt(0, text.data(), text.size()));
    } catch (const std::exception&) {
        return false;
    }
    std::set<std::pair<std::string, std::string>> seen;
    size_t start = 0;
    // A line without its break was cut short by a crash before its move was made.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos || line.compare(0, first, "move") != 0) continue;
        TJournalRecord record{UnescapeJournalField(line.substr(first + 1, second - first - 1)),
                              UnescapeJournalField(line.substr(second + 1))};
        if (seen.insert({record.From, record.To}).second) records.push_back(record);
    }
    return true;
}

}  // namespace

std::string EscapeJournalField(std::string_view text) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            escaped += '%';
            escaped += Hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            escaped += Hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string UnescapeJournalField(std::string_view text) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 &&
            digit(text[i + 2]) >= 0) {
            plain += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

std::vector<TSetAsideFile> PlanSetAside(const TRunReport& report, TPlatform& platform) {
    std::vector<TSetAsideFile> plan;
    const std::string& root = report.Root;
    if (root.empty()) return plan;
    const std::string base = platform.ExcludeTrailingDelimiter(root);
    std::vector<std::string> protectedFiles;
    for (std::string_view name : OfficialArchiveNames) {
        protectedFiles.push_back(InstallationFile(platform, base, {DataFolder, name}));
        protectedFiles.push_back(InstallationFile(platform, root, {DataFolder, name}));
    }
    for (const TInstallationFile& file : ModFilePaths) {
        protectedFiles.push_back(InstallationFile(platform, base, file));
        protectedFiles.push_back(InstallationFile(platform, root, file));
    }
    std::set<std::string> planned;
    for (const TClosingEntry& entry : report.ClosingList) {
        if (entry.Code != ccOffending) continue;
        for (std::string_view folder : ScannedFolders) {
            const std::string folderPath = InstallationFolder(platform, root, folder);
            const std::string prefix = platform.IncludeTrailingDelimiter(folderPath);
            if (entry.Path.size() <= prefix.size() || entry.Path.compare(0, prefix.size(), prefix))
                continue;
            const std::string name = entry.Path.substr(prefix.size());
            if (name.find(platform.PathDelimiter()) != std::string::npos) continue;
            if (name.find('/') != std::string::npos) continue;
            const bool isProtected =
                std::any_of(protectedFiles.begin(), protectedFiles.end(),
                            [&](const std::string& path) {
                                return platform.SameTextIgnoreCase(path, entry.Path);
                            }) ||
                (folder == DataFolder &&
                 std::any_of(OfficialArchiveNames.begin(), OfficialArchiveNames.end(),
                             [&](std::string_view official) {
                                 return platform.SameTextIgnoreCase(name, official);
                             }));
            if (isProtected || !platform.FileExists(entry.Path)) break;
            if (!planned.insert(entry.Path).second) break;
            const std::string onDisk =
                folderPath.substr(folderPath.rfind(platform.PathDelimiter()) + 1);
            plan.push_back({entry.Path, onDisk, name});
            break;
        }
    }
    return plan;
}

std::string SetAsideStore(const std::string& root, TPlatform& platform) {
    return platform.JoinPath(platform.ExcludeTrailingDelimiter(root), SetAsideFolderName);
}

std::string NextSetFolder(const std::string& root, TPlatform& platform) {
    const std::string store = SetAsideStore(root, platform);
    const std::string stamp = platform.LocalTimeStamp();
    std::string set = platform.AppendName(store, stamp);
    for (int number = 2; Exists(platform, set); ++number) {
        set = platform.AppendName(store, stamp + "-" + std::to_string(number));
    }
    return set;
}

std::string SetAsideTarget(const std::string& set, const TSetAsideFile& file, TPlatform& platform) {
    return platform.AppendName(platform.AppendName(set, file.Folder), file.Name);
}

void ShowSetAsidePlan(const std::string& root, const std::vector<TSetAsideFile>& plan,
                      TPlatform& platform, TLanguage language, TSetAsideOutput& output) {
    const std::string set = NextSetFolder(root, platform);
    for (const TSetAsideFile& file : plan) {
        output.Say(Texts(language).WouldMove + Shown(file.From) + " -> " +
                   Shown(SetAsideTarget(set, file, platform)));
    }
}

void ShowNothingToSetAside(TLanguage language, TSetAsideOutput& output) {
    output.Say(Texts(language).NothingToSetAside);
}

namespace {

// Says that folder cannot be written, and that nothing moved.
bool CannotWrite(const std::string& folder, const TStatus& status, TPlatform& platform,
                 TLanguage language, TSetAsideOutput& output) {
    const TTexts& texts = Texts(language);
    output.Complain(texts.CannotWrite + Shown(folder) + ": " +
                    Reason(status, platform, language, output) + texts.NothingMoved);
    return false;
}

// Every folder a file leaves is tried before anything moves, so a refusal leaves the tree as it
// was.
bool SourcesWritable(const std::vector<TSetAsideFile>& plan, TPlatform& platform,
                     TLanguage language, TSetAsideOutput& output) {
    std::set<std::string> sources;
    for (const TSetAsideFile& file : plan) {
        sources.insert(file.From.substr(0, file.From.size() - file.Name.size() - 1));
    }
    for (const std::string& source : sources) {
        const TStatus status = platform.ProbeFolderWritable(source);
        if (!status.IsOk()) return CannotWrite(source, status, platform, language, output);
    }
    return true;
}

// The new set's folder, its scanned folders and its journal, all made before the first move
// (set receives the folder's path). On a failure what was made is taken back and the failure
// said; null then.
std::unique_ptr<TJournalWriter> MakeSet(const std::string& root,
                                        const std::vector<TSetAsideFile>& plan,
                                        const std::string& store, std::unique_ptr<TFileLock>& lock,
                                        TPlatform& platform, TLanguage language,
                                        TSetAsideOutput& output, std::string& set) {
    TStatus status(errAlreadyExists);
    while (status.Code() == errAlreadyExists) {
        set = NextSetFolder(root, platform);
        status = platform.CreateFolder(set);
    }
    std::string failed = set;
    if (status.IsOk()) status = platform.ProbeFolderWritable(set);
    std::set<std::string> folders;
    for (const TSetAsideFile& file : plan) {
        if (!status.IsOk()) break;
        if (!folders.insert(file.Folder).second) continue;
        failed = platform.AppendName(set, file.Folder);
        status = platform.CreateFolder(failed);
    }
    if (status.IsOk()) {
        failed = platform.AppendName(set, SetJournalName);
        auto journal = platform.OpenJournal(failed);
        if (journal.IsOk()) return std::move(journal.Value());
        status = journal.Status();
    }
    // Until the first move, a failure takes back the folders made for it.
    CannotWrite(failed, status, platform, language, output);
    RemoveSetIfEmpty(platform, set);
    RemoveStoreIfEmpty(platform, store, lock);
    return nullptr;
}

// Moves each file into set, its record flushed to the journal before the move and marked done
// after; stops at the first failure, said.
bool MoveIntoSet(const std::vector<TSetAsideFile>& plan, const std::string& set,
                 TJournalWriter& journal, TPlatform& platform, TLanguage language,
                 TSetAsideOutput& output) {
    const TTexts& texts = Texts(language);
    const std::string journalPath = platform.AppendName(set, SetJournalName);
    for (const TSetAsideFile& file : plan) {
        const std::string to = SetAsideTarget(set, file, platform);
        const std::string fields = EscapeJournalField(file.From) + "\t" + EscapeJournalField(to);
        auto stop = [&](const char* what, const std::string& path, const TStatus& failure) {
            output.Complain(what + Shown(path) + ": " +
                            Reason(failure, platform, language, output) + texts.Stopped +
                            Shown(journalPath));
            return false;
        };
        // The record reaches the disk before the file moves: a crash between them leaves a
        // record whose file is still in place, which the restore passes over.
        TStatus status = journal.AppendLine("move\t" + fields);
        if (!status.IsOk()) return stop(texts.CannotJournal, journalPath, status);
        status = platform.MoveFileNoReplace(file.From, to);
        if (!status.IsOk()) return stop(texts.CannotMove, file.From, status);
        output.Say(texts.Moved + Shown(file.From) + " -> " + Shown(to));
        status = journal.AppendLine("done\t" + fields);
        if (!status.IsOk()) return stop(texts.CannotJournal, journalPath, status);
    }
    return true;
}

}  // namespace

bool SetAsideFiles(const std::string& root, const std::vector<TSetAsideFile>& plan,
                   TPlatform& platform, TLanguage language, TSetAsideOutput& output) {
    if (!SourcesWritable(plan, platform, language, output)) return false;
    const std::string store = SetAsideStore(root, platform);
    if (!platform.DirectoryExists(store)) {
        const TStatus status = platform.CreateFolder(store);
        if (!status.IsOk() && status.Code() != errAlreadyExists) {
            return CannotWrite(store, status, platform, language, output);
        }
    }
    auto lock = TakeLock(platform, store, language, output);
    if (!lock.IsOk()) {
        std::unique_ptr<TFileLock> none;
        if (lock.Status().Code() != errLockViolation) RemoveStoreIfEmpty(platform, store, none);
        return false;
    }
    std::string set;
    const std::unique_ptr<TJournalWriter> journal =
        MakeSet(root, plan, store, lock.Value(), platform, language, output, set);
    return journal != nullptr && MoveIntoSet(plan, set, *journal, platform, language, output);
}

bool HasSetAside(const std::string& root, TPlatform& platform) {
    return !root.empty() && !LastSetName(platform, SetAsideStore(root, platform)).empty();
}

void ShowRestorePlan(const std::string& root, TPlatform& platform, TLanguage language,
                     TSetAsideOutput& output) {
    const std::string store = SetAsideStore(root, platform);
    const std::string name = LastSetName(platform, store);
    if (name.empty()) {
        output.Complain(Texts(language).NothingToRestore + Shown(store));
        return;
    }
    const std::string journalPath =
        platform.AppendName(platform.AppendName(store, name), SetJournalName);
    std::vector<TJournalRecord> records;
    if (!ReadJournal(platform, journalPath, records)) {
        output.Complain(Texts(language).CannotRead + Shown(journalPath));
        return;
    }
    for (const TJournalRecord& record : records) {
        if (!Exists(platform, record.To)) continue;
        output.Say(Texts(language).WouldRestore + Shown(record.To) + " -> " + Shown(record.From));
    }
}

namespace {

// Moves each file of records back where it came from, never over a file there now. allBack
// turns false for a file kept in the set or missing; false when a move failed, which stops it.
bool RestoreFiles(const std::vector<TJournalRecord>& records, TPlatform& platform,
                  TLanguage language, TSetAsideOutput& output, bool& allBack) {
    const TTexts& texts = Texts(language);
    for (const TJournalRecord& record : records) {
        const bool inSet = Exists(platform, record.To);
        const bool inPlace = Exists(platform, record.From);
        if (!inSet) {
            // Back already, or never moved: the run stopped between the record and the move.
            if (inPlace) continue;
            output.Complain(texts.Missing + Shown(record.From));
            allBack = false;
            continue;
        }
        TStatus status = inPlace ? TStatus(errAlreadyExists)
                                 : platform.MoveFileNoReplace(record.To, record.From);
        if (status.Code() == errAlreadyExists) {
            output.Complain(texts.Kept + Shown(record.From) + " -> " + Shown(record.To));
            allBack = false;
            continue;
        }
        if (!status.IsOk()) {
            output.Complain(texts.CannotMove + Shown(record.To) + ": " +
                            Reason(status, platform, language, output));
            return false;
        }
        output.Say(texts.Restored + Shown(record.To) + " -> " + Shown(record.From));
    }
    return true;
}

}  // namespace

bool RestoreLastSet(const std::string& root, TPlatform& platform, TLanguage language,
                    TSetAsideOutput& output) {
    const TTexts& texts = Texts(language);
    const std::string store = SetAsideStore(root, platform);
    const auto lastSet = [&] { return LastSetName(platform, store); };
    // Nothing is written, not even the lock, when there is nothing to restore.
    if (lastSet().empty()) {
        output.Complain(texts.NothingToRestore + Shown(store));
        return false;
    }
    auto lock = TakeLock(platform, store, language, output);
    if (!lock.IsOk()) return false;
    const std::string name = lastSet();
    if (name.empty()) {
        output.Complain(texts.NothingToRestore + Shown(store));
        return false;
    }
    const std::string set = platform.AppendName(store, name);
    const std::string journalPath = platform.AppendName(set, SetJournalName);

    std::vector<TJournalRecord> records;
    if (!ReadJournal(platform, journalPath, records)) {
        output.Complain(texts.CannotRead + Shown(journalPath));
        return false;
    }

    bool allBack = true;
    if (!RestoreFiles(records, platform, language, output, allBack)) return false;
    if (allBack) {
        RemoveSetIfEmpty(platform, set);
        RemoveStoreIfEmpty(platform, store, lock.Value());
    }
    return allBack;
}
