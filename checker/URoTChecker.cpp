#include "checker/URoTChecker.h"

#include <algorithm>

#include "archive/AbZipKit.h"
#include "checker/UDirFileListBuilder.h"

namespace {

const char* const ScanningPrefix = " . сканирование ";
const char* const OffendingPrefix = "[!!!]  ";
const char* const QuestionablePrefix = "[???]  ";

// Only A to Z change: names in other scripts keep their case and rely on the set's comparison.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void LowerAscii(std::string& text) {
    for (char& c : text) c = LowerAscii(c);
}

// Whether text, lower-cased, is lowered byte for byte; spares a copy of every entry's name.
bool EqualsLowered(std::string_view text, const std::string& lowered) {
    if (text.size() != lowered.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != lowered[i]) return false;
    }
    return true;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string TrimBlanks(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

// Hands visit every entry name of the archive at path, in index order, until it answers false.
// One browser per archive, released on every way out; after an early stop the browser lets the
// archive go without closing it.
template <typename TVisit>
void ListArchive(TPlatform& platform, const std::string& path, TVisit&& visit) {
    TAbZipKit kit(platform);
    try {
        kit.SetFixedFormat(true);
        kit.SetArchiveFormat(afZip);
        kit.SetExtractOptions({});
        kit.SetStoreOptions(kit.StoreOptions() + soReplace);
        kit.SetFileName(path);
        const int count = kit.ItemCount();
        for (int i = 0; i < count; ++i) {
            if (!visit(kit.ItemAt(i).FileName())) return;
        }
        kit.Close();
    } catch (...) {
        // A missing, locked or damaged archive only lacks names; the run goes on without a word.
    }
}

}  // namespace

TRoTChecker::TRoTChecker(TPlatform& platform) : FReservedNames(platform), FPlatform(platform) {
    for (size_t i = 0; i < OfficialArchivePaths.size(); ++i)
        FOfficialArchiveEndings[i] = PathEnding(platform, OfficialArchivePaths[i]);
    for (size_t i = 0; i < ModFilePaths.size(); ++i)
        FModFileEndings[i] = PathEnding(platform, ModFilePaths[i]);
}

void TRoTChecker::Log(const std::string& line) {
    if (FOnLog) FOnLog(line);
}

void TRoTChecker::CollectReservedNames(const std::string& dataFolder) {
    // One delimiter between the folder and a name, whether the folder ends with one or not.
    const std::string folder = FPlatform.ExcludeTrailingDelimiter(dataFolder);
    FReservedNames.Clear();
    // Kept across archives: consecutive entries under one top-level name cost one insertion.
    std::string lastAdded;
    for (std::string_view archiveName : OfficialArchiveNames) {
        const std::string path = FPlatform.JoinPath(folder, archiveName);
        Log(ScanningPrefix + path);
        ListArchive(FPlatform, path, [&](std::string_view entry) {
            // An empty name has no last character to mark a directory; it names nothing.
            if (entry.empty() || entry.back() == '/') return true;
            const std::string_view first = entry.substr(0, entry.find('/'));
            if (!EqualsLowered(first, lastAdded)) {
                lastAdded.assign(first);
                LowerAscii(lastAdded);
                FReservedNames.Add(lastAdded);
            }
            return true;
        });
    }
    for (std::string_view exempt : ExemptNames) FReservedNames.Remove(exempt);
    Log("");
}

bool TRoTChecker::IsReservedName(const std::string& name) {
    std::string first = name.substr(0, name.find('\\'));
    LowerAscii(first);
    return FReservedNames.Contains(first);
}

void TRoTChecker::ScanFolder(const std::string& folder) {
    const std::string prefix = FPlatform.IncludeTrailingDelimiter(folder);
    std::vector<std::string> folders;
    std::vector<std::string> files;
    // A folder that cannot be listed simply has nothing to judge.
    TDirFileListBuilder::Build(prefix, &folders, &files, FPlatform);
    for (const std::string& file : files) {
        const bool isArchive = std::any_of(ArchiveExtensions.begin(), ArchiveExtensions.end(),
                                           [&](std::string_view extension) {
                                               return FPlatform.EndsTextIgnoreCase(file, extension);
                                           });
        if (isArchive) {
            CheckArchive(prefix + file);
        } else {
            CheckPlainFile(prefix + file);
        }
    }
    for (const std::string& subfolder : folders) {
        const std::string name = TrimBlanks(subfolder);
        CheckSubfolder(prefix + name + FPlatform.PathDelimiter(), name);
    }
}

void TRoTChecker::CheckArchive(const std::string& path) {
    if (IsOfficialArchive(path) || IsModFile(path)) return;
    if (ArchiveTouchesReserved(path)) {
        Log(OffendingPrefix + path);
        FOffendingFiles.push_back(path);
    } else {
        Log(QuestionablePrefix + path);
    }
}

void TRoTChecker::CheckPlainFile(const std::string& path) { Log(QuestionablePrefix + path); }

void TRoTChecker::CheckSubfolder(const std::string& path, const std::string& name) {
    Log((IsReservedName(name) ? OffendingPrefix : QuestionablePrefix) + path);
}

bool TRoTChecker::ArchiveTouchesReserved(const std::string& path) {
    bool touches = false;
    ListArchive(FPlatform, path, [&](std::string_view entry) {
        if (FPlatform.EndsTextIgnoreCase(entry, "/")) return true;
        std::string name(entry);
        std::replace(name.begin(), name.end(), '/', '\\');
        touches = IsReservedName(name);
        return !touches;
    });
    return touches;
}

bool TRoTChecker::IsOfficialArchive(const std::string& path) {
    return std::any_of(
        FOfficialArchiveEndings.begin(), FOfficialArchiveEndings.end(),
        [&](const std::string& ending) { return FPlatform.EndsTextIgnoreCase(path, ending); });
}

bool TRoTChecker::IsModFile(const std::string& path) {
    return std::any_of(
        FModFileEndings.begin(), FModFileEndings.end(),
        [&](const std::string& ending) { return FPlatform.EndsTextIgnoreCase(path, ending); });
}
