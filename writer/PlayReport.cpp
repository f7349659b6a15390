/*
 * Works out where the last-play report lives and replaces it there through a temporary sibling
 * file. PlayReportPath and WritePlayReport both take the base from StateFolder, so the path shown
 * and the path written agree while the environment stays the same. A write goes from the outermost
 * folder inwards, then to the new file, the rename and the folder flush, and the first failure
 * before the flush ends it.
 */
#include "writer/PlayReport.h"

#include "platform/PlatformWrites.h"

namespace {

constexpr const char* ReportFolder = "rot-check";
constexpr const char* ReportName = "last-play.txt";
constexpr const char* NewReportName = "last-play.txt.new";

// With XDG_STATE_HOME unset or relative, such as "state", and home /home/u, this gives
// /home/u/.local/state and sets underHome. An empty result also leaves underHome true, so callers
// test for empty first.
std::string StateFolder(TPlatform& platform, bool& underHome) {
    const std::string state = platform.EnvironmentVariable("XDG_STATE_HOME");
    underHome = state.empty() || state[0] != '/';
    if (!underHome) return platform.NormalFolder(state);
    const std::string home = platform.HomeFolder();
    if (home.empty()) return std::string();
    return platform.AppendName(platform.AppendName(home, ".local"), "state");
}

// A folder the player may have made a link to is taken as it leads.
TStatus EnsureFolder(TPlatformWrites& writes, const std::string& path) {
    if (writes.Platform().DirectoryExists(path)) return TStatus();
    return writes.CreateFolder(path);
}

// The report's own folder is never a link: it would lead the writes elsewhere.
TStatus EnsureOwnFolder(TPlatformWrites& writes, const std::string& path) {
    const TResult<TEntryStatus> entry = writes.Platform().EntryStatus(path);
    // An entry whose status cannot be read counts as missing here; the creation's own status then
    // decides.
    if (!entry.IsOk()) return writes.CreateFolder(path);
    if (entry.Value().Kind == TEntryKind::ekLink) return TStatus(errCantResolve);
    if (entry.Value().Kind != TEntryKind::ekFolder) return TStatus(errAlreadyExists);
    return TStatus();
}

TStatus WriteNewFile(TPlatformWrites& writes, const std::string& path, const std::string& text) {
    // A copy left by a run killed halfway, or anything planted under its name, goes first.
    if (writes.Platform().EntryStatus(path).IsOk()) {
        if (const TStatus removed = writes.RemoveFile(path); !removed.IsOk()) return removed;
    }
    TResult<std::unique_ptr<TJournalWriter>> file = writes.OpenJournal(path);
    if (!file.IsOk()) return file.Status();
    // The writer is destroyed on return, before the caller renames the file.
    return file.Value()->Append(text);
}

}  // namespace

std::string PlayReportPath(TPlatform& platform) {
    bool underHome = false;
    const std::string state = StateFolder(platform, underHome);
    if (state.empty()) return std::string();
    return platform.AppendName(platform.AppendName(state, ReportFolder), ReportName);
}

TStatus WritePlayReport(TPlatform& platform, const std::string& text) {
    TPlatformWrites writes(platform);
    bool underHome = false;
    const std::string state = StateFolder(platform, underHome);
    if (state.empty()) return TStatus(errPathNotFound);
    // .local has to exist before the state folder inside it can be made.
    if (underHome) {
        const std::string local = platform.AppendName(platform.HomeFolder(), ".local");
        if (const TStatus made = EnsureFolder(writes, local); !made.IsOk()) return made;
    }
    if (const TStatus made = EnsureFolder(writes, state); !made.IsOk()) return made;
    const std::string folder = platform.AppendName(state, ReportFolder);
    if (const TStatus made = EnsureOwnFolder(writes, folder); !made.IsOk()) return made;
    const std::string fresh = platform.AppendName(folder, NewReportName);
    TStatus status = WriteNewFile(writes, fresh, text);
    if (status.IsOk()) status = writes.ReplaceFile(fresh, platform.AppendName(folder, ReportName));
    if (!status.IsOk()) {
        // The result is dropped so that the caller gets the failure that came first.
        writes.RemoveFile(fresh);
        return status;
    }
    // The new report is already in place, so a failed flush does not turn the write into an error.
    writes.FlushFolder(folder);
    return TStatus();
}
