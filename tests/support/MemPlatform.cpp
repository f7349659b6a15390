#include "tests/support/MemPlatform.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

void TMemPlatform::AddFile(const std::string& path, std::string bytes) {
    FFiles[path] = std::make_shared<const std::string>(std::move(bytes));
}

TFileAttributes TMemPlatform::FileAttributes(const std::string& path) {
    TFileAttributes result;
    if (FFiles.count(path) != 0) {
        result.Valid = true;
        result.Attributes = faArchive;
    } else if (FFolders.count(path) != 0) {
        result.Valid = true;
        result.Attributes = faDirectory;
    } else {
        result.ErrorCode = errFileNotFound;
    }
    return result;
}

std::unique_ptr<TReadFile> TMemPlatform::OpenRead(const std::string& path, TShareMode share) {
    ++OpenCalls;
    LastShareMode = share;
    if (RefuseOpen) RaiseOpenError(path, *RefuseOpen);
    const auto found = FFiles.find(path);
    if (found == FFiles.end()) RaiseOpenError(path, errFileNotFound);
    return std::make_unique<TMemReadFile>(found->second, *this);
}

TDriveType TMemPlatform::DriveType(const std::string& root) {
    ++DriveTypeCalls;
    return DriveAnswer ? *DriveAnswer : Target().DriveType(root);
}

unsigned TMemPlatform::AnsiCodePage() {
    return AnsiCodePageAnswer ? *AnsiCodePageAnswer : Target().AnsiCodePage();
}
