// Setting files aside, in durable steps per run rather than per file: every move record written
// and flushed once, then the moves, then each folder they touched flushed once, then the run's
// end recorded. A crash at any point leaves records for every file that may have moved.
#include <map>
#include <set>

#include "writer/SetAside.h"
#include "writer/SetAsideJournal.h"
#include "writer/WriterSteps.h"

namespace {

std::string FolderOf(const TSetAsideFile& file) {
    return file.From.substr(0, file.From.size() - file.Name.size() - 1);
}

// The file as it is now, unless it has changed since the check judged it (said then).
bool Unchanged(const TSetAsideFile& file, const TResult<TEntryStatus>& now, TLanguage language,
               TSetAsideOutput& output) {
    if (now.IsOk() && now->IsUnchanged(file.Judged)) return true;
    output.FileNotMoved({TFileNotMoved::nmChanged, file.From, "", TFileNotMoved::ntGoesOn, ""},
                        language);
    return false;
}

bool StillAsJudged(const TSetAsideFile& file, TPlatform& platform, TLanguage language,
                   TSetAsideOutput& output) {
    return Unchanged(file, platform.EntryStatus(file.From), language, output);
}

// The folders a run moves between, held open from the check before the moves to the end.
struct TRunFolders {
    std::map<std::string, std::unique_ptr<TPinnedFolder>> Sources;  // by the file's folder
    std::unique_ptr<TPinnedFolder> Set;
    std::map<std::string, std::unique_ptr<TPinnedFolder>> SetFolders;
};

// Pins every source folder, each still the folder the preflight judged; false when one cannot
// be, said then.
bool PinSources(TSetAsideLock& lock, const std::vector<const TSetAsideFile*>& files,
                TPlatform& platform, TLanguage language, TSetAsideOutput& output,
                TRunFolders& folders) {
    TPlatformWrites writes(platform);
    for (const TSetAsideFile* file : files) {
        if (folders.Sources.count(file->Folder) != 0) continue;
        const std::string source = FolderOf(*file);
        const TResult<TEntryStatus> judged = platform.EntryStatus(source);
        if (!judged.IsOk())
            return RefuseBeforeMoving(source, judged.Status(), platform, language, output);
        auto pinned =
            PinJudged(writes, lock.PinnedRoot(), source, judged.Value(), language, output);
        if (!pinned) return false;
        folders.Sources[file->Folder] = std::move(pinned);
    }
    return true;
}

// Finds every planned move that would fail, and says each. The files still as judged are
// handed back in movable; true when nothing stands in the way.
bool Preflight(TSetAsideLock& lock, const std::vector<TSetAsideFile>& plan, TPlatform& platform,
               TLanguage language, TSetAsideOutput& output,
               std::vector<const TSetAsideFile*>& movable, bool& changed) {
    TPlatformWrites writes(platform);
    const std::string& set = lock.NewSet();
    bool clear = true;
    auto refuse = [&](const char* what, const std::string& path, const TStatus& status) {
        output.Complain(what + output.ShownPath(path) + ": " +
                        Reason(status, platform, language, output));
        clear = false;
    };
    const TResult<TEntryStatus> store = platform.EntryStatus(lock.Store());
    if (const TStatus status = platform.PathLengthStatus(set, true); !status.IsOk()) {
        refuse(WriterTexts::CannotWrite.In(language), set, status);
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
                output.Complain(WriterTexts::IsLink.Filled(language, {output.ShownPath(source)}));
                clear = false;
            } else if (!status.IsOk()) {
                refuse(WriterTexts::CannotWrite.In(language), source, status);
            }
        }
        const std::string setFolder = platform.AppendName(set, file.Folder);
        if (setFolders.insert(file.Folder).second) {
            if (const TStatus status = platform.PathLengthStatus(setFolder, true); !status.IsOk()) {
                refuse(WriterTexts::CannotWrite.In(language), setFolder, status);
            }
        }
        TStatus status = platform.PathLengthStatus(SetAsideTarget(set, file, platform), false);
        if (status.IsOk()) status = writes.ProbeMovable(file.From);
        if (!status.IsOk()) {
            output.FileNotMoved(
                {TFileNotMoved::nmCannotMove, file.From, Reason(status, platform, language, output),
                 TFileNotMoved::ntGoesOn, ""},
                language);
            clear = false;
        }
    }
    if (!clear) output.Complain(WriterTexts::NothingMovedLine.In(language));
    return clear;
}

// The set's folder, its scanned folders and its journal with every record, all on the disk
// before the first move, each folder pinned in folders. On a failure what was made is taken
// back and the failure said; null then.
std::unique_ptr<TJournalWriter> MakeSet(TSetAsideLock& lock,
                                        const std::vector<const TSetAsideFile*>& files,
                                        TPlatform& platform, TLanguage language,
                                        TSetAsideOutput& output, TRunFolders& folders) {
    TPlatformWrites writes(platform);
    const std::string& set = lock.NewSet();
    std::string failed = set;
    auto made = writes.CreateFolderIn(lock.PinnedStore(), LastName(set, platform));
    if (!made.IsOk()) {
        RefuseBeforeMoving(set, made.Status(), platform, language, output);
        return nullptr;
    }
    folders.Set = std::move(made.Value());
    TStatus status;
    std::vector<TJournalEntry> entries;
    for (const TSetAsideFile* file : files) {
        entries.push_back({file->Folder, file->Name});
        if (!status.IsOk() || folders.SetFolders.count(file->Folder) != 0) continue;
        failed = platform.AppendName(set, file->Folder);
        auto folder = writes.CreateFolderIn(*folders.Set, file->Folder);
        status = folder.Status();
        if (folder.IsOk()) folders.SetFolders[file->Folder] = std::move(folder.Value());
    }
    std::unique_ptr<TJournalWriter> journal;
    if (status.IsOk()) {
        failed = platform.AppendName(set, SetJournalName);
        auto opened = writes.OpenJournalIn(*folders.Set, std::string(SetJournalName));
        status = opened.Status();
        if (opened.IsOk()) journal = std::move(opened.Value());
    }
    if (status.IsOk()) status = journal->Append(JournalRecords(entries));
    if (status.IsOk()) {
        failed = set;
        status = writes.FlushPinned(*folders.Set);
    }
    if (status.IsOk()) {
        failed = lock.Store();
        status = writes.FlushPinned(lock.PinnedStore());
    }
    if (status.IsOk()) return journal;
    // Until the first move, a failure takes back the folders made for it.
    journal.reset();
    RefuseBeforeMoving(failed, status, platform, language, output);
    folders.SetFolders.clear();
    RemoveSetIfEmpty(writes, lock.PinnedStore(), std::move(folders.Set));
    return nullptr;
}

}  // namespace

void ShowSetAsidePlan(const std::string& set, const std::vector<TSetAsideFile>& plan,
                      TPlatform& platform, TLanguage language, TSetAsideOutput& output) {
    for (const TSetAsideFile& file : plan) {
        output.FileMoved(
            {TFileMoved::fmWouldSetAside, file.From, SetAsideTarget(set, file, platform)},
            language);
    }
}

void ShowNothingToSetAside(TLanguage language, TSetAsideOutput& output) {
    output.Say(WriterTexts::NothingToSetAside.In(language));
}

bool SetAsideFiles(TSetAsideLock& lock, const std::vector<TSetAsideFile>& plan, TPlatform& platform,
                   TLanguage language, TSetAsideOutput& output) {
    TPlatformWrites writes(platform);
    std::vector<const TSetAsideFile*> files;
    bool changed = false;
    if (!Preflight(lock, plan, platform, language, output, files, changed)) return false;
    if (files.empty()) return false;
    TRunFolders folders;
    if (!PinSources(lock, files, platform, language, output, folders)) return false;
    std::unique_ptr<TJournalWriter> journal =
        MakeSet(lock, files, platform, language, output, folders);
    if (!journal) return false;

    const std::string& set = lock.NewSet();
    const std::string journalPath = platform.AppendName(set, SetJournalName);
    TTouchedFolders touched;
    size_t moved = 0;
    bool ok = !changed;
    for (const TSetAsideFile* file : files) {
        TPinnedFolder& source = *folders.Sources[file->Folder];
        if (!Unchanged(*file, platform.EntryStatusIn(source, file->Name), language, output)) {
            ok = false;
            continue;
        }
        TPinnedFolder& target = *folders.SetFolders[file->Folder];
        const std::string to = SetAsideTarget(set, *file, platform);
        const TStatus status = writes.MoveNoReplaceIn(source, file->Name, target, file->Name);
        if (!status.IsOk()) {
            output.FileNotMoved(
                {TFileNotMoved::nmCannotMove, file->From,
                 Reason(status, platform, language, output),
                 moved > 0 ? TFileNotMoved::ntStopped : TFileNotMoved::ntNothingMoved, journalPath},
                language);
            ok = false;
            break;
        }
        output.FileMoved({TFileMoved::fmSetAside, file->From, to}, language);
        ++moved;
        touched.Add(source);
        touched.Add(target);
    }
    if (!touched.Flush(writes, platform, language, output)) ok = false;
    if (const TStatus status = journal->Append(JournalEnd(moved)); !status.IsOk()) {
        output.Complain(WriterTexts::CannotJournal.In(language) + output.ShownPath(journalPath) +
                        ": " + Reason(status, platform, language, output));
        ok = false;
    }
    journal.reset();
    // A set that holds nothing is no set to restore.
    if (moved == 0) {
        folders.SetFolders.clear();
        RemoveSetIfEmpty(writes, lock.PinnedStore(), std::move(folders.Set));
    }
    return ok;
}
