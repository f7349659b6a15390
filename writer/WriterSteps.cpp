#include "writer/WriterSteps.h"

#include <algorithm>
#include <cstdlib>

#include "platform/SystemErrorTexts.h"
#include "platform/Utf8.h"

std::string Reason(const TStatus& status, TPlatform& platform, TLanguage language,
                   TSetAsideOutput& output) {
    std::string reason = SystemErrorText(status, platform, language);
    if (status.Code() == errAccessDenied) {
        output.AccessDenied();
        if (platform.IsWindows()) reason += WriterTexts::RunAsAdministrator.In(language);
    }
    return reason;
}

bool RefuseBeforeMoving(const std::string& path, const TStatus& status, TPlatform& platform,
                        TLanguage language, TSetAsideOutput& output) {
    if (status.Code() == errCantResolve) {
        output.Complain(WriterTexts::IsLink.Filled(language, {output.ShownPath(path)}));
    } else {
        output.Complain(WriterTexts::CannotWrite.In(language) + output.ShownPath(path) + ": " +
                        Reason(status, platform, language, output) +
                        WriterTexts::NothingMoved.In(language));
    }
    return false;
}

TStatus RealFolderStatus(TPlatform& platform, const std::string& path) {
    const TResult<TEntryStatus> entry = platform.EntryStatus(path);
    if (!entry.IsOk()) return entry.Status();
    if (entry->Kind == TEntryKind::ekLink) return TStatus(errCantResolve);
    if (entry->Kind != TEntryKind::ekFolder) return TStatus(errDirectoryName);
    return TStatus();
}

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

namespace {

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
        if (name[StampLength] != '-' || name.size() == StampLength + 1 ||
            name.size() > StampLength + 10) {
            return false;
        }
        for (size_t i = StampLength + 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return false;
        }
        set.Number = std::strtol(name.c_str() + StampLength + 1, nullptr, 10);
    }
    return true;
}

}  // namespace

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

std::string LastName(const std::string& path, TPlatform& platform) {
    const std::string trimmed = platform.NormalFolder(path);
    const size_t at = trimmed.find_last_of(platform.IsWindows() ? "\\/" : "/");
    return at == std::string::npos ? trimmed : trimmed.substr(at + 1);
}

std::unique_ptr<TPinnedFolder> PinJudged(TPlatformWrites& writes, TPinnedFolder& parent,
                                         const std::string& path, const TEntryStatus& judged,
                                         TLanguage language, TSetAsideOutput& output) {
    TPlatform& platform = writes.Platform();
    auto pinned = writes.PinFolderIn(parent, LastName(path, platform));
    if (!pinned.IsOk()) {
        RefuseBeforeMoving(path, pinned.Status(), platform, language, output);
        return nullptr;
    }
    if (!pinned.Value()->Identity().IsSameFile(judged)) {
        output.Complain(WriterTexts::FolderChanged.Filled(language, {output.ShownPath(path)}));
        return nullptr;
    }
    return std::move(pinned.Value());
}

bool RemoveSetIfEmpty(TPlatformWrites& writes, TPinnedFolder& store,
                      std::unique_ptr<TPinnedFolder> set, TRemovalFailure* failure) {
    TPlatform& platform = writes.Platform();
    TRemovalFailure first;
    auto note = [&](const std::string& path, const TStatus& status) {
        if (!status.IsOk() && first.Path.empty()) first = {path, status};
        return status.IsOk();
    };
    bool onlyJournal = true;
    for (const TFolderEntry& entry : ListFolder(platform, set->Path())) {
        const TResult<TEntryStatus> status = platform.EntryStatusIn(*set, entry.Name);
        if (status.IsOk() && status->Kind == TEntryKind::ekFolder) {
            if (!note(platform.AppendName(set->Path(), entry.Name),
                      writes.RemoveEmptyFolderIn(*set, entry.Name)))
                onlyJournal = false;
        } else if (entry.Name != SetJournalName) {
            onlyJournal = false;
        }
    }
    if (onlyJournal) {
        const std::string journal = platform.AppendName(set->Path(), SetJournalName);
        if (const TStatus status = writes.RemoveFileIn(*set, std::string(SetJournalName));
            !status.IsNotFound()) {
            note(journal, status);
        }
        const std::string path = set->Path();
        const std::string name = LastName(path, platform);
        // Windows removes no folder that a handle holds.
        set.reset();
        if (note(path, writes.RemoveEmptyFolderIn(store, name))) return true;
    }
    if (failure != nullptr) *failure = first;
    return false;
}

void TTouchedFolders::Add(TPinnedFolder& folder) {
    if (std::find(FFolders.begin(), FFolders.end(), &folder) == FFolders.end())
        FFolders.push_back(&folder);
}

bool TTouchedFolders::Flush(TPlatformWrites& writes, TPlatform& platform, TLanguage language,
                            TSetAsideOutput& output) const {
    bool ok = true;
    for (TPinnedFolder* folder : FFolders) {
        if (const TStatus status = writes.FlushPinned(*folder); !status.IsOk()) {
            output.Complain(
                WriterTexts::CannotFlush.Filled(language, {output.ShownPath(folder->Path())}) +
                Reason(status, platform, language, output));
            ok = false;
        }
    }
    return ok;
}
