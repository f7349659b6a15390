// Bringing a set back. The set's files are named by its journal, relative to this
// installation, or by the set's own folders when the journal cannot be used; nothing outside
// the four scanned folders is ever a target, no folder is ever moved, no link followed.
#include <map>
#include <set>

#include "platform/SystemErrorTexts.h"
#include "writer/SetAside.h"
#include "writer/SetAsideJournal.h"
#include "writer/WriterSteps.h"

namespace {

// One file of the set: where the set holds it and where it goes.
struct TSetFile {
    std::string InSet;
    std::string InPlace;
    std::string SetFolder;
    std::string PlaceFolder;
};

// Why the journal cannot be used, or empty when it can be read; refused tells a journal that
// must stop the restore (a link), said already.
std::string ReadJournalFile(const std::string& path, TPlatform& platform, TLanguage language,
                            TSetAsideOutput& output, std::string& text, bool& refused) {
    const TResult<TEntryStatus> entry = platform.EntryStatus(path);
    if (entry.Status().IsNotFound()) return WriterTexts::JournalMissing.In(language);
    if (entry.IsOk() && entry->Kind == TEntryKind::ekFolder)
        return WriterTexts::JournalFolder.In(language);
    auto file = platform.OpenReadNoFollow(path);
    if (!file.IsOk() && file.Status().Code() == errCantResolve) {
        output.Complain(WriterTexts::IsLink.Filled(language, {output.ShownPath(path)}));
        refused = true;
        return {};
    }
    if (!file.IsOk()) return SystemErrorText(file.Status(), platform, language);
    try {
        const int64_t size = file.Value()->Size();
        if (size > LargestJournal)
            return WriterTexts::JournalTooLarge.Filled(language, {std::to_string(size)});
        text.resize(static_cast<size_t>(size));
        text.resize(file.Value()->ReadAt(0, text.data(), text.size()));
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// The files of the set's own folders: <set>/<folder>/<name> for the four folders, each a file
// or a link, as a set-aside moves them; anything else stays, named as left in the set.
bool FilesOfLayout(const std::string& set, TPlatform& platform, TLanguage language,
                   TSetAsideOutput& output, std::vector<TJournalEntry>& entries) {
    for (const TFolderEntry& folder : ListFolder(platform, set)) {
        if (ScannedFolderOf(folder.Name, platform).empty()) continue;
        const std::string path = platform.AppendName(set, folder.Name);
        const TStatus status = RealFolderStatus(platform, path);
        if (status.Code() == errCantResolve) {
            output.Complain(WriterTexts::IsLink.Filled(language, {output.ShownPath(path)}));
            return false;
        }
        if (!status.IsOk()) continue;
        for (const TFolderEntry& file : ListFolder(platform, path)) {
            const TResult<TEntryStatus> entry =
                platform.EntryStatus(platform.AppendName(path, file.Name));
            if (!entry.IsOk() ||
                (entry->Kind != TEntryKind::ekFile && entry->Kind != TEntryKind::ekLink)) {
                continue;
            }
            if (IsPlainFileName(file.Name, platform)) entries.push_back({folder.Name, file.Name});
        }
    }
    return true;
}

// Files that neither the set nor the installation holds: a few named, the rest counted, so
// that a journal of any size says it in one line.
struct TMissing {
    static constexpr size_t Named = 5;
    std::vector<std::string> Paths;
    size_t Count = 0;

    void Add(const std::string& path) {
        if (Count++ < Named) Paths.push_back(path);
    }
    // Says them, when there are any; true when there are none.
    bool Say(TLanguage language, TSetAsideOutput& output) const {
        if (Count == 0) return true;
        std::string line = WriterTexts::Missing.In(language);
        for (size_t i = 0; i < Paths.size(); ++i)
            line += (i > 0 ? ", " : "") + output.ShownPath(Paths[i]);
        if (Count > Paths.size())
            line += WriterTexts::MissingMore.Filled(language, {std::to_string(Count - Named)});
        output.Complain(line);
        return false;
    }
};

// The set's files still in it and where each goes; false when nothing may move, said already.
// Only files the set holds are kept, so that what a hand-made journal costs is its text.
bool GatherSetFiles(const std::string& root, const std::string& set, TPlatform& platform,
                    TLanguage language, TSetAsideOutput& output, std::vector<TSetFile>& files,
                    TMissing& missing) {
    if (const TStatus status = RealFolderStatus(platform, set); !status.IsOk()) {
        return RefuseBeforeMoving(set, status, platform, language, output);
    }
    std::map<std::string, TStatus> folders;
    std::set<std::string> kept;
    std::string refusedFolder;
    TStatus refusal;
    std::string namesFolder;
    TMissing gone;
    auto take = [&](TJournalEntry&& entry) {
        if (!refusedFolder.empty() || !namesFolder.empty()) return;
        TSetFile file;
        file.SetFolder = platform.JoinPath(set, entry.Folder);
        file.PlaceFolder = platform.JoinPath(root, entry.Folder);
        for (const std::string& folder : {file.SetFolder, file.PlaceFolder}) {
            auto known = folders.find(folder);
            if (known == folders.end()) {
                known = folders.emplace(folder, RealFolderStatus(platform, folder)).first;
            }
            if (!known->second.IsOk() && !known->second.IsNotFound()) {
                refusedFolder = folder;
                refusal = known->second;
                return;
            }
        }
        file.InSet = platform.AppendName(file.SetFolder, entry.Name);
        file.InPlace = platform.AppendName(file.PlaceFolder, entry.Name);
        const TResult<TEntryStatus> inSet = platform.EntryStatus(file.InSet);
        if (inSet.IsOk() && inSet->Kind == TEntryKind::ekFolder) {
            namesFolder = file.InSet;
            return;
        }
        if (!inSet.IsOk()) {
            // Back already, or never moved: the run stopped between its records and the move.
            if (!platform.EntryStatus(file.InPlace).IsOk()) gone.Add(file.InPlace);
            return;
        }
        // Neither file nor link: no set-aside put it there, and it stays, named as left.
        if (inSet->Kind != TEntryKind::ekFile && inSet->Kind != TEntryKind::ekLink) return;
        if (kept.insert(file.InSet).second) files.push_back(std::move(file));
    };
    const std::string journalPath = platform.AppendName(set, SetJournalName);
    std::string text;
    bool refused = false;
    std::string unusable = ReadJournalFile(journalPath, platform, language, output, text, refused);
    if (refused) return false;
    TJournalReading reading;
    if (unusable.empty()) {
        reading = ReadJournalRecords(text, {root, set}, platform, take);
        if (reading.Verdict == TJournalVerdict::jvRefused) {
            files.clear();
            output.Complain(
                WriterTexts::JournalRefused.Filled(language, {output.ShownPath(journalPath)}) +
                std::to_string(reading.Line) + ": " + JournalFaultText(reading.Fault, language) +
                WriterTexts::NothingMoved.In(language));
            return false;
        }
        if (reading.Verdict == TJournalVerdict::jvUnusable) {
            unusable =
                reading.Fault == TJournalFault::jfElsewhere
                    ? WriterTexts::JournalElsewhere.Filled(language, {std::to_string(reading.Line)})
                    : WriterTexts::JournalEmpty.In(language);
        }
    }
    text = std::string();
    if (!unusable.empty()) {
        files.clear();
        kept.clear();
        refusedFolder.clear();
        namesFolder.clear();
        gone = TMissing();
        output.Say(WriterTexts::FromLayout.Filled(language, {output.ShownPath(journalPath)}) +
                   unusable + WriterTexts::FromLayoutEnd.In(language));
        std::vector<TJournalEntry> entries;
        if (!FilesOfLayout(set, platform, language, output, entries)) return false;
        for (TJournalEntry& entry : entries) take(std::move(entry));
    } else if (!reading.Ended) {
        output.Say(WriterTexts::Interrupted.In(language));
    }
    if (!refusedFolder.empty()) {
        files.clear();
        return RefuseBeforeMoving(refusedFolder, refusal, platform, language, output);
    }
    if (!namesFolder.empty()) {
        files.clear();
        output.Complain(WriterTexts::NamesFolder.In(language) + output.ShownPath(namesFolder) +
                        WriterTexts::NothingMoved.In(language));
        return false;
    }
    missing = std::move(gone);
    return true;
}

// Says every file still in set; true when there is none.
bool NameWhatIsLeft(const std::string& set, TPlatform& platform, TLanguage language,
                    TSetAsideOutput& output) {
    bool none = true;
    for (const TFolderEntry& entry : ListFolder(platform, set)) {
        const std::string path = platform.AppendName(set, entry.Name);
        const TResult<TEntryStatus> status = platform.EntryStatus(path);
        if (status.IsOk() && status->Kind == TEntryKind::ekFolder) {
            for (const TFolderEntry& inner : ListFolder(platform, path)) {
                output.LeftInSet(platform.AppendName(path, inner.Name), language);
                none = false;
            }
        } else if (entry.Name != SetJournalName) {
            output.LeftInSet(path, language);
            none = false;
        }
    }
    return none;
}

}  // namespace

void ShowNothingToRestore(const TInstallationRoot& root, TPlatform& platform, TLanguage language,
                          TSetAsideOutput& output) {
    output.Complain(WriterTexts::NothingToRestore.In(language) +
                    output.ShownPath(SetAsideStore(root, platform)));
}

namespace {

// The latest set's files still in it; false when there is none or it cannot be used, said.
bool FilesToRestore(const TInstallationRoot& root, TPlatform& platform, TLanguage language,
                    TSetAsideOutput& output, std::string& set, std::vector<TSetFile>& files) {
    const std::string store = SetAsideStore(root, platform);
    const std::string name = LastSetName(platform, store);
    if (name.empty()) {
        ShowNothingToRestore(root, platform, language, output);
        return false;
    }
    set = platform.AppendName(store, name);
    TMissing missing;
    return GatherSetFiles(root.Text(), set, platform, language, output, files, missing);
}

}  // namespace

void ShowRestorePlan(const TInstallationRoot& root, TPlatform& platform, TLanguage language,
                     TSetAsideOutput& output) {
    std::string set;
    std::vector<TSetFile> files;
    if (!FilesToRestore(root, platform, language, output, set, files)) return;
    for (const TSetFile& file : files) {
        output.FileMoved({TFileMoved::fmWouldRestore, file.InSet, file.InPlace}, language);
    }
}

bool PreviewRestore(const TInstallationRoot& root, TPlatform& platform, TLanguage language,
                    TSetAsideOutput& output, TRestorePreview& preview) {
    std::vector<TSetFile> files;
    if (!FilesToRestore(root, platform, language, output, preview.Set, files)) return false;
    const std::string base = platform.FolderPrefix(root.Text());
    for (const TSetFile& file : files) {
        preview.Files.push_back(
            file.InPlace.substr(file.InPlace.compare(0, base.size(), base) == 0 ? base.size() : 0));
    }
    return true;
}

namespace {

// The folders a restore moves between, held open from before its first move to its end: the
// set, and of each file the set's folder and the installation's, by path. A folder missing
// from either side has no pin.
struct TRestoreFolders {
    std::unique_ptr<TPinnedFolder> Set;
    std::map<std::string, std::unique_ptr<TPinnedFolder>> Folders;
};

// Pins path, a folder in parent; a missing one is left without a pin. False when it cannot be
// pinned or has changed since it was judged, said then.
bool PinIfThere(TPlatformWrites& writes, TPinnedFolder& parent, const std::string& path,
                TLanguage language, TSetAsideOutput& output, TRestoreFolders& folders) {
    TPlatform& platform = writes.Platform();
    if (folders.Folders.count(path) != 0) return true;
    const TResult<TEntryStatus> judged = platform.EntryStatus(path);
    if (judged.Status().IsNotFound()) return true;
    if (!judged.IsOk())
        return RefuseBeforeMoving(path, judged.Status(), platform, language, output);
    auto pinned = PinJudged(writes, parent, path, judged.Value(), language, output);
    if (!pinned) return false;
    folders.Folders[path] = std::move(pinned);
    return true;
}

bool PinRestoreFolders(TSetAsideLock& lock, const std::string& set,
                       const std::vector<TSetFile>& files, TPlatform& platform, TLanguage language,
                       TSetAsideOutput& output, TRestoreFolders& folders) {
    TPlatformWrites writes(platform);
    const TResult<TEntryStatus> judged = platform.EntryStatus(set);
    if (!judged.IsOk()) return RefuseBeforeMoving(set, judged.Status(), platform, language, output);
    folders.Set = PinJudged(writes, lock.PinnedStore(), set, judged.Value(), language, output);
    if (!folders.Set) return false;
    for (const TSetFile& file : files) {
        if (!PinIfThere(writes, *folders.Set, file.SetFolder, language, output, folders) ||
            !PinIfThere(writes, lock.PinnedRoot(), file.PlaceFolder, language, output, folders)) {
            return false;
        }
    }
    return true;
}

TResult<TEntryStatus> StatusIn(TRestoreFolders& folders, const std::string& folder,
                               const std::string& path, TPlatform& platform) {
    const auto found = folders.Folders.find(folder);
    if (found == folders.Folders.end()) return TStatus(errPathNotFound);
    return platform.EntryStatusIn(*found->second, LastName(path, platform));
}

}  // namespace

bool RestoreLastSet(TSetAsideLock& lock, TPlatform& platform, TLanguage language,
                    TSetAsideOutput& output) {
    TPlatformWrites writes(platform);
    const std::string name = LastSetName(platform, lock.Store());
    if (name.empty()) {
        ShowNothingToRestore(lock.Root(), platform, language, output);
        return false;
    }
    const std::string set = platform.AppendName(lock.Store(), name);
    std::vector<TSetFile> files;
    TMissing missing;
    if (!GatherSetFiles(lock.Root().Text(), set, platform, language, output, files, missing)) {
        return false;
    }
    TRestoreFolders folders;
    if (!PinRestoreFolders(lock, set, files, platform, language, output, folders)) return false;

    bool ok = true;
    TTouchedFolders touched;
    for (const TSetFile& file : files) {
        const std::string fileName = LastName(file.InSet, platform);
        const TResult<TEntryStatus> inSet = StatusIn(folders, file.SetFolder, file.InSet, platform);
        const TResult<TEntryStatus> inPlace =
            StatusIn(folders, file.PlaceFolder, file.InPlace, platform);
        if (!inSet.IsOk()) {
            // Back already, or never moved: the run stopped between its records and the move.
            if (!inPlace.IsOk()) missing.Add(file.InPlace);
            continue;
        }
        TPinnedFolder& from = *folders.Folders[file.SetFolder];
        const auto place = folders.Folders.find(file.PlaceFolder);
        TStatus status(errAlreadyExists);
        if (place == folders.Folders.end()) {
            status = TStatus(errPathNotFound);
        } else if (inPlace.IsOk() && inPlace->IsSameFile(inSet.Value())) {
            // A run killed between the link and the unlink of a move left one file under both
            // names: the set's is the extra one.
            status = writes.RemoveFileIn(from, fileName);
        } else if (!inPlace.IsOk()) {
            status = writes.MoveNoReplaceIn(from, fileName, *place->second,
                                            LastName(file.InPlace, platform));
        }
        if (status.Code() == errAlreadyExists) {
            output.FileNotMoved(
                {TFileNotMoved::nmOccupied, file.InPlace, "", TFileNotMoved::ntGoesOn, ""},
                language);
            ok = false;
            continue;
        }
        if (!status.IsOk()) {
            output.FileNotMoved(
                {TFileNotMoved::nmCannotMove, file.InSet,
                 Reason(status, platform, language, output), TFileNotMoved::ntGoesOn, ""},
                language);
            ok = false;
            continue;
        }
        output.FileMoved({TFileMoved::fmRestored, file.InSet, file.InPlace}, language);
        touched.Add(from);
        touched.Add(*place->second);
    }
    if (!missing.Say(language, output)) ok = false;
    if (!touched.Flush(writes, platform, language, output)) ok = false;
    if (!NameWhatIsLeft(set, platform, language, output)) return false;
    // Windows removes no folder that a handle holds.
    folders.Folders.clear();
    TRemovalFailure failure;
    if (!RemoveSetIfEmpty(writes, lock.PinnedStore(), std::move(folders.Set), &failure)) {
        if (failure.Path.empty()) failure = {set, TStatus(errDirNotEmpty)};
        output.Complain(WriterTexts::SetNotRemoved.Filled(language, {output.ShownPath(set)}) +
                        output.ShownPath(failure.Path) + ": " +
                        Reason(failure.Status, platform, language, output));
        return false;
    }
    if (const TStatus status = writes.FlushPinned(lock.PinnedStore()); !status.IsOk()) {
        output.Complain(
            WriterTexts::CannotFlush.Filled(language, {output.ShownPath(lock.Store())}) +
            Reason(status, platform, language, output));
        ok = false;
    }
    return ok;
}
