// The POSIX implementation: UTF-8 as the ANSI code page, 866 as the OEM one, errno mapped onto
// the Windows error codes the callers tell apart.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <vector>

#include "platform/Cp866.h"
#include "platform/PeVersion.h"
#include "platform/Platform.h"
#include "platform/RuntimeErrors.h"
#include "platform/Utf8Fold.h"

namespace {

struct TErrnoCode {
    int Errno;
    uint32_t Code;
};

// First match wins in both directions, so each Windows code names its usual errno first.
constexpr TErrnoCode ErrnoCodes[] = {
    {ENOENT, errFileNotFound},
    {ENOTDIR, errPathNotFound},
    {EACCES, errAccessDenied},
    {EPERM, errAccessDenied},
    {EISDIR, errAccessDenied},
    {ETXTBSY, errSharingViolation},
    {EINVAL, errInvalidName},
    {EILSEQ, errInvalidName},
    {EMFILE, 4},
    {ENFILE, 4},
    {ENOMEM, 8},
    {EIO, 1117},
    {ENAMETOOLONG, 206},
    {ELOOP, 1921},
};
constexpr uint32_t GeneralFailure = 31;

uint32_t CodeFromErrno(int error) {
    for (const auto& entry : ErrnoCodes) {
        if (entry.Errno == error) return entry.Code;
    }
    return GeneralFailure;
}

std::string ParentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Windows tells a missing file in an existing folder (2) from a missing folder on the way (3).
uint32_t NotFoundCode(const std::string& path) {
    struct stat info {};
    const std::string parent = ParentOf(path);
    if (::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return errFileNotFound;
    return errPathNotFound;
}

class TScopedFd {
  public:
    explicit TScopedFd(int fd) : FFd(fd) {}
    TScopedFd(const TScopedFd&) = delete;
    TScopedFd& operator=(const TScopedFd&) = delete;
    ~TScopedFd() {
        if (FFd >= 0) ::close(FFd);
    }
    int Get() const { return FFd; }

  private:
    int FFd;
};

class TPosixReadFile : public TReadFile {
  public:
    explicit TPosixReadFile(int fd) : FFd(fd) {}

    int64_t Size() override {
        struct stat info {};
        if (::fstat(FFd.Get(), &info) != 0) throw EReadError();
        return info.st_size;
    }

    size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
        auto* out = static_cast<char*>(buffer);
        size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(FFd.Get(), out + done, count - done, offset + done);
            if (got < 0) {
                if (errno == EINTR) continue;
                throw EReadError();
            }
            if (got == 0) break;
            done += static_cast<size_t>(got);
        }
        return done;
    }

  private:
    TScopedFd FFd;
};

uint32_t AttributesOf(const std::string& path, const std::string& name) {
    struct stat info {};
    uint32_t attributes = faArchive;
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) attributes = faDirectory;
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= faHidden;
    return attributes;
}

class TScopedDir {
  public:
    explicit TScopedDir(DIR* dir) : FDir(dir) {}
    TScopedDir(const TScopedDir&) = delete;
    TScopedDir& operator=(const TScopedDir&) = delete;
    ~TScopedDir() {
        if (FDir != nullptr) ::closedir(FDir);
    }
    DIR* Get() const { return FDir; }

  private:
    DIR* FDir;
};

// Lists a folder in the order the file system keeps it, keeping the entries whose names match
// the pattern's last part.
class TPosixFolderSearch : public TFolderSearch {
  public:
    TPosixFolderSearch(DIR* dir, std::string folder, std::string mask)
        : FDir(dir), FFolder(std::move(folder)), FMask(std::move(mask)) {}

    bool Next(uint32_t& errorCode) override {
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(FDir.Get());
            if (entry == nullptr) {
                errorCode = errno == 0 ? errNoMoreFiles : CodeFromErrno(errno);
                return false;
            }
            const std::string name = entry->d_name;
            if (FMask != "*" && ::fnmatch(FMask.c_str(), name.c_str(), 0) != 0) continue;
            FCurrent.Name = name;
            FCurrent.Attributes = AttributesOf(FFolder + "/" + name, name);
            return true;
        }
    }

  private:
    TScopedDir FDir;
    std::string FFolder;
    std::string FMask;
};

// The single entry that a pattern without wildcards names.
class TPosixSingleEntry : public TFolderSearch {
  public:
    explicit TPosixSingleEntry(TFolderEntry entry) { FCurrent = std::move(entry); }
    bool Next(uint32_t& errorCode) override {
        errorCode = errNoMoreFiles;
        return false;
    }
};

class TPosixPlatform : public TPlatform {
  public:
    TFileAttributes FileAttributes(const std::string& path) override {
        TFileAttributes result;
        if (path.empty()) {
            result.ErrorCode = errPathNotFound;
            return result;
        }
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            result.ErrorCode = errno == ENOENT ? NotFoundCode(path) : CodeFromErrno(errno);
            return result;
        }
        result.Valid = true;
        result.Attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
        const auto slash = path.find_last_of('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.size() > 1 && name[0] == '.' && name != "..") result.Attributes |= faHidden;
        if (::access(path.c_str(), W_OK) != 0 && errno != EROFS) result.Attributes |= faReadOnly;
        return result;
    }

    // POSIX has no share modes; the file is opened read-only either way.
    std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode) override {
        // Without blocking: a FIFO named like an archive must not hang the check.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            RaiseOpenError(path, errno == ENOENT ? NotFoundCode(path) : CodeFromErrno(errno));
        }
        auto file = std::make_unique<TPosixReadFile>(fd);
        struct stat info {};
        // Folders, FIFOs and devices open here, but only a regular file holds an archive; a
        // Windows program would be refused a folder too.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
            RaiseOpenError(path, errAccessDenied);
        return file;
    }

    std::string ExpandFileName(const std::string& path) override {
        std::string full = path;
        if (path.empty() || path[0] != '/') {
            std::vector<char> cwd(4096);
            if (::getcwd(cwd.data(), cwd.size()) == nullptr) return path;
            full = std::string(cwd.data()) + "/" + path;
        }
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= full.size()) {
            size_t end = full.find('/', start);
            if (end == std::string::npos) end = full.size();
            const std::string part = full.substr(start, end - start);
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = end + 1;
        }
        std::string result;
        for (const auto& part : parts) result += "/" + part;
        if (result.empty() || full.back() == '/') result += "/";
        return result;
    }

    bool IsFullPath(const std::string& path) override { return !path.empty() && path[0] == '/'; }

    // No drive letters, no removable drives.
    TDriveType DriveType(const std::string&) override { return dtFixed; }

    std::string SystemErrorMessage(uint32_t code) override {
        for (const auto& entry : ErrnoCodes) {
            if (entry.Code == code) return std::strerror(entry.Errno);
        }
        return "System error " + std::to_string(code);
    }

    unsigned AnsiCodePage() override { return 65001; }
    unsigned OemCodePage() override { return 866; }
    void OemToAnsi(std::string& text) override { text = Cp866ToUtf8(text); }

    std::unique_ptr<TFolderSearch> FindFirst(const std::string& pattern,
                                             uint32_t& errorCode) override {
        const auto slash = pattern.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash);
        const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
        if (mask.find_first_of("*?[") == std::string::npos) {
            const TFileAttributes attributes = FileAttributes(pattern);
            if (!attributes.Valid || mask.empty()) {
                errorCode = attributes.Valid ? errFileNotFound : attributes.ErrorCode;
                return nullptr;
            }
            return std::make_unique<TPosixSingleEntry>(
                TFolderEntry{mask, AttributesOf(pattern, mask)});
        }
        DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
        if (dir == nullptr) {
            errorCode = errno == ENOENT ? errPathNotFound : CodeFromErrno(errno);
            return nullptr;
        }
        auto search = std::make_unique<TPosixFolderSearch>(dir, folder, mask);
        if (!search->Next(errorCode)) {
            if (errorCode == errNoMoreFiles) errorCode = errFileNotFound;
            return nullptr;
        }
        return search;
    }

    bool SameTextIgnoreCase(std::string_view a, std::string_view b) override {
        return CompareUtf8IgnoreCase(a, b) == 0;
    }
    int CompareTextIgnoreCase(std::string_view a, std::string_view b) override {
        return CompareUtf8IgnoreCase(a, b);
    }
    // A UTF-8 continuation byte never begins a character.
    bool StartsCharacter(std::string_view text, size_t index) override {
        return index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80;
    }

    char PathDelimiter() override { return '/'; }

    bool FileVersionBlock(const std::string& path, TFixedFileInfo& info) override {
        // Without O_NONBLOCK a FIFO in the executable's place would block the open for good.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return false;
        TPosixReadFile file(fd);
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
        return ReadPeFixedFileInfo(file, info);
    }

    // No desktop to ask: a prompt is answered as if cancelled.
    int ShowMessageBox(const std::string&, const std::string&, unsigned) override {
        return idCancel;
    }

    TRegistryValue ReadRegistryValue(TRegistryRoot, const std::string&,
                                     const std::string&) override {
        return {};
    }

    void WriteStandardOutput(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }

    // The ANSI code page is UTF-8 already.
    std::string AnsiToUtf8(const std::string& text) override { return text; }
};

}  // namespace

TPlatform& TPlatform::Default() {
    static TPosixPlatform platform;
    return platform;
}
