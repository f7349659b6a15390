// Setting files aside, in durable steps per run rather than per file: every move record written
// and flushed once, then the moves, then each folder they touched flushed once, then the run's
// end recorded. A crash at any point leaves records for every file that may have moved.
#include <set>

#include "writer/SetAside.h"
#include "writer/SetAsideJournal.h"
#include "writer/WriterSteps.h"

namespace {

std::string FolderOf(const TSetAsideFile& file) {
    return file.From.substr(0, file.From.size() - file.Name.size() - 1);
}

// The file as it is now, unless it has changed since the check judged it (said then).
bool StillAsJudged(const TSetAsideFile& file, TPlatform& platform, TLanguage language,
                   TSetAsideOutput& output) {
    const TResult<TEntryStatus> now = platform.EntryStatus(file.From);
    if (now.IsOk() && now->IsUnchanged(file.Judged)) return true;
    output.Complain(Fill(WriterTexts(language).Changed, Shown(file.From)));
    return false;
}

// Finds every planned move that would fail, and says each. The files still as judged are
// handed back in movable; true when nothing stands in the way.
bool Preflight(TSetAsideLock& lock, const std::vector<TSetAsideFile>& plan, TPlatform& platform,
               TLanguage language, TSetAsideOutput& output,
               std::vector<const TSetAsideFile*>& movable, bool& changed) {
    TPlatformWrites writes(platform);
    const TWriterTexts& texts = WriterTexts(language);
    const std::string& set = lock.NewSet();
    bool clear = true;
    auto refuse = [&](const char* what, const std::string& path, const TStatus& status) {
        output.Complain(what + Shown(path) + ": " + Reason(status, platform, language, output));
        clear = false;
    };
    const TResult<TEntryStatus> store = platform.EntryStatus(lock.Store());
    if (const TStatus status = platform.PathLengthStatus(set, true); !status.IsOk()) {
        refuse(texts.CannotWrite, set, status);
    }
    std::set<std::string> sources;
    std::set<std::string> setFolders;
    for (const TSetAsideFile& file : plan) {
        if (!StillAsJudged(file, platform, language, output)) {
            changed = true;
            continue;
        }
        movable.push_back(&file);
        const std::string source = FolderOf(file);
        if (sources.insert(source).second) {
            TStatus status = RealFolderStatus(platform, source);
            if (status.IsOk()) status = writes.ProbeFolderWritable(source);
            const TResult<TEntryStatus> folder = platform.EntryStatus(source);
            if (status.IsOk() && store.IsOk() && folder.IsOk() && folder->Volume != store->Volume) {
                status = TStatus(errNotSameDevice);
            }
            if (status.Code() == errCantResolve) {
                output.Complain(Fill(texts.IsLink, Shown(source)));
                clear = false;
            } else if (!status.IsOk()) {
                refuse(texts.CannotWrite, source, status);
            }
        }
        const std::string setFolder = platform.AppendName(set, file.Folder);
        if (setFolders.insert(file.Folder).second) {
            if (const TStatus status = platform.PathLengthStatus(setFolder, true); !status.IsOk()) {
                refuse(texts.CannotWrite, setFolder, status);
            }
        }
        TStatus status = platform.PathLengthStatus(SetAsideTarget(set, file, platform), false);
        if (status.IsOk()) status = writes.ProbeMovable(file.From);
        if (!status.IsOk()) refuse(texts.CannotMove, file.From, status);
    }
    if (!clear) output.Complain(texts.NothingMovedLine);
    return clear;
}

// The set's folder, its scanned folders and its journal with every record, all on the disk
// before the first move. On a failure what was made is taken back and the failure said; null
// then.
std::unique_ptr<TJournalWriter> MakeSet(TSetAsideLock& lock,
                                        const std::vector<const TSetAsideFile*>& files,
                                        TPlatform& platform, TLanguage language,
                                        TSetAsideOutput& output) {
    TPlatformWrites writes(platform);
    const std::string& set = lock.NewSet();
    std::string failed = set;
    TStatus status = writes.CreateFolder(set);
    if (!status.IsOk()) {
        RefuseBeforeMoving(set, status, platform, language, output);
        return nullptr;
    }
    std::set<std::string> folders;
    std::vector<TJournalEntry> entries;
    for (const TSetAsideFile* file : files) {
        entries.push_back({file->Folder, file->Name});
        if (!status.IsOk() || !folders.insert(file->Folder).second) continue;
        failed = platform.AppendName(set, file->Folder);
        status = writes.CreateFolder(failed);
    }
    std::unique_ptr<TJournalWriter> journal;
    if (status.IsOk()) {
        failed = platform.AppendName(set, SetJournalName);
        auto opened = writes.OpenJournal(failed);
        status = opened.Status();
        if (opened.IsOk()) journal = std::move(opened.Value());
    }
    if (status.IsOk()) status = journal->Append(JournalRecords(entries));
    if (status.IsOk()) {
        failed = set;
        status = writes.FlushFolder(set);
    }
    if (status.IsOk()) {
        failed = lock.Store();
        status = writes.FlushFolder(lock.Store());
    }
    if (status.IsOk()) return journal;
    // Until the first move, a failure takes back the folders made for it.
    journal.reset();
    RefuseBeforeMoving(failed, status, platform, language, output);
    RemoveSetIfEmpty(writes, set);
    return nullptr;
}

}  // namespace

void ShowSetAsidePlan(const std::string& set, const std::vector<TSetAsideFile>& plan,
                      TPlatform& platform, TLanguage language, TSetAsideOutput& output) {
    for (const TSetAsideFile& file : plan) {
        output.Say(WriterTexts(language).WouldMove + Shown(file.From) + " -> " +
                   Shown(SetAsideTarget(set, file, platform)));
    }
}

void ShowNothingToSetAside(TLanguage language, TSetAsideOutput& output) {
    output.Say(WriterTexts(language).NothingToSetAside);
}

bool SetAsideFiles(TSetAsideLock& lock, const std::vector<TSetAsideFile>& plan, TPlatform& platform,
                   TLanguage language, TSetAsideOutput& output) {
    const TWriterTexts& texts = WriterTexts(language);
    TPlatformWrites writes(platform);
    std::vector<const TSetAsideFile*> files;
    bool changed = false;
    if (!Preflight(lock, plan, platform, language, output, files, changed)) return false;
    if (files.empty()) return false;
    std::unique_ptr<TJournalWriter> journal = MakeSet(lock, files, platform, language, output);
    if (!journal) return false;

    const std::string& set = lock.NewSet();
    const std::string journalPath = platform.AppendName(set, SetJournalName);
    std::set<std::string> touched;
    size_t moved = 0;
    bool ok = !changed;
    for (const TSetAsideFile* file : files) {
        if (!StillAsJudged(*file, platform, language, output)) {
            ok = false;
            continue;
        }
        const std::string to = SetAsideTarget(set, *file, platform);
        const TStatus status = writes.MoveFileNoReplace(file->From, to);
        if (!status.IsOk()) {
            output.Complain(texts.CannotMove + Shown(file->From) + ": " +
                            Reason(status, platform, language, output) +
                            (moved > 0 ? texts.Stopped + Shown(journalPath) : texts.NothingMoved));
            ok = false;
            break;
        }
        output.Say(texts.Moved + Shown(file->From) + " -> " + Shown(to));
        ++moved;
        touched.insert(FolderOf(*file));
        touched.insert(platform.AppendName(set, file->Folder));
    }
    for (const std::string& folder : touched) {
        if (const TStatus status = writes.FlushFolder(folder); !status.IsOk()) {
            output.Complain(Fill(texts.CannotFlush, Shown(folder)) +
                            Reason(status, platform, language, output));
            ok = false;
        }
    }
    if (const TStatus status = journal->Append(JournalEnd(moved)); !status.IsOk()) {
        output.Complain(texts.CannotJournal + Shown(journalPath) + ": " +
                        Reason(status, platform, language, output));
        ok = false;
    }
    journal.reset();
    // A set that holds nothing is no set to restore.
    if (moved == 0) RemoveSetIfEmpty(writes, set);
    return ok;
}
