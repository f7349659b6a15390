#include "tests/support/MemPlatform.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/PeVersion.h"

namespace {

class TMemReadFile : public TReadFile {
  public:
    TMemReadFile(std::shared_ptr<const std::string> bytes, TMemPlatform& owner)
        : FBytes(std::move(bytes)), FOwner(owner) {
        ++FOwner.OpenFiles;
    }
    ~TMemReadFile() override { --FOwner.OpenFiles; }

    int64_t Size() override { return static_cast<int64_t>(FBytes->size()); }

    size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
        ++FOwner.ReadCalls;
        const auto size = static_cast<int64_t>(FBytes->size());
        if (offset >= size) return 0;
        const size_t take = std::min(count, static_cast<size_t>(size - offset));
        std::memcpy(buffer, FBytes->data() + offset, take);
        return take;
    }

  private:
    std::shared_ptr<const std::string> FBytes;
    TMemPlatform& FOwner;
};

// Walks a snapshot of the entries taken when the search started.
class TMemFolderSearch : public TFolderSearch {
  public:
    TMemFolderSearch(std::vector<TFolderEntry> entries, TMemPlatform& owner)
        : FEntries(std::move(entries)), FOwner(owner) {
        FCurrent = FEntries.front();
        ++FOwner.OpenSearches;
    }
    TMemFolderSearch(const TMemFolderSearch&) = delete;
    TMemFolderSearch& operator=(const TMemFolderSearch&) = delete;
    ~TMemFolderSearch() override { --FOwner.OpenSearches; }

    TStatus Next() override {
        const size_t delivered = FIndex + 1;
        if (FOwner.BreakListing && delivered >= FOwner.BreakListing->After) {
            return TStatus(FOwner.BreakListing->ErrorCode);
        }
        if (delivered >= FEntries.size()) return TStatus(errNoMoreFiles);
        FIndex = delivered;
        FCurrent = FEntries[FIndex];
        return TStatus();
    }

  private:
    std::vector<TFolderEntry> FEntries;
    size_t FIndex = 0;
    TMemPlatform& FOwner;
};

}  // namespace

void TMemPlatform::Remember(const std::string& path, uint32_t attributes) {
    if (FAttributes.count(path) == 0) FOrder.push_back(path);
    FAttributes[path] = attributes;
}

void TMemPlatform::AddFile(const std::string& path, std::string bytes, uint32_t attributes) {
    FFiles[path] = std::make_shared<const std::string>(std::move(bytes));
    FFolders.erase(path);
    Remember(path, attributes & ~faDirectory);
}

void TMemPlatform::AddFolder(const std::string& path, uint32_t attributes) {
    FFolders.insert(path);
    FFiles.erase(path);
    Remember(path, attributes | faDirectory);
}

TResult<TFileAttributes> TMemPlatform::FileAttributes(const std::string& path) {
    const auto found = FAttributes.find(path);
    if (found == FAttributes.end()) return TStatus(errFileNotFound);
    return TFileAttributes{found->second};
}

std::unique_ptr<TReadFile> TMemPlatform::OpenRead(const std::string& path, TShareMode share) {
    ++OpenCalls;
    ++OpenCallsByPath[path];
    LastShareMode = share;
    if (RefuseOpen) RaiseOpenError(path, *RefuseOpen);
    const auto refused = RefuseOpenOf.find(path);
    if (refused != RefuseOpenOf.end()) RaiseOpenError(path, refused->second);
    if (ExhaustMemoryOn.count(path) != 0) throw std::bad_alloc();
    const auto found = FFiles.find(path);
    if (found == FFiles.end()) RaiseOpenError(path, errFileNotFound);
    return std::make_unique<TMemReadFile>(found->second, *this);
}

TDriveType TMemPlatform::DriveType(const std::string& root) {
    ++DriveTypeCalls;
    return DriveAnswer ? *DriveAnswer : Target().DriveType(root);
}

TResult<TFixedFileInfo> TMemPlatform::FileVersionBlock(const std::string& path) {
    if (FFiles.count(path) == 0) return Target().FileVersionBlock(path);
    const auto file = OpenRead(path, TShareMode::shDenyNone);
    return ReadPeFixedFileInfo(*file);
}

unsigned TMemPlatform::AnsiCodePage() {
    return AnsiCodePageAnswer ? *AnsiCodePageAnswer : Target().AnsiCodePage();
}

std::string TMemPlatform::JoinPath(const std::string& folder, std::string_view name) {
    const std::string prefix = FolderPrefix(folder);
    const std::string exact = prefix + std::string(name);
    if (Target().IsWindows() || name.empty() || FAttributes.count(exact) != 0) return exact;
    for (const std::string& path : FOrder) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
            path.find(PathDelimiter(), prefix.size()) != std::string::npos) {
            continue;
        }
        // The target's comparison, so that the counters tell the checker's own.
        if (Target().SameTextIgnoreCase(std::string_view(path).substr(prefix.size()), name))
            return path;
    }
    return exact;
}

TResult<std::unique_ptr<TFolderSearch>> TMemPlatform::FindFirst(const std::string& pattern) {
    ++FindFirstCalls;
    const char delimiter = PathDelimiter();
    std::vector<TFolderEntry> entries;
    const std::string listAll = std::string(1, delimiter) + "*";
    if (pattern.size() >= listAll.size() &&
        pattern.compare(pattern.size() - listAll.size(), listAll.size(), listAll) == 0) {
        const std::string folder = pattern.substr(0, pattern.size() - listAll.size());
        if (FFolders.count(folder) == 0) return TStatus(errPathNotFound);
        if (const auto refused = RefuseListingOf.find(folder); refused != RefuseListingOf.end())
            return TStatus(refused->second);
        entries.push_back({".", faDirectory});
        entries.push_back({"..", faDirectory});
        const std::string prefix = folder + delimiter;
        for (const std::string& path : FOrder) {
            if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
                path.find(delimiter, prefix.size()) == std::string::npos) {
                entries.push_back({path.substr(prefix.size()), FAttributes[path]});
            }
        }
    } else {
        const auto found = FAttributes.find(pattern);
        if (found == FAttributes.end()) return TStatus(errFileNotFound);
        entries.push_back({pattern.substr(pattern.find_last_of(delimiter) + 1), found->second});
    }
    if (BreakListing && BreakListing->After == 0) return TStatus(BreakListing->ErrorCode);
    return std::make_unique<TMemFolderSearch>(std::move(entries), *this);
}

bool TMemPlatform::SameTextIgnoreCase(std::string_view a, std::string_view b) {
    ++CompareCalls;
    return Target().SameTextIgnoreCase(a, b);
}

int TMemPlatform::CompareTextIgnoreCase(std::string_view a, std::string_view b) {
    ++CompareCalls;
    return Target().CompareTextIgnoreCase(a, b);
}
